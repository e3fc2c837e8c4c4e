// Keeps the program answering the window system while a batch holds the
// GUI thread. The window manager's liveness checks (X11's _NET_WM_PING,
// the Wayland shell's ping) and the server's expose events are served from
// the batch's own progress reports; user input (clicks, keys, pointer
// motion, the close request) stays queued for the message loop, and so
// does every timer, until the batch has ended.
#pragma once

#include <QElapsedTimer>

class TWindowSystemService {
public:
    // A window manager calls a window dead after a few seconds without an
    // answer; serving ten times a second answers well within one.
    static constexpr int ServeInterval = 100;

    // The batch begins: the first serving is due ServeInterval from now.
    void Begin();
    // Serves the window system's waiting events other than user input and
    // timers, when ServeInterval has passed since the last time.
    void ServeIfDue();

private:
    QElapsedTimer since_served_;
};

// Which window system the program runs on, from Qt's platform plugin:
// an X server ("xcb") or a Wayland compositor ("wayland"); neither for
// the offscreen platform of the tests.
bool OnXServer();
bool OnWayland();
