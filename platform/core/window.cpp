// Window classes and windows. A handle is a number that is never given out twice, so a
// message to a destroyed window finds nothing and has no effect.
#include "platform/core/window.h"

#include <cassert>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/presentation.h"
#include "platform/core/strings.h"

namespace {

struct Window {
    WNDPROC proc;
    HWND parent;
    LONG style;
    int id;
    std::string text;
    std::map<ATOM, HANDLE> props;
    // Kept here for whoever set it; destroying the window does not free it.
    void* peer = nullptr;
};

struct WindowClass {
    WNDCLASS fields;
    std::string name;
};

// A list keeps each class in place, so the name that its fields point to stays valid.
std::list<WindowClass> Classes;
// A handle is its slot's number plus one; a destroyed window's slot stays empty.
std::vector<std::unique_ptr<Window>> Windows;

Window* FindWindowData(HWND window)
{
    // A null handle wraps round to the largest value here and so fails the range check like any
    // unknown handle.
    uintptr_t slot = reinterpret_cast<uintptr_t>(window) - 1;
    return slot < Windows.size() ? Windows[slot].get() : nullptr;
}

const WNDCLASS* FindClass(const char* name)
{
    for (const WindowClass& windowClass : Classes)
        if (lstrcmpi(windowClass.name.c_str(), name) == 0)
            return &windowClass.fields;
    return nullptr;
}

std::vector<HWND> ChildrenOf(HWND parent)
{
    // The handles are collected before the caller acts on them, because destroying a child runs
    // its procedure, which may create windows and so move the table under a running loop.
    std::vector<HWND> children;
    for (size_t slot = 0; slot < Windows.size(); ++slot)
        if (Windows[slot] && Windows[slot]->parent == parent)
            children.push_back(reinterpret_cast<HWND>(slot + 1));
    return children;
}

} // namespace

