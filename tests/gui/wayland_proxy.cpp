/*
 * Relays one Wayland connection on a thread of its own and learns object ids from the messages
 * passing through. The constructor listens and starts Run(), which accepts the client, connects to
 * the compositor and loops over poll. Pump() cuts each stream into messages, shows them to
 * ClientMessage() or CompositorMessage(), and forwards through Send() what is not dropped. The
 * public methods run on the caller's thread: mutex_ guards the state they share with the relay,
 * and a byte in the wake_ pipe makes Run() pick up queued injections.
 */
#include "wayland_proxy.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Message numbers of the core and shell protocols this proxy reads.
constexpr uint32_t kDisplay = 1;
constexpr uint16_t kDisplayGetRegistry = 1;
// Requests and events are numbered separately and per interface, so equal values here do not
// clash: a number means something only with its object and direction.
constexpr uint16_t kRegistryBind = 0;         // request
constexpr uint16_t kRegistryGlobal = 0;       // event
constexpr uint16_t kShellGetXdgSurface = 2;   // xdg_wm_base requests
constexpr uint16_t kShellPong = 3;
constexpr uint16_t kShellPing = 0;            // xdg_wm_base event
constexpr uint16_t kXdgSurfaceGetToplevel = 1;
constexpr uint16_t kToplevelSetTitle = 2;
constexpr uint16_t kToplevelClose = 1;        // xdg_toplevel event
// Marks the pings made here. Ping(3) sends 0x70000003, and the base is subtracted again when the
// pong returns, so Answers() lists 3. Compositor serials must stay below this value to be told
// apart.
constexpr uint32_t kFirstInjectedSerial = 0x70000000;

// Wayland words are in host byte order, so a plain copy is enough; memcpy also avoids reading a
// byte buffer through a uint32_t pointer. The caller must make sure that four bytes are there.
uint32_t Word(const uint8_t *bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// A string argument: its length with the NUL, then the bytes padded to 4.
std::string StringAt(const uint8_t *args, size_t size, size_t *used)
{
    // Here used is left untouched, so callers set it to 0 beforehand.
    if (size < 4)
        return {};
    const uint32_t length = Word(args);
    // Rounds up to a multiple of 4: a length of 5 takes 8 bytes, while "xdg_wm_base" with its NUL
    // is 12 and stays 12.
    const size_t padded = (length + 3) & ~size_t(3);
    if (4 + padded > size || length == 0) {
        *used = 4;
        return {};
    }
    *used = 4 + padded;
    return std::string(reinterpret_cast<const char *>(args + 4), length - 1);
}

int Listen(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // A socket file left at this path would make bind fail, so it goes first.
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

// The caller owns the returned socket; on failure the result is -1 and nothing stays open.
int Connect(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

}  // namespace

WaylandProxy::WaylandProxy(std::string listen_path, std::string compositor_path)
    : listen_path_(std::move(listen_path)), compositor_path_(std::move(compositor_path))
{
    listen_fd_ = Listen(listen_path_);
    if (listen_fd_ < 0 || pipe2(wake_, O_CLOEXEC) != 0)
        return;
    // Started last, in the body, because Run() uses the socket, the pipe and members declared
    // after thread_, such as mutex_. If setup fails no thread exists, hence the joinable() test in
    // the destructor.
    thread_ = std::thread([this] { Run(); });
}

WaylandProxy::~WaylandProxy()
{
    // The flag is set before the byte is written, so the woken thread sees it. The descriptors are
    // closed only after the join, since Run() polls them until then.
    stop_ = true;
    if (wake_[1] >= 0 && write(wake_[1], "x", 1) < 0) {
    }
    if (thread_.joinable())
        thread_.join();
    for (int fd : {listen_fd_, wake_[0], wake_[1]})
        if (fd >= 0)
            close(fd);
    unlink(listen_path_.c_str());
}

std::vector<std::string> WaylandProxy::Titles()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> titles;
    for (const auto &toplevel : toplevels_)
        titles.push_back(toplevel.second);
    return titles;
}

bool WaylandProxy::Ping(uint32_t serial)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shell_ == 0)
            return false;
        // An event is its object id, then size and opcode in one word, then the arguments. Two
        // header words and the serial make 12 bytes, so the second word is 0x000C0000.
        injections_.push_back({shell_, 12u << 16 | kShellPing, kFirstInjectedSerial + serial});
    }
    return write(wake_[1], "p", 1) == 1;
}

