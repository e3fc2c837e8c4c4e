// Ends this process at once, as `kill -9` would: nothing of it runs any
// more, no handler and no clean-up.
#pragma once

[[noreturn]] void EndThisProcessAtOnce();
