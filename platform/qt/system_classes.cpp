// A system class belongs to the presentation's own instance, never to the program's: that
// is what marks it.
#include "platform/qt/system_classes.h"

namespace {

HINSTANCE SystemInstance()
{
    static char self;
    return reinterpret_cast<HINSTANCE>(&self);
}

} // namespace

void RegisterSystemClass(const char* name, WNDPROC proc)
{
    WNDCLASS systemClass{};
    systemClass.lpfnWndProc = proc;
    systemClass.hInstance = SystemInstance();
    systemClass.lpszClassName = name;
    RegisterClass(&systemClass);
}

bool IsSystemClass(const WNDCLASS* windowClass)
{
    return windowClass->hInstance == SystemInstance();
}