std::map<uint32_t, std::chrono::steady_clock::time_point> WaylandProxy::Answers()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

bool WaylandProxy::AskToClose(const std::string &title)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto toplevel = std::find_if(toplevels_.begin(), toplevels_.end(),
                                           [&](const auto &entry) { return entry.second == title; });
        if (toplevel == toplevels_.end())
            return false;
        // Close has no arguments, so its size is the 8-byte header alone: 0x00080001. If titles
        // are equal, the window created first is asked.
        injections_.push_back({toplevel->first, 8u << 16 | kToplevelClose});
    }
    return write(wake_[1], "c", 1) == 1;
}

void WaylandProxy::Run()
{
    pollfd accept_poll[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    while (!stop_ && poll(accept_poll, 2, -1) >= 0 && !(accept_poll[0].revents & POLLIN)) {
        char drained[16];
        // The wake byte has to be taken out, or poll would return at once every time.
        if (accept_poll[1].revents & POLLIN && read(wake_[0], drained, sizeof drained) < 0)
            return;
    }
    if (stop_)
        return;
    const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    const int compositor = Connect(compositor_path_);
    if (client < 0 || compositor < 0)
        return;
    Direction up{client, compositor, {}, {}};
    Direction down{compositor, client, {}, {}};
    while (!stop_) {
        pollfd polls[3] = {{client, POLLIN, 0}, {compositor, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(polls, 3, -1) < 0)
            break;
        // Drained before the queue is taken: an injection is queued before its byte is written, so
        // a byte read here has its event waiting, and a later one wakes the next poll.
        if (polls[2].revents & POLLIN) {
            char drained[64];
            if (read(wake_[0], drained, sizeof drained) < 0)
                break;
        }
        std::vector<std::vector<uint32_t>> injections;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapped out so that sending, which may block, happens without the lock.
            injections.swap(injections_);
        }
        // Pump() forwards whole messages only, so an injected event cannot land in the middle of
        // one.
        for (const auto &words : injections) {
            std::vector<int> none;
            if (!Send(client, reinterpret_cast<const uint8_t *>(words.data()), words.size() * 4, none))
                stop_ = true;
        }
        // A hang-up or error goes to Pump() too, where recvmsg reports the end; ignored, it would
        // make poll return forever.
        if ((polls[0].revents & (POLLIN | POLLHUP | POLLERR)) && !Pump(up, true))
            break;
        if ((polls[1].revents & (POLLIN | POLLHUP | POLLERR)) && !Pump(down, false))
            break;
    }
    close(client);
    close(compositor);
    // Descriptors received but not passed on still belong to the proxy.
    for (int fd : up.fds)
        close(fd);
    for (int fd : down.fds)
        close(fd);
}

// Reads what came, passes on every complete message, and keeps the rest
// for the next time. False when the connection has ended.
bool WaylandProxy::Pump(Direction &direction, bool from_client)
{
    uint8_t data[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 28)];
    iovec io = {data, sizeof data};
    msghdr message = {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = recvmsg(direction.from, &message, MSG_CMSG_CLOEXEC);
    if (got <= 0)
        return false;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
            // cmsg_len counts the header as well; taking that off leaves 8 bytes for two
            // descriptors.
            const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const int *fds = reinterpret_cast<const int *>(CMSG_DATA(header));
            direction.fds.insert(direction.fds.end(), fds, fds + count);
        }
    direction.buffer.insert(direction.buffer.end(), data, data + got);

    std::vector<uint8_t> passed;
    size_t at = 0;
    while (direction.buffer.size() - at >= 8) {
        const uint32_t object = Word(&direction.buffer[at]);
        const uint32_t size_and_opcode = Word(&direction.buffer[at + 4]);
        // The upper half is the size including the header, the lower half the opcode: 0x000C0003
        // is 12 bytes with opcode 3.
        const size_t size = size_and_opcode >> 16;
        if (size < 8 || direction.buffer.size() - at < size)
            break;
        const uint8_t *args = &direction.buffer[at + 8];
        bool drop = false;
        if (from_client)
            ClientMessage(object, uint16_t(size_and_opcode), args, size - 8, &drop);
        else
            CompositorMessage(object, uint16_t(size_and_opcode), args, size - 8);
        if (!drop)
            passed.insert(passed.end(), &direction.buffer[at], &direction.buffer[at] + size);
        // A dropped message is stepped over as well, so it leaves the buffer with the others.
        at += size;
    }
    direction.buffer.erase(direction.buffer.begin(), direction.buffer.begin() + long(at));
    return Send(direction.to, passed.data(), passed.size(), direction.fds);
}

