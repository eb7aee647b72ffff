// Settings files: reading strings and numbers from hand-made, untidy files, and writes
// that change only their own line, keep the file's line ends, and fail cleanly.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/core/profile.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and the path of a settings file in it. The file itself is
// not made, so a test that needs one calls Make first, and the others start from a missing file.
class Profile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.Made());
        path = (folder / "orlimo.ini").string();
    }

    // Binary mode keeps CR, LF and NUL bytes as given. The stream is a temporary that closes at
    // the end of the statement, so the content is in the file before the next call reads it.
    void Make(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }
    std::string Contents() const { return ReadFile(path); }
    // The default "none" marks a key that was not found, which keeps it apart from a key with an
    // empty value, read as "". Values must stay below the 64 bytes of the buffer.
    std::string Read(const char* section, const char* key, const char* defaultText = "none") const
    {
        char buffer[64];
        GetPrivateProfileString(section, key, defaultText, buffer, sizeof buffer, path.c_str());
        return buffer;
    }
    BOOL Write(const char* section, const char* key, const char* value) const
    {
        return WritePrivateProfileString(section, key, value, path.c_str());
    }

    // Declared before folder, which is initialised from it: members are initialised in the order
    // of their declaration.
    TemporaryFolder temporary{"orlimo-profile"};
    const fs::path& folder = temporary.Path();
    std::string path;
};

// Puts a CR before each line feed, so "a\nb" becomes "a\r\nb". A last line without a line end
// stays without one, and text that already has CRs would get them doubled.
std::string WithCrLf(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}

// Config occurs twice, the second time in capitals and with another MaxInp, so the 150 of the
// first must win over the 999, while Late can be found only in the second. Spaces and tabs
// surround names and values, a comment follows a section header, and the last line has no line
// end.
const char kUntidyFile[] =
    "Orphan=1\n"
    "; options\n"
    "[Config]\n"
    "MaxInp=150\n"
    "  MaxOut  =  300  \n"
    "\tDelOut\t=\t7\t\n"
    "\n"
    "; MaxVar=1\n"
    "Case=0\n"
    "case=1\n"
    "NoEquals\n"
    "FontFace = Courier New\n"
    "Empty=\n"
    "Formula=a=b\n"
    "[ Window ] ; layout\n"
    "Pos=10 20\n"
    "[CONFIG]\n"
    "Late=yes\n"
    "MaxInp=999\n"
    "[Other]\n"
    "Size=1 2";

// One lookup in the untidy file; expected is "none" where the key must not be found.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

const ReadCase kReadCases[] = {
    {"Config", "MaxInp", "150"},
    {"config", "MAXINP", "150"},
    {"Config", "MaxOut", "300"},
    {"Config", "DelOut", "7"},
    {"Config", "Case", "0"},           // a key given twice: the first counts
    {"Config", "MaxVar", "none"},      // only in a comment
    {"Config", "; MaxVar", "none"},    // a comment is no key line
    {"Config", "NoEquals", "none"},
    {"Config", "FontFace", "Courier New"},
    {"Config", "Empty", ""},
    {"Config", "Formula", "a=b"},
    {"Config", "Orphan", "none"},      // before any section
    {"Window", "Pos", "10 20"},
    {"Window", "MaxInp", "none"},
    {"Config", "Late", "yes"},         // the section's second occurrence
    {"Other", "Size", "1 2"},          // the last line, without a line end
    {"Missing", "MaxInp", "none"},
};

TEST_F(Profile, ValuesComeTrimmedFromTheFirstMatchWhateverTheCaseAndLineEnds)
{
    struct Variant {
        const char* lineEnds;
        std::string content;
    };
    // A CR that ends the file ends its last line, as a CR before a line feed does.
    const Variant variants[] = {
        {"LF", kUntidyFile}, {"CRLF", WithCrLf(kUntidyFile)}, {"CRLF, last line CR", WithCrLf(kUntidyFile) + "\r"},
    };
    for (const Variant& variant : variants) {
        // Writes the file anew for each variant, so the same table of lookups must hold whatever
        // the line ends are.
        Make(variant.content);
        for (const ReadCase& c : kReadCases) {
            SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << " " << variant.lineEnds);
            EXPECT_EQ(Read(c.section, c.key), c.expected);
        }
    }
}

