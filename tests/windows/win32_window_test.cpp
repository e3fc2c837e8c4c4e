// The Win32 windows as a test sees them from outside: the window classes,
// titles, control ids and styles, what the events reach, the gauge's
// drawing; and the command line's file names in their Windows form.
#include "OpenWithPaths.h"
#include "PackingJobs.h"
#include "TGauge.h"
#include "TesselArguments.h"
#include "Unit1.h"
#include "Unit2.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <richedit.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Checks the path and command line rules, which need no window, then creates the real windows in
// the test's own process and drives them. The fixture builds a fresh main window and a log window
// owned by it for each of its tests. These act either through the form's logic or by sending
// window messages, and read the outcome back from the controls as Windows reports it. Small
// helpers turn a window handle into a class name, text or position, and a memory bitmap captures
// the gauge's drawing. The library test has to run before a log window exists, so it stands ahead
// of the fixture.
struct PathCase {
    std::vector<std::string> arguments;
    std::string working_folder;
    std::vector<std::string> paths;
};

class WindowsPathsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsPathsTest, FullPathsKeptAndRelativeNamesJoinedWithABackslash)
{
    EXPECT_EQ(LocalPathsFromArguments(GetParam().arguments, GetParam().working_folder), GetParam().paths);
}

// Only the joint is a backslash; separators inside a name stay as given, so "sub/g.txt" in
// "E:\work" becomes "E:\work\sub/g.txt". A folder that already ends in a backslash gets no second
// one. In the last case the empty argument and the relative name without a working folder both
// yield no path.
INSTANTIATE_TEST_SUITE_P(
    Forms, WindowsPathsTest,
    ::testing::Values(PathCase{{"C:\\a\\b.txt", "d:/x/y.lzs"}, "E:\\work", {"C:\\a\\b.txt", "d:/x/y.lzs"}},
                      PathCase{{"\\\\server\\share\\f", "//server/share/g", "\\\\?\\C:\\long"},
                               "E:\\work",
                               {"\\\\server\\share\\f", "//server/share/g", "\\\\?\\C:\\long"}},
                      PathCase{{"f.txt", "sub/g.txt", "sub\\h.txt"},
                               "E:\\work",
                               {"E:\\work\\f.txt", "E:\\work\\sub/g.txt", "E:\\work\\sub\\h.txt"}},
                      PathCase{{"f.txt"}, "E:\\", {"E:\\f.txt"}},
                      // Rooted on the working folder's drive.
                      PathCase{{"\\top\\f", "/top/g"}, "E:\\work", {"E:\\top\\f", "E:/top/g"}},
                      PathCase{{"", "f"}, "", {}}));

// Qt's options mean nothing to Tessel.exe: taken as options, they would
// swallow the file named after them.
TEST(WindowsCommandLine, QtsOptionsAreUnknownOptions)
{
    // Each inner list is one whole command line. In the first two a file name follows, and the
    // error must still name the option, not the file.
    for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
             {"-style", "a.txt"}, {"--display", "b.lzs"}, {"-reverse"}, {"-geometry"}}) {
        const TCommandLine command = ReadCommandLine(arguments, "C:\\work");
        EXPECT_EQ(command.kind, TCommandKind::UsageError) << arguments[0];
        EXPECT_EQ(command.error, "unknown option " + arguments[0]);
    }
}

// The name the desktop shows for the running program (Task Manager, the
// taskbar's group) is the version resource's description: the
// application's title, "Tessel".
TEST(WindowsProgram, DesktopShowsTheProgramAsTessel)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program(self);
    // Keeps the folder with its trailing separator and swaps in the program's name. Without a
    // separator, npos + 1 wraps to 0 and the bare name remains.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"Tessel.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0)
        GTEST_SKIP() << "no Tessel.exe beside the test program";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    wchar_t *description = nullptr;
    UINT length = 0;
    // The middle part names the string block by language and code page and must match the
    // resource's block exactly. The returned pointer points into info, so that buffer has to
    // outlive description.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904E4\\FileDescription",
                               reinterpret_cast<void **>(&description), &length));
    EXPECT_STREQ(description, L"Tessel");
}

