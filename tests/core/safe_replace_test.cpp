// The safe replace: what it puts in place and with which permissions, links and devices,
// and each way it can fail (refused, not created, a write cut short by the file layer),
// after which the old file is byte for byte as it was and no other file is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/safe_replace.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "old = 1\r\nolder = 2\r\n";
const std::string kNew = "Pi = 3.14159265358979\r\nx = 2\r\n";

class SafeReplace : public testing::Test {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orlimo-replace-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        EndWriteFaults();
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    static void Make(const std::string& path, const std::string& bytes, mode_t mode = 0644)
    {
        std::ofstream(path, std::ios::binary) << bytes;
        chmod(path.c_str(), mode);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(SafeReplace, NewFileTakesTheUmaskAndAnOldOneKeepsItsPermissions)
{
    mode_t previous = umask(027);
    ReplaceOutcome created = ReplaceFileSafely(At("new.olm").c_str(), kNew);
    umask(previous);
    EXPECT_EQ(created.result, ReplaceResult::Replaced);
    EXPECT_EQ(ModeOf(At("new.olm")), 0640u);
    Make(At("old.olm"), kOld, 0604);
    ReplaceOutcome replaced = ReplaceFileSafely(At("old.olm").c_str(), kNew);
    EXPECT_EQ(replaced.result, ReplaceResult::Replaced);
    EXPECT_EQ(replaced.error, 0);
    EXPECT_EQ(Read(At("old.olm")), kNew);
    EXPECT_EQ(ModeOf(At("old.olm")), 0604u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"new.olm", "old.olm"}));
}

TEST_F(SafeReplace, LinkIsFollowedAndKept)
{
    Make(At("real.olm"), kOld, 0600);
    fs::create_symlink("real.olm", At("link.olm"));
    EXPECT_EQ(ReplaceFileSafely(At("link.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_TRUE(fs::is_symlink(At("link.olm")));
    EXPECT_EQ(Read(At("real.olm")), kNew);
    EXPECT_EQ(ModeOf(At("real.olm")), 0600u);
}

TEST_F(SafeReplace, DeviceIsWrittenIntoNotReplaced)
{
    EXPECT_EQ(ReplaceFileSafely("/dev/null", kNew).result, ReplaceResult::Replaced);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

struct RefusedCase {
    const char* description;
    const char* target;
    void (*arrange)(const SafeReplace& test, const std::string& target);
    int error;
};

TEST_F(SafeReplace, WhatCannotBeCreatedOrReplacedIsNotCreatedAndLeavesAllAsItWas)
{
    const RefusedCase cases[] = {
        {"a folder that does not exist", "none/a.olm", nullptr, ENOENT},
        {"a file that no one may write", "a.olm", [](const SafeReplace&, const std::string& t) { Make(t, kOld, 0444); },
         EACCES},
        {"a folder in the file's place", "a.olm", [](const SafeReplace&, const std::string& t) { fs::create_directory(t); },
         EISDIR},
        {"a path through a file", "plain/a.olm",
         [](const SafeReplace& test, const std::string&) { Make(test.At("plain"), kOld); }, ENOTDIR},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove_all(folder);
        fs::create_directory(folder);
        std::string target = At(c.target);
        if (c.arrange)
            c.arrange(*this, target);
        std::vector<std::string> before = Entries();
        ReplaceOutcome outcome = ReplaceFileSafely(target.c_str(), kNew);
        EXPECT_EQ(outcome.result, ReplaceResult::NotCreated);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(Entries(), before);
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(Read(target), kOld);
        }
    }
}

TEST_F(SafeReplace, WriteCutShortFailsAndKeepsTheOldFileByteForByte)
{
    Make(At("a.olm"), kOld);
    for (size_t room : {size_t{0}, size_t{1}, kNew.size() - 1}) {
        SCOPED_TRACE(room);
        FailWritesAfter(room);
        ReplaceOutcome outcome = ReplaceFileSafely(At("a.olm").c_str(), kNew);
        EXPECT_EQ(outcome.result, ReplaceResult::WriteFailed);
        EXPECT_EQ(outcome.error, ENOSPC);
        EXPECT_EQ(Read(At("a.olm")), kOld);
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
    }
    FailWritesAfter(kNew.size());
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew).result, ReplaceResult::Replaced);
    EXPECT_EQ(Read(At("a.olm")), kNew);
}

// What only has to outlive the program skips the wait for the disk, nothing else.
TEST_F(SafeReplace, WithoutTheFlushReplacesAndFailsAsWithIt)
{
    Make(At("a.olm"), kOld, 0640);
    FailWritesAfter(1);
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew, Outlives::Program).result, ReplaceResult::WriteFailed);
    EXPECT_EQ(Read(At("a.olm")), kOld);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
    EndWriteFaults();
    EXPECT_EQ(ReplaceFileSafely(At("a.olm").c_str(), kNew, Outlives::Program).result, ReplaceResult::Replaced);
    EXPECT_EQ(Read(At("a.olm")), kNew);
    EXPECT_EQ(ModeOf(At("a.olm")), 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.olm"});
}

} // namespace
