// Xvfb tells the display number it chose through a pipe (-displayfd). openbox tells that it
// manages the screen by running its start-up command, which leaves a file behind (its
// theme is loaded last, and a window mapped before may never be managed); the other
// managers by the check window they put on the root once they have taken the screen. The
// managers run in the display's folder as their home, so their own settings go there.
#include "tests/wm/wm_display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

// Starts a virtual X server and a window manager as child processes, ends them again, and asks a
// display over xcb where a frame or the work area is. The start goes strictly in order: folder,
// server, display name, manager, each step needing the one before, and each result is put into the
// caller's WindowManagerDisplay as soon as it exists, where the stop finds it. The queries share
// nothing with that state: they take a display's name and open a connection of their own for each
// call.
extern char** environ;

namespace {

constexpr int StartTimeoutMs = 15000;

using Deadline = std::chrono::steady_clock::time_point;

// Each wait takes a deadline of its own, so a start that waits for the server and then for the
// manager may last twice the timeout.
Deadline StartDeadline() { return std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs); }

bool Before(Deadline deadline) { return std::chrono::steady_clock::now() < deadline; }

// This process's environment with some variables set: made before the fork, as the child
// of a process with threads may only exec.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& set)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        bool replaced = false;
        // The "=" is part of the comparison: setting HOME compares five characters, so
        // "HOME=/root" is replaced while "HOMEPAGE=x" stays.
        for (const auto& [name, value] : set)
            replaced = replaced || std::strncmp(*entry, (name + "=").c_str(), name.size() + 1) == 0;
        if (!replaced)
            variables.emplace_back(*entry);
    }
    for (const auto& [name, value] : set)
        variables.push_back(name + "=" + value);
    return variables;
}

// The child's pid, or -1 when the fork fails. A program that cannot be run still gives a pid: its
// child ends with 127, and the callers notice that through Exited or the closed pipe.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int keptFd)
{
    // These hold pointers into the callers' strings, which outlive the exec; both arrays end with
    // the null that exec requires.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Descriptors without close-on-exec would pass into the new program, this process's own
        // connections among them. Only the standard three and keptFd stay; -1 keeps no other.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keptFd)
                close(fd);
        execvpe(argv[0], argv.data(), envp.data());
        // Not exit(), which would run this process's exit handlers and flush its copied buffers a
        // second time in the child.
        _exit(127);
    }
    return pid;
}

// Does not block. A true answer also collects the child, so it comes once: later calls for the
// same pid find no such child and return false.
bool Exited(pid_t pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == pid;
}

bool ReadDisplayNumber(int fd, pid_t server, std::string* number, std::string* reason)
{
    Deadline deadline = StartDeadline();
    char c;
    while (Before(deadline)) {
        // A short poll instead of a blocking read, so that the deadline and the server's end are
        // looked at between bytes.
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 100) > 0) {
            // The end of the pipe also counts as readable, and read then returns 0: this is how a
            // server that never ran shows itself.
            if (read(fd, &c, 1) != 1) {
                *reason = "Xvfb closed its display pipe without a number (is the xvfb package installed?)";
                return false;
            }
            if (c == '\n')
                return !number->empty();
            *number += c;
        } else if (Exited(server)) {
            *reason = "Xvfb ended before it opened a display (is the xvfb package installed?)";
            return false;
        }
    }
    *reason = "Xvfb gave no display number in time";
    return false;
}

// xcb hands out replies from malloc that the caller must free; a null reply is left alone.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The first 32-bit values of a property of the root window.
std::vector<uint32_t> RootProperty(xcb_connection_t* connection, const std::string& name, xcb_atom_t type,
                                   uint32_t count)
{
    Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
        &std::free);
    if (!atom)
        return {};
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The count is in 32-bit units. A missing property comes back with format 0, one of another
    // type with no values, so both end as an empty list.
    Owned<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom->atom, type, 0, count), nullptr),
        &std::free);
    if (!property || property->format != 32)
        return {};
    auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    // The length is in bytes: four values are 16 bytes, 16 / 4 = 4.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(property.get()) / 4);
}

bool RootHasCheckWindow(xcb_connection_t* connection)
{
    return RootProperty(connection, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1).size() == 1;
}

