// Asks the window manager to frame a window with a title bar and a border
// but without minimise, maximise or close buttons. Qt's window flags alone
// say nothing about the buttons a window must not have, and window managers
// then offer them all.
#pragma once

class QWidget;

// Call when the window's native window exists and before it is mapped (in
// its showEvent). Does nothing where the display is not an X server.
void AskForButtonlessFrame(QWidget *window);
