// Opening the codec library and finding its names, as each system does it
// (posix/ and win32/). "LZSS.DLL" is opened by its full path only: first in
// the running program's own folder, then in the private folder the install
// puts it in, named relative to the program's folder. The system's search
// for libraries is never asked, so a LZSS.DLL lying in the working folder
// is never loaded.
#pragma once

constexpr char kCodecName[] = "LZSS.DLL";

// The library, or nullptr when it is in neither folder or cannot be loaded.
void *OpenCodecLibrary();

// The address of an exported name; nullptr when the library lacks it.
void *CodecLibraryName(void *library, const char *name);

void CloseCodecLibrary(void *library);