TEST_F(Profile, MissingFileReadsAsTheDefaultAndANullDefaultAsEmpty)
{
    EXPECT_EQ(Read("Config", "MaxInp", "100"), "100");
    // A null default is allowed and reads as an empty string.
    EXPECT_EQ(Read("Config", "MaxInp", nullptr), "");
    EXPECT_EQ(GetPrivateProfileInt("Config", "MaxInp", 100, path.c_str()), 100);
    // Reading must not create the file it looks for.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Profile, StringsAreCutToTheBufferAndTheCountCopiedIsReturned)
{
    const char content[] = "[Config]\nFontFace=Courier New\nBinary=ab\0cd\nSpaced=ab \0cd\n";
    // The length is given because the content holds NUL bytes, at which a plain C string would
    // stop. The 1 taken off is the literal's own terminator.
    Make(std::string(content, sizeof content - 1));
    struct Case {
        const char* key;
        int size;
        const char* expected;
    };
    // The size counts the terminator: "Courier New" has 11 characters, so 12 holds it whole and 5
    // leaves "Cour". The default is cut in the same way, "default" to "def" at size 4.
    const Case cases[] = {
        {"FontFace", 20, "Courier New"},
        {"FontFace", 12, "Courier New"},
        {"FontFace", 5, "Cour"},
        {"FontFace", 1, ""},
        {"Missing", 4, "def"},
        {"Binary", 20, "ab"}, // a C string ends at its first NUL
        {"Spaced", 20, "ab"}, // and its value is trimmed there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " size " << c.size);
        char buffer[32];
        // Fills the buffer with a mark, so that a write beyond the given size shows in the byte
        // just after it. The largest size, 20, stays inside the 32 bytes.
        std::memset(buffer, '#', sizeof buffer);
        int count = GetPrivateProfileString("Config", c.key, "default", buffer, c.size, path.c_str());
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.expected)));
        EXPECT_EQ(buffer[c.size], '#');
    }
    char untouched = '#';
    // With a size of 0 there is no room even for a terminator, so the byte must stay as it was.
    EXPECT_EQ(GetPrivateProfileString("Config", "FontFace", "", &untouched, 0, path.c_str()), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(Profile, NumbersReadAsSignedDecimalsWithSaturationAndNonNumbersAsZero)
{
    struct Case {
        const char* value;
        int expected;
    };
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "1 2" gives
    // 1. Numbers beyond the range of int stop at its ends: 2147483648 is one too many and gives
    // INT_MAX.
    const Case cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"  8  ", 8},
        {"12abc", 12},
        {"1 2", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"--3", 0},
        {"\x01\xff", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999999999", INT_MIN},
    };
    std::string content = "[Config]\n";
    // Each value gets a key made from its index, K0, K1 and so on, and all of them are read from
    // one file.
    for (size_t i = 0; i < std::size(cases); ++i)
        content += "K" + std::to_string(i) + "=" + cases[i].value + "\n";
    Make(content);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        std::string key = "K" + std::to_string(i);
        // The default 77 is not among the expected values. A key that is present but holds no
        // number must give 0, not the default.
        EXPECT_EQ(GetPrivateProfileInt("Config", key.c_str(), 77, path.c_str()), cases[i].expected);
    }
    EXPECT_EQ(GetPrivateProfileInt("Config", "Missing", -77, path.c_str()), -77);
}

