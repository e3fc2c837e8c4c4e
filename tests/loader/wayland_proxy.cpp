/*
 * Relays a Wayland client's connection to a compositor on a thread of its own, message by message,
 * noting what passes, adding events and holding some messages back. Run takes the connection and
 * has Pump cut each direction's stream into messages, which ClientMessage or CompositorMessage
 * looks at before they are sent on. The public calls run on the test's thread: under the mutex
 * they read what was noted or queue events, then write to the wake pipe to end Run's wait. Click
 * works only after OfferMouse, once the client has asked for the pointer.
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
constexpr uint16_t kDisplaySync = 0;
constexpr uint16_t kDisplayGetRegistry = 1;
// Requests and events are numbered apart, so 1 sent to the display is get_registry and 1 sent by
// it is delete_id: a number means something only together with its object and direction.
constexpr uint16_t kDisplayDeleteId = 1;      // wl_display event
constexpr uint16_t kCreateTextInput = 0;      // zwp_text_input_manager_v1 request
constexpr uint16_t kTextInputActivate = 0, kTextInputDeactivate = 1;
constexpr uint16_t kRegistryBind = 0;         // request
constexpr uint16_t kRegistryGlobal = 0;       // event
constexpr uint16_t kShellGetXdgSurface = 2;   // xdg_wm_base requests
constexpr uint16_t kShellPong = 3;
constexpr uint16_t kShellPing = 0;            // xdg_wm_base event
constexpr uint16_t kXdgSurfaceGetToplevel = 1;
constexpr uint16_t kToplevelSetTitle = 2;
constexpr uint16_t kToplevelClose = 1;        // xdg_toplevel event
constexpr uint16_t kToplevelDestroy = 0;
constexpr uint16_t kSeatCapabilities = 0;     // wl_seat event
constexpr uint16_t kSeatGetPointer = 0;       // wl_seat request
constexpr uint16_t kGetDataDevice = 1;        // wl_data_device_manager request
constexpr uint16_t kPointerEnter = 0, kPointerButton = 3, kPointerFrame = 5;
constexpr uint32_t kSeatPointer = 1;
constexpr uint32_t kLeftButton = 0x110;
constexpr uint32_t kMouseGlobal = 0xfff0;     // a name the compositor does not use
// Added to the serial of a ping made here, so that its answer can be told from an answer to the
// compositor: serial 1 travels as 0x70000001.
constexpr uint32_t kFirstInjectedSerial = 0x70000000;

// The second word of a message: the size in bytes, with the 8 of the header itself, in the upper
// half and the opcode in the lower. A message with one argument has size 12.
uint32_t Header(uint32_t size, uint16_t opcode)
{
    return size << 16 | opcode;
}

// Copied, since the bytes may not be aligned for a 32-bit read. Wayland uses the machine's own
// byte order, so nothing is swapped.
uint32_t Word(const uint8_t *bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// A string argument: its length with the NUL, then the bytes padded to 4.
std::string StringAt(const uint8_t *args, size_t size, size_t *used)
{
    if (size < 4)
        return {};
    const uint32_t length = Word(args);
    // Rounds up to a multiple of 4: the four letters "data" have length 5 with the NUL and take 8
    // bytes, 12 with the length word.
    const size_t padded = (length + 3) & ~size_t(3);
    // A null string, sent as length 0, or one that would run past the arguments reads as empty and
    // uses up just its length word.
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
    // bind fails on a path that exists, so a socket file left there has to go first.
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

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
    // The socket listens before the constructor returns, so a client may connect at once; it waits
    // in the queue until Run accepts it.
    listen_fd_ = Listen(listen_path_);
    if (listen_fd_ < 0 || pipe2(wake_, O_CLOEXEC) != 0)
        return;
    thread_ = std::thread([this] { Run(); });
}

WaylandProxy::~WaylandProxy()
{
    // Set before the byte is written, so that the thread sees it when the byte wakes it.
    stop_ = true;
    if (wake_[1] >= 0 && write(wake_[1], "x", 1) < 0) {
    }
    if (thread_.joinable())
        thread_.join();
    // Closed only after the join, because the thread polls these descriptors until it ends.
    for (int fd : {listen_fd_, wake_[0], wake_[1]})
        if (fd >= 0)
            close(fd);
    unlink(listen_path_.c_str());
}

std::vector<std::string> WaylandProxy::Titles()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> titles;
    // A window that has not set a title yet is listed with an empty one.
    for (const auto &toplevel : toplevels_)
        titles.push_back(toplevel.title);
    return titles;
}

bool WaylandProxy::Ping(uint32_t serial)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shell_ == 0)
            return false;
        // Queued before the wake byte is written, so the woken thread finds it. The 12 bytes are
        // the header and the serial.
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
                                           [&](const auto &entry) { return entry.title == title; });
        if (toplevel == toplevels_.end())
            return false;
        // A close event has no arguments, so the header is all of it. True means that it was
        // queued and Run woken, not that the window has closed.
        injections_.push_back({toplevel->id, Header(8, kToplevelClose)});
    }
    return write(wake_[1], "c", 1) == 1;
}

bool WaylandProxy::OfferMouse()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (registry_ == 0)
            return false;
        // global(name, "wl_seat", version 5)
        std::vector<uint32_t> global = {registry_, Header(28, kRegistryGlobal), kMouseGlobal, 8};
        // Seven letters and the NUL fill two words without padding. The whole event is 8 bytes of
        // header, 4 of name, 4 of length, 8 of string and 4 of version: 28.
        const char interface[8] = "wl_seat";
        uint32_t words[2];
        std::memcpy(words, interface, sizeof words);
        global.insert(global.end(), {words[0], words[1], 5});
        injections_.push_back(global);
    }
    return write(wake_[1], "m", 1) == 1;
}

bool WaylandProxy::MouseTaken()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mouse_pointer_ != 0;
}

bool WaylandProxy::Click(const std::string &title, int x, int y)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto toplevel = std::find_if(toplevels_.begin(), toplevels_.end(),
                                           [&](const auto &entry) { return entry.title == title; });
        if (toplevel == toplevels_.end() || mouse_pointer_ == 0)
            return false;
        const uint32_t pointer = mouse_pointer_;
        // One pixel is 256 units: x = 150 is sent as 38400.
        const uint32_t fixed_x = uint32_t(x) << 8, fixed_y = uint32_t(y) << 8;  // 24.8 fixed point
        // The pointer has to enter the surface before a button event can concern it. The surface
        // is the wl_surface noted when the window was made, not the toplevel's own id.
        injections_.push_back({pointer, Header(24, kPointerEnter), next_serial_++, toplevel->surface, fixed_x, fixed_y});
        // Ends a group of pointer events that belong together; clients may hold the events back
        // until it comes. The frame event exists from version 5 of the seat, the version
        // OfferMouse announces.
        injections_.push_back({pointer, Header(8, kPointerFrame)});
        for (const uint32_t pressed : {1u, 0u}) {
            injections_.push_back({pointer, Header(24, kPointerButton), next_serial_++, 1000, kLeftButton, pressed});
            injections_.push_back({pointer, Header(8, kPointerFrame)});
        }
    }
    return write(wake_[1], "k", 1) == 1;
}

void WaylandProxy::Run()
{
    pollfd accept_poll[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // The wake pipe is polled too, so the destructor can end the wait when no client ever
    // connects.
    while (!stop_ && poll(accept_poll, 2, -1) >= 0 && !(accept_poll[0].revents & POLLIN)) {
        char drained[16];
        if (accept_poll[1].revents & POLLIN && read(wake_[0], drained, sizeof drained) < 0)
            return;
    }
    if (stop_)
        return;
    const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    const int compositor = Connect(compositor_path_);
    if (client < 0 || compositor < 0)
        return;
    // Each direction keeps its own unfinished bytes and waiting descriptors, as the two streams
    // have nothing to do with each other.
    Direction up{client, compositor, {}, {}};
    Direction down{compositor, client, {}, {}};
    while (!stop_) {
        pollfd polls[3] = {{client, POLLIN, 0}, {compositor, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(polls, 3, -1) < 0)
            break;
        if (polls[2].revents & POLLIN) {
            char drained[64];
            if (read(wake_[0], drained, sizeof drained) < 0)
                break;
        }
        // A hang-up or error also goes to Pump, whose read then finds the end of the connection
        // and ends the loop.
        if ((polls[1].revents & (POLLIN | POLLHUP | POLLERR)) && !Pump(down, false))
            break;
        // Pump sends whole messages only, so the client's stream stands between two messages here
        // and an added event cannot split one.
        if (!SendInjections(client))
            break;
        if ((polls[0].revents & (POLLIN | POLLHUP | POLLERR)) && !Pump(up, true))
            break;
        // Answers to the client's requests, such as the mouse's capabilities.
        if (!SendInjections(client))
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

// Passes the events the proxy makes up to the client, between the
// compositor's messages.
bool WaylandProxy::SendInjections(int client)
{
    std::vector<std::vector<uint32_t>> injections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue in one step, so the lock is not held while sending, which can
        // block.
        injections.swap(injections_);
    }
    for (const auto &words : injections) {
        // Descriptors waiting in a Direction belong to the compositor's messages and must not
        // leave with an event made here.
        std::vector<int> none;
        if (!Send(client, reinterpret_cast<const uint8_t *>(words.data()), words.size() * 4, none))
            return false;
    }
    return true;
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
            // The length counts the control header as well; what is left after it is the
            // descriptors, 4 bytes each, so 8 bytes are two.
            const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const int *fds = reinterpret_cast<const int *>(CMSG_DATA(header));
            // From here the proxy owns them, until Send has passed them on and closes its copies.
            direction.fds.insert(direction.fds.end(), fds, fds + count);
        }
    direction.buffer.insert(direction.buffer.end(), data, data + got);

    std::vector<uint8_t> passed;
    size_t at = 0;
    while (direction.buffer.size() - at >= 8) {
        const uint32_t object = Word(&direction.buffer[at]);
        const uint32_t size_and_opcode = Word(&direction.buffer[at + 4]);
        const size_t size = size_and_opcode >> 16;
        // A message not yet complete stays in the buffer: if 12 of its 20 bytes have come, they
        // wait for the next read to bring the other 8.
        if (size < 8 || direction.buffer.size() - at < size)
            break;
        const uint8_t *args = &direction.buffer[at + 8];
        bool drop = false;
        if (from_client)
            ClientMessage(object, uint16_t(size_and_opcode), args, size - 8, &drop);
        else
            CompositorMessage(object, uint16_t(size_and_opcode), args, size - 8, &drop);
        if (!drop) {
            passed.insert(passed.end(), &direction.buffer[at], &direction.buffer[at] + size);
        } else {
            // For a dropped request that made an object, StandIn has left a request to pass
            // instead; for other dropped messages this is empty and nothing is sent. It is cleared
            // so that the next drop does not send it again.
            std::lock_guard<std::mutex> lock(mutex_);
            const auto *bytes = reinterpret_cast<const uint8_t *>(replacement_.data());
            passed.insert(passed.end(), bytes, bytes + replacement_.size() * 4);
            replacement_.clear();
        }
        at += size;
    }
    direction.buffer.erase(direction.buffer.begin(), direction.buffer.begin() + long(at));
    return Send(direction.to, passed.data(), passed.size(), direction.fds);
}

void WaylandProxy::ClientMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Comes first, so that a request about the proxy's own mouse is not noted below as one the
    // compositor will carry out.
    MouseRequest(object, opcode, args, size, drop);
    if (*drop)
        return;
    if (object == kDisplay && opcode == kDisplayGetRegistry && size >= 4) {
        // The toolkit's own comes first; the graphics driver asks for one too.
        if (registry_ == 0)
            registry_ = Word(args);
    } else if (object == registry_ && opcode == kRegistryBind && size >= 4) {
        // name, interface, version, new id
        size_t used = 0;
        const std::string interface = StringAt(args + 4, size - 4, &used);
        if (size < 4 + used + 8)
            return;
        // The version and the new id follow the string. For "xdg_wm_base", 12 bytes with its NUL,
        // used is 16, so the id is at byte 24 of 28.
        const uint32_t id = Word(args + 4 + used + 4);
        // The name was noted when the compositor announced the shell, which the client must have
        // seen before it can bind it.
        if (Word(args) == shell_global_)
            shell_ = id;
        if (interface == "wl_data_device_manager")
            data_device_manager_ = id;
        if (interface == "zwp_text_input_manager_v1")
            text_input_manager_ = id;
    } else if (object == text_input_manager_ && opcode == kCreateTextInput && size >= 4) {
        text_inputs_.insert(Word(args));
    } else if (object == shell_ && opcode == kShellGetXdgSurface && size >= 8) {
        // The arguments are the new xdg_surface and the wl_surface under it. Click needs the
        // latter, while the toplevel is made from the former.
        surface_of_xdg_surface_[Word(args)] = Word(args + 4);
    } else if (object == shell_ && opcode == kShellPong && size >= 4) {
        const uint32_t serial = Word(args);
        if (serial >= kFirstInjectedSerial) {
            // The offset comes off, so the test finds its own serial; emplace keeps the first time
            // if an answer came twice.
            answers_.emplace(serial - kFirstInjectedSerial, std::chrono::steady_clock::now());
            *drop = true;  // the compositor never sent this ping
        }
    } else if (surface_of_xdg_surface_.count(object) && opcode == kXdgSurfaceGetToplevel && size >= 4) {
        toplevels_.push_back({Word(args), surface_of_xdg_surface_[object], std::string()});
    } else {
        const auto toplevel = std::find_if(toplevels_.begin(), toplevels_.end(),
                                           [&](const Toplevel &entry) { return entry.id == object; });
        if (toplevel == toplevels_.end())
            return;
        size_t used = 0;
        if (opcode == kToplevelSetTitle)
            toplevel->title = StringAt(args, size, &used);
        else if (opcode == kToplevelDestroy)
            toplevels_.erase(toplevel);  // the window is hidden
    }
}

// The requests that concern the proxy's own mouse are answered here and
// never reach the compositor.
void WaylandProxy::MouseRequest(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size, bool *drop)
{
    // The compositor never announced this global, so a bind to it would be a protocol error there
    // and end the connection.
    if (object == registry_ && opcode == kRegistryBind && size >= 4 && Word(args) == kMouseGlobal) {
        size_t used = 0;
        StringAt(args + 4, size - 4, &used);
        if (size < 4 + used + 8)
            return;
        mouse_seat_ = Word(args + 4 + used + 4);
        StandIn(mouse_seat_);
        // Only queued, since the mutex is held; Run sends it right after this Pump. The client
        // asks for a pointer once it knows that the seat has one.
        injections_.push_back({mouse_seat_, Header(12, kSeatCapabilities), kSeatPointer});
        *drop = true;
    } else if (object == mouse_seat_ && mouse_seat_ != 0 && opcode == kSeatGetPointer && size >= 4) {
        mouse_pointer_ = Word(args);
        StandIn(mouse_pointer_);
        *drop = true;
    } else if (object == data_device_manager_ && opcode == kGetDataDevice && size >= 8 &&
               Word(args + 4) == mouse_seat_ && mouse_seat_ != 0) {
        // The request names a seat unknown to the compositor, so it is held back, yet the number
        // of the new data device must still be used up there.
        StandIn(Word(args));
        *drop = true;
    } else if (text_inputs_.count(object) && (opcode == kTextInputActivate || opcode == kTextInputDeactivate) &&
               size >= 4 && Word(args) == mouse_seat_ && mouse_seat_ != 0) {
        *drop = true;
    } else if (mouse_objects_.count(object)) {
        *drop = true;
    }
}

// The compositor makes a callback of this number, whose events the proxy
// keeps from the client.
void WaylandProxy::StandIn(uint32_t id)
{
    mouse_objects_.insert(id);
    // With id 30 the compositor makes callback 30, sends its done event and then delete_id 30.
    // CompositorMessage drops both, because for the client 30 is still its seat, pointer or data
    // device.
    replacement_ = {kDisplay, Header(12, kDisplaySync), id};
}

void WaylandProxy::CompositorMessage(uint32_t object, uint16_t opcode, const uint8_t *args, size_t size,
                                     bool *drop)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The stand-ins' callbacks and their ends are the proxy's own business.
    if (mouse_objects_.count(object) ||
        (object == kDisplay && opcode == kDisplayDeleteId && size >= 4 && mouse_objects_.count(Word(args)))) {
        *drop = true;
        return;
    }
    if (object == registry_ && opcode == kRegistryGlobal && size >= 8) {
        size_t used = 0;
        // The arguments are name, interface and version. The name is kept because the client's
        // bind refers to the global by it.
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
    // At most 28 go with one call; of 30, two stay in fds for the next Send.
    const size_t count = std::min<size_t>(fds.size(), 28);
    if (count > 0) {
        message.msg_control = control;
        // The space counts the padding after the data, while cmsg_len below leaves it out: for one
        // descriptor on 64-bit Linux, 24 and 20.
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
        // A peer that has gone gives an error here instead of SIGPIPE, which would end the test
        // program. The descriptors then stay in fds, and the caller still has to close them.
        const ssize_t put = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += size_t(put);
        // The descriptors went with the first bytes; if the rest needs another call, sending them
        // again would give the receiver duplicates.
        message.msg_control = nullptr;
        message.msg_controllen = 0;
    }
    // The receiver has its own copies by now, so these are closed, or each one passed on would
    // stay open here.
    for (size_t i = 0; i < count; i++)
        close(fds[i]);
    fds.erase(fds.begin(), fds.begin() + long(count));
    return true;
}