// Gives an empty string if the call fails, since the buffer starts zeroed. Windows treats class
// names without regard to case, which is why system classes are compared with _wcsicmp.
std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Relative to the immediate parent, so a control inside the group box is measured from the group
// box and not from the main window.
RECT PlaceInParent(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    // Converts from screen coordinates, treating the RECT as two consecutive points.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// Empties the thread's queue, painting included. A WM_QUIT is taken out and dropped, so that it
// cannot reach a later test's loop.
void PumpUntilQuiet()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)
            DispatchMessageW(&message);
}

// Drops the separator too. A path without one comes back whole, because substr accepts npos as its
// length.
std::wstring FolderOf(const std::wstring &path)
{
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

// A program unpacked from the zip runs from a folder such as Downloads,
// where anything may have put a DLL of the rich edit's name: the log
// window's memo is taken from the system's folder all the same. (The
// first log window of the process loads it, so this runs before the tests
// that create one.)
TEST(LogWindowLibrary, RichEditComesFromTheSystemFolderNotTheProgramsOwn)
{
    const std::wstring folder = FolderOf(ModulePath(nullptr));
    const std::wstring planted = folder + L"\\Msftedit.dll";
    // Only the first load shows which folder is searched; a module already in the process would
    // simply be found again.
    if (GetModuleHandleW(L"Msftedit.dll"))
        GTEST_SKIP() << "the rich edit was loaded before this test";
    // The planted file is a real DLL, so a search that tried the program's folder first would load
    // it rather than pass over it. FALSE lets the copy replace one left by an earlier run.
    if (!CopyFileW((folder + L"\\LZSS.DLL").c_str(), planted.c_str(), FALSE))
        GTEST_SKIP() << "no LZSS.DLL beside the test program to plant as Msftedit.dll";
    {
        // The block destroys the log window before the planted file is removed.
        TLForm log{nullptr};
        HMODULE rich_edit = GetModuleHandleW(L"Msftedit.dll");
        ASSERT_NE(rich_edit, nullptr);
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        EXPECT_EQ(_wcsicmp(FolderOf(ModulePath(rich_edit)).c_str(), system), 0) << ModulePath(rich_edit).c_str();
        EXPECT_EQ(_wcsicmp(ClassOf(GetDlgItem(log.Handle(), kLogEditId)).c_str(), L"RICHEDIT50W"), 0);
    }
    // Asked by full path, so the system's own copy does not match. GetModuleHandleW adds no
    // reference, so FreeLibrary here gives back the one taken by the load.
    if (HMODULE wrong = GetModuleHandleW(planted.c_str()))
        FreeLibrary(wrong);  // so that the planted file can go
    DeleteFileW(planted.c_str());
}

class Win32WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs before the first fixture object is built, because the form's status bar needs its
        // class registered by then.
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
    }

    HWND Control(int id) const
    {
        // GetDlgItem looks only at direct children, so the state text and the gauges need a second
        // look inside the group box. The result is null if neither holds the id.
        HWND control = GetDlgItem(form.Handle(), id);
        return control ? control : GetDlgItem(GetDlgItem(form.Handle(), kGroupBoxId), id);
    }
    HWND Memo() const { return GetDlgItem(log.Handle(), kLogEditId); }

    // Declared before log, which takes this window's handle as its owner; destruction then runs
    // the other way, log first.
    TMForm form{SystemFileAccess()};
    TLForm log{form.Handle()};
};

TEST_F(Win32WindowTest, MainWindowIsAFixedFrameWithMinimiseAndNoMaximise)
{
    EXPECT_EQ(ClassOf(form.Handle()), L"TMForm");
    EXPECT_EQ(TextOf(form.Handle()), L"");
    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    RECT client;
    GetClientRect(form.Handle(), &client);
    const int dpi = DpiOfWindow(form.Handle());
    // The height is exact, but the width is only a lower bound, since a wide system font may widen
    // the columns.
    EXPECT_EQ(client.bottom, ScaledToDpi(233, dpi));
    EXPECT_GE(client.right, ScaledToDpi(409, dpi));
}

