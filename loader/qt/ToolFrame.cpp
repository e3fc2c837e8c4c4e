#include "ToolFrame.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TESSEL_HAVE_XCB)
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The Motif window manager hints, which window managers read for the frame
// and the functions they offer on it.
struct MotifWmHints {
    uint32_t flags, functions, decorations;
    int32_t input_mode;
    uint32_t status;
};
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorResizeHandle = 1u << 2;
constexpr uint32_t kDecorTitle = 1u << 3;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

void AskForButtonlessFrame(QWidget *window)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window->windowHandle())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t hints_atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (hints_atom == XCB_ATOM_NONE)
        return;
    const MotifWmHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionResize,
                             kDecorBorder | kDecorResizeHandle | kDecorTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), hints_atom, hints_atom,
                        32, sizeof hints / 4, &hints);
    xcb_flush(connection);
}

QRect ManagedFrame(const QWidget *window)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window->windowHandle())
        return window->frameGeometry();
    xcb_connection_t *connection = x11->connection();
    // Asked for on every mouse move over the window (the log window follows
    // it), so the atom is looked up once.
    static const xcb_atom_t extents_atom = Atom(connection, "_NET_FRAME_EXTENTS");
    if (extents_atom == XCB_ATOM_NONE)
        return window->frameGeometry();
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), extents_atom, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    QRect frame = window->frameGeometry();
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto *edges = static_cast<const uint32_t *>(xcb_get_property_value(reply));  // left, right, top, bottom
        frame = window->geometry().adjusted(-int(edges[0]), -int(edges[2]), int(edges[1]), int(edges[3]));
    }
    std::free(reply);
    return frame;
}

#else

void AskForButtonlessFrame(QWidget *) {}

QRect ManagedFrame(const QWidget *window) { return window->frameGeometry(); }

#endif
