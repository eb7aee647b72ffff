// The Open and Save As dialogs on their record: which files the filter lists, the initial
// folder, the default extension, a file that must exist, the read-only rules of the flags,
// what a confirmed dialog hands back (the path, the file's name, the current folder) and
// what a cancelled one or a path too long for the buffer leaves alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QListView>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>

#include "platform/file_dialogs.h"
#include "tests/support/modal_driver.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Label and pattern each end in a NUL, and the literal's own terminator adds the second NUL that
// closes the list. Without the last \0 a reader would run past the array.
constexpr char kFilter[] = "Orlimo files (*.OLM)\0*.olm\0";
// Only the open flags demand an existing file; a save has to accept a new name.
constexpr UINT kOpenFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN;
constexpr UINT kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;

// The record points into the fixture's own arrays, so a test changes the initial folder or the
// starting name by writing to the array. Flags stays zero until the test sets it, just before the
// call.
class FileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.Made());
        startFolder = fs::current_path();
        std::strcpy(initialDir, folder.c_str());
        record.lStructSize = sizeof record;
        record.lpstrFilter = kFilter;
        record.nFilterIndex = 1;
        record.lpstrFile = file;
        record.nMaxFile = sizeof file;
        record.lpstrFileTitle = title;
        record.nMaxFileTitle = sizeof title;
        record.lpstrInitialDir = initialDir;
        record.lpstrDefExt = "olm";
    }
    // A confirmed dialog moves the current folder of the whole process. It goes back here, before
    // the members are destroyed, so the next test doesn't start inside this one's temporary
    // folder.
    void TearDown() override { fs::current_path(startFolder); }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    // The stream is a temporary that closes at the end of its statement, so the content is on file
    // before chmod takes the write bits away. The explicit chmod also keeps the umask out of the
    // result.
    static void Make(const std::string& path, mode_t mode = 0644)
    {
        std::ofstream(path) << "a = 1\r\n";
        chmod(path.c_str(), mode);
    }

    TemporaryFolder temporary{"orlimo-dialog"};
    // Refers into temporary, which therefore has to be declared first.
    const fs::path& folder = temporary.Path();
    fs::path startFolder;
    char file[256] = {};
    char title[100] = {};
    char initialDir[256] = {};
    OPENFILENAME record{};
};

// The names the dialog lists in the folder it shows, once its model has read them.
std::set<std::string> ListedNames(QFileDialog* dialog, size_t expected)
{
    auto* view = dialog->findChild<QListView*>("listView");
    auto* model = dialog->findChild<QFileSystemModel*>();
    std::set<std::string> names;
    QElapsedTimer waited;
    waited.start();
    // Waits up to 5 s for the expected count, but at least 300 ms even when it is reached at once.
    // With 4 expected and 4 found after 40 ms it keeps reading, so a fifth name that should have
    // been filtered out still has time to appear.
    while (waited.elapsed() < 5000 && (names.size() < expected || waited.elapsed() < 300)) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Each pass reads the rows afresh, so a name the model drops later doesn't linger in the
        // result.
        names.clear();
        // If the view or the model isn't found, no row is read and the set comes back empty after
        // the full wait.
        for (int row = 0; view && model && row < model->rowCount(view->rootIndex()); ++row)
            names.insert(model->index(row, 0, view->rootIndex()).data().toString().toStdString());
    }
    return names;
}

TEST_F(FileDialogs, FilterListsWorksheetsWithTheExtensionInAnyCaseAndFolders)
{
    // The last three must stay out: another extension, the bare word without a dot, and the
    // extension in the middle of the name.
    for (const char* name : {"a.olm", "B.OLM", "c.Olm", "notes.txt", "olm", "d.olm.bak"})
        Make(At(name));
    fs::create_directory(folder / "sub");
    ModalDriver driver;
    std::set<std::string> listed;
    std::string filterShown;
    // The steps are queued before the call because the modal dialog holds it until it closes. The
    // lambda fills locals by reference, which are read after the call returns.
    driver.CancelFileDialog([&](QFileDialog* dialog) {
        listed = ListedNames(dialog, 4);
        filterShown = dialog->selectedNameFilter().toStdString();
    });
    record.Flags = kOpenFlags;
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_EQ(listed, (std::set<std::string>{"a.olm", "B.OLM", "c.Olm", "sub"}));
    EXPECT_EQ(filterShown.rfind("Orlimo files (*.OLM)", 0), 0u) << filterShown;
}

TEST_F(FileDialogs, StartsInTheInitialFolderOrElseInTheCurrentOne)
{
    fs::create_directory(folder / "current");
    // A folder other than the fixture's own, so the fallback can't be confused with the folder
    // SetUp put in the record.
    fs::current_path(folder / "current");
    for (const char* initial : {"", "/"}) {
        SCOPED_TRACE(initial);
        std::strcpy(initialDir, initial);
        ModalDriver driver;
        std::string shown;
        driver.CancelFileDialog([&](QFileDialog* dialog) { shown = dialog->directory().absolutePath().toStdString(); });
        record.Flags = kSaveFlags;
        EXPECT_FALSE(GetSaveFileName(&record));
        EXPECT_EQ(shown, *initial ? initial : At("current"));
    }
}

TEST_F(FileDialogs, ConfirmedDialogGivesThePathTheNameAndTheCurrentFolder)
{
    fs::create_directory(folder / "sub");
    std::strcpy(initialDir, At("sub").c_str());
    ModalDriver driver;
    // The record's default extension turns this into new.olm. No such file exists, so no replace
    // question has to be answered.
    driver.TypeFileName("new");
    record.Flags = kSaveFlags;
    ASSERT_TRUE(GetSaveFileName(&record));
    EXPECT_EQ(std::string(file), At("sub/new.olm")) << "the default extension goes onto a name without one";
    EXPECT_STREQ(title, "new.olm");
    EXPECT_EQ(fs::current_path(), folder / "sub");
}

