// The help viewer: each help command reaching it, the keyword search, links and Back, the
// message for a help file that cannot be used, and the help file that ships beside the
// programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/message_box.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/qt/peers.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "resources/resource_ids.h"

namespace {

// Sends commands to WinHelp and checks the viewer that results by finding its widgets through
// their object names. The fixture writes a small help file to a temporary folder for each test,
// and its Ask method sends a command and then lets Qt handle the pending events. Message boxes go
// through MessageBoxHook to RecordMessage, which collects them in Messages so no dialog waits for
// a user. The viewer and the hook outlive a single test, so TearDown closes the one and restores
// the other. The last tests turn to the shipped file and partly read its text directly.
struct Message {
    std::string text;
    std::string caption;
};

// Emptied in SetUp, so a test that expects silence only sees its own messages.
std::vector<Message> Messages;

// Answers IDOK at once, so the code that raised the message carries on as if the user had
// dismissed it.
int RecordMessage(HWND, const char* text, const char* caption, UINT)
{
    Messages.push_back({text, caption});
    return IDOK;
}

// The second topic is reachable by context 401 and the third has no context at all. The keyword
// "beta" belongs to two topics, which the list has to tell apart. The HTML comment holds a sample
// section that must not be taken for a topic.
const char TestHelp[] = R"(<html><head><title>Test Help</title>
<!-- A topic is written <section id="NAME"><h1>Title</h1>...</section>. -->
</head><body>
<section id="start" data-context="100" data-keywords="beta; Alpha">
<h1>Start</h1><p>The first topic. <a href="#dialog">Dialog</a></p></section>
<section id="dialog" data-context="401" data-keywords="MaxInp; maxout">
<h1>Dialog</h1><p>The dialog topic.</p></section>
<section id="other" data-keywords="beta"><h1>Other</h1><p>Another topic.</p></section>
</body></html>)";

// Replaces what the file held before, which lets a test edit a help file already in use. The
// ASSERT leaves only this function, so a caller goes on after a failure. The file is closed, and
// its data written out, when the QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Looks beside the running test program, so the help file must be placed in that folder for the
// shipped-file tests to pass.
QString ShippedHelpPath()
{
    return QCoreApplication::applicationDirPath() + "/orlimo.hlp";
}

