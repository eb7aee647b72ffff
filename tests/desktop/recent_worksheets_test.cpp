// The recent worksheets in the File menu: the last four opened or saved, newest first,
// numbered with their digits as mnemonics, opened as Open opens, a vanished one taken off
// with a message, and the list kept in the state folder across runs.
#include "tests/desktop/desktop_fixture.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "tests/support/modal_driver.h"

namespace {

namespace fs = std::filesystem;

class RecentWorksheets : public Desktop {
public:
    void SetUp() override
    {
        Desktop::SetUp();
        ASSERT_TRUE(temporary.Made());
    }

    // A worksheet whose one variable is named after it.
    std::string Sheet(const std::string& name) const
    {
        std::string path = (folder / name).string();
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << Contents(fs::path(name).filename().string());
        return path;
    }
    // "v" and the letters of the file's name before its extension, set to 1.
    static std::string Contents(const std::string& fileName)
    {
        std::string variable = "v";
        for (char c : fs::path(fileName).stem().string())
            if (std::isalpha(static_cast<unsigned char>(c)))
                variable += c;
        return variable + " = 1\r\n";
    }
    static void OpenThroughDialog(const std::string& path)
    {
        ModalDriver driver;
        driver.TypeFileName(path);
        Command(OpenCommand);
    }
    static void SaveThroughDialog(const std::string& path)
    {
        ModalDriver driver;
        driver.TypeFileName(path);
        Command(SaveAsCommand);
    }
    static QMenu* FileMenu()
    {
        return qobject_cast<QMainWindow*>(WidgetOf(FrameWindow))->menuBar()->actions().front()->menu();
    }
    // The File menu from the separator before the first recent item on, a separator as "-".
    static std::vector<std::string> RecentItems()
    {
        const QList<QAction*> actions = FileMenu()->actions();
        auto first = std::ranges::find_if(actions, [](QAction* action) { return action->text().startsWith("&1 "); });
        std::vector<std::string> items;
        for (auto at = first == actions.begin() || first == actions.end() ? first : first - 1; at != actions.end(); ++at)
            items.push_back((*at)->isSeparator() ? "-" : (*at)->text().toStdString());
        return items;
    }
    std::string KeptList() const { return ReadFile(stateHome + "/orlimo/recent"); }

    // Two folders deep, whatever TMPDIR says: the menu shortens a path by its folders.
    TemporaryFolder temporary{"orlimo-recent", "/tmp"};
    const fs::path& folder = temporary.Path();
};

// The menu's items for the paths, after the separator before them and up to Exit.
std::vector<std::string> ItemsFor(const std::vector<std::string>& paths)
{
    std::vector<std::string> items{"-"};
    for (size_t index = 0; index < paths.size(); ++index)
        items.push_back("&" + std::to_string(index + 1) + " " + paths[index]);
    items.push_back("-");
    items.push_back("E&xit");
    return items;
}

TEST_F(RecentWorksheets, ListTheLastFourOpenedOrSavedNewestFirst)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentItems(), std::vector<std::string>{}) << "no list, no separator of its own";
    const std::string a = Sheet("a.olm"), b = Sheet("b.olm"), c = (folder / "c.olm").string();
    OpenThroughDialog(a);
    OpenThroughDialog(b);
    SaveThroughDialog(c);
    OpenThroughDialog(a);
    EXPECT_EQ(RecentItems(), ItemsFor({a, c, b}));
    EXPECT_EQ(KeptList(), a + "\n" + c + "\n" + b + "\n");
    Command(SaveCommand); // a bare name after Open: listed with its folder
    EXPECT_EQ(RecentItems(), ItemsFor({a, c, b}));
    const std::string d = Sheet("d.olm"), e = Sheet("e.olm");
    OpenThroughDialog(d);
    OpenThroughDialog(e);
    EXPECT_EQ(RecentItems(), ItemsFor({e, d, a, c}));
    EXPECT_EQ(KeptList(), e + "\n" + d + "\n" + a + "\n" + c + "\n");
}

TEST_F(RecentWorksheets, AFileThatCouldNotBeReadIsNotListed)
{
    ModalDriver driver;
    driver.Answer(QMessageBox::Ok);
    ASSERT_TRUE(Start(nullptr, (folder / "missing.olm").c_str()));
    EXPECT_EQ(driver.Texts.size(), 1u);
    EXPECT_EQ(RecentItems(), std::vector<std::string>{});
    EXPECT_EQ(KeptList(), "");
}

// Alt+F opens the File menu and the digit chooses the item: the worksheet opens as from
// the Open dialog, and goes to the head of the list.
class RecentDigit : public RecentWorksheets, public testing::WithParamInterface<int> {};

