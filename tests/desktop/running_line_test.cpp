// A line that raises the refusal box runs to its end before anything that would change the
// panes or the variables: keys typed after Enter and commands given while the box is open
// are dispatched by the box's loop, wait, and then take effect in the order they came.
#include "tests/desktop/desktop_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

constexpr char kNewWorksheet[] = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";
// With two as the limit, the new worksheet fills the table: x is refused, deg replaced.
constexpr char kLine[] = "x = 1; deg = 6*7";

// Closes each message box once the program's queues are idle under it, after giving
// the open box what the case sends.
class BoxCloser {
public:
    explicit BoxCloser(void (*whileOpen)())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, whileOpen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box != seen_) {
                seen_ = box;
                ++boxes;
                if (whileOpen && boxes == 1)
                    whileOpen();
                return; // what was sent is dispatched before the box closes
            }
            panesWhenClosed = IsWindow(CommandPane) && IsWindow(VariablesPane);
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(10);
    }

    int boxes = 0;
    bool panesWhenClosed = false;

private:
    QTimer timer_;
    QMessageBox* seen_ = nullptr;
};

void Key(Qt::Key key) { QTest::keyClick(WidgetOf(Desktop::Input()), key); }

struct RunningCase {
    const char* description;
    void (*typedAfterEnter)(); // queued behind the Enter, not yet dispatched
    void (*whileOpen)();       // sent while the refusal box is open
    const char* input;         // the input line at the end
    bool newWorksheet;         // the variables at the end are a new worksheet's
};

const RunningCase kRunningCases[] = {
    {"Up", [] { Key(Qt::Key_Up); }, nullptr, "deg = 42", false},
    {"Down", [] { Key(Qt::Key_Down); }, nullptr, "e = 2.71828182845905", false},
    {"Up then Esc", [] { Key(Qt::Key_Up); Key(Qt::Key_Escape); }, nullptr, "", false},
    {"Esc then Up", [] { Key(Qt::Key_Escape); Key(Qt::Key_Up); }, nullptr, "deg = 42", false},
    {"File New", nullptr, [] { PostMessage(FrameWindow, WM_COMMAND, NewCommand, 0); }, "", true},
    {"Up, then File New", [] { Key(Qt::Key_Up); }, [] { PostMessage(FrameWindow, WM_COMMAND, NewCommand, 0); }, "", true},
};

class WhileALineRuns : public Desktop, public testing::WithParamInterface<RunningCase> {};

TEST_P(WhileALineRuns, KeysAndCommandsWaitForItAndComeInOrder)
{
    const RunningCase& c = GetParam();
    WriteSettings("[Config]\nMaxVar=2\n");
    ASSERT_TRUE(Start());
    Type(kLine);
    BoxCloser closer(c.whileOpen);
    Key(Qt::Key_Return);
    if (c.typedAfterEnter)
        c.typedAfterEnter();
    Pump();
    EXPECT_EQ(closer.boxes, 1);
    std::string log = TextOf(CommandLog());
    if (c.newWorksheet) {
        EXPECT_EQ(log, kNewWorksheet);
        EXPECT_EQ(GetVariable("deg"), 0.017453292519943295);
    } else {
        EXPECT_EQ(log, std::string(kNewWorksheet) + "\r\n" + kLine + "\r\nx = 1\r\ndeg = 42\r\n");
        EXPECT_EQ(GetVariable("deg"), 42);
    }
    EXPECT_EQ(TextOf(Input()), c.input);
}

INSTANTIATE_TEST_SUITE_P(Refusal, WhileALineRuns, testing::ValuesIn(kRunningCases),
                         NamedByDescription<RunningCase>());

TEST_F(Desktop, ClosingTheFrameWhileALineRunsWaitsForTheLine)
{
    WriteSettings("[Config]\nMaxVar=2\n");
    ASSERT_TRUE(Start());
    Type(kLine);
    BoxCloser closer([] { PostMessage(FrameWindow, WM_CLOSE, 0, 0); });
    Key(Qt::Key_Return);
    bool quit = Pump();
    EXPECT_EQ(closer.boxes, 1);
    EXPECT_TRUE(closer.panesWhenClosed);
    EXPECT_EQ(GetVariable("deg"), 42);
    EXPECT_TRUE(quit || Pump()) << "the frame was not closed after the line";
    EXPECT_FALSE(IsWindow(FrameWindow));
}

} // namespace
