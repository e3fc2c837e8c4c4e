// Where the main window stands: centred on its screen when it is first
// shown, and centred again while the window manager frames it in its own
// time; and how another window hangs under a window's frame. The frames
// are the window manager's (ManagedFrame), which Qt's own frame geometry
// does not always follow.
#pragma once

#include <QPoint>
#include <functional>

class QWidget;

class TCentredPlacement {
public:
    // recentred is called after every centring that follows the first, for
    // the windows that hang under this one to follow it.
    TCentredPlacement(QWidget *window, std::function<void()> recentred);

    // Puts the centre of the frame on the centre of the screen, the first
    // time the window is shown; false, and nothing moved, every later time.
    bool CentreFirstShow();

    // The window manager frames the window in its own time, on a busy
    // machine after the first activation, and may place the frame by the
    // window's corner or by its frame's. For ten seconds from this call,
    // centres the window again whenever its frame is not centred, unless
    // the user has moved it meanwhile.
    void FollowFraming();

private:
    void Centre();
    void CheckFraming();

    QWidget *const window_;
    const std::function<void()> recentred_;
    bool centred_ = false;
    QPoint centred_at_;  // where centring put the client area
    int framing_checks_ = 0;
};

// Hangs below directly under above's frame, left edges aligned; with
// match_width, below's frame is made as wide as above's.
void HangUnder(const QWidget *above, QWidget *below, bool match_width);
