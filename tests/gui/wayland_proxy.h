// Stands between one Wayland client and the compositor, passing every
// message and file descriptor on unchanged, and plays the compositor's
// part where a test needs it: it asks the client whether it is alive (the
// shell's ping) and counts the answers, asks a window to close as a
// desktop's close button does, and notes the windows' titles.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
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

private:
    struct Direction {
        int from = -1, to = -1;
        std::vector<uint8_t> buffer;  // bytes of an incomplete message
        std::vector<int> fds;         // received, not yet passed on
    };

    void Run();
    bool Pump(Direction &direction, bool from_client);
    void ClientMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop);
    void CompositorMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size);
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
    std::map<uint32_t, bool> xdg_surface_;                     // xdg_surface ids
    std::vector<std::pair<uint32_t, std::string>> toplevels_;  // id, title
    std::map<uint32_t, std::chrono::steady_clock::time_point> answers_;
};