// One write, with the whole file before and after it, so that a change to any other byte shows.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// A replaced line takes the caller's spelling and loses its old spacing and comment: "  maxout =
// 200 ; old" becomes "MaxOut=250", but its line end stays. An added line goes after the section's
// last non-blank line, where a comment counts as non-blank. In a CRLF file it ends in CRLF even
// after a line that ends in LF alone, as DelOut does after Case.
const WriteCase kWriteCases[] = {
    {"replaces the key's line in place",
     "; top\n[Config]\n  maxout = 200 ; old\nCase=1\n\n[Window]\nPos=1 2\n",
     "Config", "MaxOut", "250",
     "; top\n[Config]\nMaxOut=250\nCase=1\n\n[Window]\nPos=1 2\n"},
    {"replaces only the first of a key given twice",
     "[Config]\nCase=1\ncase=0\n", "Config", "Case", "0", "[Config]\nCase=0\ncase=0\n"},
    {"replaces a last line without a line end",
     "[Config]\nCase=1", "config", "CASE", "0", "[Config]\nCASE=0"},
    {"inserts a missing key after the section's last non-blank line",
     "[Config]\nMaxInp=100\n; note\n\n\n[Window]\nPos=1 2\n", "Config", "Case", "1",
     "[Config]\nMaxInp=100\n; note\nCase=1\n\n\n[Window]\nPos=1 2\n"},
    {"inserts into the first occurrence of a section given twice",
     "[Config]\nA=1\n[Window]\n[Config]\nB=2\n", "Config", "C", "3",
     "[Config]\nA=1\nC=3\n[Window]\n[Config]\nB=2\n"},
    {"inserts after a last section line without a line end",
     "[Window]\nPos=1 2", "Window", "Size", "3 4", "[Window]\nPos=1 2\nSize=3 4\n"},
    {"completes a last section line that ends in a CR alone before inserting",
     "[Config]\r\nSaveLayout=8\r", "Config", "MaxOut", "250", "[Config]\r\nSaveLayout=8\r\nMaxOut=250\r\n"},
    {"replaces a last line that ends in a CR alone and keeps the CR",
     "[Config]\nCase=1\r", "Config", "Case", "0", "[Config]\nCase=0\r"},
    {"appends a missing section at the end",
     "[Config]\nCase=1\n", "Window", "Pos", "5 6", "[Config]\nCase=1\n[Window]\nPos=5 6\n"},
    {"ends the last line before appending a section",
     "[Config]\nCase=1", "Window", "Pos", "5 6", "[Config]\nCase=1\n[Window]\nPos=5 6\n"},
    {"completes a last line that ends in a CR alone before appending a section",
     "[Config]\r\nCase=1\r", "Window", "Pos", "5 6", "[Config]\r\nCase=1\r\n[Window]\r\nPos=5 6\r\n"},
    {"keeps a CRLF file CRLF",
     "[Config]\r\nMaxInp=100\r\nCase=1\n\r\n", "Config", "DelOut", "5",
     "[Config]\r\nMaxInp=100\r\nCase=1\nDelOut=5\r\n\r\n"},
    {"appends a section to a CRLF file with CRLF",
     "[Config]\r\nCase=1\r\n", "Window", "Pos", "5 6",
     "[Config]\r\nCase=1\r\n[Window]\r\nPos=5 6\r\n"},
    {"keeps the line end of a replaced line",
     "[Config]\r\nCase=1\nMaxInp=9\r\n", "Config", "Case", "0",
     "[Config]\r\nCase=0\nMaxInp=9\r\n"},
};

TEST_F(Profile, WritesChangeOnlyTheirOwnLineAndKeepEveryOtherByte)
{
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        Make(c.before);
        EXPECT_EQ(Write(c.section, c.key, c.value), TRUE);
        EXPECT_EQ(Contents(), c.after);
        // Reads the value back through the reading function as well, so that both sides agree on
        // which line counts.
        EXPECT_EQ(Read(c.section, c.key), c.value);
    }
}

