// The recovery file of a run and the sessions that others left. A run holds a lock on a
// file of its own while it runs (<pid>-<random>.lock) and keeps its recovery file beside it
// (<pid>-<random>.<number>.recovery); a recovery file whose lock anyone can take was left
// by a run that did not end normally. The lock, not the recovery file, is held: the
// recovery file is put in place whole each time.
#include "shell/recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/front_end.h"
#include "files/typed_lines.h"
#include "files/worksheet_reader.h"
#include "platform/core/message_box.h"
#include "platform/core/safe_replace.h"
#include "platform/core/user_folders.h"
#include "platform/user.h"
#include "shell/desktop.h"
#include "shell/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr char RecoveryExtension[] = ".recovery";
constexpr char LockExtension[] = ".lock";
constexpr size_t LockExtensionLength = sizeof LockExtension - 1;
constexpr size_t TitleSize = sizeof ProgramTitle + 3 + FileNameSize;
constexpr char RestoreQuestion[] = "Orlimo did not end normally. Restore the variables of that session?";
constexpr char RecoveredMark[] = " (recovered)";

// A run's files: the folder and the name they share, the lock while it is held, and the
// numbers of its recovery files, the newest first. A run keeps one; a run killed while
// it kept the next may have left two.
struct RunFiles {
    std::string stem;
    int lock = -1;
    std::vector<unsigned long> numbers;
};

struct LeftSession {
    RunFiles files;
    std::string path; // the recovery file restored
    std::string title, fileName, initialDir;
};

RunFiles Own;
bool FailureReported = false;
// The title of a restored session as it was kept: kept again without the mark.
std::string RestoredTitle;

std::string RecoveryPath(const RunFiles& files, unsigned long number)
{
    return files.stem + "." + std::to_string(number) + RecoveryExtension;
}

// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state; empty without either.
std::string StateFolder()
{
    std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/orlimo";
}

void ReportFailure(const std::string& what, int error)
{
    if (FailureReported)
        return;
    FailureReported = true;
    std::fprintf(stderr, "orlimo: no recovery file kept in %s: %s\n", what.c_str(), std::strerror(error));
}

bool MakeOwnFiles()
{
    std::string folder = StateFolder();
    if (folder.empty()) {
        ReportFailure("a state folder", ENOENT); // neither XDG_STATE_HOME nor HOME names one
        return false;
    }
    if (!MakePrivateFolders(folder)) {
        ReportFailure(folder, errno);
        return false;
    }
    std::string lockName = folder + "/" + std::to_string(getpid()) + "-XXXXXX" + LockExtension;
    int lock = mkostemps(lockName.data(), LockExtensionLength, O_CLOEXEC);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ReportFailure(folder, errno);
        if (lock >= 0) {
            unlink(lockName.c_str());
            close(lock);
        }
        return false;
    }
    Own = {lockName.substr(0, lockName.size() - LockExtensionLength), lock, {}};
    return true;
}

// The lock is let go only once the files are gone, so no one finds them in between.
void RemoveRunFiles(RunFiles* files)
{
    for (unsigned long number : files->numbers)
        unlink(RecoveryPath(*files, number).c_str());
    unlink((files->stem + LockExtension).c_str());
    close(files->lock);
    *files = RunFiles{};
}

// The worksheet, then a NUL and the current worksheet's title, FileName and InitialDir,
// each ending in a NUL. The worksheet reader stops at the first NUL, so the file replays
// as the worksheet that Save would have written.
std::string RecoveryContent()
{
    char shown[TitleSize + sizeof RecoveredMark] = "";
    SendMessage(FrameWindow, WM_GETTEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
    std::string title = shown;
    if (!RestoredTitle.empty() && title == RestoredTitle + RecoveredMark)
        title = RestoredTitle;
    std::string content = VariablesPaneText();
    for (const std::string& field : {title, std::string(FileName), std::string(InitialDir)})
        content.append(1, '\0').append(field);
    content += '\0';
    return content;
}

// False for anything but a worksheet and three names that fit, each ending in a NUL.
bool ReadNames(const std::string& content, LeftSession* left)
{
    const std::pair<std::string*, size_t> fields[] = {
        {&left->title, TitleSize}, {&left->fileName, FileNameSize}, {&left->initialDir, FileNameSize}};
    size_t at = content.find('\0');
    for (const auto& [field, size] : fields) {
        size_t end = at == std::string::npos ? at : content.find('\0', at + 1);
        if (end == std::string::npos || end - at - 1 >= size)
            return false;
        field->assign(content, at + 1, end - at - 1);
        at = end;
    }
    return at + 1 == content.size();
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad())
        return std::nullopt;
    return content;
}