// Until the manager has made the file, or the check window when no file is named.
bool WaitForManager(const WindowManagerDisplay& display, const std::string& manager, const std::string& file,
                    std::string* reason)
{
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object is still disconnected below. Null here means only that a file is awaited.
    xcb_connection_t* connection = file.empty() ? xcb_connect(display.name.c_str(), nullptr) : nullptr;
    Deadline deadline = StartDeadline();
    bool running = false;
    while (!running && Before(deadline)) {
        running = file.empty() ? !xcb_connection_has_error(connection) && RootHasCheckWindow(connection)
                               : std::filesystem::exists(file);
        if (!running && Exited(display.manager)) {
            *reason = manager + " ended before it managed the screen (is the " + manager + " package installed?)";
            break;
        }
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (connection)
        xcb_disconnect(connection);
    // Keeps the more exact reason given above; the caller's string has to be empty at the start
    // for this one to be set.
    if (!running && reason->empty())
        *reason = manager + " did not start in time";
    return running;
}

// Asked to end, and made to when it does not within a while.
void End(pid_t* pid)
{
    // kill() takes 0 as the whole process group and -1, a failed fork's result, as every process
    // it may signal.
    if (*pid <= 0)
        return;
    kill(*pid, SIGTERM);
    Deadline deadline = StartDeadline();
    while (!Exited(*pid) && Before(deadline))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // This succeeds only while the child has not been collected, that is, when the wait above ran
    // out; the blocking wait then collects it.
    if (kill(*pid, SIGKILL) == 0)
        waitpid(*pid, nullptr, 0);
    *pid = 0;
}

} // namespace

bool StartWindowManagerDisplay(WindowManagerDisplay* display, const std::string& manager, std::string* reason)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orlimo-wm-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *reason = "no temporary folder";
        return false;
    }
    display->folder = pattern;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        *reason = "no pipe";
        return false;
    }
    // The server gets the descriptor's number as text, so Spawn must leave that same number open
    // in the child.
    std::string fd = std::to_string(pipeFds[1]);
    display->server = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                            EnvironmentWith({}), pipeFds[1]);
    // With this copy of the write end open, the read end would never report that the server had
    // closed its own.
    close(pipeFds[1]);
    std::string number;
    bool opened = ReadDisplayNumber(pipeFds[0], display->server, &number, reason);
    close(pipeFds[0]);
    if (!opened)
        return false;
    display->name = ":" + number;
    std::vector<std::string> command{manager};
    // Stays empty for a manager that is recognized by its check window.
    std::string ready;
    if (manager == "openbox") {
        ready = display->folder + "/openbox-ready";
        command.insert(command.end(), {"--startup", "touch " + ready});
    } else if (manager == "fluxbox") {
        // Its style's wallpaper would need an image viewer, and without one a message
        // window comes up over the tests' windows.
        std::filesystem::create_directory(display->folder + "/.fluxbox");
        std::ofstream(display->folder + "/.fluxbox/overlay") << "background: none\n";
    } else if (manager == "i3") {
        std::string config = display->folder + "/i3.config";
        // Alt+F4 closes a window as under the other managers.
        std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\nbindsym Mod1+F4 kill\n";
        // The temporary stream above closes at the end of its statement, so the file is complete
        // before i3 reads it.
        command.insert(command.end(), {"-c", config});
    }
    display->manager = Spawn(command,
                             EnvironmentWith({{"DISPLAY", display->name}, {"HOME", display->folder},
                                              {"XDG_CONFIG_HOME", display->folder + "/config"},
                                              {"XDG_RUNTIME_DIR", display->folder}}),
                             -1);
    return WaitForManager(*display, manager, ready, reason);
}

// The manager ends first, while its server still answers, and the folder goes last, since both may
// use it until they have ended.
void StopWindowManagerDisplay(WindowManagerDisplay* display)
{
    End(&display->manager);
    End(&display->server);
    if (!display->folder.empty())
        std::filesystem::remove_all(display->folder);
}

// Climbs from the program's window to the ancestor directly under the root, which is the manager's
// decoration, however many windows lie between. A window without such a parent is its own frame;
// one that no longer exists gives false.
bool SeenFrameOf(const std::string& display, unsigned long window, SeenRect* seen)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    auto outer = static_cast<xcb_window_t>(window);
    bool found = !xcb_connection_has_error(connection);
    while (found) {
        Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr), &std::free);
        found = tree != nullptr;
        if (!found || tree->parent == tree->root)
            break;
        outer = tree->parent;
    }
    if (found) {
        Owned<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr), &std::free);
        found = geometry != nullptr;
        // X gives the size without the border but the position of the border's outer corner: a
        // width of 700 with a border of 1 is seen as 702. The parent is the root, so x and y are
        // screen coordinates.
        if (found)
            *seen = SeenRect{geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                             geometry->height + 2 * geometry->border_width};
    }
    xcb_disconnect(connection);
    return found;
}

bool WorkAreaOf(const std::string& display, SeenRect* work)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // The property holds four values for each desktop: x, y, width and height. Reading four takes
    // the first desktop's; a manager that does not set it gives false.
    std::vector<uint32_t> area = xcb_connection_has_error(connection)
                                     ? std::vector<uint32_t>{}
                                     : RootProperty(connection, "_NET_WORKAREA", XCB_ATOM_CARDINAL, 4);
    xcb_disconnect(connection);
    if (area.size() != 4)
        return false;
    *work = SeenRect{static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                     static_cast<int>(area[3])};
    return true;
}
