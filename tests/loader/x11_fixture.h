// A client of an X server of its own (Xvfb) and the fixtures that start
// one, with or without a window manager (openbox), for the tests that
// look at the program from outside as a user would.
#pragma once

#include "outside_helpers.h"
#include "run_process.h"
#include "x11_connection.h"
#include "xdnd_source.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;


namespace x11test {

// Tests that run side by side start from different numbers.
inline std::string FreeDisplayNumber()
{
    for (int number = 100 + getpid() % 800;; number++) {
        const std::string digits = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + digits) && !fs::exists("/tmp/.X" + digits + "-lock"))
            return digits;
    }
}

// A client of the X server, enough to find the program's windows, read
// their properties and ask one to close as a window manager's close does.
class XClient {
public:
    explicit XClient(const std::string &display) : x_(display.c_str())
    {
        if (x_.Connected()) {
            connection_ = x_.Get();
            root_ = &x_.Screen();
        }
    }
    bool Connected() const { return root_ != nullptr; }

    xcb_atom_t Atom(const char *name) { return x_.Atom(name); }
    std::string Property(xcb_window_t window, xcb_atom_t property) { return x_.Property(window, property); }

    std::string Name(xcb_window_t window) { return Property(window, Atom("_NET_WM_NAME")); }

    // The program's mapped top-level window of this name, or of a name
    // other than "LOG" when name is empty. A window manager holds each one
    // inside a frame window of its own, so the search goes down the tree.
    std::optional<xcb_window_t> MappedWindow(const std::string &name) { return MappedWindowUnder(root_->root, name); }

