#include "side_by_side.h"

#include "LZSS.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each process codes the input in pieces of at most this size, so that T
// processes need no more than T such output buffers; a call's set-up is
// nothing beside the coding of 64 MiB.
constexpr size_t kPiece = size_t{64} << 20;

// The child's work: its output buffer faulted in, then one byte to `ready`,
// then the encodes once a byte arrives on `go`.
[[noreturn]] void EncodeInChild(const std::vector<uint8_t> &src, int ready, int go)
{
    setenv("LZSS_THREADS", "1", 1);
    std::vector<uint8_t> dst(std::min(kPiece, src.size()) + 4, 1);
    char byte = 0;
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1)
        _exit(1);
    for (size_t at = 0; at < src.size(); at += kPiece) {
        uint32_t len = 0;
        Encode(dst.data(), &len, src.data() + at, static_cast<uint32_t>(std::min(kPiece, src.size() - at)));
    }
    _exit(0);
}

}  // namespace

double SideBySideSeconds(const std::vector<uint8_t> &src, int count)
{
    int ready[2], go[2];
    if (pipe(ready) != 0)
        return -1;
    if (pipe(go) != 0) {
        close(ready[0]);
        close(ready[1]);
        return -1;
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; i++) {
        pid_t pid = fork();
        if (pid == 0)
            EncodeInChild(src, ready[1], go[0]);
        if (pid > 0)
            children.push_back(pid);
    }
    bool ok = children.size() == size_t(count);
    char byte = 0;
    for (size_t i = 0; i < children.size(); i++)
        ok = read(ready[0], &byte, 1) == 1 && ok;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<char> bytes(children.size(), 0);
    ok = write(go[1], bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ok;
    for (pid_t pid : children) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
    return ok ? took.count() : -1;
}
