// Keeps the program answering the window system while a batch holds the
// GUI thread, and tells which window system it runs on.
#pragma once

// Serves the window system's waiting events other than user input and
// timers: the window manager's liveness checks (X11's _NET_WM_PING, the
// Wayland shell's ping) and the server's expose events. User input (clicks,
// keys, pointer motion, the close request) stays queued for the message
// loop, and so does every timer, until the batch has ended. The window
// logic says when (TMFormLogic::ServeInterval).
void ServeWindowSystemEvents();

// Which window system the program runs on, from Qt's platform plugin:
// an X server ("xcb") or a Wayland compositor ("wayland"); neither for
// the offscreen platform of the tests.
bool OnXServer();
bool OnWayland();
