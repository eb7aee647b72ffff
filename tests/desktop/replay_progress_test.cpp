// A long replay shows its progress while it runs: the lines and the share of the file read
// in the frame's title, and the panes painted as they are, again and again; at its end the
// usual title. Keys pressed meanwhile and the replay's own reports wait until it is over.
// A short replay shows nothing of the kind.
#include "tests/desktop/desktop_fixture.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <chrono>
#include <cstring>
#include <regex>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The statements of the open benchmark: v1 = 1.5, then four statements in turn.
std::string WorkloadLines(long count)
{
    const char* cycle[] = {"v2 = v1*2 + 3/v1 - v1^2\r\n", "v3 = sqrt(v2*v2+1)\r\n", "v4 = sin(v1)+cos(v1)+ln(v1)\r\n",
                           "v1 = v1+0.001\r\n"};
    std::string text = "v1 = 1.5\r\n";
    for (long i = 1; i < count; ++i)
        text += cycle[(i - 1) % 4];
    return text;
}

QPlainTextEdit* LogWidget(HWND log)
{
    return static_cast<QPlainTextEdit*>(WidgetOf(log));
}

bool IsProgressTitle(const std::string& title)
{
    return title.starts_with("Orlimo - Opening ");
}

// What the program shows while a replay runs, seen by an application-wide filter: the
// frame's titles, the paints of both logs while a progress title stands, and the delivery
// of a key posted to the window system's queue at the first progress shown.
class ReplayWatch : public QObject {
public:
    ReplayWatch() { qApp->installEventFilter(this); }
    ~ReplayWatch() override { qApp->removeEventFilter(this); }

    bool replaying = false;
    std::vector<std::string> titles;
    int commandPaints = 0;
    int variablesPaints = 0;
    bool commandPaintedAtItsEnd = true; // every paint showed the last lines of the log
    bool keyPosted = false;
    bool keyDeliveredDuringReplay = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!replaying)
            return false;
        if (event->type() == QEvent::WindowTitleChange && watched == WidgetOf(FrameWindow))
            TakeTitle(WidgetOf(FrameWindow)->windowTitle().toStdString());
        else if (event->type() == QEvent::Paint && !titles.empty() && IsProgressTitle(titles.back()))
            CountPaint(watched);
        else if (event->type() == QEvent::KeyPress && watched == WidgetOf(Desktop::Input()))
            keyDeliveredDuringReplay = true;
        return false;
    }

private:
    void TakeTitle(const std::string& title)
    {
        titles.push_back(title);
        if (!IsProgressTitle(title) || keyPosted)
            return;
        keyPosted = true;
        QWidget* input = WidgetOf(Desktop::Input());
        QCoreApplication::postEvent(input, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
        QCoreApplication::postEvent(input, new QKeyEvent(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7"));
    }
    void CountPaint(QObject* watched)
    {
        QPlainTextEdit* command = LogWidget(Desktop::CommandLog());
        if (watched == command->viewport()) {
            ++commandPaints;
            QScrollBar* bar = command->verticalScrollBar();
            commandPaintedAtItsEnd = commandPaintedAtItsEnd && bar->value() == bar->maximum();
        } else if (watched == LogWidget(Desktop::VariablesLog())->viewport()) {
            ++variablesPaints;
        }
    }
};

class ReplayProgress : public Desktop {
public:
    void SetUp() override
    {
        Desktop::SetUp();
        ASSERT_TRUE(temporary.Made());
    }

    // Opens the file as File Open does once its dialog is done; the loop does not run.
    Clock::duration Open(const std::string& name, const std::string& text) const
    {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        std::strcpy(FileName, path.c_str());
        Clock::time_point start = Clock::now();
        OpenWorksheet();
        return Clock::now() - start;
    }

    // Workload lines enough for a replay of about `target` here, in this build (a sanitizer
    // build runs several times slower), from the time a small worksheet takes.
    long LinesLasting(Clock::duration target) const
    {
        constexpr long TrialLines = 3000;
        Clock::duration trial = Open("trial.olm", WorkloadLines(TrialLines));
        Pump();
        return static_cast<long>(TrialLines * (static_cast<double>(target.count()) / static_cast<double>(trial.count())));
    }

    TemporaryFolder temporary{"orlimo-progress"};
    const fs::path& folder = temporary.Path();
};

TEST_F(ReplayProgress, LongReplayShowsItsProgressAgainAndAgainThenTheUsualTitle)
{
    ASSERT_TRUE(Start());
    // Twice the half second of quiet start: progress shows several times even if it runs faster.
    long lines = LinesLasting(std::chrono::milliseconds(1500));
    ReplayWatch watch;
    watch.replaying = true;
    Open("long.olm", "1/0\r\n" + WorkloadLines(lines));
    watch.replaying = false;

    std::vector<std::string> progress;
    std::ranges::copy_if(watch.titles, std::back_inserter(progress), IsProgressTitle);
    ASSERT_GE(progress.size(), 2u) << "a replay of " << lines << " lines";
    const std::regex form(R"(Orlimo - Opening long\.olm: (\d+) lines read \((\d+) %\))");
    long lastLines = 0;
    int lastShare = 0;
    for (const std::string& title : progress) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(title, parts, form)) << title;
        long shownLines = std::stol(parts[1]);
        int share = std::stoi(parts[2]);
        EXPECT_GT(shownLines, lastLines) << title;
        EXPECT_LE(shownLines, lines + 1) << title;
        EXPECT_GE(share, lastShare) << title;
        EXPECT_LE(share, 100) << title;
        lastLines = shownLines;
        lastShare = share;
    }
    EXPECT_EQ(watch.titles.back(), "Orlimo - long.olm");
    EXPECT_EQ(WidgetOf(FrameWindow)->windowTitle().toStdString(), "Orlimo - long.olm");
    EXPECT_GE(watch.commandPaints, 2) << "the Command pane painted while the replay runs";
    EXPECT_GE(watch.variablesPaints, 2) << "the Variables pane painted while the replay runs";
    EXPECT_TRUE(watch.commandPaintedAtItsEnd) << "the Command pane shows its latest lines";

    ASSERT_TRUE(watch.keyPosted);
    EXPECT_FALSE(watch.keyDeliveredDuringReplay) << "a key pressed meanwhile waits for the replay's end";
    EXPECT_EQ(TextOf(Input()), "");
    EXPECT_EQ(TextOf(CommandLog()).find("divide by 0"), std::string::npos) << "the replay's reports wait too";
    Pump();
    EXPECT_EQ(TextOf(Input()), "7");
    EXPECT_TRUE(TextOf(CommandLog()).ends_with("Error: divide by 0\r\n"));
}

TEST_F(ReplayProgress, ShortReplayShowsOnlyTheUsualTitle)
{
    ASSERT_TRUE(Start());
    ReplayWatch watch;
    watch.replaying = true;
    Open("short.olm", WorkloadLines(100));
    watch.replaying = false;
    EXPECT_EQ(watch.titles, std::vector<std::string>{"Orlimo - short.olm"});
}

} // namespace
