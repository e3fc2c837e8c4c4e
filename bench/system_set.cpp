#include "system_set.h"

#include <fstream>
#include <iterator>

namespace {

// Essential or build-essential packages of Debian 12, which this project's
// build needs anyway: coreutils, bash, tar, dpkg, findutils, grep, libc6,
// libstdc++6, zlib1g, libzstd1, libpcre2-8-0, libgcc-s1, base-files,
// libc6-dev, linux-libc-dev, libc-bin and perl-base.
#ifndef TESSEL_MULTIARCH
#define TESSEL_MULTIARCH "x86_64-linux-gnu"
#endif
#define LIBS "/usr/lib/" TESSEL_MULTIARCH "/"

const char *const kPaths[] = {
    // programs
    "/usr/bin/bash", "/usr/bin/tar", "/usr/bin/dpkg", "/usr/bin/find", "/usr/bin/grep",
    "/usr/bin/ls",
    // shared libraries
    LIBS "libc.so.6", LIBS "libm.so.6", LIBS "libstdc++.so.6", LIBS "libz.so.1",
    LIBS "libzstd.so.1", LIBS "libpcre2-8.so.0", LIBS "libgcc_s.so.1",
    // licence texts
    "/usr/share/common-licenses/GPL-2", "/usr/share/common-licenses/GPL-3",
    "/usr/share/common-licenses/LGPL-2.1", "/usr/share/common-licenses/Apache-2.0",
    "/usr/share/common-licenses/Artistic", "/usr/share/common-licenses/MPL-2.0",
    // C headers
    "/usr/include/stdio.h", "/usr/include/stdlib.h", "/usr/include/unistd.h",
    "/usr/include/string.h", "/usr/include/pthread.h", "/usr/include/signal.h",
    "/usr/include/time.h", "/usr/include/fcntl.h", "/usr/include/linux/bpf.h",
    "/usr/include/linux/videodev2.h", "/usr/include/linux/input-event-codes.h",
    // Unicode tables
    "/usr/lib/locale/C.utf8/LC_CTYPE", LIBS "perl-base/unicore/To/NFKCCF.pl",
    LIBS "perl-base/unicore/To/Gc.pl", LIBS "perl-base/unicore/To/Na1.pl",
};

}  // namespace

SystemSet ReadSystemSet()
{
    SystemSet set;
    for (const char *path : kPaths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            set.missing.push_back(path);
            continue;
        }
        set.files.push_back({path, {std::istreambuf_iterator<char>(in), {}}});
    }
    return set;
}