// If the file cannot be opened, the path is reported and the result is empty, so the checks that
// follow fail as well.
QByteArray ReadShippedHelp()
{
    QFile file(ShippedHelpPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ShippedHelpPath().toStdString();
    return file.readAll();
}

class Help : public testing::Test {
protected:
    void SetUp() override
    {
        savedHook = MessageBoxHook;
        MessageBoxHook = RecordMessage;
        Messages.clear();
        helpPath = folder.filePath("test.hlp").toStdString();
        WriteFile(folder.filePath("test.hlp"), TestHelp);
    }
    void TearDown() override
    {
        // Closes the viewer while messages are still recorded, so nothing raised on the way can
        // open a real dialog.
        WinHelp(nullptr, nullptr, HELP_QUIT, 0);
        MessageBoxHook = savedHook;
        // Lets a closing viewer finish, so the next test does not find it among the top-level
        // widgets.
        QApplication::processEvents();
    }

    // The data is a context number for HELP_CONTEXT and a pointer to the key for HELP_PARTIALKEY.
    // The path is read at each call, so a test can change helpPath to have another file asked for.
    BOOL Ask(UINT command, uintptr_t data = 0)
    {
        BOOL result = WinHelp(nullptr, helpPath.c_str(), command, data);
        QApplication::processEvents();
        return result;
    }
    // Collects each top-level widget with the viewer's object name, so a test can notice a second
    // viewer as well as a missing one.
    static std::vector<QWidget*> Viewers()
    {
        std::vector<QWidget*> viewers;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "helpViewer")
                viewers.push_back(widget);
        return viewers;
    }
    static QWidget* Viewer()
    {
        std::vector<QWidget*> viewers = Viewers();
        return viewers.empty() ? nullptr : viewers.front();
    }
    // Gives null if there is no viewer, or if it has no child of this type and name.
    template <typename T>
    static T* Part(const char* name)
    {
        QWidget* viewer = Viewer();
        return viewer ? viewer->findChild<T*>(name) : nullptr;
    }
    // Uses the browser without checking for null, as the keyword helper below does with its list,
    // so a viewer must exist first.
    static QString Page() { return Part<QTextBrowser>("helpBrowser")->toPlainText().trimmed(); }
    // The first line of the page, which is the topic's title because each topic opens with its h1:
    // "Dialog\nThe dialog topic." gives "Dialog".
    static QString Heading() { return Page().section('\n', 0, 0); }
    // An empty string means that no keyword is marked.
    static QString CurrentKeyword()
    {
        QListWidgetItem* item = Part<QListWidget>("helpKeywords")->currentItem();
        return item ? item->text() : QString();
    }
    // Compares the full label with its mnemonic sign, so the text must be given as "&Back" and not
    // "Back". The result is null if no button matches.
    static QPushButton* Button(const QString& text)
    {
        for (QPushButton* button : Viewer()->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    QTemporaryDir folder;
    std::string helpPath;
    MessageBoxRoute savedHook = nullptr;
};

TEST_F(Help, EachCommandShowsItsTopicAlone)
{
    // Contexts 999 and 0 belong to no topic and must fall back to the contents, which is the first
    // topic, without a message.
    const struct {
        UINT command;
        uintptr_t data;
        const char* page;
    } cases[] = {
        {HELP_CONTENTS, 0, "Start\nThe first topic. Dialog"},
        {HELP_CONTEXT, 401, "Dialog\nThe dialog topic."},
        {HELP_CONTEXT, 100, "Start\nThe first topic. Dialog"},
        {HELP_CONTEXT, 999, "Start\nThe first topic. Dialog"},
        {HELP_CONTEXT, 0, "Start\nThe first topic. Dialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << ", data " << c.data);
        EXPECT_EQ(Ask(c.command, c.data), TRUE);
        ASSERT_NE(Viewer(), nullptr);
        EXPECT_TRUE(Viewer()->isVisible());
        // The whole page is compared and not just its heading, so text from a neighbouring topic
        // would fail the test.
        EXPECT_EQ(Page().toStdString(), c.page);
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Help, HelpOnHelpShowsTheViewersOwnPageWithoutAFile)
{
    EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_HELPONHELP, 0), TRUE);
    QApplication::processEvents();
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_TRUE(Viewer()->isVisible());
    EXPECT_EQ(Heading().toStdString(), "Using Help");
    EXPECT_TRUE(Messages.empty());
    // Without a help file there is no contents to go to.
    EXPECT_FALSE(Button("&Contents")->isEnabled());
    EXPECT_FALSE(Button("&Search")->isEnabled());
}

TEST_F(Help, TheViewerKeepsTheHelpFilesOwnTitleFromPageToPage)
{
    Ask(HELP_HELPONHELP);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Heading().toStdString(), "Using Help");
    // The page belongs to the viewer, but the file passed along still supplies the title and makes
    // the contents reachable.
    EXPECT_EQ(Viewer()->windowTitle().toStdString(), "Test Help");
    EXPECT_TRUE(Button("&Contents")->isEnabled());
    // The steps run in order on one viewer. The last passes no file, and the title must still be
    // that of the file loaded earlier.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Contents", [] { Button("&Contents")->click(); }},
        {"a topic by context", [this] { Ask(HELP_CONTEXT, 401); }},
        {"Using Help", [] { Button("&Using Help")->click(); }},
        {"help on help without a file", [] { WinHelp(nullptr, nullptr, HELP_HELPONHELP, 0); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        QApplication::processEvents();
        EXPECT_EQ(Viewer()->windowTitle().toStdString(), "Test Help") << name;
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Help, HelpOnHelpWithAnUnreadableFileStillShowsItsPageQuietly)
{
    std::string missing = folder.filePath("missing.hlp").toStdString();
    // This command does not depend on the file, so a missing one is no error here; the commands
    // that need a topic report it instead.
    EXPECT_EQ(WinHelp(nullptr, missing.c_str(), HELP_HELPONHELP, 0), TRUE);
    QApplication::processEvents();
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Heading().toStdString(), "Using Help");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Help, OneViewerServesEveryCommand)
{
    Ask(HELP_CONTENTS);
    Ask(HELP_CONTEXT, 401);
    // The empty key opens the search, which must appear within the existing viewer.
    Ask(HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""));
    Ask(HELP_HELPONHELP);
    EXPECT_EQ(Viewers().size(), 1u);
}

TEST_F(Help, QuitClosesTheViewerAndIsHarmlessWithoutOne)
{
    // There is nothing to close yet, and that still counts as success.
    EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(Viewers().empty());
    Ask(HELP_CONTENTS);
    ASSERT_EQ(Viewers().size(), 1u);
    EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_QUIT, 0), TRUE);
    QApplication::processEvents();
    EXPECT_TRUE(Viewers().empty());
    // A closed viewer must not block the next request: a new one opens directly on the topic asked
    // for.
    Ask(HELP_CONTEXT, 401);
    EXPECT_EQ(Heading().toStdString(), "Dialog");
}

