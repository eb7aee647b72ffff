// String comparison: bytes compare unsigned, and the case-blind comparison folds the
// ASCII letters only.
#include <gtest/gtest.h>

#include "platform/core/strings.h"

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

struct CompareCase {
    const char* a;
    const char* b;
    int withCase;    // sign of lstrcmp(a, b)
    int withoutCase; // sign of lstrcmpi(a, b)
};

const CompareCase kCompareCases[] = {
    {"abc", "abc", 0, 0},
    {"", "", 0, 0},
    {"Pi", "pI", -1, 0},
    {"ans", "ANS", 1, 0},
    {"abc", "abd", -1, -1},
    {"ab", "abc", -1, -1},
    {"x", "", 1, 1},
    {"_", "A", 1, -1},           // letters fold to lower case, which sorts after "_"
    {"\xe9", "e", 1, 1},          // bytes above 127 are unsigned
    {"\xc9", "\xe9", -1, -1},     // and are not letters
    {"deg\x80", "DEG", 1, 1},
};

TEST(Strings, ComparisonsOrderBytesUnsignedAndFoldOnlyAsciiLetters)
{
    for (const CompareCase& c : kCompareCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.withCase);
        EXPECT_EQ(Sign(lstrcmp(c.b, c.a)), -c.withCase);
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.withoutCase);
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.withoutCase);
    }
}

} // namespace