// Rows (top and height) as laid out; a column may be wider than laid out
// where the system's font is wider.
TEST_F(Win32WindowTest, ControlsStandInTheirRowsWithTheirClassesAndTexts)
{
    // top counts from the control's own parent: the state text's 16 lies inside the group box at
    // 136, so it stands at 152 in the main window.
    struct Row {
        int id;
        const wchar_t *window_class;
        const wchar_t *text;
        int top, height;
    };
    const Row rows[] = {
        {kFileListBoxId, L"ListBox", L"", 8, 121},
        {kBtnDoEncodeId, L"Button", L"Do Encode", 136, 25},
        {kLogCheckBoxId, L"Button", L"View log. messages.", 168, 17},
        {kBtnDoDecodeId, L"Button", L"Do Decode", 136, 25},
        {kMergeCheckBoxId, L"Button", L"Merge as one file.", 168, 17},
        {kEditMergeFileNameId, L"Edit", L"NO FILE", 188, 21},
        {kGroupBoxId, L"Button", L"State", 136, 73},
        {kStateTextId, L"Static", L"- Welcome -", 16, 17},
        {kGauge1Id, L"TGauge", L"", 32, 17},
        {kGauge2Id, L"TGauge", L"", 48, 17},
        {kStatusBarId, STATUSCLASSNAMEW, L"", 214, 19},
    };
    const int dpi = DpiOfWindow(form.Handle());
    for (const Row &row : rows) {
        // Adds the control's id to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(row.id);
        HWND control = Control(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), row.window_class), 0) << ClassOf(control).c_str();
        if (row.id != kStatusBarId) {
            EXPECT_EQ(TextOf(control), row.text);
        }
        const RECT place = PlaceInParent(control);
        EXPECT_EQ(place.top, ScaledToDpi(row.top, dpi));
        // Scales the sum, not the two parts. At 120 dpi on a base of 96, 214 and 19 become 267.5
        // and 23.75, which rounded apart add up to 292, while 233 gives 291.25.
        EXPECT_EQ(place.bottom, ScaledToDpi(row.top + row.height, dpi));
    }
    EXPECT_TRUE(GetWindowLongPtrW(Control(kEditMergeFileNameId), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(Control(kFileListBoxId), GWL_STYLE) & LBS_OWNERDRAWFIXED);
    EXPECT_EQ(SendMessageW(Control(kFileListBoxId), LB_GETITEMHEIGHT, 0, 0), ScaledToDpi(16, dpi));
}