TEST_F(Profile, FirstWriteCreatesTheFileWithTheUmaskApplied)
{
    // 0666 without the bits of 027 leaves 0640. The umask belongs to the whole process, so it is
    // put back right after the write.
    mode_t previous = umask(027);
    EXPECT_EQ(Write("Config", "SaveLayout", "8"), TRUE);
    umask(previous);
    EXPECT_EQ(Contents(), "[Config]\nSaveLayout=8\n");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(GetPrivateProfileInt("Config", "SaveLayout", 1, path.c_str()), 8);
}

TEST_F(Profile, RewrittenFileKeepsItsPermissionsAndLeavesNoTemporaryFile)
{
    Make("[Config]\nCase=1\n");
    // Read and write for the owner and read for the group, 0640. Under the common umask of 022 a
    // new file would get 0644, so the mode checked below has to come from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Write("Config", "Case", "0"), TRUE);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // The settings file is the only entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Profile, WriteThroughALinkChangesTheLinkedFileAndKeepsTheLink)
{
    std::string linked = (folder / "real.ini").string();
    std::ofstream(linked, std::ios::binary) << "[Config]\nCase=1\n";
    // The path the tests write to is now the link, and the content lies in real.ini.
    fs::create_symlink(linked, path);
    EXPECT_EQ(Write("Config", "Case", "0"), TRUE);
    // Putting a new file at the path itself would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(Contents(), "[Config]\nCase=0\n");
}

// The errno of the failure is left for the caller's message, whatever ran after it.
TEST_F(Profile, FailedWritesReturnFalseWithTheirErrnoAndLeaveEverythingAsItWas)
{
    std::string inMissingFolder = (folder / "missing" / "orlimo.ini").string();
    // Cleared first, so that an errno left by an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(WritePrivateProfileString("Config", "Case", "0", inMissingFolder.c_str()), FALSE);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(folder / "missing"));

    // No one may write it: refused for root too.
    Make("[Config]\nCase=1\n");
    // Takes the write bit from everyone. The system lets root write in spite of the mode, so for
    // root the refusal has to come from a look at the mode itself.
    chmod(path.c_str(), 0444);
    errno = 0;
    EXPECT_EQ(Write("Config", "Case", "0"), FALSE);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(Contents(), "[Config]\nCase=1\n");
    // Frees the name, so that a folder can take the file's place for the next case.
    fs::remove(path);

    fs::create_directory(path);
    errno = 0;
    EXPECT_EQ(Write("Config", "Case", "0"), FALSE);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(path));
    // Nothing was written into the folder, and the count below shows that nothing was left beside
    // it.
    EXPECT_TRUE(fs::is_empty(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Profile, WriteThatCannotCompleteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string before = "[Config]\nMaxInp=100\n";
    Make(before);
    // A file size limit stops writes for every user, root included.
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered, so an ordinary user may raise it again afterwards.
    rlimit small = previous;
    // The old content is 20 bytes, and adding "MaxOut=200\n" makes 31, so the write must run into
    // the limit.
    small.rlim_cur = before.size();
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves the
    // write to fail with EFBIG.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL result = Write("Config", "MaxOut", "200");
    // Kept at once, because the calls that put the limit and the handler back may change errno.
    int error = errno;
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Profile, HundredThousandLineFileIsReadAndWrittenAtItsFarEnd)
{
    std::string content = "[Config]\n";
    for (int i = 0; i < 100000; ++i)
        content += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    Make(content);
    // The last key in the file, asked for in another case, so all the lines before it have to be
    // passed over.
    EXPECT_EQ(GetPrivateProfileInt("config", "key99999", -1, path.c_str()), 99999);
    EXPECT_EQ(Write("Config", "Last", "yes"), TRUE);
    EXPECT_EQ(Write("Window", "Pos", "1 2"), TRUE);
    // Last is added where Config ends, which is also the end of the file, and the missing section
    // follows it.
    EXPECT_EQ(Contents(), content + "Last=yes\n[Window]\nPos=1 2\n");
}

} // namespace