// The number of a name "<stem>.<number>.recovery", or 0 for any other name.
unsigned long NumberOf(const fs::path& name)
{
    std::string number = name.stem().extension().string();
    if (name.extension() != RecoveryExtension || number.size() < 2 ||
        !std::all_of(number.begin() + 1, number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::strtoul(number.c_str() + 1, nullptr, 10);
}

// The runs whose recovery files are in the folder, the one that wrote last first.
std::vector<RunFiles> RunsNewestFirst(const std::string& folder)
{
    std::map<std::string, std::pair<fs::file_time_type, RunFiles>> runs;
    std::error_code failed;
    for (fs::directory_iterator entry(folder, failed), end; !failed && entry != end; entry.increment(failed)) {
        unsigned long number = NumberOf(entry->path().filename());
        if (!number)
            continue;
        std::string stem = (entry->path().parent_path() / entry->path().stem().stem()).string();
        auto& [written, run] = runs[stem];
        std::error_code ignored;
        written = std::max(written, entry->last_write_time(ignored));
        run.stem = stem;
        run.numbers.push_back(number);
    }
    std::vector<std::pair<fs::file_time_type, RunFiles>> found;
    for (auto& [stem, run] : runs)
        found.push_back(std::move(run));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RunFiles> newestFirst;
    for (auto& [written, run] : found) {
        std::sort(run.numbers.begin(), run.numbers.end(), std::greater<>());
        newestFirst.push_back(std::move(run));
    }
    return newestFirst;
}

// The lock of a run's files when no running instance holds it, else -1.
int ClaimLock(const std::string& stem)
{
    int lock = open((stem + LockExtension).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return -1;
    }
    return lock;
}

// A run's newest recovery file that can be read back, or false.
bool ReadNewest(LeftSession* left)
{
    for (unsigned long number : left->files.numbers) {
        left->path = RecoveryPath(left->files, number);
        std::optional<std::string> content = ReadWhole(left->path);
        if (content && ReadNames(*content, left))
            return true;
        if (content)
            std::fprintf(stderr, "orlimo: %s is no recovery file; removed\n", left->path.c_str());
    }
    return false;
}

// The newest session left that can be restored, its lock held. A run whose files cannot
// be read back can never be restored: they go, and the next run is tried.
std::optional<LeftSession> ClaimLeftSession()
{
    for (RunFiles& run : RunsNewestFirst(StateFolder())) {
        run.lock = ClaimLock(run.stem);
        if (run.lock < 0)
            continue;
        LeftSession left{std::move(run), {}, {}, {}, {}};
        if (ReadNewest(&left))
            return left;
        RemoveRunFiles(&left.files);
    }
    return std::nullopt;
}

// As Open does, and then the name and the folder as they were; Save asks for the name.
void RestoreSession(const LeftSession& left)
{
    // The reading ends at the NUL before the names.
    WorksheetReading reading;
    ReplayWorksheet(left.path.c_str(), &reading);
    std::strcpy(FileName, left.fileName.c_str());
    std::strcpy(InitialDir, left.initialDir.c_str());
    SaveNeedsNoDialog = false;
    RestoredTitle = left.title;
    SetWindowText(FrameWindow, (left.title + RecoveredMark).c_str());
    SetFocus(CommandPane);
    BeginTypedLines(VariablesPaneText());
}

} // namespace

// Each keeping makes the next number's file, and only then does the one before go: a
// rename over an existing file makes the file system (ext4) write the new file out at
// once, which cost more than all the rest of the keeping.
void KeepRecovery()
{
    if (Own.lock < 0 && !MakeOwnFiles())
        return;
    unsigned long next = Own.numbers.empty() ? 1 : Own.numbers.front() + 1;
    std::string path = RecoveryPath(Own, next);
    ReplaceOutcome outcome = ReplaceFileSafely(path.c_str(), RecoveryContent(), Outlives::Program);
    if (outcome.result != ReplaceResult::Replaced) {
        ReportFailure(path, outcome.error);
        return;
    }
    if (!Own.numbers.empty())
        unlink(RecoveryPath(Own, Own.numbers.front()).c_str());
    Own.numbers = {next};
}

void EndRecovery()
{
    if (Own.lock >= 0)
        RemoveRunFiles(&Own);
    FailureReported = false;
    RestoredTitle.clear();
}

void LeaveRecovery()
{
    if (Own.lock >= 0)
        close(Own.lock);
    Own = RunFiles{};
    FailureReported = false;
    RestoredTitle.clear();
}

bool RestoreLeftSession()
{
    std::optional<LeftSession> left = ClaimLeftSession();
    if (!left)
        return false;
    bool restore = MessageBox(FrameWindow, RestoreQuestion, ProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (restore) {
        RestoreSession(*left);
        KeepRecovery();
    }
    RemoveRunFiles(&left->files);
    return restore;
}
