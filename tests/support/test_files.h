// A test's own files: a fresh folder that goes away with everything in it, and a file read
// back byte for byte.
#pragma once

#include <filesystem>
#include <string>

class TemporaryFolder {
public:
    // PREFIX-XXXXXX in parent: the system's temporary folder (TMPDIR's when it is set)
    // unless a test needs the folder somewhere known.
    explicit TemporaryFolder(const std::string& prefix,
                             const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    // Removes it and everything in it; a removal that fails fails the test.
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False when it could not be made; Path() is then empty.
    bool Made() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole file, binary; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