PresentationHooks Presentation;

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    // Names are compared without regard to case, so "EDIT" is refused once "Edit" is registered.
    if (!windowClass->lpszClassName || !windowClass->lpfnWndProc || FindClass(windowClass->lpszClassName))
        return 0;
    Classes.push_back({*windowClass, windowClass->lpszClassName});
    // Must follow the push: the pointer has to lead to the list's own copy of the name, since the
    // caller's text may not last.
    Classes.back().fields.lpszClassName = Classes.back().name.c_str();
    return static_cast<ATOM>(Classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    for (auto windowClass = Classes.begin(); windowClass != Classes.end(); ++windowClass) {
        if (lstrcmpi(windowClass->name.c_str(), className) == 0) {
            // Windows of the class live on, as each took its own copy of the procedure when it was
            // created.
            Classes.erase(windowClass);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* windowClass)
{
    const WNDCLASS* found = FindClass(className);
    if (!found)
        return FALSE;
    *windowClass = *found;
    return TRUE;
}

HWND CreateWindow(const char* className, const char* windowName, LONG style, int x, int y,
                  int width, int height, HWND parent, int id, HINSTANCE instance, void* param)
{
    const WNDCLASS* windowClass = FindClass(className);
    if (!windowClass)
        return nullptr;
    // The window enters the table before its procedure first runs, so that the handle already
    // works for calls made during WM_CREATE.
    Windows.push_back(std::make_unique<Window>(
        Window{windowClass->lpfnWndProc, parent, style, id, windowName ? windowName : "", {}}));
    // The size after the push is the new slot plus one: the third window sits in slot 2 and gets
    // handle 3.
    HWND handle = reinterpret_cast<HWND>(Windows.size());
    CREATESTRUCT create{param, instance, parent, height, width, y, x, style, windowName, className};
    if (Presentation.windowCreated)
        Presentation.windowCreated(handle, windowClass, &create);
    // A procedure refuses creation by answering -1; the window is then taken down the usual way,
    // WM_DESTROY included.
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    if (!FindWindowData(window))
        return FALSE;
    // The parent hears of its end first, while its children, text and properties can still be
    // reached.
    SendMessage(window, WM_DESTROY, 0, 0);
    // A child that an earlier procedure has already destroyed is harmless here: its handle finds
    // nothing and the call returns FALSE.
    for (HWND child : ChildrenOf(window))
        DestroyWindow(child);
    if (Presentation.windowDestroyed)
        Presentation.windowDestroyed(window);
    // The slot is emptied, not erased: erasing would shift later windows down and make their
    // handles name the wrong ones.
    Windows[reinterpret_cast<uintptr_t>(window) - 1].reset();
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return FindWindowData(window) != nullptr;
}

HWND GetParent(HWND window)
{
    Window* data = FindWindowData(window);
    return data ? data->parent : nullptr;
}

int GetDlgCtrlID(HWND window)
{
    Window* data = FindWindowData(window);
    return data ? data->id : 0;
}

void SetWindowPeer(HWND window, void* peer)
{
    if (Window* data = FindWindowData(window))
        data->peer = peer;
}

void* GetWindowPeer(HWND window)
{
    Window* data = FindWindowData(window);
    return data ? data->peer : nullptr;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* data = FindWindowData(window);
    // The procedure may destroy this very window or create others, so data must not be used after
    // the call.
    return data ? data->proc(window, message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Takes the procedure as given instead of looking it up, so a subclass can pass a message on
    // to the one it replaced; SendMessage would come straight back to the subclass.
    return proc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* data = FindWindowData(window);
    if (!data)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        data->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        // wParam is the buffer's size with the ending NUL; at 0 the subtraction below would wrap
        // round to a huge count.
        if (wParam == 0)
            return 0;
        // Copies what fits and adds no NUL itself: "Sheet" with a size of 4 gives "She", the NUL
        // at index 3 and the answer 3.
        size_t count = data->text.copy(reinterpret_cast<char*>(lParam), wParam - 1);
        reinterpret_cast<char*>(lParam)[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(data->text.size());
    case WM_CLOSE:
        // Frees the window data, so nothing may read it afterwards. A procedure that keeps
        // WM_CLOSE to itself keeps the window open.
        DestroyWindow(window);
        return 0;
    }
    return 0;
}

LPARAM GetWindowLong(HWND window, int index)
{
    Window* data = FindWindowData(window);
    if (!data)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LPARAM>(data->proc);
    case GWL_STYLE:   return data->style;
    case GWL_ID:      return data->id;
    }
    return 0;
}

LPARAM SetWindowLong(HWND window, int index, LPARAM value)
{
    assert(index == GWL_WNDPROC);
    Window* data = FindWindowData(window);
    // Repeats the assertion's test for builds where assert is compiled out; the procedure is the
    // one value that can be changed.
    if (!data || index != GWL_WNDPROC)
        return 0;
    WNDPROC old = data->proc;
    data->proc = reinterpret_cast<WNDPROC>(value);
    // The caller needs the old procedure to hand on messages through CallWindowProc and to put it
    // back later.
    return reinterpret_cast<LPARAM>(old);
}

BOOL SetProp(HWND window, ATOM atom, HANDLE data)
{
    Window* target = FindWindowData(window);
    if (!target)
        return FALSE;
    // A second value under the same atom replaces the first, which is not freed.
    target->props[atom] = data;
    return TRUE;
}

HANDLE GetProp(HWND window, ATOM atom)
{
    Window* target = FindWindowData(window);
    if (!target)
        return nullptr;
    auto found = target->props.find(atom);
    // A property stored as null reads the same as one never set.
    return found == target->props.end() ? nullptr : found->second;
}

HANDLE RemoveProp(HWND window, ATOM atom)
{
    Window* target = FindWindowData(window);
    if (!target)
        return nullptr;
    auto found = target->props.find(atom);
    if (found == target->props.end())
        return nullptr;
    // Read before the erase invalidates the iterator; what the handle refers to is left to the
    // caller to release.
    HANDLE data = found->second;
    target->props.erase(found);
    return data;
}
