// What a screen reader reads of the running program, through the accessibility interfaces
// that Qt hands its bridge: the dialogs' labels and the fields they name, About's text,
// and the input line's name.
#include "tests/desktop/desktop_fixture.h"

#include <QAccessible>
#include <vector>

#include "tests/support/modal_steps.h"

namespace {

// A label or a field as read: "label Max Input Chars", "text Max Input Chars: 100", or a
// log by its name alone; a hidden one says so, as a reader skips it.
std::string Reading(QAccessibleInterface* item)
{
    std::string reading = item->state().invisible ? "hidden " : "";
    bool label = item->role() == QAccessible::StaticText;
    reading += label ? "label " : item->state().multiLine ? "log " : "text ";
    reading += item->text(QAccessible::Name).toStdString();
    if (!label && !item->state().multiLine)
        reading += ": " + item->text(QAccessible::Value).toStdString();
    return reading;
}

// The labels and fields among the window's children, in their order.
std::vector<std::string> ReadLabelsAndFields(QWidget* window)
{
    std::vector<std::string> readings;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(window);
    if (!tree) {
        ADD_FAILURE() << "no accessible interface";
        return readings;
    }
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        if (child->role() == QAccessible::StaticText || child->role() == QAccessible::EditableText)
            readings.push_back(Reading(child));
    }
    return readings;
}

struct ReadingCase {
    const char* description;
    WPARAM command; // the dialog it opens; 0 reads the Command pane
    std::vector<std::string> readings;
};

const ReadingCase kReadingCases[] = {
    {"Configure's fields are named by their labels",
     ConfigureCommand,
     {"label Max Input Chars", "text Max Input Chars: 100", "label Max Output Lines", "text Max Output Lines: 200",
      "label Output Delete Lines", "text Output Delete Lines: 5", "label Max Variable Number",
      "text Max Variable Number: 100"}},
    {"About's text is a label", AboutCommand, {"label Orlimo 1.2"}},
    {"the input line is the Statement and the log keeps no name",
     0,
     {"hidden label Statement", "text Statement: 6*7", "log "}},
};

class ScreenReader : public Desktop, public testing::WithParamInterface<ReadingCase> {};

TEST_P(ScreenReader, ReadsTheLabelsAndTheFieldsTheyName)
{
    const ReadingCase& c = GetParam();
    ASSERT_TRUE(Start());
    Type("6*7");
    Press(Qt::Key_Return);
    Type("6*7");
    std::vector<std::string> readings;
    if (c.command == 0) {
        readings = ReadLabelsAndFields(WidgetOf(CommandPane));
    } else {
        WPARAM command = c.command;
        RunModal([command] { SendMessage(FrameWindow, WM_COMMAND, command, 0); },
                 {[&readings] { readings = ReadLabelsAndFields(WidgetOf(GetParent(GetFocus()))); },
                  [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }});
    }
    EXPECT_EQ(readings, c.readings);
}

INSTANTIATE_TEST_SUITE_P(Accessibility, ScreenReader, testing::ValuesIn(kReadingCases),
                         NamedByDescription<ReadingCase>());

} // namespace
