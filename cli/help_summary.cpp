// The console's answer to "help", in place of the desktop's help file: the statement
// language in brief, on standard output.
#include "cli/help_summary.h"

#include <cstdio>

namespace {

// Written by hand, so it must change with the evaluator's ranks and function names and the
// interpreter's command words. Equal ranks reduce first, making 2^3^2 into 8^2 = 64; a sign is
// applied before any operator, making -2^2 into (-2)^2 = 4.
const char HelpSummary[] =
    "Statements, one or more on a line, separated by \";\":\n"
    "  name = expression   stores the value under name\n"
    "  expression          stores the value in ans\n"
    "  A name is a letter, then letters, digits or \"_\"; a new worksheet has Pi, e and deg.\n"
    "Operators, loosest first: + -, then * /, then ^ (all left to right: 2^3^2 is 64).\n"
    "  One leading - or + at the start or after \"(\": -2^2 is 4, 2^(-1) is 0.5.\n"
    "  Factors side by side multiply: 2x, 2(x+1), 2 sin x. Parentheses group.\n"
    "Numbers: 12, 1.5, .5, 1e-3, 2.5e+4 (a lower-case e).\n"
    "Functions of the one operand that follows, with or without parentheses (sin x, sin(x)):\n"
    "  abs acos asin atan cos cosh exp ln log sin sinh sqrt tan tanh\n"
    "  ln is the natural logarithm, log the base-10 one; angles are in radians: sin(30 deg).\n"
    "Command words, alone on a line: help (this text), exit, quit, close (end the run).\n";

} // namespace

void PrintHelpSummary()
{
    // Unlike puts, fputs adds no line end, so the text brings its own. A failed write is not
    // reported here but marks stdout, which the ferror check at the end of the run finds.
    std::fputs(HelpSummary, stdout);
}