TEST_F(Help, TheViewerCarriesTheIconOfTheWindowItWasAskedFrom)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(ApplicationIconResource));
    windowClass.lpszClassName = "HelpOwner";
    RegisterClass(&windowClass);
    HWND owner = CreateWindow("HelpOwner", "Owner", 0, 0, 0, 200, 100, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Both images are brought to one pixel format, because images in different formats need not
    // compare equal.
    QImage picture = QImage(FindIconPicture(ApplicationIconResource)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (UINT command : {HELP_CONTENTS, HELP_HELPONHELP}) {
        SCOPED_TRACE(command);
        // Closes the viewer of the previous round, so that each command has to open one itself and
        // give it the icon.
        WinHelp(nullptr, nullptr, HELP_QUIT, 0);
        EXPECT_EQ(WinHelp(owner, helpPath.c_str(), command, 0), TRUE);
        QApplication::processEvents();
        ASSERT_NE(Viewer(), nullptr);
        QIcon icon = Viewer()->windowIcon();
        EXPECT_EQ(icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), picture);
        // The picture is 32 pixels wide, so at 64 the measure is the owner window's own icon at
        // that size.
        EXPECT_EQ(icon.pixmap(64).toImage(), TopLevelWidgetOf(owner)->windowIcon().pixmap(64).toImage());
    }
    DestroyWindow(owner);
}

TEST_F(Help, KeywordListHoldsTitlesAndKeywordsInAlphabeticalOrder)
{
    // An empty key leaves the list complete.
    Ask(HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""));
    auto* list = Part<QListWidget>("helpKeywords");
    std::vector<std::string> keywords;
    for (int row = 0; row < list->count(); ++row)
        keywords.push_back(list->item(row)->text().toStdString());
    // The order ignores case, so "MaxInp" comes before "maxout" and "Alpha" before "beta". A
    // keyword of two topics appears once for each with the title added, in the order of the topics
    // in the file: Start before Other.
    const std::vector<std::string> expected = {"Alpha",  "beta (Start)", "beta (Other)", "Dialog",
                                               "MaxInp", "maxout",       "Other",        "Start"};
    EXPECT_EQ(keywords, expected);
}

TEST_F(Help, SearchOpensOnTheGivenKey)
{
    // The mark goes to the first entry that begins with the key, whatever its case: "max" finds
    // MaxInp and "MAXO" finds maxout. A key that matches nothing, such as "zzz", stays in the
    // field with no entry marked.
    const struct {
        const char* key; // none counts as an empty key
        const char* field;
        const char* keyword; // the one marked in the list
    } cases[] = {
        {"", "", "Alpha"},          {nullptr, "", "Alpha"},   {"max", "max", "MaxInp"},
        {"MAXO", "MAXO", "maxout"}, {"beta", "beta", "beta (Start)"}, {"zzz", "zzz", ""},
    };
    for (const auto& c : cases) {
        // Traces the field text because the key itself may be null.
        SCOPED_TRACE(c.field);
        EXPECT_EQ(Ask(HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(c.key)), TRUE);
        auto* field = Part<QLineEdit>("helpSearchField");
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text().toStdString(), c.field);
        EXPECT_EQ(CurrentKeyword().toStdString(), c.keyword);
    }
    EXPECT_EQ(Heading().toStdString(), "Start"); // the contents shows beside the search
}