TEST_P(RecentDigit, ChoosesTheItemOfThatNumber)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> paths;
    for (const char* name : {"d/four.olm", "c/three.olm", "b/two.olm", "a/one.olm"})
        OpenThroughDialog(paths.emplace_back(Sheet(name)));
    Command(NewCommand);
    std::reverse(paths.begin(), paths.end());
    const std::string chosen = paths[static_cast<size_t>(GetParam() - 1)];
    SetFocus(Input());
    Pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    Pump();
    ASSERT_EQ(QApplication::activePopupWidget(), FileMenu()) << "Alt+F did not open the File menu";
    QTest::keyClick(QApplication::activePopupWidget(), static_cast<Qt::Key>(Qt::Key_0 + GetParam()));
    Pump();
    EXPECT_EQ(TextOf(VariablesLog()), Contents(fs::path(chosen).filename().string()));
    EXPECT_EQ(WidgetOf(FrameWindow)->windowTitle().toStdString(), "Orlimo - " + fs::path(chosen).filename().string());
    EXPECT_EQ(InitialDir, fs::path(chosen).parent_path().string());
    EXPECT_EQ(fs::current_path(), fs::path(chosen).parent_path());
    std::erase(paths, chosen);
    paths.insert(paths.begin(), chosen);
    EXPECT_EQ(RecentItems(), ItemsFor(paths));
}

INSTANTIATE_TEST_SUITE_P(RecentWorksheets, RecentDigit, testing::Values(1, 2, 3, 4));

TEST_F(RecentWorksheets, AVanishedFileIsTakenOffWithAMessageAndNothingElseChanges)
{
    ASSERT_TRUE(Start());
    const std::string a = Sheet("a.olm"), b = Sheet("b.olm");
    OpenThroughDialog(a);
    OpenThroughDialog(b);
    fs::remove(a);
    ModalDriver driver;
    driver.Answer(QMessageBox::Ok);
    Command(FirstRecentCommand + 1);
    EXPECT_EQ(driver.Texts,
              std::vector<std::string>{"Cannot open \"" + a + "\": it no longer exists, and is taken off the list."});
    EXPECT_EQ(RecentItems(), ItemsFor({b}));
    EXPECT_EQ(KeptList(), b + "\n");
    EXPECT_EQ(TextOf(VariablesLog()), Contents("b.olm")) << "the worksheet stays";
    EXPECT_EQ(WidgetOf(FrameWindow)->windowTitle().toStdString(), "Orlimo - b.olm");
}

TEST_F(RecentWorksheets, AreKeptAcrossRunsWithoutTheLayoutAndOutsideTheSettingsFile)
{
    WriteSettings("[Config]\nSaveLayout=0\n");
    ASSERT_TRUE(Start());
    const std::string a = Sheet("a.olm"), b = Sheet("b.olm");
    OpenThroughDialog(a);
    OpenThroughDialog(b);
    Exit();
    EXPECT_EQ(ReadSettings().find(a), std::string::npos);
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentItems(), ItemsFor({b, a}));
    Command(FirstRecentCommand + 1);
    EXPECT_EQ(TextOf(VariablesLog()), Contents("a.olm"));
    EXPECT_EQ(RecentItems(), ItemsFor({a, b}));
}

// The line's refusal box dispatches the command; the worksheet opens only once the line
// has run to its end (the line's deg, refused from the worksheet's full table, would
// raise a second box).
TEST_F(RecentWorksheets, ChosenWhileALineRunsWaitsForTheLine)
{
    WriteSettings("[Config]\nMaxVar=2\n");
    const std::string sheet = Sheet("ab.olm");
    std::ofstream(sheet, std::ios::binary) << "a = 1\r\nb = 2\r\n";
    ASSERT_TRUE(Start(nullptr, sheet.c_str()));
    Command(NewCommand);
    Type("x = 1; deg = 6*7");
    int boxes = 0;
    QMessageBox* seen = nullptr;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != seen) {
            seen = box;
            ++boxes;
            PostMessage(FrameWindow, WM_COMMAND, FirstRecentCommand, 0);
            return; // the command is dispatched before the box closes
        }
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    QTest::keyClick(WidgetOf(Input()), Qt::Key_Return);
    Pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(TextOf(VariablesLog()), "a = 1\r\nb = 2\r\n");
    EXPECT_EQ(TextOf(CommandLog()), "a = 1\r\nb = 2\r\n");
}

TEST_F(RecentWorksheets, AWorksheetOnTheCommandLineIsListed)
{
    const std::string a = Sheet("a.olm");
    ASSERT_TRUE(Start(nullptr, a.c_str()));
    EXPECT_EQ(RecentItems(), ItemsFor({a}));
}

// How an item shows its path: whole when short, else the first two folders and the
// file's name; the path's own "&" doubled, and a name as messages show names.
struct ShownCase {
    const char* description;
    std::string name;  // under the test's folder
    std::string shown; // after "&1 " and the test's folder
};

const ShownCase kShownCases[] = {
    {"a short path whole", "w.olm", "/w.olm"},
    {"a long path shortened", "a-long-folder-name/another-long-folder/work.olm", "/\u2026/work.olm"},
    {"an ampersand doubled", "r&d.olm", "/r&&d.olm"},
    {"a byte that is no UTF-8 escaped", "\xff.olm", "/\\xff.olm"},
};

class RecentShown : public RecentWorksheets, public testing::WithParamInterface<ShownCase> {};

TEST_P(RecentShown, ShowsThePathToFit)
{
    // The test's folder is two folders under the root ("/tmp/orlimo-recent-..."): the
    // shortened path keeps it whole.
    ASSERT_EQ(std::ranges::count(folder.string(), '/'), 2);
    ASSERT_TRUE(Start(nullptr, Sheet(GetParam().name).c_str()));
    EXPECT_EQ(RecentItems().at(1), "&1 " + folder.string() + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(RecentWorksheets, RecentShown, testing::ValuesIn(kShownCases), NamedByDescription<ShownCase>());

} // namespace
