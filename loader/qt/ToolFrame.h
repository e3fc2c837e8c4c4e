// Asks the window manager to frame a window with a title bar and a border
// but without minimise, maximise or close buttons. Qt's window flags alone
// say nothing about the buttons a window must not have, and window managers
// then offer them all.
#pragma once

#include <QRect>

class QWidget;

// Call when the window's native window exists and before it is mapped (in
// its showEvent). Does nothing where the display is not an X server.
void AskForButtonlessFrame(QWidget *window);

// The window's frame where the window manager has drawn it. On an X server
// that is read from _NET_FRAME_EXTENTS, which Qt's own frame geometry does
// not always follow (it may still say there is no frame long after the
// window was framed); elsewhere, and before any extents are set, it is
// Qt's frame geometry.
QRect ManagedFrame(const QWidget *window);
