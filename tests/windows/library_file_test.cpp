// What the Windows LZSS.DLL carries besides its code, read through the
// system's own loader and version API: the exports by name and ordinal,
// the version resource and its icon, the entry point, and on x86 the cdecl
// convention.
#include "fresh_library.h"
#include "library_beside.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const char *const kExportsByOrdinal[] = {
    "Decode",          "Encode",        "GetDLLinfo",    "GetDLLversion",    "GetFunctionList",
    "GetMaxDecoded",   "GetMaxEncoded", "GetProgressCount", "OnProgressEvent", "RegisterProgressEvent"};

TEST(WindowsLibrary, LoadsByItsFileNameAndEachOrdinalIsTheNamedExport)
{
    // The test program's folder is searched first, so the plain file name
    // finds the library beside it.
    HMODULE module = LoadLibraryA("LZSS.DLL");
    ASSERT_NE(module, nullptr);
    for (int ordinal = 1; ordinal <= 10; ordinal++) {
        const char *name = kExportsByOrdinal[ordinal - 1];
        FARPROC by_name = GetProcAddress(module, name);
        EXPECT_NE(by_name, nullptr) << name;
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)), by_name) << name << " @" << ordinal;
    }
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(11)), nullptr);
    for (const char *decorated : {"_Encode", "_Encode@16", "Encode@16", "DllMain"})
        EXPECT_EQ(GetProcAddress(module, decorated), nullptr) << decorated;
    FreeLibrary(module);
}

std::string VersionText(const std::vector<char> &info, const char *field)
{
    char *text = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + field;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void **>(&text), &length))
        return "(missing)";
    return length == 0 ? std::string() : std::string(text);
}

TEST(WindowsLibrary, VersionResourceHoldsEveryField)
{
    const std::string path = LibraryBesideTheProgram();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

    const struct {
        const char *field, *text;
    } fields[] = {
        {"FileVersion", "1.0"},
        {"FileDescription", "Vorn's fast LZSS CODEC"},
        {"InternalName", "LZSS_CODEC"},
        {"OriginalFilename", "LZSS.DLL"},
        {"ProductName", "LZSS CODEC"},
        {"ProductVersion", "1.2.1.15"},
        {"CompanyName", "Tessel developers"},
        {"LegalCopyright", "Tessel developers"},
        {"LegalTrademarks", ""},
    };
    for (const auto &f : fields)
        EXPECT_EQ(VersionText(info, f.field), f.text) << f.field;

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x0001000Fu);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x0001000Fu);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);
}

BOOL CALLBACK CountName(HMODULE, LPCSTR, LPSTR, LONG_PTR count)
{
    ++*reinterpret_cast<int *>(count);
    return TRUE;
}

TEST(WindowsLibrary, CarriesOneIcon)
{
    HMODULE data = LoadLibraryExA(LibraryBesideTheProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    int icons = 0;
    EnumResourceNamesA(data, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, CountName,
                       reinterpret_cast<LONG_PTR>(&icons));
    EXPECT_EQ(icons, 1);
    FreeLibrary(data);
}

// Threads that start and end while the library is loaded reach its entry
// point; nothing of the coder's state may change.
TEST(WindowsLibrary, ThreadsComingAndGoingChangeNothing)
{
    FreshLibrary lib;
    const std::vector<uint8_t> src(20, 0x61);
    std::vector<uint8_t> dst(24);
    uint32_t length = 0;
    lib.Encode(dst.data(), &length, src.data(), uint32_t(src.size()));
    ASSERT_EQ(length, 9u);
    for (int i = 0; i < 4; i++)
        std::thread([] {}).join();
    EXPECT_EQ(lib.GetProgressCount(), 20);
    // The ring still holds what the Encode left: a match into it reads the
    // twenty bytes back.
    const std::vector<uint8_t> probe = {18, 0, 0, 0, 0x00, 0xEE, 0xFF};
    std::vector<uint8_t> out(18);
    lib.Decode(out.data(), &length, probe.data(), uint32_t(probe.size()));
    EXPECT_EQ(out, std::vector<uint8_t>(18, 0x61));
}

#if defined(__i386__)
// Calls fn with the given four 32-bit arguments pushed last first, and
// returns how many bytes of them the callee took off the stack: 0 under
// cdecl, where the caller removes them, 16 under stdcall.
uint32_t BytesTheCalleeRemoved(void *fn, const uint32_t (&args)[4])
{
    const uint32_t *arg = args;
    uint32_t left, scratch;  // left: bytes of arguments still on the stack
    __asm__ volatile(
        "movl %%esp, %[left]\n\t"
        "pushl 12(%[arg])\n\t"
        "pushl 8(%[arg])\n\t"
        "pushl 4(%[arg])\n\t"
        "pushl (%[arg])\n\t"
        "call *%[fn]\n\t"
        "subl %%esp, %[left]\n\t"
        "addl %[left], %%esp\n\t"
        : [left] "=&D"(left), [fn] "+a"(fn), [arg] "+c"(arg), "=d"(scratch)
        :
        : "memory", "cc");
    return 16 - left;
}

TEST(WindowsLibrary, EveryExportWithArgumentsLeavesThemToTheCaller)
{
    FreshLibrary lib;
    uint8_t dst[8] = {}, src[4] = {};
    uint32_t length = 0;
    const auto word = [](const void *p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); };
    const struct {
        const char *name;
        void *fn;
        uint32_t args[4];
    } calls[] = {
        {"GetMaxEncoded", reinterpret_cast<void *>(lib.GetMaxEncoded), {20, 0, 0, 0}},
        {"GetMaxDecoded", reinterpret_cast<void *>(lib.GetMaxDecoded), {word(src), 0, 0, 0}},
        {"RegisterProgressEvent", reinterpret_cast<void *>(lib.RegisterProgressEvent), {0, 0, 0, 0}},
        {"Encode", reinterpret_cast<void *>(lib.Encode), {word(dst), word(&length), word(src), 0}},
        {"Decode", reinterpret_cast<void *>(lib.Decode), {word(dst), word(&length), word(src), 0}},
    };
    for (const auto &call : calls)
        EXPECT_EQ(BytesTheCalleeRemoved(call.fn, call.args), 0u) << call.name;
}
#endif

}  // namespace
