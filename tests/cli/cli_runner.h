// A fresh folder with its own copy of orlimo-cli (so the orlimo.ini beside it is the
// test's own), and runs of that copy with a given standard input.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/test_files.h"

struct CliRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or -1 when the program did not exit normally
    long peakKilobytes = 0; // the peak resident size, from RunMeasured only
};

class CliFolder {
public:
    // program: the build of orlimo-cli to copy, the real one unless a test needs another.
    explicit CliFolder(const char* program = ORLIMO_CLI);
    CliFolder(const CliFolder&) = delete;
    CliFolder& operator=(const CliFolder&) = delete;

    // The program's own folder, where orlimo.ini goes.
    std::string ProgramFolder() const { return root_ + "/bin"; }
    std::string Program() const { return ProgramFolder() + "/orlimo-cli"; }
    // A path in the folder kept for worksheets, which holds nothing else.
    std::string Work(const std::string& name = "") const { return root_ + "/work/" + name; }

    void WriteSettings(const std::string& text) const;
    // Adds NAME=VALUE to the environment of the runs that follow.
    void AddEnvironment(const std::string& assignment) { environment_.push_back(assignment); }

    // Runs the program with these arguments and this standard input.
    CliRun Run(const std::vector<std::string>& arguments, const std::string& input) const;
    // The same with standard error going where standard output goes, to see their order.
    CliRun RunMerged(const std::vector<std::string>& arguments, const std::string& input) const;
    // The same with standard output sent to outputPath.
    CliRun RunWithOutput(const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& outputPath) const;
    // The same as Run, through a small starter program whose own memory does not count in
    // the peak resident size it reports for the run.
    CliRun RunMeasured(const std::vector<std::string>& arguments, const std::string& input) const;

private:
    enum class Output { Own, Merged, Elsewhere };
    CliRun Start(std::vector<std::string> command, const std::string& input, const std::string& outputPath,
                 Output output) const;
    std::vector<std::string> Command(const std::vector<std::string>& arguments) const;

    TemporaryFolder folder_{"orlimo-cli-test"};
    std::string root_ = folder_.Path().string();
    std::vector<std::string> environment_;
};

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

