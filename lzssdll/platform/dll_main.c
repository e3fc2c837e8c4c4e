/* The Windows build's entry point. The coder's state lives in static
 * tables that start zeroed, so loading, unloading and threads coming and
 * going need nothing done and never fail. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    (void)module;
    (void)reason;
    (void)reserved;
    return TRUE;
}
