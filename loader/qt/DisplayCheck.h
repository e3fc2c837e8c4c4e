// Whether the X display the program is about to use answers at all. Qt
// reports a display it cannot open in several lines and then aborts; the
// program says it in one line and ends with status 1 instead.
#pragma once

#include <string>

// False when the X display that Qt will connect to cannot be opened, with
// its name (as DISPLAY gives it) in display. True when it opens, and when Qt
// will show the windows some other way (Wayland, offscreen).
bool XDisplayAnswers(std::string *display);
