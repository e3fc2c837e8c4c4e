#include "WindowSystem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

bool OnXServer()
{
    static const bool on_x_server = QGuiApplication::platformName() == QLatin1String("xcb");
    return on_x_server;
}

bool OnWayland()
{
    static const bool on_wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    return on_wayland;
}

void ServeWindowSystemEvents()
{
    // Qt keeps user input (the close request included) in its queue under
    // ExcludeUserInputEvents, on X11 and on Wayland alike; X11ExcludeTimers
    // holds back timers on every event dispatcher, despite its name.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}
