// The source side of an XDND drag and drop, as a file manager drags local
// files onto a window: it offers them as text/uri-list, moves over the
// window's point, drops there if the window takes them, serves the
// selection the window reads them from and waits for it to finish.
#pragma once

#include "x11_connection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>

namespace x11desktop {

// The files as file:// URIs, one a line ending in CR LF, every byte outside
// the unreserved characters and '/' percent-encoded.
inline std::string UriList(const std::vector<std::string> &files)
{
    std::string list;
    for (const std::string &file : files) {
        list += "file://";
        for (const unsigned char c : std::filesystem::absolute(file).string()) {
            if (std::isalnum(c) || std::strchr("-._~/", c)) {
                list += char(c);
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", c);
                list += escaped;
            }
        }
        list += "\r\n";
    }
    return list;
}

enum class DropResult { Finished, Refused, NotFinished, NoAnswer };

class XdndSource {
public:
    explicit XdndSource(Connection &x) : x_(x), window_(x.MakeWindow()) {}
    ~XdndSource() { xcb_destroy_window(x_.Get(), window_), xcb_flush(x_.Get()); }

    // Drags the list over the target's point (x, y) and drops it there when
    // the target's status takes it; a refused drag is left.
    DropResult Drop(xcb_window_t target, int x, int y, const std::string &uri_list, int timeout_seconds)
    {
        uri_list_ = uri_list;
        const std::optional<bool> accepted = Enter(target, x, y, timeout_seconds);
        if (!accepted || !*accepted) {
            Leave(target);
            return accepted ? DropResult::Refused : DropResult::NoAnswer;
        }
        x_.Send(target, x_.Atom("XdndDrop"), {window_, 0, time_, 0, 0});
        return Await(x_.Atom("XdndFinished"), timeout_seconds) ? DropResult::Finished : DropResult::NotFinished;
    }

    // Enters the target and moves to its point (x, y): whether it would
    // take a drop there, or nothing when it did not answer in time.
    std::optional<bool> Enter(xcb_window_t target, int x, int y, int timeout_seconds)
    {
        uint32_t point = 0;
        if (!x_.RootPoint(target, x, y, &point))
            return std::nullopt;
        time_ = x_.ServerTime(window_);
        xcb_set_selection_owner(x_.Get(), window_, x_.Atom("XdndSelection"), time_);
        x_.Send(target, x_.Atom("XdndEnter"), {window_, 5u << 24, x_.Atom("text/uri-list"), 0, 0});
        x_.Send(target, x_.Atom("XdndPosition"), {window_, 0, point, time_, x_.Atom("XdndActionCopy")});
        xcb_client_message_event_t status;
        if (!Await(x_.Atom("XdndStatus"), timeout_seconds, &status))
            return std::nullopt;
        return (status.data.data32[1] & 1) != 0;
    }

    void Leave(xcb_window_t target) { x_.Send(target, x_.Atom("XdndLeave"), {window_, 0, 0, 0, 0}); }

private:
    // Serves requests for the selection until the target sends a message of
    // this type to the source window.
    bool Await(xcb_atom_t type, int timeout_seconds, xcb_client_message_event_t *message = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t *event = x_.NextEvent(100);
            if (!event)
                continue;
            const uint8_t kind = event->response_type & 0x7f;
            const auto *client = reinterpret_cast<xcb_client_message_event_t *>(event);
            const bool arrived = kind == XCB_CLIENT_MESSAGE && client->type == type;
            if (arrived && message)
                *message = *client;
            if (kind == XCB_SELECTION_REQUEST)
                Answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
            free(event);
            if (arrived)
                return true;
        }
        return false;
    }

    // Gives the list as text/uri-list (or as text), or the targets offered.
    void Answer(const xcb_selection_request_event_t &request)
    {
        const xcb_atom_t uri_list = x_.Atom("text/uri-list");
        const xcb_atom_t targets = x_.Atom("TARGETS");
        const xcb_atom_t text_types[] = {uri_list, x_.Atom("UTF8_STRING"), x_.Atom("text/plain"), XCB_ATOM_STRING};
        xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
        if (request.target == targets) {
            const xcb_atom_t offered[] = {targets, text_types[0], text_types[1], text_types[2], text_types[3]};
            xcb_change_property(x_.Get(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(std::size(offered)), offered);
        } else if (std::find(std::begin(text_types), std::end(text_types), request.target) != std::end(text_types)) {
            xcb_change_property(x_.Get(), XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                uint32_t(uri_list_.size()), uri_list_.data());
        } else {
            property = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(x_.Get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(x_.Get());
    }

    Connection &x_;
    xcb_window_t window_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    std::string uri_list_;
};

}  // namespace x11desktop
