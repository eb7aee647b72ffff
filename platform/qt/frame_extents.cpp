// The window manager's report of a window's frame: _NET_FRAME_EXTENTS (left, right, top,
// bottom, in device pixels), read on Qt's own X connection.
#include "platform/qt/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// xcb hands each reply over as a malloc'd block that the caller must release with free, so every
// owner is built with &std::free as its deleter.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name)
{
    // The 1 asks only for an existing atom: a name that nobody has interned yields XCB_ATOM_NONE
    // instead of being created, the same result as a failed request.
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a property; none when it is missing or of another type.
std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The request counts its length in 32-bit units, so this reads at most 4096 bytes and a longer
    // list is cut off.
    constexpr uint32_t MostValues = 1024;
    xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, MostValues);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make four values. They are copied because the reply is
    // freed on return.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool Lists(const std::vector<uint32_t>& atoms, xcb_atom_t atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

} // namespace

bool FrameReportPending(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* handle = window->windowHandle();
    // The offscreen platform answers as an X11 one, without a connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !handle)
        return false;
    xcb_atom_t extents = AtomNamed(connection, "_NET_FRAME_EXTENTS");
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (extents == XCB_ATOM_NONE ||
        !Lists(Values(connection, root, AtomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM), extents))
        return false;
    auto id = static_cast<xcb_window_t>(handle->winId());
    std::vector<uint32_t> frame = Values(connection, id, extents, XCB_ATOM_CARDINAL);
    // The manager lists the property but has not set four values on this window yet, so the report
    // is still to come.
    if (frame.size() != 4)
        return true;
    // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom; hence the indexes 0, 2, 1, 3.
    QMargins reported(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                      static_cast<int>(frame[3]));
    QRect outer = window->frameGeometry(), inner = window->geometry();
    QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    // Qt's geometry is in logical pixels: at a ratio of 2, a reported top of 60 matches a known
    // 30.
    return known != reported / handle->devicePixelRatio();
}
