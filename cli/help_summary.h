// The console's "help": a short summary of the statement language on standard output.
#pragma once

void PrintHelpSummary();
