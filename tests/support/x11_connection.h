// A client of an X server (DISPLAY's unless named), enough to find a
// program's window by its name, send it the messages a desktop sends, and
// read a selection; the tests that look at the window programs from
// outside use it.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace x11desktop {

class Connection {
public:
    explicit Connection(const char *display = nullptr) : connection_(xcb_connect(display, nullptr))
    {
        if (!xcb_connection_has_error(connection_))
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~Connection()
    {
        for (xcb_generic_event_t *event : pending_)
            free(event);
        xcb_disconnect(connection_);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool Connected() const { return screen_ != nullptr; }
    xcb_connection_t *Get() const { return connection_; }
    xcb_window_t Root() const { return screen_->root; }
    const xcb_screen_t &Screen() const { return *screen_; }

    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    std::string Property(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr);
        std::string value;
        if (reply)
            value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                         size_t(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    // The window of this id ("0x1a00004" or decimal), or the one mapped
    // window whose name starts with the text; none, with why, when there is
    // none or more than one.
    xcb_window_t FindWindow(const std::string &id_or_name, std::string *why)
    {
        char *end = nullptr;
        const unsigned long id = std::strtoul(id_or_name.c_str(), &end, 0);
        if (!id_or_name.empty() && *end == '\0' && id != 0)
            return xcb_window_t(id);
        std::vector<xcb_window_t> found;
        CollectNamed(Root(), id_or_name, &found);
        if (found.size() == 1)
            return found[0];
        *why = (found.empty() ? "no mapped window is named \"" : "more than one mapped window is named \"") +
               id_or_name + "...\"";
        return XCB_WINDOW_NONE;
    }

    // The point (x, y) of the window in root coordinates, packed as XDND
    // wants it (x in the high half).
    bool RootPoint(xcb_window_t window, int x, int y, uint32_t *packed)
    {
        xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, Root(), int16_t(x), int16_t(y)), nullptr);
        if (!place)
            return false;
        *packed = uint32_t(uint16_t(place->dst_x)) << 16 | uint16_t(place->dst_y);
        free(place);
        return true;
    }

    void Send(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        Sync();
    }

    // Returns once the server has carried out every request sent before.
    void Sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    // What a window manager sends when the user clicks the frame's close
    // button, with the server's time as it sends it.
    void AskToClose(xcb_window_t window)
    {
        const xcb_window_t clock = MakeWindow();
        const xcb_timestamp_t time = ServerTime(clock);
        xcb_destroy_window(connection_, clock);
        Send(window, Atom("WM_PROTOCOLS"), {Atom("WM_DELETE_WINDOW"), time, 0, 0, 0});
    }

    // A window of this client's own, 1 × 1 and never mapped, that sees its
    // own property changes (for timestamps).
    xcb_window_t MakeWindow()
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, 0, window, Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0,
                          XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        return window;
    }

    // The server's time now, read from a property change of the window
    // (the protocols want a real time, not CurrentTime, to order requests).
    xcb_timestamp_t ServerTime(xcb_window_t window)
    {
        const xcb_atom_t stamp = Atom("X11_DESKTOP_TIME");
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_STRING, 8, 0, "");
        xcb_flush(connection_);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (time == XCB_CURRENT_TIME) {
            xcb_generic_event_t *event = xcb_wait_for_event(connection_);
            if (!event)
                break;
            const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->atom == stamp)
                time = change->time;
            else
                pending_.push_back(event), event = nullptr;
            free(event);
        }
        return time;
    }

    // The next event, one put aside first; null after timeout_ms without one.
    xcb_generic_event_t *NextEvent(int timeout_ms)
    {
        if (!pending_.empty()) {
            xcb_generic_event_t *event = pending_.front();
            pending_.erase(pending_.begin());
            return event;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
                return event;
            if (xcb_connection_has_error(connection_) || std::chrono::steady_clock::now() >= deadline)
                return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The text of a selection (PRIMARY, CLIPBOARD) as UTF-8.
    bool ReadSelection(const char *selection, int timeout_seconds, std::string *text)
    {
        const xcb_window_t window = MakeWindow();
        const xcb_atom_t property = Atom("X11_DESKTOP_SELECTION");
        xcb_convert_selection(connection_, window, Atom(selection), Atom("UTF8_STRING"), property,
                              ServerTime(window));
        xcb_flush(connection_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t *event = NextEvent(100);
            if (!event)
                continue;
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            const bool answered = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const bool converted = answered && notify->property == property;
            free(event);
            if (answered) {
                if (converted)
                    *text = Property(window, property);
                return converted;
            }
        }
        return false;
    }

private:
    std::string Name(xcb_window_t window)
    {
        std::string name = Property(window, Atom("_NET_WM_NAME"));
        return name.empty() ? Property(window, XCB_ATOM_WM_NAME) : name;
    }

    bool Mapped(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return mapped;
    }

    // A window manager holds each window inside a frame of its own, so the
    // search goes down the whole tree.
    void CollectNamed(xcb_window_t parent, const std::string &prefix, std::vector<xcb_window_t> *found)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
        if (!tree)
            return;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); i++) {
            if (!Mapped(children[i]))
                continue;
            if (Name(children[i]).rfind(prefix, 0) == 0 && !Property(children[i], XCB_ATOM_WM_CLASS).empty())
                found->push_back(children[i]);
            CollectNamed(children[i], prefix, found);
        }
        free(tree);
    }

    xcb_connection_t *connection_;
    xcb_screen_t *screen_ = nullptr;
    std::vector<xcb_generic_event_t *> pending_;
};

}  // namespace x11desktop
