// What a desktop does to a program's windows from outside, for the tests
// that drive a window program on an X server of their own:
//   x11_desktop drop WINDOW X Y FILE...  drops the files on the window at
//                                        (X, Y) of it, as a file manager's
//                                        drag does (XDND, text/uri-list)
//   x11_desktop close WINDOW             asks the window to close, as its
//                                        frame's close button does
//   x11_desktop selection                prints the PRIMARY selection's text
// WINDOW is a window id (0x1a00004 or decimal) or the start of the name of
// one mapped window. DISPLAY names the server; X11_DESKTOP_TIMEOUT the
// seconds to wait for an answer (60 unless set).
// Exit status: 0 done, 1 the window refused the drop, 2 anything else (a
// message on standard error says what).
#include "xdnd_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs("usage: x11_desktop drop WINDOW X Y FILE... | close WINDOW | selection\n", stderr);
    return 2;
}

int Fail(const std::string &message)
{
    std::fprintf(stderr, "x11_desktop: %s\n", message.c_str());
    return 2;
}

int TimeoutSeconds()
{
    const char *value = std::getenv("X11_DESKTOP_TIMEOUT");
    const int seconds = value ? std::atoi(value) : 0;
    return seconds > 0 ? seconds : 60;
}

int Drop(x11desktop::Connection &x, xcb_window_t window, int argc, char **argv)
{
    if (argc < 6)
        return Usage();
    std::vector<std::string> files(argv + 5, argv + argc);
    x11desktop::XdndSource source(x);
    switch (source.Drop(window, std::atoi(argv[3]), std::atoi(argv[4]), x11desktop::UriList(files), TimeoutSeconds())) {
    case x11desktop::DropResult::Finished:
        return 0;
    case x11desktop::DropResult::Refused:
        std::fputs("x11_desktop: the window refused the drop\n", stderr);
        return 1;
    case x11desktop::DropResult::NotFinished:
        return Fail("the window took the drop but did not say it was finished within the timeout");
    case x11desktop::DropResult::NoAnswer:
        return Fail("the window did not answer the drag within the timeout (is it XDND aware?)");
    }
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    x11desktop::Connection x;
    if (!x.Connected())
        return Fail("cannot connect to the X server of DISPLAY");
    if (command == "selection") {
        std::string text;
        if (!x.ReadSelection("PRIMARY", TimeoutSeconds(), &text))
            return Fail("the PRIMARY selection holds no text");
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (argc < 3 || (command != "drop" && command != "close"))
        return Usage();
    std::string why;
    const xcb_window_t window = x.FindWindow(argv[2], &why);
    if (window == XCB_WINDOW_NONE)
        return Fail(why);
    if (command == "close") {
        x.AskToClose(window);
        return 0;
    }
    return Drop(x, window, argc, argv);
}
