// tessel-cli's exit statuses, as --help and the man page give them.
#pragma once

constexpr int kAllDone = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageOrCodec = 2;  // a usage error or a missing LZSS.DLL
