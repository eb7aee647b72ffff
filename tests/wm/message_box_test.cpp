// The message box on the desktop's own platform, whose theme gives dialog buttons icons:
// its title, text and sign, and an OK button that is a word alone, without an icon.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/core/message_box.h"

namespace {

struct BoxSeen {
    QString title, text;
    QMessageBox::Icon sign = QMessageBox::NoIcon;
    QStringList buttons;
    int buttonsWithIcons = 0;
};

// Shows the box and reads it while it is open, then presses its OK button.
BoxSeen ShowAndRead(const char* text, const char* caption, UINT type)
{
    BoxSeen seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.sign = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonsWithIcons += button->icon().isNull() ? 0 : 1;
        }
        box->button(QMessageBox::Ok)->click();
    });
    reader.start(10);
    EXPECT_EQ(MessageBox(nullptr, text, caption, type), IDOK);
    return seen;
}

TEST(MessageBox, ShowsItsTitleTextAndSignWithAnOkButtonWithoutIcon)
{
    BoxSeen seen = ShowAndRead("Out of memory.\nVariable not recorded.", "Warning", MB_ICONEXCLAMATION);
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.text, "Out of memory.\nVariable not recorded.");
    EXPECT_EQ(seen.sign, QMessageBox::Warning);
    ASSERT_EQ(seen.buttons.size(), 1);
    EXPECT_EQ(seen.buttons[0].remove('&'), "OK");
    EXPECT_EQ(seen.buttonsWithIcons, 0);
}

} // namespace
