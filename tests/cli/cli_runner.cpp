// Running the built orlimo-cli: the program is copied into a fresh temporary folder, and
// each run spawns it with standard input, output and error on files of that folder.
#include "tests/cli/cli_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

CliFolder::CliFolder()
{
    std::string pattern = (fs::temp_directory_path() / "orlimo-cli-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/io");
    fs::create_directories(root_ + "/work");
    fs::copy_file(ORLIMO_CLI, Program());
}

CliFolder::~CliFolder()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void CliFolder::WriteSettings(const std::string& text) const
{
    WriteFile(ProgramFolder() + "/orlimo.ini", text);
}

CliRun CliFolder::Run(const std::vector<std::string>& arguments, const std::string& input) const
{
    return Start(arguments, input, root_ + "/io/stdout", false);
}

CliRun CliFolder::RunMerged(const std::vector<std::string>& arguments, const std::string& input) const
{
    return Start(arguments, input, root_ + "/io/stdout", true);
}

CliRun CliFolder::RunWithOutput(const std::vector<std::string>& arguments, const std::string& input,
                                const std::string& outputPath) const
{
    return Start(arguments, input, outputPath, false);
}

CliRun CliFolder::Start(const std::vector<std::string>& arguments, const std::string& input,
                        const std::string& outputPath, bool merged) const
{
    std::string inputPath = root_ + "/io/stdin";
    std::string errorPath = root_ + "/io/stderr";
    WriteFile(inputPath, input);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (merged)
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    else
        posix_spawn_file_actions_addopen(&files, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::string program = Program();
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    CliRun run;
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        throw std::runtime_error("cannot start orlimo-cli");
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outputPath == root_ + "/io/stdout")
        run.out = ReadFile(outputPath);
    if (!merged)
        run.err = ReadFile(errorPath);
    return run;
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    chmod(path.c_str(), mode);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
