// Putting new content in a file's place so that a failure never costs the old content:
// the bytes go to a new file beside it, reach the disk, and only then does a rename put
// the new file where the old one was. Used for worksheets and settings files alike.
#pragma once

#include <string_view>

enum class ReplaceResult {
    Replaced,
    NotCreated,  // the new file could not be made, or the old one may not be replaced
    WriteFailed, // the bytes did not all reach the disk
};

struct ReplaceOutcome {
    ReplaceResult result;
    int error; // errno of the failure; 0 when replaced
};

// What the new content must outlive: a crash of the machine (the new file reaches the
// disk before the rename), or only the end of the program, killed or crashed (the system
// keeps what was written, and the wait for the disk is spared).
enum class Outlives { Machine, Program };

// A symbolic link is followed and its target replaced; a link to no file is refused
// (ENOENT) rather than turned into a plain file. The old file's permissions, owner and
// group are kept (owner and group as far as the saver may give them: root always, anyone
// else the group they belong to); a new file's permissions follow the umask. A file without
// write permission is not replaced. A device or a pipe is written into as it is: there is
// no old content to keep, and a rename would put a plain file in its place; a pipe without
// a reader is refused (ENXIO) rather than waited for.
// The new file is ".NAME.saving-" and six letters and digits beside NAME, private to the
// saver and locked (flock) until it is renamed or removed. On failure it is removed; one
// left by a save cut short (a killed program) is removed by the next save of NAME, once no
// one holds its lock. Nothing else is ever removed.
ReplaceOutcome ReplaceFileSafely(const char* fileName, std::string_view content, Outlives outlives = Outlives::Machine);
