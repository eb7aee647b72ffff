// A fresh folder with its own copy of orlimo-cli (so the orlimo.ini beside it is the
// test's own), and runs of that copy with a given standard input.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct CliRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or -1 when the program did not exit normally
};

class CliFolder {
public:
    CliFolder();
    ~CliFolder();
    CliFolder(const CliFolder&) = delete;
    CliFolder& operator=(const CliFolder&) = delete;

    // The program's own folder, where orlimo.ini goes.
    std::string ProgramFolder() const { return root_ + "/bin"; }
    std::string Program() const { return ProgramFolder() + "/orlimo-cli"; }
    // A path in the folder kept for worksheets, which holds nothing else.
    std::string Work(const std::string& name = "") const { return root_ + "/work/" + name; }

    void WriteSettings(const std::string& text) const;

    // Runs the program with these arguments and this standard input.
    CliRun Run(const std::vector<std::string>& arguments, const std::string& input) const;
    // The same with standard error going where standard output goes, to see their order.
    CliRun RunMerged(const std::vector<std::string>& arguments, const std::string& input) const;
    // The same with standard output sent to outputPath.
    CliRun RunWithOutput(const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& outputPath) const;

private:
    CliRun Start(const std::vector<std::string>& arguments, const std::string& input,
                 const std::string& outputPath, bool merged) const;

    std::string root_;
};

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
std::string ReadFile(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

