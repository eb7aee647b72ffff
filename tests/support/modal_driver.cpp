// The driver polls for the active modal widget; each action runs from the event queue, so
// a dialog that opens another one in its turn (the overwrite question) leaves the timer free
// to answer that one too.
#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

// A test queues its steps before it opens the dialog, and the timer then fires inside the modal
// loop that blocks the test. Poll matches the front step with the dialog that is up, takes the
// step off the queue and posts its action to the dialog. The steps run strictly in the order they
// were queued, and actedOn_ keeps a dialog that is still closing from using up the next one.
ModalDriver::ModalDriver()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
}

ModalDriver::~ModalDriver()
{
    // Stopped first, so that no poll can take a step while the leftovers are judged.
    timer_.stop();
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialogs expected did not come up";
}

void ModalDriver::TypeFileName(const std::string& name, Dialog which)
{
    // The name is captured by value, because the step runs long after this call has returned.
    steps_.push_back({true, which, [name](QWidget* widget) {
                          // This is the object name of the edit field in Qt's own file dialog; a
                          // native dialog has no such child.
                          auto* edit = widget->findChild<QLineEdit*>("fileNameEdit");
                          ASSERT_NE(edit, nullptr);
                          // As a window manager would after a message box over the dialog.
                          widget->activateWindow();
                          EXPECT_TRUE(QTest::qWaitForWindowActive(widget, 1000));
                          edit->setFocus();
                          // Typing then replaces the name the dialog proposes instead of adding to
                          // it.
                          edit->selectAll();
                          QTest::keyClicks(edit, QString::fromStdString(name));
                          QTest::keyClick(edit, Qt::Key_Return);
                      }});
}

void ModalDriver::AcceptFileDialog(std::function<void(QFileDialog*)> check, Dialog which)
{
    steps_.push_back({true, which, [check](QWidget* widget) {
                          // The check is called without a test for empty, so it must be given
                          // here, unlike in CancelFileDialog. The cast holds because Poll lets a
                          // file step run only on a QFileDialog.
                          check(static_cast<QFileDialog*>(widget));
                          auto* edit = widget->findChild<QLineEdit*>("fileNameEdit");
                          ASSERT_NE(edit, nullptr);
                          edit->setFocus();
                          QTest::keyClick(edit, Qt::Key_Return);
                      }});
}

void ModalDriver::CancelFileDialog(std::function<void(QFileDialog*)> check, Dialog which)
{
    steps_.push_back({true, which, [check](QWidget* widget) {
                          auto* dialog = static_cast<QFileDialog*>(widget);
                          if (check)
                              check(dialog);
                          dialog->reject();
                      }});
}

void ModalDriver::Answer(QMessageBox::StandardButton button)
{
    steps_.push_back({false, NewDialog, [this, button](QWidget* widget) {
                          auto* box = static_cast<QMessageBox*>(widget);
                          // Copied before the click, which ends the box.
                          Texts.push_back(box->text().toStdString());
                          QAbstractButton* pressed = box->button(button);
                          ASSERT_NE(pressed, nullptr) << "no such button in " << box->text().toStdString();
                          pressed->click();
                      }});
}

bool ModalDriver::ActedOn(QWidget* widget) const
{
    // The list holds QPointers, which turn null when their widget is destroyed, so a new dialog at
    // a reused address is not taken for an old one.
    return std::find(actedOn_.begin(), actedOn_.end(), widget) != actedOn_.end();
}

void ModalDriver::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // For a file dialog, a question over it and the file dialog once more, the third step must be
    // SameDialogAgain, or the dialog would be left alone here. The mark matters only for dialogs
    // already acted on.
    if (ActedOn(modal) && (steps_.empty() || steps_.front().which != SameDialogAgain))
        return;
    // Noted before the kind is checked, so an unexpected dialog is reported once and not at each
    // tick until it closes.
    actedOn_.push_back(modal);
    bool fileDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
    bool messageBox = qobject_cast<QMessageBox*>(modal) != nullptr;
    if (steps_.empty() || (steps_.front().fileDialog ? !fileDialog : !messageBox)) {
        std::string what = messageBox ? static_cast<QMessageBox*>(modal)->text().toStdString()
                                      : modal->windowTitle().toStdString();
        ADD_FAILURE() << "a dialog that was not expected came up: " << what;
        QMetaObject::invokeMethod(modal, [modal] { static_cast<QDialog*>(modal)->reject(); }, Qt::QueuedConnection);
        return;
    }
    // Copied and removed before the action is posted: the action may open another dialog, and the
    // poll that finds it must see the following step at the front.
    Step step = steps_.front();
    steps_.pop_front();
    QPointer<QWidget> target = modal;
    QMetaObject::invokeMethod(modal, [step, target] {
        if (target)
            step.act(target);
    }, Qt::QueuedConnection);
}
