// The safe replace: what it puts in place with which permissions and owner, links, devices
// and pipes, the new file while it is written, the leftovers of saves cut short that it
// clears and everything else it leaves alone, and each way it can fail (refused, not
// created, a write cut short by the file layer), after which the old file is byte for byte
// as it was and no other file is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/safe_replace.h"
#include "tests/support/test_files.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;

// Differs from kNew in both content and length, 20 bytes against 30, so neither a mix of the two
// nor a cut copy can pass for either. The CRLFs must come through unchanged.
const std::string kOld = "old = 1\r\nolder = 2\r\n";
const std::string kNew = "Pi = 3.14159265358979\r\nx = 2\r\n";

// The members are public because the arrange functions of RefusedCase reach At through a reference
// to this class, which protected access would not allow from a test derived from it.
class SafeReplace : public testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(temporary.Made()); }
    void TearDown() override
    {
        // Runs even when a test stopped at a failed assertion, so its write faults do not reach
        // the next test.
        EndWriteFaults();
        // Gives the folder back to its owner alone, after the test that opens it to everyone.
        fs::permissions(folder, fs::perms::owner_all);
    }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    static void Make(const std::string& path, const std::string& bytes, mode_t mode = 0644)
    {
        std::ofstream(path, std::ios::binary) << bytes;
        // Sets the mode outright, because the umask limits what the stream creates: under 022 a
        // wanted 0666 would come out as 0644.
        chmod(path.c_str(), mode);
    }
    static struct stat StatusOf(const std::string& path)
    {
        // Follows links, so a link reports the file it leads to. Zeroed first, so a failed stat
        // gives mode 0.
        struct stat status {};
        stat(path.c_str(), &status);
        return status;
    }
    static mode_t ModeOf(const std::string& path) { return StatusOf(path).st_mode & 07777; }
    // Lists dot files too, so a forgotten new file shows up. Sorted, because the iterator promises
    // no order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder temporary{"orlimo-replace"};
    const fs::path& folder = temporary.Path();
};

TEST_F(SafeReplace, NewFileTakesTheUmaskAndAnOldOneKeepsItsPermissions)
{
    // A new file gets 0666 without the bits of 027, which is 0640.
    mode_t previous = umask(027);
    ReplaceOutcome created = ReplaceFileSafely(At("new.olm").c_str(), kNew);
    umask(previous);
    EXPECT_EQ(created.result, ReplaceResult::Replaced);
    EXPECT_EQ(ModeOf(At("new.olm")), 0640u);
    // Neither umask 027 nor the common 022 would give 0604, so finding it afterwards means it was
    // taken from the old file.
    Make(At("old.olm"), kOld, 0604);
    ReplaceOutcome replaced = ReplaceFileSafely(At("old.olm").c_str(), kNew);
    EXPECT_EQ(replaced.result, ReplaceResult::Replaced);
    EXPECT_EQ(replaced.error, 0);
    EXPECT_EQ(ReadFile(At("old.olm")), kNew);
    EXPECT_EQ(ModeOf(At("old.olm")), 0604u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"new.olm", "old.olm"}));
}

