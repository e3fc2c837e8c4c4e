// The engine tells why a call failed by errno, as the C library's calls do;
// a Win32 call's reason (GetLastError) is put there in the nearest of its
// numbers.
#pragma once

#include <windows.h>

// errno's number for a Win32 error code.
int ErrorNumberOf(DWORD error);

// Sets errno from GetLastError() and returns false, for a failed call's
// result.
bool FailWithLastError();
