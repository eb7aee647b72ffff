// The command line of orlimo-cli. "-o KEY=VALUE" names one of the five options of the
// settings file (its keys, matched without regard to case, as the file matches them) and
// a decimal value that fits the option's 16-bit word.
#include "cli/arguments.h"

#include <cstring>
#include <string_view>

#include "platform/core/strings.h"

const char ConsoleUsage[] =
    "usage: orlimo-cli [-o KEY=VALUE]... [--save FILE] [--save-lines FILE] [--echo] [WORKSHEET]\n"
    "Runs each line of standard input as if typed into Orlimo's Command pane and prints\n"
    "what the pane shows: each line's results, then its reports.\n"
    "  -o KEY=VALUE  sets an option for this run, over the settings file orlimo.ini:\n"
    "                KEY is MaxInp, MaxOut, DelOut, MaxVar or Case, VALUE 0 to 65535\n"
    "  --save FILE   writes the worksheet to FILE at the end\n"
    "  --save-lines FILE\n"
    "                writes the lines of standard input that ran to FILE at the end,\n"
    "                command words left out: a worksheet that computes them again\n"
    "  --echo        prints each input line before its output, as the pane echoes it\n"
    "  -h, --help    prints this text\n"
    "  --version     prints the program's name and version\n"
    "  WORKSHEET     a worksheet to open first, instead of a new one\n"
    "Type \"help\" for the statement language; \"exit\", \"quit\" or \"close\" ends the run.\n";

namespace {

// Takes digits alone: empty text, a sign or a space fails, while leading zeros pass, so "007"
// gives 7. *value is written only on success.
bool ReadOptionValue(const char* text, WORD* value)
{
    if (!*text)
        return false;
    unsigned number = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return false;
        number = number * 10 + static_cast<unsigned>(*text - '0');
        // Checked after each digit, so the product above cannot wrap however long the text is:
        // 6553 followed by '6' makes 65536 and is refused.
        if (number > 0xFFFF)
            return false;
    }
    *value = static_cast<WORD>(number);
    return true;
}

// Splits at the first '=', so "MaxVar=1=2" offers "1=2" as the value and fails. The field may
// already be set when the value is refused, so the result counts only on true.
bool ReadOverride(const char* text, OptionOverride* override)
{
    const char* equals = std::strchr(text, '=');
    if (!equals)
        return false;
    // Copied because lstrcmpi needs a terminated string and the key in argv runs on into "=VALUE".
    std::string key(text, equals);
    for (const OptionKey& option : OptionKeys) {
        if (lstrcmpi(option.key, key.c_str()) == 0) {
            override->field = option.field;
            return ReadOptionValue(equals + 1, &override->value);
        }
    }
    return false;
}

// The value that follows an option word, or null when the command line ends there.
const char* TakeValue(int argc, char** argv, int* index)
{
    // Moves *index onto the value, so the caller's loop does not read it again as an option. The
    // value itself is not examined: "--save --echo" takes "--echo" as the file name.
    return *index + 1 < argc ? argv[++*index] : nullptr;
}

} // namespace

// Reads from left to right and returns at the first help or version word or error, so *arguments
// may be partly filled unless the outcome is Run. The file and worksheet pointers point into argv,
// which must outlive them.
ArgumentsOutcome ParseArguments(int argc, char** argv, ConsoleArguments* arguments, std::string* problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return ArgumentsOutcome::ShowUsage;
        if (argument == "--version")
            return ArgumentsOutcome::ShowVersion;
        if (argument == "-o") {
            const char* value = TakeValue(argc, argv, &i);
            OptionOverride override{};
            if (!value || !ReadOverride(value, &override)) {
                *problem = "-o takes KEY=VALUE, KEY one of MaxInp, MaxOut, DelOut, MaxVar, Case and VALUE 0 to 65535";
                if (value)
                    problem->append(", not ").append(value);
                return ArgumentsOutcome::Bad;
            }
            arguments->overrides.push_back(override);
        } else if (argument == "--save" || argument == "--save-lines") {
            // A reference to the chosen field, so one branch serves both options; a pointer
            // already set means the option was given before, and the repeat is refused.
            const char*& file = argument == "--save" ? arguments->saveFile : arguments->saveLinesFile;
            const char* value = TakeValue(argc, argv, &i);
            if (!value || file) {
                *problem = std::string(argument) + " needs one FILE";
                return ArgumentsOutcome::Bad;
            }
            file = value;
        } else if (argument == "--echo") {
            arguments->echo = true;
        } else if (argument.starts_with('-')) {
            *problem = "unknown option " + std::string(argument);
            // A lone "-" ends here too.
            return ArgumentsOutcome::Bad;
        } else if (arguments->worksheet) {
            *problem = "only one WORKSHEET can be opened";
            return ArgumentsOutcome::Bad;
        } else {
            arguments->worksheet = argv[i];
        }
    }
    return ArgumentsOutcome::Run;
}

void ApplyOverrides(const ConsoleArguments& arguments)
{
    // Applied in command-line order, so the last value for a key wins: MaxVar=5, then MaxVar=9,
    // leaves 9.
    for (const OptionOverride& override : arguments.overrides)
        Settings.*override.field = override.value;
}
