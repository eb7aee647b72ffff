// Shows that the fuzz build guards InputBuffer's 202 bytes: a read of the byte just past
// them must stop this program with AddressSanitizer's global-buffer-overflow report, which
// run.sh looks for before it trusts the targets to catch such a read.
#include "engine/interpreter.h"

int main(int argc, char**)
{
    // Through a pointer, as the engine reads it: ParsePos and NextPos, not the array.
    const char* volatile line = InputBuffer;
    return line[InputBufferSize + argc - 1]; // the first byte beyond, with no arguments
}
