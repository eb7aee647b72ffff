// Running the built orlimo-cli: the program is copied into a fresh temporary folder, and
// each run spawns it with standard input, output and error on files of that folder, in
// this process's environment with the test's own variables added.
#include "tests/cli/cli_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Each run method picks an output path and mode and hands a command line to Start, which writes
// the input file, sets up descriptors 0 to 2, builds the environment, spawns, waits, and reads the
// results into a CliRun. Runs of one CliFolder share the files under io/, so they must not
// overlap; the strings in a CliRun stay valid after a later run truncates those files. Settings
// and environment variables stay in force for the later runs of the same folder.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Whether one of the assignments sets the variable that entry sets.
bool ReplacedBy(const std::vector<std::string>& assignments, const std::string& entry)
{
    size_t equals = entry.find('=');
    if (equals == std::string::npos)
        return false;
    // The '=' is kept so that only whole names match: "HOME=/root" gives "HOME=", which
    // "HOME=/tmp" starts with and "HOMEDIR=/x" does not.
    std::string name = entry.substr(0, equals + 1);
    return std::any_of(assignments.begin(), assignments.end(),
                       [&](const std::string& assignment) { return assignment.starts_with(name); });
}

} // namespace

CliFolder::CliFolder(const char* program)
{
    if (!folder_.Made())
        throw std::runtime_error("cannot make a temporary folder");
    // The standard files live in io/, apart from work/, so a listing of work/ shows only what the
    // test and the program put there.
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/io");
    fs::create_directories(root_ + "/work");
    fs::copy_file(program, Program());
}

void CliFolder::WriteSettings(const std::string& text) const
{
    WriteFile(ProgramFolder() + "/orlimo.ini", text);
}

CliRun CliFolder::Run(const std::vector<std::string>& arguments, const std::string& input) const
{
    return Start(Command(arguments), input, root_ + "/io/stdout", Output::Own);
}

CliRun CliFolder::RunMerged(const std::vector<std::string>& arguments, const std::string& input) const
{
    return Start(Command(arguments), input, root_ + "/io/stdout", Output::Merged);
}

CliRun CliFolder::RunWithOutput(const std::vector<std::string>& arguments, const std::string& input,
                                const std::string& outputPath) const
{
    // Start leaves CliRun::out empty in this mode, as outputPath may be a device: reading
    // /dev/full back would never end.
    return Start(Command(arguments), input, outputPath, Output::Elsewhere);
}

// A program started straight from this process would count this process's memory in its
// peak: the kernel carries the old image's peak across exec. The starter is small.
CliRun CliFolder::RunMeasured(const std::vector<std::string>& arguments, const std::string& input) const
{
    std::string peakPath = root_ + "/io/peak";
    // The starter takes the report path first, then the program and its arguments. It passes on
    // the program's exit status, but a program killed by a signal shows as 128 here, not -1.
    std::vector<std::string> command{PEAK_MEMORY, peakPath};
    for (const std::string& word : Command(arguments))
        command.push_back(word);
    CliRun run = Start(command, input, root_ + "/io/stdout", Output::Own);
    run.peakKilobytes = std::stol(ReadFile(peakPath));
    return run;
}

std::vector<std::string> CliFolder::Command(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command{Program()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

CliRun CliFolder::Start(std::vector<std::string> command, const std::string& input, const std::string& outputPath,
                        Output output) const
{
    std::string inputPath = root_ + "/io/stdin";
    std::string errorPath = root_ + "/io/stderr";
    // The whole input is on disk before the spawn, so the child meets end of file after it and no
    // pipe can fill up and block.
    WriteFile(inputPath, input);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added, so descriptor 1 is already open. Duplicating it gives
    // both streams one file offset; opening the file twice would let them overwrite each other.
    if (output == Output::Merged)
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    else
        posix_spawn_file_actions_addopen(&files, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // argv and envp point into the strings of command and assignments, so neither vector may
    // change before the spawn.
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> assignments(environment_);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        if (!ReplacedBy(assignments, *entry))
            envp.push_back(*entry);
    for (std::string& assignment : assignments)
        envp.push_back(assignment.data());
    envp.push_back(nullptr);

    CliRun run;
    pid_t child = 0;
    // posix_spawn returns the error number itself, and argv[0] is used as a path, without a PATH
    // search.
    int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (output != Output::Elsewhere)
        run.out = ReadFile(outputPath);
    if (output != Output::Merged)
        run.err = ReadFile(errorPath);
    return run;
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before chmod, which sets the mode whatever the umask is.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    chmod(path.c_str(), mode);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, and callers compare the list with expected names.
    std::sort(names.begin(), names.end());
    return names;
}