    std::optional<xcb_window_t> MappedWindowUnder(xcb_window_t parent, const std::string &name)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
        std::optional<xcb_window_t> found;
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; i++) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!mapped)
                continue;
            if (Property(children[i], XCB_ATOM_WM_CLASS).find("Tessel") == std::string::npos) {
                found = MappedWindowUnder(children[i], name);
                continue;
            }
            const std::string window_name = Name(children[i]);
            if (name.empty() ? window_name != "LOG" : window_name == name)
                found = children[i];
        }
        free(tree);
        return found;
    }

    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };

    // The window with its frame, in screen coordinates: the frame's extents
    // are what the window manager says they are (none without one).
    Rect FrameRect(xcb_window_t window)
    {
        Rect rect;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_->root, 0, 0), nullptr);
        if (geometry && place)
            rect = {place->dst_x, place->dst_y, geometry->width, geometry->height};
        free(geometry);
        free(place);
        const std::string extents = Property(window, Atom("_NET_FRAME_EXTENTS"));
        if (extents.size() == 4 * sizeof(uint32_t)) {
            uint32_t left_right_top_bottom[4];
            std::memcpy(left_right_top_bottom, extents.data(), sizeof left_right_top_bottom);
            rect.left -= int(left_right_top_bottom[0]);
            rect.top -= int(left_right_top_bottom[2]);
            rect.width += int(left_right_top_bottom[0] + left_right_top_bottom[1]);
            rect.height += int(left_right_top_bottom[2] + left_right_top_bottom[3]);
        }
        return rect;
    }

    // How far the centre of the window's frame lies from the screen's.
    std::pair<int, int> CentreOffset(xcb_window_t window)
    {
        const Rect frame = FrameRect(window);
        return {frame.left + frame.width / 2 - root_->width_in_pixels / 2,
                frame.top + frame.height / 2 - root_->height_in_pixels / 2};
    }

    bool WindowManagerRuns() { return !Property(root_->root, Atom("_NET_SUPPORTING_WM_CHECK")).empty(); }

    // What a window manager sends when the user clicks the frame's close button.
    void AskToClose(xcb_window_t window) { x_.AskToClose(window); }

    // Drags a file over the window, from outside, the way a file manager
    // does (XDND), to a point given relative to the window, and returns
    // whether the window would take it there.
    bool DragAcceptedAt(xcb_window_t window, int x, int y)
    {
        x11desktop::XdndSource source(x_);
        const std::optional<bool> accepted = source.Enter(window, x, y, 5);
        source.Leave(window);
        return accepted.value_or(false);
    }

    // Asks the window whether its program is alive, as a window manager
    // does (_NET_WM_PING); the answer comes back to the root window.
    void Ping(xcb_window_t window, uint32_t serial)
    {
        WatchRootWindow();
        Send(window, Atom("WM_PROTOCOLS"), {Atom("_NET_WM_PING"), serial, window, 0, 0});
    }

    // The serials of the ping answers that have come in since the last call.
    std::vector<uint32_t> PingAnswers()
    {
        std::vector<uint32_t> serials;
        const xcb_atom_t protocols = Atom("WM_PROTOCOLS");
        const xcb_atom_t ping = Atom("_NET_WM_PING");
        while (xcb_generic_event_t *event = x_.NextEvent(0)) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == protocols &&
                message->data.data32[0] == ping && message->window == root_->root)
                serials.push_back(message->data.data32[1]);
            free(event);
        }
        return serials;
    }

    // The screen's pixels (0xRRGGBB) in a rectangle of the root window.
    std::vector<uint32_t> ScreenPixels(const Rect &rect)
    {
        std::vector<uint32_t> pixels;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_->root, int16_t(rect.left), int16_t(rect.top),
                          uint16_t(rect.width), uint16_t(rect.height), ~0u),
            nullptr);
        if (image && image->depth == 24 &&
            xcb_get_image_data_length(image) == rect.width * rect.height * 4) {
            const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
            pixels.assign(data, data + rect.width * rect.height);
            for (uint32_t &pixel : pixels)
                pixel &= 0xffffff;
        }
        free(image);
        return pixels;
    }

    // Puts a window of one colour over a part of the screen, above every
    // other window, as another program's window would lie there, and
    // returns it once the screen shows it.
    xcb_window_t Cover(const Rect &rect, uint32_t colour)
    {
        const xcb_window_t cover = xcb_generate_id(connection_);
        const uint32_t values[] = {colour, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, root_->root, int16_t(rect.left),
                          int16_t(rect.top), uint16_t(rect.width), uint16_t(rect.height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, root_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, cover);
        xcb_flush(connection_);
        WaitFor([&] {
            const std::vector<uint32_t> pixels = ScreenPixels(rect);
            return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == colour; });
        }, 5);
        return cover;
    }

    // Paints over a window's own pixels with one colour, as a program
    // drawing where it should not would; the window is told nothing.
    void Deface(xcb_window_t window, uint32_t colour)
    {
        const xcb_gcontext_t gc = xcb_generate_id(connection_);
        const uint32_t values[] = {colour, 0};
        xcb_create_gc(connection_, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry) {
            const xcb_rectangle_t all = {0, 0, geometry->width, geometry->height};
            xcb_poly_fill_rectangle(connection_, window, gc, 1, &all);
        }
        free(geometry);
        xcb_free_gc(connection_, gc);
        xcb_flush(connection_);
    }

    void Uncover(xcb_window_t cover)
    {
        xcb_destroy_window(connection_, cover);
        xcb_flush(connection_);
    }

private:
    // Answers to pings are sent to the root window for whoever watches
    // its changes (Qt) or its children's (the protocol's word).
    void WatchRootWindow()
    {
        if (watching_root_)
            return;
        watching_root_ = true;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_->root, XCB_CW_EVENT_MASK, &mask);
    }

    void Send(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) { x_.Send(window, type, data); }

    x11desktop::Connection x_;
    xcb_connection_t *connection_ = nullptr;
    const xcb_screen_t *root_ = nullptr;
    bool watching_root_ = false;
};

class OnAnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(TESSEL_XVFB))
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the program is not tried on an X server";
        char folder_template[] = "/tmp/tessel-x11-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder_template), nullptr);
        folder_ = folder_template;
        const std::string number = FreeDisplayNumber();
        display_ = ":" + number;
        // -terminate: the server ends when its last client has gone.
        server_ = std::async(std::launch::async, [this] {
            RunOptions options;
            options.timeout_seconds = 120;
            return RunProcess({TESSEL_XVFB, display_, "-nolisten", "tcp", "-terminate", "-screen", "0", "1024x768x24"},
                              options);
        });
        ASSERT_TRUE(WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + number); })) << "Xvfb did not start";
        x_.emplace(display_);
        ASSERT_TRUE(x_->Connected());
    }

    void TearDown() override
    {
        x_.reset();
        if (server_.valid())
            server_.wait();
        if (!folder_.empty())
            fs::remove_all(folder_);
    }

    using Environment = std::vector<std::pair<std::string, std::string>>;

    std::future<RunResult> Run(const std::vector<std::string> &command, int timeout_seconds,
                               const Environment &environment = {})
    {
        return std::async(std::launch::async, [this, command, timeout_seconds, environment] {
            RunOptions options;
            options.working_folder = folder_;
            options.set_environment = {{"DISPLAY", display_},
                                       {"LSAN_OPTIONS", "suppressions=" TESSEL_X11_LEAKS ":print_suppressions=0"}};
            options.set_environment.insert(options.set_environment.end(), environment.begin(), environment.end());
            options.unset_environment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LD_PRELOAD"};
            options.timeout_seconds = timeout_seconds;
            return RunProcess(command, options);
        });
    }

    std::future<RunResult> Start(const std::string &program, const std::vector<std::string> &arguments,
                                 const Environment &environment = {})
    {
        std::vector<std::string> command = {program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // A program left running by a failed test is ended by then.
        return Run(command, 60, environment);
    }

    // After `--pack notes.txt` (or another first file): the caption the
    // start-up report sets, the log window shown, its packed file written.
    void WaitForThePackedFile(xcb_window_t *main_window, xcb_window_t *log_window,
                              const std::string &packed = "notes.LZS")
    {
        std::optional<xcb_window_t> found;
        ASSERT_TRUE(WaitFor([&] {
            found = x_->MappedWindow("");
            return found && x_->Name(*found).starts_with("Tessel v1.2b (");
        })) << "no start-up report";
        *main_window = *found;
        ASSERT_TRUE(WaitFor([&] { return bool(found = x_->MappedWindow("LOG")); })) << "the log window is not shown";
        *log_window = *found;
        ASSERT_TRUE(WaitFor([&] { return fs::exists(folder_ / packed); })) << "--pack wrote nothing";
    }

    // Closes the main window from its frame and returns how the program ended.
    RunResult CloseFromTheFrame(xcb_window_t main_window, std::future<RunResult> &program)
    {
        x_->AskToClose(main_window);
        if (program.wait_for(std::chrono::seconds(15)) != std::future_status::ready)
            ADD_FAILURE() << "the program still runs after its main window was closed";
        return program.get();
    }

    fs::path folder_;
    std::string display_;
    std::future<RunResult> server_;
    std::optional<XClient> x_;
};

class UnderOpenbox : public OnAnXServer {
protected:
    void SetUp() override
    {
        OnAnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!fs::exists(TESSEL_OPENBOX))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox): no test under a window manager";
        window_manager_ = Run({TESSEL_OPENBOX}, 120);
        ASSERT_TRUE(WaitFor([&] { return x_->WindowManagerRuns(); })) << "openbox did not start";
    }

    void TearDown() override
    {
        if (window_manager_.valid()) {
            Run({TESSEL_OPENBOX, "--exit"}, 30).wait();
            window_manager_.wait();
        }
        OnAnXServer::TearDown();
    }

    std::future<RunResult> window_manager_;
};

}  // namespace x11test