TEST_F(SafeReplace, LinkIsFollowedAndKept)
{
    Make(At("real.olm"), kOld, 0600);
    // The link holds a relative name, which counts from the link's own folder and not from the
    // current one.
    fs::create_symlink("real.olm", At("link.olm"));
    EXPECT_EQ(ReplaceFileSafely(At("link.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_TRUE(fs::is_symlink(At("link.olm")));
    EXPECT_EQ(ReadFile(At("real.olm")), kNew);
    EXPECT_EQ(ModeOf(At("real.olm")), 0600u);
}

// Root's save of another user's file leaves it theirs, so that their next save works.
TEST_F(SafeReplace, OldFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a file to another user (running as uid " << geteuid() << ")";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    Make(At("theirs.olm"), kOld, 0640);
    ASSERT_EQ(chown(At("theirs.olm").c_str(), kNobody, kNoGroup), 0);
    EXPECT_EQ(ReplaceFileSafely(At("theirs.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_EQ(ReadFile(At("theirs.olm")), kNew);
    // Root makes the new file, so it would belong to root unless the owner were carried over from
    // the old one.
    EXPECT_EQ(StatusOf(At("theirs.olm")).st_uid, kNobody);
    EXPECT_EQ(StatusOf(At("theirs.olm")).st_gid, kNoGroup);
    EXPECT_EQ(ModeOf(At("theirs.olm")), 0640u);
}

struct GroupCase {
    const char* description;
    std::vector<gid_t> groups; // the saver's, besides its own
    gid_t expected;
};

// Anyone else gives the new file the old one's group where they belong to it, never its
// owner; the save goes through all the same, the file then theirs.
TEST_F(SafeReplace, OrdinaryUserKeepsTheGroupOnlyWhenTheyBelongToIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to save as another user (running as uid " << geteuid() << ")";
    constexpr uid_t kSaver = 65534;
    constexpr gid_t kSaversGroup = 65534;
    constexpr gid_t kShared = 4242;
    const GroupCase cases[] = {
        {"a member of the file's group", {kShared}, kShared},
        {"not a member", {}, kSaversGroup},
    };
    // The new file is made beside the old one, so the other user needs to be able to write to the
    // folder itself.
    fs::permissions(folder, fs::perms::all);
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.description);
        // In the second round the file belongs to the saver of the first. Root rewrites it, and
        // the chown below makes it root's again.
        Make(At("shared.olm"), kOld, 0666);
        ASSERT_EQ(chown(At("shared.olm").c_str(), 0, kShared), 0);
        // Giving up root cannot be undone, so a child does it and the parent stays root for the
        // checks and the next round.
        pid_t saver = fork();
        if (saver == 0) {
            // The groups come first and the user last: once setuid has taken effect, the process
            // may no longer change its groups.
            bool asSaver = setgroups(c.groups.size(), c.groups.data()) == 0 && setgid(kSaversGroup) == 0 &&
                           setuid(kSaver) == 0;
            // Leaves at once with the answer as the exit code, so that the child does not run on
            // into the rest of the test or destroy the fixture it shares with the parent.
            _exit(asSaver && ReplaceFileSafely(At("shared.olm").c_str(), kNew).result == ReplaceResult::Replaced ? 0 : 1);
        }
        // Starts as a value that is not success, so a waitpid that fails cannot pass for a good
        // save.
        int status = -1;
        waitpid(saver, &status, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFile(At("shared.olm")), kNew);
        EXPECT_EQ(StatusOf(At("shared.olm")).st_uid, kSaver);
        EXPECT_EQ(StatusOf(At("shared.olm")).st_gid, c.expected);
        EXPECT_EQ(ModeOf(At("shared.olm")), 0666u);
    }
}

TEST_F(SafeReplace, DeviceIsWrittenIntoNotReplaced)
{
    EXPECT_EQ(ReplaceFileSafely("/dev/null", kNew).result, ReplaceResult::Replaced);
    // A rename over the name, which root may do, would have left an ordinary file in place of the
    // device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(SafeReplace, PipeWithAReaderIsWrittenIntoAndStaysAPipe)
{
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
    // The reader has to be there before the save. O_NONBLOCK lets the open return without a
    // writer, for which it would otherwise wait forever in this single thread.
    int reader = open(At("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(ReplaceFileSafely(At("pipe").c_str(), kNew).result, ReplaceResult::Replaced);
    // One byte more than expected, so that anything written beyond kNew shows in the count. The 30
    // bytes fit into the pipe's own buffer, so the save can finish before they are read.
    std::string got(kNew.size() + 1, '\0');
    EXPECT_EQ(read(reader, got.data(), got.size()), static_cast<ssize_t>(kNew.size()));
    close(reader);
    EXPECT_EQ(got.substr(0, kNew.size()), kNew);
    EXPECT_TRUE(fs::is_fifo(At("pipe")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

TEST_F(SafeReplace, TargetWithTheLongestNameStillGetsANewFileBesideIt)
{
    // 251 and 4 make 255 bytes, the usual limit for a file name on Linux. The dot, the mark and
    // six characters would add 15 more, so the new file's name cannot hold the whole of the
    // target's.
    std::string name = std::string(251, 'n') + ".olm";
    Make(At(name), kOld);
    EXPECT_EQ(ReplaceFileSafely(At(name).c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_EQ(ReadFile(At(name)), kNew);
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

// What the file layer is given while the new file is written: its name in the folder, its
// permissions, and whether another open of it can take its lock.
struct NewFileSeen {
    std::string name;
    mode_t mode = 0;
    bool locked = false;
};

// The hook is a plain function with no fixture to report to, so it leaves what it saw here.
NewFileSeen Seen;

ssize_t WriteLookingAtTheFile(int file, const void* bytes, size_t count)
{
    // On Linux the entry for a descriptor under /proc/self/fd is a link to the path of the open
    // file.
    std::string path = fs::read_symlink("/proc/self/fd/" + std::to_string(file)).string();
    struct stat status {};
    fstat(file, &status);
    // A flock lock belongs to one open of the file, so a second open meets the lock of the first
    // even within the same process.
    int other = open(path.c_str(), O_RDONLY);
    Seen = {fs::path(path).filename().string(), static_cast<mode_t>(status.st_mode & 07777),
            other >= 0 && flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK};
    close(other);
    // Does the real write, so the save goes on to its end.
    return write(file, bytes, count);
}

TEST_F(SafeReplace, NewFileIsAPrivateLockedDotFileNamedAfterTheTarget)
{
    Make(At("a.olm"), kOld, 0644);
    WriteHook = WriteLookingAtTheFile;
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_TRUE(std::regex_match(Seen.name, std::regex(R"(\.a\.olm\.saving-[A-Za-z0-9]{6})"))) << Seen.name;
    // Only the owner may read the unfinished file, although the target is 0644. The target's own
    // mode is checked after the save.
    EXPECT_EQ(Seen.mode, 0600u);
    EXPECT_TRUE(Seen.locked);
    EXPECT_EQ(ModeOf(At("a.olm")), 0644u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
}

// A folder after a save of a.olm: the unheld new files of a.olm's earlier saves are gone,
// and nothing else is.
TEST_F(SafeReplace, LeftoversOfEarlierSavesNoOneHoldsAreRemovedAndNothingElse)
{
    Make(At("a.olm"), kOld);
    // This name and the next fit the pattern exactly, and no one holds a lock on them, so both
    // must go.
    Make(At(".a.olm.saving-Ab12Cd"), "cut short");
    Make(At(".a.olm.saving-000000"), "cut short too");
    const char* kept[] = {
        ".a.olm.saving-Held00",  // a save still writing it
        ".a.olm.saving-Ab12C",   // too short
        ".a.olm.saving-Ab12Cd7", // too long
        ".a.olm.saving-Ab_2Cd",  // not letters and digits
        ".a.olm.Ab12Cd",         // no mark
        "a.olm.Ab12Cd",          // the name that saves once used, or a user's own
        ".b.olm.saving-Ab12Cd",  // another file's
        ".a.olm.saving-Ab12Cd~",
        "a.olm.saving-Ab12Cd",
    };
    for (const char* name : kept)
        Make(At(name), "kept");
    // Plays a save still under way: the lock, not the name, marks the file as in use. It is held
    // until the save below has returned.
    int holder = open(At(".a.olm.saving-Held00").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    // This and the next two have fitting names but are no regular files. The link leads to a file
    // in the kept list, so a removal that followed it would show as well.
    fs::create_symlink("a.olm.Ab12Cd", At(".a.olm.saving-Link00"));
    fs::create_directory(At(".a.olm.saving-Folder"));
    // Opening a pipe to read normally waits for a writer, so the search for leftovers must not
    // hang here.
    ASSERT_EQ(mkfifo(At(".a.olm.saving-Fifo00").c_str(), 0600), 0);
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(expected.end(), {"a.olm", ".a.olm.saving-Link00", ".a.olm.saving-Folder", ".a.olm.saving-Fifo00"});
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    close(holder);
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(ReadFile(At("a.olm")), kNew);
    // Being listed is not enough: the files passed over must also hold the bytes they had before.
    for (const char* name : kept)
        EXPECT_EQ(ReadFile(At(name)), "kept") << name;
}

TEST_F(SafeReplace, LeftoverBesideANewFileNamedWithoutAFolderIsRemoved)
{
    Make(At(".a.olm.saving-Ab12Cd"), "cut short");
    fs::path previous = fs::current_path();
    // The target is then named without a folder, so the search for leftovers has to look in the
    // current one.
    fs::current_path(folder);
    ReplaceOutcome outcome = ReplaceFileSafely("a.olm", kNew);
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(previous);
    EXPECT_EQ(outcome.result, ReplaceResult::Replaced);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
}

TEST_F(SafeReplace, LeftoverOfAnotherUserIsLeftToThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a file to another user (running as uid " << geteuid() << ")";
    Make(At(".a.olm.saving-Ab12Cd"), "theirs");
    // Root could remove this file all the same, so only a look at its owner can spare it.
    ASSERT_EQ(chown(At(".a.olm.saving-Ab12Cd").c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_EQ(Entries(), (std::vector<std::string>{".a.olm.saving-Ab12Cd", "a.olm"}));
}

// One target that must be refused with the given errno. The target is named from the test's
// folder, and arrange puts the obstacle in place, or is null where the empty folder is enough.
struct RefusedCase {
    const char* description;
    const char* target;
    void (*arrange)(const SafeReplace& test, const std::string& target);
    int error;
};

TEST_F(SafeReplace, WhatCannotBeCreatedOrReplacedIsNotCreatedAndLeavesAllAsItWas)
{
    // The lambdas capture nothing, which lets them become plain function pointers; what they need
    // comes as arguments. The pipe expects ENXIO, the error for opening one to write without
    // waiting when no one reads it.
    const RefusedCase cases[] = {
        {"a folder that does not exist", "none/a.olm", nullptr, ENOENT},
        {"a file that no one may write", "a.olm", [](const SafeReplace&, const std::string& t) { Make(t, kOld, 0444); },
         EACCES},
        {"a folder in the file's place", "a.olm", [](const SafeReplace&, const std::string& t) { fs::create_directory(t); },
         EISDIR},
        {"a path through a file", "plain/a.olm",
         [](const SafeReplace& test, const std::string&) { Make(test.At("plain"), kOld); }, ENOTDIR},
        {"a link to no file", "a.olm",
         [](const SafeReplace&, const std::string& t) { fs::create_symlink("none.olm", t); }, ENOENT},
        {"a link to a link to no file", "a.olm",
         [](const SafeReplace& test, const std::string& t) {
             // The target leads to b.olm and that to none.olm, so the missing file shows only when
             // the chain is followed to its end.
             fs::create_symlink("b.olm", t);
             fs::create_symlink("none.olm", test.At("b.olm"));
         },
         ENOENT},
        {"a link to itself", "a.olm", [](const SafeReplace&, const std::string& t) { fs::create_symlink("a.olm", t); },
         ELOOP},
        {"a pipe without a reader", "a.olm", [](const SafeReplace&, const std::string& t) { mkfifo(t.c_str(), 0600); },
         ENXIO},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case starts from an empty folder, since most of them use the same target name.
        fs::remove_all(folder);
        fs::create_directory(folder);
        std::string target = At(c.target);
        if (c.arrange)
            c.arrange(*this, target);
        std::vector<std::string> before = Entries();
        // Looks at the entry itself and not through it, so a link replaced by a file would show as
        // a change of type.
        fs::file_type typeBefore = fs::symlink_status(target).type();
        ReplaceOutcome outcome = ReplaceFileSafely(target.c_str(), kNew);
        EXPECT_EQ(outcome.result, ReplaceResult::NotCreated);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(fs::symlink_status(target).type(), typeBefore);
        // The overload without an error code would throw on the link to itself.
        std::error_code loop;
        // True only for the file that no one may write; the other cases have no regular file at
        // the target.
        if (fs::is_regular_file(target, loop)) {
            EXPECT_EQ(ReadFile(target), kOld);
        }
    }
}

TEST_F(SafeReplace, WriteCutShortFailsAndKeepsTheOldFileByteForByte)
{
    Make(At("a.olm"), kOld);
    // Room for nothing, for one byte, and for 29 of the 30 bytes: the last shows that even one
    // missing byte keeps the new file from taking the old one's place.
    for (size_t room : {size_t{0}, size_t{1}, kNew.size() - 1}) {
        SCOPED_TRACE(room);
        FailWritesAfter(room);
        ReplaceOutcome outcome = ReplaceFileSafely(At("a.olm").c_str(), kNew);
        EXPECT_EQ(outcome.result, ReplaceResult::WriteFailed);
        EXPECT_EQ(outcome.error, ENOSPC);
        EXPECT_EQ(ReadFile(At("a.olm")), kOld);
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
    }
    // Exactly enough room for all 30 bytes, so the same save now succeeds.
    FailWritesAfter(kNew.size());
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_EQ(ReadFile(At("a.olm")), kNew);
}

// What only has to outlive the program skips the wait for the disk, nothing else.
TEST_F(SafeReplace, WithoutTheFlushReplacesAndFailsAsWithIt)
{
    Make(At("a.olm"), kOld, 0640);
    FailWritesAfter(1);
    // Without the flush a failed write must still be noticed, with the old file kept and the new
    // one cleared away.
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew, Outlives::Program).result, ReplaceResult::WriteFailed);
    EXPECT_EQ(ReadFile(At("a.olm")), kOld);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
    // Lifts the limit of one byte, so that the same call can now go through.
    EndWriteFaults();
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew, Outlives::Program).result, ReplaceResult::Replaced);
    EXPECT_EQ(ReadFile(At("a.olm")), kNew);
    EXPECT_EQ(ModeOf(At("a.olm")), 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
}

} // namespace
