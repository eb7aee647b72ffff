// Turns orlimo-cli into the fault tests' build of it: ORLIMO_FAIL_WRITE_AFTER=N in the
// environment makes the file layer fail as a full disk would once N bytes are written.
#include <cstdlib>

#include "tests/support/write_faults.h"

namespace {

[[maybe_unused]] const bool Armed = [] {
    const char* limit = std::getenv("ORLIMO_FAIL_WRITE_AFTER");
    if (limit)
        FailWritesAfter(static_cast<size_t>(std::strtoull(limit, nullptr, 10)));
    return limit != nullptr;
}();

} // namespace
