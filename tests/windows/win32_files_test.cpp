// The engine over the Win32 file layer: what the POSIX layer's own tests
// check with descriptors, symbolic links and signals, checked here with
// handles, reparse points and console control events.
#include "FakeFrontEnd.h"
#include "FileAccess.h"
#include "HeldFolder.h"
#include "InterruptCleanup.h"
#include "OutputSources.h"
#include "PackingJobs.h"
#include "PendingOutput.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <filesystem>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string &path) { return fs::path(path).wstring(); }

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

class Win32Files : public PackingTest {
protected:
    FakeFrontEnd Run(bool encode, std::vector<std::string> items)
    {
        FakeFrontEnd window(std::move(items));
        failures_ = encode ? CountedEncodeBatch(window, CodecEntries, SystemFileAccess())
                           : CountedDecodeBatch(window, CodecEntries, SystemFileAccess());
        return window;
    }

    // Only the files the test made stand in the folder: no temporary is left.
    void ExpectOnly(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FolderEntries(folder_), names);
    }

    int failures_ = 0;
};

// Below and above the size from which outputs and inputs are mapped, in
// both directions.
TEST_F(Win32Files, RoundTripGivesTheBytesBackWithPlainAndMappedFiles)
{
    struct Case {
        std::string name;
        Bytes data;
    };
    const std::vector<Case> cases = {{"small.txt", TextData(5000)},
                                     {"large.txt", TextData(PendingOutput::kWorthAMap * 3 + 17)},
                                     {"noise.bin", NoiseData(PendingOutput::kWorthAMap + 5)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Path(c.name);
        WriteBytes(input, c.data);
        FakeFrontEnd window = Run(true, {input});
        EXPECT_EQ(failures_, 0) << ::testing::PrintToString(window.logs);
        const std::string packed = Path(fs::path(c.name).stem().string() + ".LZS");
        ASSERT_TRUE(Exists(packed));
        fs::remove(input);
        Run(false, {packed});
        EXPECT_EQ(failures_, 0);
        EXPECT_EQ(ReadBytes(input), c.data);
        fs::remove(input);
        fs::remove(packed);
    }
    ExpectOnly({});
}

// Windows refuses to rename the held folder. Where it is renamed after all
// (Wine lets it) and another folder takes its name, nothing is made in that
// other one.
TEST_F(Win32Files, HeldFolderCannotBeRenamedNorItsPathGivenToAnother)
{
    const std::string held = Path("held");
    fs::create_directory(held);
    FileAccess &files = SystemFileAccess();
    {
        HeldFolder hold(files, held);
        if (MoveFileExW(Wide(held).c_str(), Wide(Path("moved")).c_str(), 0)) {
            EXPECT_TRUE(UnderWine()) << "Windows renamed a held folder";
            fs::create_directory(held);
            std::string temporary;
            EXPECT_EQ(files.CreateBeside(held + "/out.LZS", temporary), kNoFile);
            EXPECT_EQ(files.OpenExisting(held + "/in.txt"), kNoFile);
            EXPECT_TRUE(fs::is_empty(held));
            EXPECT_TRUE(fs::is_empty(Path("moved")));
            return;
        }
        EXPECT_FALSE(RemoveDirectoryW(Wide(held).c_str()));
        EXPECT_TRUE(fs::is_directory(held));
    }
    EXPECT_TRUE(MoveFileExW(Wide(held).c_str(), Wide(Path("moved")).c_str(), 0));
}

TEST_F(Win32Files, ReadOnlyTargetIsNotReplacedAndPlaceNewNeverReplaces)
{
    WriteBytes(Path("a.txt"), TextData(300));
    WriteBytes(Path("a.LZS"), "kept");
    SetFileAttributesW(Wide(Path("a.LZS")).c_str(), FILE_ATTRIBUTE_READONLY);
    Run(true, {Path("a.txt")});
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(ReadBytes(Path("a.LZS")), "kept");
    SetFileAttributesW(Wide(Path("a.LZS")).c_str(), FILE_ATTRIBUTE_NORMAL);

    FileAccess &files = SystemFileAccess();
    std::string temporary;
    FileHandle file = files.CreateBeside(Path("a.LZS"), temporary);
    ASSERT_NE(file, kNoFile);
    EXPECT_TRUE(files.Write(file, "new", 3));
    EXPECT_TRUE(files.Close(file));
    EXPECT_FALSE(files.PlaceNew(temporary, Path("a.LZS")));
    EXPECT_EQ(ReadBytes(Path("a.LZS")), "kept");
    EXPECT_TRUE(files.Replace(temporary, Path("a.LZS")));
    EXPECT_EQ(ReadBytes(Path("a.LZS")), "new");
    ExpectOnly({"a.LZS", "a.txt"});
}

// Where Linux lets a mapped file be cut short under the map (and the engine
// reads the lost pages as zeros and fails the file), Windows refuses to cut
// a file while a view of it is mapped.
TEST_F(Win32Files, MappedInputCannotBeCutShortUnderItsMap)
{
    FileAccess &files = SystemFileAccess();
    const size_t size = 3 * 65536;
    WriteBytes(Path("in.bin"), NoiseData(size));
    FileHandle file = files.OpenExisting(Path("in.bin"));
    ASSERT_NE(file, kNoFile);
    const uint8_t *map = files.MapForReading(file, size);
    ASSERT_NE(map, nullptr);
    HANDLE other = CreateFileW(Wide(Path("in.bin")).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SetEndOfFile(other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
    CloseHandle(other);
    EXPECT_EQ(Bytes(reinterpret_cast<const char *>(map), size), ReadBytes(Path("in.bin")));
    EXPECT_TRUE(files.UnmapRead(map, size));
    files.Close(file);
}

// The identity of a file is its volume's serial number and its index.
TEST_F(Win32Files, ExpectedFileReplacedUnderItsNameIsNotOpened)
{
    FileAccess &files = SystemFileAccess();
    WriteBytes(Path("found.txt"), "found");
    FileFacts facts;
    ASSERT_TRUE(files.FactsAt(Path("found.txt"), false, facts));
    files.ExpectFile(Path("found.txt"), facts);
    FileHandle file = files.OpenExisting(Path("found.txt"));
    ASSERT_NE(file, kNoFile);
    files.Close(file);

    // The first file is kept elsewhere, so that its index is not given to
    // the one put in its place.
    WriteBytes(Path("another.txt"), "another");
    fs::rename(Path("found.txt"), Path("kept.txt"));
    fs::rename(Path("another.txt"), Path("found.txt"));
    EXPECT_EQ(files.OpenExisting(Path("found.txt")), kNoFile);
}

TEST_F(Win32Files, ReparsePointInPlaceOfAnExpectedFileIsNotFollowed)
{
    FileAccess &files = SystemFileAccess();
    WriteBytes(Path("target.txt"), "target");
    FileFacts facts;
    ASSERT_TRUE(files.FactsAt(Path("target.txt"), false, facts));
    files.ExpectFile(Path("link.txt"), facts);
    if (!CreateSymbolicLinkW(Wide(Path("link.txt")).c_str(), Wide(Path("target.txt")).c_str(), 0))
        GTEST_SKIP() << "symbolic links cannot be made here (error " << GetLastError() << ")";
    EXPECT_EQ(files.OpenExisting(Path("link.txt")), kNoFile);
}

// The child holds two temporaries beside its target, one of them mapped,
// until a console control event ends it.
constexpr char kHoldFlag[] = "--hold-a-temporary";

TEST_F(Win32Files, CtrlBreakRemovesTheTemporaryAndKeepsTheTarget)
{
    WriteBytes(Path("target.LZS"), "kept");
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" " + Wide(kHoldFlag) + L" \"" +
                           Wide(Path("target.LZS")) + L"\"";
    // The event goes to the processes of a console: one is made where the
    // tests run without any.
    if (GetConsoleWindow() == nullptr)
        AllocConsole();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                               nullptr, &startup, &child));
    // The temporary appears once the child has made it.
    bool made = false;
    for (int wait = 0; wait < 200 && !made; wait++) {
        made = FolderEntries(folder_).size() == 3;
        if (!made)
            Sleep(50);
    }
    ASSERT_TRUE(made);
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child.dwProcessId);
    DWORD ended = WaitForSingleObject(child.hProcess, 20000);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    if (ended != WAIT_OBJECT_0)
        TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    if (ended != WAIT_OBJECT_0 || status == 2)
        GTEST_SKIP() << "the console control event did not reach the child (no console here)";
    EXPECT_EQ(status, 0xC000013Au);
    EXPECT_EQ(ReadBytes(Path("target.LZS")), "kept");
    ExpectOnly({"target.LZS"});
}