TEST_F(Help, SearchScrollsALongListToTheKey)
{
    QStringList keywords;
    for (int i = 0; i < 200; ++i)
        keywords.append(QString("k%1").arg(i, 3, 10, QChar('0')));
    WriteFile(folder.filePath("test.hlp"), "<section id=\"only\" data-keywords=\"" + keywords.join(';').toUtf8() +
                                               "\"><h1>Only</h1></section>");
    Ask(HELP_PARTIALKEY, reinterpret_cast<uintptr_t>("k150"));
    auto* list = Part<QListWidget>("helpKeywords");
    ASSERT_EQ(CurrentKeyword().toStdString(), "k150");
    // The entry's whole rectangle must lie within the visible part; being marked alone would not
    // show that the list scrolled.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
}

TEST_F(Help, ChoosingAKeywordShowsItsTopic)
{
    // Arrow keys move the mark by one entry and stop at either end: Up on Alpha stays there, as
    // does Down on Start, the last entry. After "ma" the mark is on MaxInp; Down twice passes
    // maxout to reach Other, and Up returns to maxout.
    const struct {
        const char* typed;
        std::vector<Qt::Key> moves;
        const char* keyword;
        const char* heading;
    } cases[] = {
        {"maxo", {}, "maxout", "Dialog"},
        {"", {Qt::Key_Down, Qt::Key_Down}, "beta (Other)", "Other"},
        {"", {Qt::Key_Up}, "Alpha", "Start"},
        {"st", {Qt::Key_Down}, "Start", "Start"},
        {"ma", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "maxout", "Dialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Ask(HELP_CONTEXT, 401);
        // The empty key clears the search field, so the typed text is not added to that of the
        // previous case.
        Ask(HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""));
        auto* field = Part<QLineEdit>("helpSearchField");
        // All keys go to the field and not to the list, so a reader can type, move the mark and
        // press Return without changing focus.
        QTest::keyClicks(field, c.typed);
        for (Qt::Key key : c.moves)
            QTest::keyClick(field, key);
        EXPECT_EQ(CurrentKeyword().toStdString(), c.keyword);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(Heading().toStdString(), c.heading);
    }
}

TEST_F(Help, LinkShowsItsTopicAndBackReturns)
{
    Ask(HELP_CONTENTS);
    auto* browser = Part<QTextBrowser>("helpBrowser");
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab); // marks the topic's one link
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(Heading().toStdString(), "Dialog");
    // Stops the test here if there is no way back, since a click on a disabled button would do
    // nothing.
    ASSERT_TRUE(Button("&Back")->isEnabled());
    QTest::mouseClick(Button("&Back"), Qt::LeftButton);
    EXPECT_EQ(Heading().toStdString(), "Start");
}

TEST_F(Help, FileEditedMeanwhileIsReadAfresh)
{
    Ask(HELP_CONTENTS);
    // Same path, new content: a viewer that kept the topics from the first reading would still
    // show "Start".
    WriteFile(folder.filePath("test.hlp"), R"(<section id="start"><h1>Renamed</h1></section>)");
    Ask(HELP_CONTENTS);
    EXPECT_EQ(Page().toStdString(), "Renamed");
}