// Follows the chain of ids from registry to shell to surface to window. It runs before the message
// is forwarded, so an id is known before the compositor can reply to it.
void WaylandProxy::ClientMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (object == kDisplay && opcode == kDisplayGetRegistry && size >= 4) {
        registry_ = Word(args);
    } else if (object == registry_ && opcode == kRegistryBind && size >= 4) {
        // name, interface, version, new id
        size_t used = 0;
        StringAt(args + 4, size - 4, &used);
        // For "xdg_wm_base" the string takes 4 + 12 = 16 bytes, so the new id is at offset 4 + 16
        // + 4 = 24 and the arguments need 28.
        if (Word(args) == shell_global_ && size >= 4 + used + 8)
            shell_ = Word(args + 4 + used + 4);
    } else if (object == shell_ && opcode == kShellGetXdgSurface && size >= 4) {
        xdg_surface_[Word(args)] = true;
    } else if (object == shell_ && opcode == kShellPong && size >= 4) {
        const uint32_t serial = Word(args);
        if (serial >= kFirstInjectedSerial) {
            // emplace keeps the first time if a serial is answered twice.
            answers_.emplace(serial - kFirstInjectedSerial, std::chrono::steady_clock::now());
            *drop = true;  // the compositor never sent this ping
        }
    } else if (xdg_surface_.count(object) && opcode == kXdgSurfaceGetToplevel && size >= 4) {
        toplevels_.emplace_back(Word(args), std::string());
    } else if (opcode == kToplevelSetTitle) {
        // Other interfaces use the same opcode, so only a known window id makes this a title.
        for (auto &toplevel : toplevels_)
            if (toplevel.first == object) {
                size_t used = 0;
                toplevel.second = StringAt(args, size, &used);
            }
    }
}

void WaylandProxy::CompositorMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (object == registry_ && opcode == kRegistryGlobal && size >= 8) {
        size_t used = 0;
        if (StringAt(args + 4, size - 4, &used) == "xdg_wm_base")
            shell_global_ = Word(args);
    }
}

bool WaylandProxy::Send(int fd, const uint8_t *bytes, size_t size, std::vector<int> &fds)
{
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 28)] = {};
    iovec io = {const_cast<uint8_t *>(bytes), size};
    msghdr message = {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    // File descriptors need at least one byte to travel with; without
    // one they wait for the next message.
    if (size == 0)
        return true;
    // Any descriptors beyond 28 stay in the list for the next call.
    const size_t count = std::min<size_t>(fds.size(), 28);
    if (count > 0) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * count);
        std::memcpy(CMSG_DATA(header), fds.data(), sizeof(int) * count);
    }
    size_t sent = 0;
    while (sent < size) {
        io.iov_base = const_cast<uint8_t *>(bytes + sent);
        io.iov_len = size - sent;
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t put = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += size_t(put);
        // After a short write only bytes remain to be sent; keeping the control data would send
        // the descriptors twice.
        message.msg_control = nullptr;
        message.msg_controllen = 0;
    }
    // The receiver gets its own duplicates, so these copies are closed. After a failed send they
    // stay in the list, and Run() closes them.
    for (size_t i = 0; i < count; i++)
        close(fds[i]);
    fds.erase(fds.begin(), fds.begin() + long(count));
    return true;
}
