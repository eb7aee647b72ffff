// Drops on the desktop program: a worksheet dropped anywhere on the frame opens as Open
// does, text dropped on the input line goes in as pasted text, anything else is refused.
#include "tests/desktop/desktop_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "tests/desktop/drag_and_drop.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNewWorksheet[] = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";
constexpr char kSheet[] = "a = 1\r\nb = 2\r\n";

class Drops : public Desktop {
public:
    void SetUp() override
    {
        Desktop::SetUp();
        ASSERT_TRUE(temporary.Made());
    }
    std::string Sheet(const std::string& name) const
    {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << kSheet;
        return path;
    }

    TemporaryFolder temporary{"orlimo-drops"};
    const fs::path& folder = temporary.Path();
};

struct FileDropCase {
    const char* description;
    std::vector<std::string> names; // in the test's folder; a name starting "http" a remote one
    HWND (*target)();
    bool opens;
};

const FileDropCase kFileDropCases[] = {
    {"a worksheet on the frame", {"work.olm"}, [] { return FrameWindow; }, true},
    {"a worksheet in capitals", {"WORK.OLM"}, [] { return FrameWindow; }, true},
    {"a worksheet of mixed case", {"Work.Olm"}, [] { return FrameWindow; }, true},
    {"a worksheet on the input line", {"work.olm"}, Desktop::Input, true},
    {"a worksheet on the Variables log", {"work.olm"}, Desktop::VariablesLog, true},
    {"a text file", {"notes.txt"}, [] { return FrameWindow; }, false},
    {"a name ending in olm without the dot", {"workolm"}, [] { return FrameWindow; }, false},
    {"two worksheets at once", {"one.olm", "two.olm"}, [] { return FrameWindow; }, false},
    {"a worksheet on another machine", {"http://example.invalid/work.olm"}, [] { return FrameWindow; }, false},
};

class FileDrop : public Drops, public testing::WithParamInterface<FileDropCase> {};

TEST_P(FileDrop, OpensAWorksheetAsOpenDoesAndRefusesAnythingElse)
{
    const FileDropCase& c = GetParam();
    ASSERT_TRUE(Start());
    std::vector<std::string> paths;
    for (const std::string& name : c.names)
        paths.push_back(name.starts_with("http") ? name : Sheet(name));
    auto data = FilesData(paths);
    if (paths.front().starts_with("http"))
        data->setUrls({QUrl(QString::fromStdString(paths.front()))});
    EXPECT_EQ(DragAndDrop(WidgetOf(c.target()), *data), c.opens);
    Pump();
    if (c.opens) {
        EXPECT_EQ(TextOf(VariablesLog()), kSheet);
        EXPECT_EQ(Title(), "Orlimo - " + c.names.front());
        EXPECT_STREQ(FileName, c.names.front().c_str());
        EXPECT_EQ(InitialDir, folder.string());
        EXPECT_EQ(fs::current_path(), folder) << "the folder is made current as by a confirmed Open dialog";
        EXPECT_TRUE(SaveNeedsNoDialog);
    } else {
        EXPECT_EQ(TextOf(VariablesLog()), kNewWorksheet);
        EXPECT_EQ(Title(), "Orlimo");
    }
}

// The line's refusal box dispatches the drop; the worksheet opens only once the line has
// run to its end (the line's deg, refused from the worksheet's full table, would raise a
// second box).
TEST_F(Drops, AWorksheetDroppedWhileALineRunsWaitsForTheLine)
{
    WriteSettings("[Config]\nMaxVar=2\n");
    ASSERT_TRUE(Start());
    const std::string sheet = Sheet("work.olm");
    Type("x = 1; deg = 6*7");
    int boxes = 0;
    bool dropped = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!dropped) {
            ++boxes;
            dropped = DragAndDrop(WidgetOf(FrameWindow), *FilesData({sheet}));
            return; // the drop is dispatched before the box closes
        }
        box->button(QMessageBox::Ok)->click();
        dropped = false;
    });
    closer.start(10);
    Press(Qt::Key_Return);
    Pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(TextOf(VariablesLog()), kSheet);
    EXPECT_EQ(TextOf(CommandLog()), kSheet);
    EXPECT_EQ(Title(), "Orlimo - work.olm");
}

INSTANTIATE_TEST_SUITE_P(Drops, FileDrop, testing::ValuesIn(kFileDropCases), NamedByDescription<FileDropCase>());

// Text dropped on the input line replaces the selection at the caret, as a paste would,
// within the typing limit; elsewhere it is refused.
struct TextDropCase {
    const char* description;
    const char* typed;      // then Home and Shift+End select it all when selectAll
    bool selectAll;
    std::string dropped;
    std::string input;      // the input line after the drop
};

const std::string kLong(300, '7');
const TextDropCase kTextDropCases[] = {
    {"at the caret", "x = ", false, "2*y", "x = 2*y"},
    {"over the selection", "old", true, "new", "new"},
    {"its first line only", "", false, "a = 1\nb = 2", "a = 1"},
    {"cut at the typing limit", "x = ", false, kLong, "x = " + std::string(36, '7')},
};

class TextDrop : public Drops, public testing::WithParamInterface<TextDropCase> {};

TEST_P(TextDrop, OnTheInputLineGoesInAsPastedText)
{
    const TextDropCase& c = GetParam();
    WriteSettings("[Config]\nMaxInp=40\n");
    ASSERT_TRUE(Start());
    SetFocus(Input());
    Pump();
    Type(c.typed);
    if (c.selectAll) {
        Press(Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
        Pump();
    }
    EXPECT_TRUE(DragAndDrop(WidgetOf(Input()), *TextData(c.dropped)));
    Pump();
    EXPECT_EQ(TextOf(Input()), c.input);
    EXPECT_EQ(TextOf(VariablesLog()), kNewWorksheet) << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(Drops, TextDrop, testing::ValuesIn(kTextDropCases), NamedByDescription<TextDropCase>());

TEST_F(Drops, TextIsRefusedEverywhereButTheInputLine)
{
    ASSERT_TRUE(Start());
    for (HWND target : {CommandLog(), VariablesLog(), CommandPane, FrameWindow})
        EXPECT_FALSE(DragAndDrop(WidgetOf(target), *TextData("x = 1"))) << NameOf(target);
    Pump();
    EXPECT_EQ(TextOf(CommandLog()), kNewWorksheet);
}

} // namespace