TEST_F(FileDialogs, NameWithAnExtensionKeepsIt)
{
    ModalDriver driver;
    // The extension doesn't match the filter either, and still the result is not sheet.txt.olm.
    driver.TypeFileName("sheet.txt");
    record.Flags = kSaveFlags;
    ASSERT_TRUE(GetSaveFileName(&record));
    EXPECT_EQ(std::string(file), At("sheet.txt"));
}

TEST_F(FileDialogs, CancelledDialogLeavesTheNameAndTheCurrentFolder)
{
    // A non-empty starting value, so that clearing the buffer on cancel would show.
    std::strcpy(file, "kept.olm");
    ModalDriver driver;
    driver.CancelFileDialog();
    record.Flags = kOpenFlags;
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_STREQ(file, "kept.olm");
    EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(FileDialogs, PathTooLongForTheBufferSaysSoAndWaits)
{
    // The file exists, so the message can only be about the length and not about a missing file.
    Make(At("sheet.olm"));
    // A path of 30 characters needs 31 bytes and the record offers 30, the tightest case that
    // fails. The array behind it keeps its 256 bytes, so a wrong write would show in file instead
    // of spoiling memory.
    record.nMaxFile = static_cast<UINT>(At("sheet.olm").size()); // no room for the NUL
    ModalDriver driver;
    driver.TypeFileName("sheet.olm");
    driver.Answer(QMessageBox::Ok);
    // The refusal leaves the dialog open, so the test has to cancel that same one to get the call
    // to return.
    driver.CancelFileDialog({}, ModalDriver::SameDialogAgain);
    record.Flags = kOpenFlags;
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_STREQ(file, "");
    EXPECT_EQ(fs::current_path(), startFolder);
    ASSERT_EQ(driver.Texts.size(), 1u);
    EXPECT_NE(driver.Texts[0].find("too long"), std::string::npos) << driver.Texts[0];
}

TEST_F(FileDialogs, OpenOfAFileThatDoesNotExistSaysSoAndWaits)
{
    Make(At("there.olm"));
    ModalDriver driver;
    driver.TypeFileName("missing");
    driver.Answer(QMessageBox::Ok);
    driver.TypeFileName("there", ModalDriver::SameDialogAgain);
    record.Flags = kOpenFlags;
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(std::string(file), At("there.olm"));
    ASSERT_EQ(driver.Texts.size(), 1u);
    // The message carries the extension although it wasn't typed: the default one is added before
    // the check for existence.
    EXPECT_NE(driver.Texts[0].find("missing.olm"), std::string::npos) << driver.Texts[0];
}

// A file that no one may write is read-only for root too.
TEST_F(FileDialogs, ReadOnlyFileIsRefusedWhenTheFlagsSaySo)
{
    Make(At("locked.olm"), 0444);
    Make(At("open.olm"));
    // Both rounds share the record, so Save As starts with the path Open left in file.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        ModalDriver driver;
        driver.TypeFileName("locked.olm");
        // In the Save As round locked.olm exists too, yet the first message is the read-only one
        // and not the question whether to replace it.
        driver.Answer(QMessageBox::Ok);
        driver.TypeFileName("open.olm", ModalDriver::SameDialogAgain);
        if (save)
            driver.Answer(QMessageBox::Yes); // it exists: replace it?
        record.Flags = save ? kSaveFlags : kOpenFlags;
        ASSERT_TRUE(save ? GetSaveFileName(&record) : GetOpenFileName(&record));
        EXPECT_EQ(std::string(file), At("open.olm"));
        // At least one, because the Save As round also answers the replace question.
        ASSERT_GE(driver.Texts.size(), 1u);
        EXPECT_NE(driver.Texts[0].find("read-only"), std::string::npos) << driver.Texts[0];
    }
}

TEST_F(FileDialogs, ReadOnlyFileIsTakenWithoutTheFlag)
{
    Make(At("locked.olm"), 0444);
    ModalDriver driver;
    driver.TypeFileName("locked.olm");
    // Differs from the open flags in leaving out OFN_NOREADONLYRETURN, the one that makes a
    // read-only file a refusal.
    record.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(std::string(file), At("locked.olm"));
}

TEST_F(FileDialogs, SaveIntoAFolderThatCannotBeWrittenIsRefused)
{
    fs::create_directory(folder / "shut");
    fs::create_directory(folder / "open");
    ReadOnlyFolder readOnly(At("shut"));
    if (!readOnly.Made())
        GTEST_SKIP() << "no way to make a folder read-only here";
    ModalDriver driver;
    // The file itself doesn't exist, so its mode can't cause the refusal; the folder has to be
    // checked. The full path leads out of the initial folder.
    driver.TypeFileName(At("shut/new"));
    driver.Answer(QMessageBox::Ok);
    driver.TypeFileName(At("open/new"), ModalDriver::SameDialogAgain);
    record.Flags = kSaveFlags;
    ASSERT_TRUE(GetSaveFileName(&record));
    EXPECT_EQ(std::string(file), At("open/new.olm"));
    ASSERT_EQ(driver.Texts.size(), 1u);
    EXPECT_NE(driver.Texts[0].find("cannot be written"), std::string::npos) << driver.Texts[0];
}

} // namespace