TEST_F(Win32WindowTest, LogWindowIsAHiddenSizeableToolWindowWithoutButtonsAroundAReadOnlyRichEdit)
{
    EXPECT_EQ(ClassOf(log.Handle()), L"TLForm");
    EXPECT_EQ(TextOf(log.Handle()), L"LOG");
    EXPECT_FALSE(IsWindowVisible(log.Handle()));
    // Windows keeps an owned window above its owner and destroys it along with the owner, which
    // the closing test relies on.
    EXPECT_EQ(GetWindow(log.Handle(), GW_OWNER), form.Handle());
    const LONG_PTR style = GetWindowLongPtrW(log.Handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongPtrW(log.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    ASSERT_NE(Memo(), nullptr);
    EXPECT_EQ(_wcsicmp(ClassOf(Memo()).c_str(), L"RICHEDIT50W"), 0);
    EXPECT_TRUE(GetWindowLongPtrW(Memo(), GWL_STYLE) & ES_READONLY);
    // Its close is refused.
    SendMessageW(log.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(log.Handle()));
}

TEST_F(Win32WindowTest, LoggedLinesReachTheMemoAndTheStatusBarAndDeleteEmptiesTheMemo)
{
    form.Logic().AddLog("first\rsecond");
    form.Logic().AddLog("third");
    // The CR splits the first entry in two, so two entries make three lines. A line break after
    // the last entry would count as a fourth, empty line.
    EXPECT_EQ(SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0), 3);
    wchar_t status[64] = {};
    SendMessageW(Control(kStatusBarId), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
    EXPECT_STREQ(status, L"third");
    SendMessageW(Memo(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(GetWindowTextLengthW(Memo()), 0);
    SendMessageW(Control(kStatusBarId), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
    // Deleting empties the memo alone; the status bar keeps the latest entry.
    EXPECT_STREQ(status, L"third");
}

// What a running batch serves: paint, and nothing posted. The user's
// clicks and keys and a posted close wait for the message loop.
TEST_F(Win32WindowTest, ServingDuringABatchPaintsAndLeavesPostedMessagesQueued)
{
    // A hidden window collects no area to repaint, so the form has to be shown, here without
    // taking the focus.
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    PumpUntilQuiet();
    HWND button = Control(kBtnDoEncodeId);
    const UINT posted[] = {WM_CLOSE, WM_LBUTTONDOWN, WM_KEYDOWN, WM_APP + 7};
    for (UINT message : posted)
        PostMessageW(message == WM_CLOSE ? form.Handle() : button, message, 0, 0);
    // Comes after the queue was emptied, so the repaint checked below can only be the work of
    // ServeWindowSystem.
    InvalidateRect(form.Handle(), nullptr, TRUE);
    form.ServeWindowSystem();
    RECT unpainted;
    // Returns zero once no area is left to repaint.
    EXPECT_FALSE(GetUpdateRect(form.Handle(), &unpainted, FALSE));
    for (UINT message : posted) {
        MSG queued;
        // Equal bounds pick out just this message, for whichever window it was posted to. Removing
        // it without dispatching keeps the queued close from ending the form.
        EXPECT_TRUE(PeekMessageW(&queued, nullptr, message, message, PM_REMOVE)) << message;
    }
    EXPECT_TRUE(IsWindow(form.Handle()));
}

// With Alt held the key comes as WM_SYSKEYDOWN; Delete is Delete all the same.
TEST_F(Win32WindowTest, DeleteWithAltHeldRemovesTheSelectedItemAndEmptiesTheLog)
{
    // In a key message's lParam, bit 29 says that Alt is down.
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    form.Logic().FileDragDrop({"C:\\a", "C:\\b"});
    HWND list = Control(kFileListBoxId);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SYSKEYDOWN, VK_DELETE, kAltDown);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(form.ItemText(0), "C:\\b");
    // Without text in the memo beforehand, finding it empty afterwards would prove nothing.
    ASSERT_GT(GetWindowTextLengthW(Memo()), 0);
    SendMessageW(Memo(), WM_SYSKEYDOWN, VK_DELETE, kAltDown);
    EXPECT_EQ(GetWindowTextLengthW(Memo()), 0);
}

// On a monitor of twice the resolution the font is twice as wide: the
// list still scrolls sideways to the end of its widest item.
TEST_F(Win32WindowTest, ListScrollsToTheEndOfItsWidestItemAfterTheResolutionChanged)
{
    HWND list = Control(kFileListBoxId);
    form.Logic().FileDragDrop({"C:\\" + std::string(120, 'w') + ".txt"});
    const LRESULT at_96 = SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
    ASSERT_GT(at_96, 0);
    RECT suggested;
    GetWindowRect(form.Handle(), &suggested);
    // The two halves of wParam carry the new horizontal and vertical resolution, lParam the
    // suggested window rectangle. Passing the present rectangle suggests no move or resize.
    SendMessageW(form.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));
    // Doubling the resolution should about double the extent. Asking for more than one and a half
    // times leaves room for font widths that do not scale exactly: 1000 must grow past 1500.
    EXPECT_GT(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), at_96 * 3 / 2);
}

TEST_F(Win32WindowTest, DeleteInTheListRemovesTheSelectedItem)
{
    form.Logic().FileDragDrop({"C:\\a", "C:\\b&c"});
    HWND list = Control(kFileListBoxId);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    // With no selection the key must not fall back to some item, such as the first.
    SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);  // nothing selected
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(form.ItemText(0), "C:\\b&c");
}

TEST_F(Win32WindowTest, CheckBoxClicksRunTheLogicsHandlers)
{
    // BM_SETCHECK changes the mark but does not notify the parent, so the WM_COMMAND that a click
    // would cause is sent by hand next.
    SendMessageW(Control(kLogCheckBoxId), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(kLogCheckBoxId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(kLogCheckBoxId)));
    EXPECT_TRUE(IsWindowVisible(log.Handle()));
    // The opposite direction: a change made by the logic must reach both the log window and the
    // box's mark.
    form.Logic().SetChecked(TCheckBoxId::Log, false);
    EXPECT_FALSE(IsWindowVisible(log.Handle()));
    EXPECT_EQ(SendMessageW(Control(kLogCheckBoxId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Win32WindowTest, CloseAtRestEndsTheRun)
{
    HWND window = form.Handle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    PumpUntilQuiet();
    EXPECT_FALSE(IsWindow(window));
    // The log window refuses a WM_CLOSE of its own, yet goes here because destroying the owner
    // destroys it too.
    EXPECT_FALSE(IsWindow(log.Handle()));
}

// The gauge drawn into a bitmap of its size.
class GaugePixels {
public:
    GaugePixels(HWND gauge, int width, int height) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        target_ = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        // The negative height stores the top row first, so y counts downwards in At. At 32 bits a
        // pixel the rows need no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&bits_), nullptr, 0);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(target_, bitmap_);
        // Makes the gauge draw into the given device context, so it need not be visible on the
        // screen.
        SendMessageW(gauge, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target_), PRF_CLIENT);
        // GDI may hold drawing back in a batch; it has to be finished before the bits are read
        // directly.
        GdiFlush();
    }
    ~GaugePixels()
    {
        // A bitmap cannot be deleted while it is selected, so the old one goes back first.
        SelectObject(target_, old_);
        DeleteObject(bitmap_);
        DeleteDC(target_);
    }
    // The bitmap keeps red in the higher byte and COLORREF in the lowest, hence the reordering:
    // navy is 0x000080 in the bitmap and 0x800000 as a COLORREF. x and y are not checked against
    // the size.
    COLORREF At(int x, int y) const
    {
        const DWORD pixel = bits_[y * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Leaves out the top and bottom rows, which are frame. right is exclusive, and the caller
    // keeps the frame's side columns out of the range.
    bool AnyIn(int left, int right, COLORREF color) const
    {
        for (int y = 1; y < height_ - 1; y++)
            for (int x = left; x < right; x++)
                if (At(x, y) == color)
                    return true;
        return false;
    }

private:
    int width_, height_;
    HDC target_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD *bits_ = nullptr;
};

TEST_F(Win32WindowTest, GaugeIsAFramedWhiteBarFilledToItsPercentWithTheTextInTheInverseBeneath)
{
    const COLORREF navy = RGB(0, 0, 128), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    TGauge gauge(form.Handle(), 900, navy);
    // The frame takes one pixel on each side, leaving 119 by 15 for the bar.
    SetWindowPos(gauge.Handle(), nullptr, 0, 0, 121, 17, SWP_NOZORDER);
    TGaugeModel values;
    values.SetMaxValue(2);
    values.SetProgress(1);  // 50%: 59 of the bar's 119 pixels
    gauge.Show(values);
    GaugePixels pixels(gauge.Handle(), 121, 17);
    for (int x : {0, 60, 120})
        EXPECT_EQ(pixels.At(x, 0), black);
    EXPECT_EQ(pixels.At(0, 8), black);
    EXPECT_EQ(pixels.At(120, 8), black);
    EXPECT_EQ(pixels.At(1, 1), navy);
    // Half of 119 is 59.5, cut to 59: columns 1 to 59 are filled and white begins at 60. Row 1 is
    // the first inside the frame.
    EXPECT_EQ(pixels.At(59, 1), navy);
    EXPECT_EQ(pixels.At(60, 1), white);
    EXPECT_EQ(pixels.At(119, 1), white);
    // "50%" straddles the edge: yellowish over the navy, black over the white.
    EXPECT_TRUE(pixels.AnyIn(1, 60, RGB(255, 255, 127)));
    // White inverts to black. On the filled side navy's (0, 0, 128) inverts to (255, 255, 127),
    // the colour looked for there. Column 120 is black frame and would match by itself, so the
    // range ends before it.
    EXPECT_TRUE(pixels.AnyIn(60, 120, black));
}

}  // namespace