TEST_F(Help, UnusableFileIsNamedInAMessageAndShowsNothing)
{
    // This file can be read but has no section, so it must fail for its own reason and not as a
    // file that could not be opened.
    WriteFile(folder.filePath("empty.hlp"), "<html><body><p>No topics here.</p></body></html>");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.hlp"));
    const std::string missing = folder.filePath("missing.hlp").toStdString();
    const std::string empty = folder.filePath("empty.hlp").toStdString();
    const std::string directory = folder.filePath("folder.hlp").toStdString();
    const struct {
        const std::string& file;
        UINT command;
        uintptr_t data;
        std::string reason;
    } cases[] = {
        {missing, HELP_CONTENTS, 0, "No such file or directory"},
        {missing, HELP_CONTEXT, 401, "No such file or directory"},
        {missing, HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""), "No such file or directory"},
        {empty, HELP_CONTENTS, 0, "it holds no help topics"},
        {directory, HELP_CONTENTS, 0, "file to open is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied for each case, so that the count below means exactly one message per command.
        Messages.clear();
        EXPECT_EQ(WinHelp(nullptr, c.file.c_str(), c.command, c.data), FALSE);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text, "Cannot open the help file " + c.file + ": " + c.reason);
        EXPECT_EQ(Messages[0].caption, "Help");
        // The failure must be found before a viewer is opened, so no empty window is left behind
        // the message.
        EXPECT_TRUE(Viewers().empty());
    }
}

TEST_F(Help, ShippedFileHoldsEveryReportAndMessageOfTheProgram)
{
    QTextDocument document;
    // Turns the HTML into plain text first, so markup and character entities cannot keep a message
    // from matching.
    document.setHtml(QString::fromUtf8(ReadShippedHelp()));
    const QString text = document.toPlainText();
    // Caret reports read "Error: text." or "Warning: text."; plain ones are their text,
    // of which the part before a function's name is fixed.
    const struct {
        const char* kind;
        const char* text;
    } reports[] = {
        {"Error", "numeric format"},
        {"Error", "expression syntax"},
        {"Error", "undefined variable"},
        {"Error", "variable name"},
        {"Error", "statement syntax"},
        {"", "internal -- stack overflow"},
        {"", "internal -- stack empty"},
        {"", "Error: divide by 0"},
        {"", "Error: argument domain: %s"},
        {"", "Error: argument singularity: %s"},
        {"", "Error: math range overflow: %s"},
        {"", "Error: total loss of significance: %s"},
        {"Warning", "constant overflow"},
        {"Warning", "result underflow -- precision may be lost"},
        {"", "Out of memory.\nVariable not recorded."},
        {"", "Cannot write to file"},
        {"", "Error writing to file"},
    };
    for (const auto& report : reports) {
        // With a kind, the caret form is built: "Error" and "numeric format" give "Error: numeric
        // format." Without one, the text is cut at "%s", so "Error: argument domain: %s" is
        // searched for as "Error: argument domain: ". A text without "%s" is used whole.
        QString shown = *report.kind ? QString("%1: %2.").arg(report.kind, report.text)
                                     : QString(report.text).section("%s", 0, 0);
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
}

TEST_F(Help, ShippedFileAnswersContext401WithTheConfigureTopic)
{
    helpPath = ShippedHelpPath().toStdString();
    Ask(HELP_CONTENTS);
    // An unknown context would show the contents page, so its heading is noted first; a different
    // one afterwards proves that 401 was found.
    const QString contents = Heading();
    Ask(HELP_CONTEXT, 401);
    EXPECT_NE(Heading(), contents);
    EXPECT_TRUE(Heading().contains("Configure")) << Heading().toStdString();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Help, ShippedFileLinksOnlyToItsTopics)
{
    // Comments are removed because they may hold sample sections or links. The match is the
    // shortest possible and may span lines, so text between two comments survives.
    const QRegularExpression comment("<!--.*?-->", QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(ReadShippedHelp()).remove(comment);
    QStringList topics;
    for (const QRegularExpressionMatch& match : QRegularExpression("<section id=\"([^\"]+)\"").globalMatch(text))
        topics.append(match.captured(1));
    // Guards against a pattern that finds nothing, as the link check is only meaningful with
    // topics to compare against.
    EXPECT_GT(topics.size(), 1);
    // Only links within the file, those starting with "#", are checked. A bare "#" fails too,
    // since the pattern above accepts no empty id.
    for (const QRegularExpressionMatch& match : QRegularExpression("href=\"#([^\"]*)\"").globalMatch(text))
        EXPECT_TRUE(topics.contains(match.captured(1))) << match.captured(1).toStdString();
}

} // namespace
