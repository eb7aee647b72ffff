#!/usr/bin/python3
"""Times one start of a desktop program on the X display named by $DISPLAY.

    startup_probe.py QUIT_KEYS COMMAND...

Prints three times in seconds from the launch: to the program's first top-level window
mapped; to the program ready for typing, the first answer to the window manager's ping
(_NET_WM_PING, answered by the program's event loop once its start-up work is done), sent
every 5 ms from the map on; and to the window closed by QUIT_KEYS, keys that make the
program close it, typed every 5 ms from the map on, which shows that typed keys reach it.
The window gets the keyboard focus as soon as it maps, as a window manager would give it.
QUIT_KEYS are key names separated by spaces, "+" joining keys held together
("e x i t Return", "Control_L+q"). Exits 1 when nothing maps or closes within 30 seconds.
"""
import select
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest
from Xlib.protocol import event as events


def key_chords(server, names):
    chords = []
    for chord in names.split():
        codes = [server.keysym_to_keycode(XK.string_to_keysym(name)) for name in chord.split("+")]
        if 0 in codes:
            sys.exit(f"startup_probe.py: unknown key in {chord}")
        chords.append(codes)
    return chords


def type_chords(server, chords):
    for codes in chords:
        for code in codes:
            xtest.fake_input(server, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(server, X.KeyRelease, code)


# What a window manager would do for a new window: the keyboard goes to it, and so it is
# the active window, whose shortcuts work.
def give_keyboard_to(server, window):
    geometry = window.get_geometry()
    server.screen().root.warp_pointer(geometry.x + geometry.width // 2, geometry.y + geometry.height // 2)
    window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)


def ping(server, window, protocols, ping_atom):
    message = events.ClientMessage(window=window, client_type=protocols,
                                   data=(32, [ping_atom, X.CurrentTime, window.id, 0, 0]))
    window.send_event(message, event_mask=0)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    server = display.Display()
    root = server.screen().root
    chords = key_chords(server, sys.argv[1])
    protocols = server.intern_atom("WM_PROTOCOLS")
    ping_atom = server.intern_atom("_NET_WM_PING")
    # The ping answer goes to the root window for its structure notifications.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
    server.sync()

    start = time.monotonic()
    program = subprocess.Popen(sys.argv[2:])
    window = mapped = ready = closed = None
    next_round = 0.0
    while closed is None and time.monotonic() < start + 30:
        if not server.pending_events():
            select.select([server], [], [], 0.001 if window else 0.05)
        while server.pending_events():
            event = server.next_event()
            now = time.monotonic()
            if event.type == X.MapNotify and window is None and not event.override:
                mapped = now
                window = event.window
                give_keyboard_to(server, window)
            elif event.type == X.ClientMessage and window and ready is None and event.data[1][0] == ping_atom:
                ready = now
            elif event.type in (X.UnmapNotify, X.DestroyNotify) and window and event.window == window:
                closed = now
        if window and closed is None and time.monotonic() >= next_round:
            if ready is None:
                ping(server, window, protocols, ping_atom)
            type_chords(server, chords)
            server.flush()
            next_round = time.monotonic() + 0.005
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
    if closed is None or ready is None:
        sys.exit("startup_probe.py: " + ("no window mapped" if window is None else "the window never closed"))
    print(f"{mapped - start:.4f} {ready - start:.4f} {closed - start:.4f}")


main()
