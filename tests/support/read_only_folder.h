// A folder made read-only for the length of a test, for root too: an ordinary user loses
// the write permission, root gets a read-only bind mount in a mount namespace of the test
// process (seen by no one else, and gone with the process).
#pragma once

#include <string>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False where neither way works here (a test then skips, saying why).
    bool Made() const { return made_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool made_ = false;
};
