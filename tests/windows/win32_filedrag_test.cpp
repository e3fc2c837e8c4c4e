// The Win32 drop target on a window of its own: drops handed to it as the
// shell hands them (a WM_DROPFILES with a DROPFILES block), every other
// message passed on to the window's own handler, and the handler given
// back on destruction.
#include "filedrag.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

constexpr UINT kEcho = WM_APP + 7;

LRESULT CALLBACK OwnHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kEcho)
        return LRESULT(wparam * 3 + lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = OwnHandler;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"FileDragTestWindow";
        registered = RegisterClassW(&window_class) != 0;
    }
    return CreateWindowExW(0, L"FileDragTestWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A drop as the shell makes one: a DROPFILES header, then the wide paths,
// each ending in a NUL, and one more NUL.
HDROP DropOf(const std::vector<std::wstring> &paths)
{
    size_t characters = 1;
    for (const std::wstring &path : paths)
        characters += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto *header = static_cast<DROPFILES *>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto *text = reinterpret_cast<wchar_t *>(header + 1);
    for (const std::wstring &path : paths) {
        path.copy(text, path.size());
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// A full path of exactly this many characters.
std::wstring PathOfLength(size_t length)
{
    std::wstring path = L"C:\\";
    path.append(length - path.size(), L'a');
    return path;
}

class Win32FileDragTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyWindow(window); }

    void Drop(const std::vector<std::wstring> &paths)
    {
        SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths)), 0);
    }

    HWND window = MakeWindow();
};

TEST_F(Win32FileDragTest, DropOfSeveralFilesListsThemInTheShellsOrderAsUtf8)
{
    TFileDrag drag(window);
    int drops = 0;
    drag.OnDrop = [&](TFileDrag *sender) {
        EXPECT_EQ(sender, &drag);
        drops++;
    };
    Drop({L"C:\\b.txt", L"D:\\a\\\u00e9t\u00e9.txt", L"C:\\b.txt"});
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(drag.FileCount(), 3);
    EXPECT_EQ(drag.Files(), (std::vector<std::string>{"C:\\b.txt", "D:\\a\\\xc3\xa9t\xc3\xa9.txt", "C:\\b.txt"}));
}

// One buffer for the whole drop: 128 characters, grown to a longer path's
// length + 1 and kept for the shorter ones after it.
TEST_F(Win32FileDragTest, PathBufferGrowsOnlyForALongerPath)
{
    struct Case {
        std::vector<size_t> lengths;
        size_t buffer;
    };
    const Case cases[] = {
        {{10, 127}, 128},
        {{128}, 129},
        {{200, 20, 150}, 201},
        {{130, 300, 5}, 301},
    };
    TFileDrag drag(window);
    for (const Case &drop : cases) {
        std::vector<std::wstring> paths;
        for (size_t length : drop.lengths)
            paths.push_back(PathOfLength(length));
        Drop(paths);
        ASSERT_EQ(drag.FileCount(), int(paths.size()));
        for (size_t i = 0; i < paths.size(); i++)
            EXPECT_EQ(drag.Files()[i].size(), drop.lengths[i]);
        EXPECT_EQ(drag.LastPathBufferSize(), drop.buffer);
    }
}

// A drop without paths is handed over as paths: the shell makes none, and
// Wine's DragQueryFileW counts an empty block as one empty path.
TEST_F(Win32FileDragTest, SecondDropReplacesTheFirstAndAnEmptyDropEmptiesTheList)
{
    TFileDrag drag(window);
    Drop({L"C:\\one", L"C:\\two"});
    Drop({L"C:\\three"});
    EXPECT_EQ(drag.Files(), std::vector<std::string>{"C:\\three"});
    int drops = 0;
    drag.OnDrop = [&](TFileDrag *) { drops++; };
    EXPECT_TRUE(drag.DropPaths({}));
    EXPECT_EQ(drag.FileCount(), 0);
    EXPECT_TRUE(drag.Files().empty());
    EXPECT_EQ(drops, 1);
}

TEST_F(Win32FileDragTest, EnableDropRegistersTheWindowOnEveryWrite)
{
    auto accepts = [&] { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; };
    TFileDrag drag(window);
    EXPECT_TRUE(drag.EnableDrop());
    EXPECT_TRUE(accepts());
    for (bool enable : {false, false, true, true}) {
        drag.SetEnableDrop(enable);
        EXPECT_EQ(drag.EnableDrop(), enable);
        EXPECT_EQ(accepts(), enable);
    }
    // Paths handed over as a drop are refused while drops are off.
    drag.SetEnableDrop(false);
    EXPECT_FALSE(drag.DropPaths({"C:\\x"}));
    drag.SetEnableDrop(true);
    EXPECT_TRUE(drag.DropPaths({"C:\\x"}));
    EXPECT_EQ(drag.FileCount(), 1);
}

TEST_F(Win32FileDragTest, OtherMessagesReachTheWindowsHandlerAndItComesBackOnDestruction)
{
    const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
    {
        TFileDrag drag(window);
        EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
        EXPECT_EQ(SendMessageW(window, kEcho, 5, 2), 17);
        SetWindowTextW(window, L"passed on");
        wchar_t text[32] = {};
        GetWindowTextW(window, text, 32);
        EXPECT_STREQ(text, L"passed on");
    }
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(Win32FileDragTest, WithoutAWindowNothingIsBound)
{
    TFileDrag drag(nullptr);
    EXPECT_EQ(drag.FileCount(), 0);
    drag.SetEnableDrop(false);
    EXPECT_TRUE(drag.Files().empty());
}

}  // namespace