// The program's own folder only: a LZSS.DLL in the working folder (or on
// PATH) is never loaded, one beside the program is.
constexpr char kLoadFlag[] = "--load-the-codec";

std::wstring ProgramPath()
{
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}

// The status of a copy of this program at program, run in folder.
DWORD RunIn(const std::wstring &program, const std::wstring &folder, const char *flag)
{
    std::wstring command = L"\"" + program + L"\" " + Wide(flag);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &child))
        return 1000;
    WaitForSingleObject(child.hProcess, 60000);
    DWORD status = 1001;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return status;
}

TEST_F(Win32Files, CodecIsLoadedFromTheProgramsFolderOnly)
{
    const std::wstring codec = fs::path(ProgramPath()).parent_path() / L"LZSS.DLL";
    fs::create_directory(Path("program"));
    fs::create_directory(Path("working"));
    const std::wstring program = Wide(Path("program/engine_windows_tests.exe"));
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(codec.c_str(), Wide(Path("working/LZSS.DLL")).c_str(), FALSE));
    SetEnvironmentVariableW(L"PATH", Wide(Path("working")).c_str());
    EXPECT_EQ(RunIn(program, Wide(Path("working")), kLoadFlag), 1u) << "loaded from the working folder";

    ASSERT_TRUE(CopyFileW(codec.c_str(), Wide(Path("program/LZSS.DLL")).c_str(), FALSE));
    EXPECT_EQ(RunIn(program, Wide(Path("working")), kLoadFlag), 0u);
}

}  // namespace

// The child of CtrlBreakRemovesTheTemporaryAndKeepsTheTarget and of
// windows/interrupt-under-wine.sh: makes two temporaries for its target,
// one written and one mapped, and ends with status 2 if no event came.
int main(int argc, char **argv)
{
    if (argc == 2 && std::string(argv[1]) == kLoadFlag)
        return LoadCodec() ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == kHoldFlag) {
        InstallInterruptCleanup();
        FileAccess &files = SystemFileAccess();
        // The mapped one first, so that both stand only once it is mapped.
        std::string mapped;
        FileHandle map_file = files.CreateBeside(argv[2], mapped);
        uint8_t *map = map_file == kNoFile ? nullptr : files.MapForWriting(map_file, PendingOutput::kWorthAMap);
        if (map == nullptr)
            return 3;
        map[0] = 'p';
        std::string written;
        FileHandle file = files.CreateBeside(argv[2], written);
        if (file == kNoFile || !files.Write(file, "partial", 7))
            return 3;
        Sleep(15000);
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
