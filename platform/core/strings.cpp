// String comparison of the platform. Bytes compare as unsigned characters; the
// case-blind comparison folds only the ASCII letters A to Z onto a to z.
#include "platform/core/strings.h"

#include <cassert>

namespace {

unsigned char AsIs(unsigned char c)
{
    return c;
}

unsigned char FoldedToLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int Compare(const char* a, const char* b, unsigned char (*fold)(unsigned char))
{
    assert(a && b);
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x && fold(*x) == fold(*y)) {
        ++x;
        ++y;
    }
    return fold(*x) - fold(*y);
}

} // namespace

int lstrcmp(const char* a, const char* b)
{
    return Compare(a, b, AsIs);
}

int lstrcmpi(const char* a, const char* b)
{
    return Compare(a, b, FoldedToLower);
}
