#include "DisplayCheck.h"

#include <cstdlib>

static std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

#if defined(TESSEL_HAVE_XCB)
#include <xcb/xcb.h>

// Qt takes the X server when QT_QPA_PLATFORM names xcb first; left unset,
// it takes Wayland where a Wayland session is open, else the X server.
static bool QtWillUseX()
{
    const std::string platform = Environment("QT_QPA_PLATFORM");
    if (!platform.empty())
        return platform.compare(0, 3, "xcb") == 0;
    return Environment("WAYLAND_DISPLAY").empty();
}
#endif

bool XDisplayAnswers(std::string *display)
{
    *display = Environment("DISPLAY");
#if defined(TESSEL_HAVE_XCB)
    if (!QtWillUseX())
        return true;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = connection && !xcb_connection_has_error(connection);
    if (connection)
        xcb_disconnect(connection);
    return answers;
#else
    return true;
#endif
}
