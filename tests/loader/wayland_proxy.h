// Stands between one Wayland client and the compositor, passing every
// message and file descriptor on unchanged, and plays the compositor's
// part where a test needs it: it asks the client whether it is alive (the
// shell's ping) and counts the answers, asks a window to close as a
// desktop's close button does, notes the windows' titles, and offers a
// mouse of its own (a headless compositor has none) to click with.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class WaylandProxy {
public:
    // Listens at listen_path and connects each client to compositor_path.
    WaylandProxy(std::string listen_path, std::string compositor_path);
    ~WaylandProxy();
    bool Listening() const { return listen_fd_ >= 0; }

    // The titles of the client's top-level windows, in the order created.
    std::vector<std::string> Titles();

    // Sends a ping the client must answer; false before the client has
    // bound the shell.
    bool Ping(uint32_t serial);
    // The serials answered so far, with when each answer came.
    std::map<uint32_t, std::chrono::steady_clock::time_point> Answers();

    // Asks the top-level window of this title to close; false if there is none.
    bool AskToClose(const std::string &title);

    // Announces a seat with a mouse; the client then asks for its pointer.
    bool OfferMouse();
    bool MouseTaken();
    // Moves the mouse into the window of this title at (x, y) of its
    // surface and clicks the left button there.
    bool Click(const std::string &title, int x, int y);

private:
    struct Direction {
        int from = -1, to = -1;
        std::vector<uint8_t> buffer;  // bytes of an incomplete message
        std::vector<int> fds;         // received, not yet passed on
    };

    void Run();
    bool Pump(Direction &direction, bool from_client);
    void ClientMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop);
    void MouseRequest(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop);
    bool SendInjections(int client);
    void CompositorMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop);
    void StandIn(uint32_t id);
    bool Send(int fd, const uint8_t *bytes, size_t size, std::vector<int> &fds);

    std::string listen_path_, compositor_path_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_;
    std::vector<std::vector<uint32_t>> injections_;  // events to pass to the client
    uint32_t registry_ = 0;
    uint32_t shell_global_ = 0, shell_ = 0;
    std::map<uint32_t, uint32_t> surface_of_xdg_surface_;
    struct Toplevel {
        uint32_t id, surface;
        std::string title;
    };
    std::vector<Toplevel> toplevels_;
    // The mouse's seat and the objects the client made of it: the
    // compositor knows nothing of them.
    uint32_t data_device_manager_ = 0, text_input_manager_ = 0;
    std::set<uint32_t> text_inputs_;
    // What passes to the compositor instead of a dropped request that made
    // an object: a request making a harmless one under the same number,
    // since the compositor takes new numbers only in order.
    std::vector<uint32_t> replacement_;
    uint32_t mouse_seat_ = 0, mouse_pointer_ = 0;
    std::set<uint32_t> mouse_objects_;
    uint32_t next_serial_ = 0x60000000;
    std::map<uint32_t, std::chrono::steady_clock::time_point> answers_;
};
