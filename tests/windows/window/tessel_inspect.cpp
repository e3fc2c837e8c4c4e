// Looks at Tessel.exe's windows from another process, as the tests under
// Wine read them, and prints what it sees, one "key: value" a line (UTF-8):
//   tessel_inspect show
//   tessel_inspect wait [--timeout SECONDS] CONDITION...
//   tessel_inspect end-session
// A condition is a line the report must hold ("encode: enabled",
// "items: 3", "log: = READY ="), or with a leading '!' one it must not;
// "gone" holds once the main window no longer exists. wait looks again
// every 100 ms until all hold (exit 0) or the timeout (120 s unless given)
// has passed (exit 1); either way it prints the last report. end-session
// does to the main window what the system does when the user signs out:
// asks whether the session may end ("query: allowed" or "query: refused"),
// then tells it that the session ends all the same.
// The main window is found by its class "TMForm", its controls by their
// ids (wherever they lie under it), the log window by its class "TLForm"; texts the other process keeps
// itself are read with messages, each given a second to be answered.
#include "Unit1.h"  // the control ids

#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kAnswerWithinMs = 1000;

std::string Utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string Rect(const RECT &rect)
{
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
           " " + std::to_string(rect.bottom - rect.top);
}

// Messages to the other process, each answered within a second or taken
// as unanswered; after one goes unanswered (a batch holding the window's
// thread) the rest of the report is not asked for.
class Asker {
public:
    bool Busy() const { return busy_; }

    bool Ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT *result)
    {
        DWORD_PTR answer = 0;
        if (busy_ || !SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                          kAnswerWithinMs, &answer)) {
            busy_ = true;
            return false;
        }
        *result = LRESULT(answer);
        return true;
    }

    // WM_GETTEXT, whose text the system carries between the processes.
    bool Text(HWND window, std::wstring *text)
    {
        LRESULT length = 0;
        if (!Ask(window, WM_GETTEXTLENGTH, 0, 0, &length))
            return false;
        std::vector<wchar_t> buffer(size_t(length) + 1);
        LRESULT copied = 0;
        if (!Ask(window, WM_GETTEXT, buffer.size(), LPARAM(buffer.data()), &copied))
            return false;
        text->assign(buffer.data(), size_t(copied));
        return true;
    }

    // LB_GETTEXT of a list box with strings, carried like WM_GETTEXT.
    bool ItemText(HWND list, int index, std::wstring *text)
    {
        LRESULT length = 0;
        if (!Ask(list, LB_GETTEXTLEN, WPARAM(index), 0, &length) || length == LB_ERR)
            return false;
        std::vector<wchar_t> buffer(size_t(length) + 1);
        LRESULT copied = 0;
        if (!Ask(list, LB_GETTEXT, WPARAM(index), LPARAM(buffer.data()), &copied) || copied == LB_ERR)
            return false;
        text->assign(buffer.data(), size_t(copied));
        return true;
    }

private:
    bool busy_ = false;
};

// The memo's text as lines: a rich edit ends its lines in CR or CR LF.
std::vector<std::string> Lines(const std::wstring &text)
{
    std::vector<std::string> lines;
    std::wstring line;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                i++;
            lines.push_back(Utf8(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(Utf8(line));
    return lines;
}

struct Report {
    bool found = false;
    std::vector<std::string> lines;
    void Add(const std::string &key, const std::string &value) { lines.push_back(key + ": " + value); }
};

struct ProcessWindows {
    DWORD process = 0;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data)
{
    auto &found = *reinterpret_cast<ProcessWindows *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found.process)
        found.windows.push_back(window);
    return TRUE;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// The caption as the system keeps it: no message to the other process.
std::wstring Caption(HWND window)
{
    std::vector<wchar_t> buffer(size_t(GetWindowTextLengthW(window)) + 1);
    const int length = GetWindowTextW(window, buffer.data(), int(buffer.size()));
    return std::wstring(buffer.data(), size_t(length > 0 ? length : 0));
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchControlId(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<ControlSearch *>(data);
    if (GetDlgCtrlID(window) != search.id)
        return TRUE;
    search.found = window;
    return FALSE;
}

// The control of this id anywhere under the window (StateText and the
// gauges lie inside the group box).
HWND Control(HWND main, int id)
{
    ControlSearch search = {id, nullptr};
    EnumChildWindows(main, MatchControlId, LPARAM(&search));
    return search.found;
}

void AddButton(Report &report, const char *key, HWND button)
{
    if (!button)
        return;
    RECT rect;
    GetWindowRect(button, &rect);
    report.Add(key, IsWindowEnabled(button) ? "enabled" : "disabled");
    report.Add(std::string(key) + "-rect", Rect(rect));
}

void AddCheckBox(Report &report, Asker &ask, const char *key, HWND box)
{
    if (!box)
        return;
    RECT rect;
    GetWindowRect(box, &rect);
    LRESULT state = 0;
    if (ask.Ask(box, BM_GETCHECK, 0, 0, &state))
        report.Add(key, state == BST_CHECKED ? "checked" : "unchecked");
    report.Add(std::string(key) + "-rect", Rect(rect));
}

void AddMainWindow(Report &report, Asker &ask, HWND main)
{
    RECT rect;
    GetWindowRect(main, &rect);
    report.Add("caption", Utf8(Caption(main)));
    report.Add("main-rect", Rect(rect));
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    report.Add("client-origin", std::to_string(origin.x) + " " + std::to_string(origin.y));
    // Wine keeps the X window of a top-level window in this property.
    report.Add("x11-window", std::to_string(reinterpret_cast<UINT_PTR>(GetPropA(main, "__wine_x11_whole_window"))));
    AddButton(report, "encode", Control(main, kBtnDoEncodeId));
    AddButton(report, "decode", Control(main, kBtnDoDecodeId));
    if (HWND state = Control(main, kStateTextId))
        report.Add("state", Utf8(Caption(state)));
    AddCheckBox(report, ask, "log-check", Control(main, kLogCheckBoxId));
    AddCheckBox(report, ask, "merge-check", Control(main, kMergeCheckBoxId));
    std::wstring text;
    if (HWND merge_name = Control(main, kEditMergeFileNameId); merge_name && ask.Text(merge_name, &text))
        report.Add("merge-name", Utf8(text));
    // A status bar's window text is the text of its one part.
    if (HWND status = Control(main, kStatusBarId); status && ask.Text(status, &text))
        report.Add("status", Utf8(text));
    HWND list = Control(main, kFileListBoxId);
    LRESULT count = 0;
    if (list && ask.Ask(list, LB_GETCOUNT, 0, 0, &count)) {
        report.Add("items", std::to_string(count));
        for (int i = 0; i < int(count); i++)
            if (ask.ItemText(list, i, &text))
                report.Add("item", Utf8(text));
        LRESULT selected = LB_ERR;
        if (ask.Ask(list, LB_GETCURSEL, 0, 0, &selected))
            report.Add("selected", std::to_string(selected));
    }
}

void AddLogWindow(Report &report, Asker &ask, HWND log)
{
    RECT rect;
    GetWindowRect(log, &rect);
    report.Add("log-window", IsWindowVisible(log) ? "shown" : "hidden");
    report.Add("log-rect", Rect(rect));
    HWND memo = GetWindow(log, GW_CHILD);
    std::wstring text;
    if (!memo || !ask.Text(memo, &text))
        return;
    const std::vector<std::string> lines = Lines(text);
    report.Add("log-lines", std::to_string(lines.size()));
    for (const std::string &line : lines)
        report.Add("log", line);
}

// The other top-level windows of the program that are shown (its dialogs).
void AddDialogs(Report &report, const ProcessWindows &windows, HWND main, HWND log)
{
    for (HWND window : windows.windows) {
        if (window == main || window == log || !IsWindowVisible(window))
            continue;
        RECT rect;
        GetWindowRect(window, &rect);
        report.Add("dialog", Utf8(Caption(window)));
        report.Add("dialog-rect", Rect(rect));
    }
}

Report Look()
{
    Report report;
    // Every main window there is, shown ones first: one of a program that
    // is ending may linger beside the next one's.
    std::vector<HWND> mains;
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"TMForm", nullptr));)
        mains.insert(IsWindowVisible(window) ? mains.begin() : mains.end(), window);
    if (mains.empty())
        return report;
    HWND main = mains.front();
    report.found = true;
    Asker ask;
    ProcessWindows windows;
    GetWindowThreadProcessId(main, &windows.process);
    EnumWindows(CollectTopLevel, LPARAM(&windows));
    HWND log = nullptr;
    for (HWND window : windows.windows)
        if (ClassOf(window) == L"TLForm")
            log = window;
    report.Add("main-windows", std::to_string(mains.size()));
    report.Add("process", std::to_string(windows.process));
    AddMainWindow(report, ask, main);
    if (log)
        AddLogWindow(report, ask, log);
    AddDialogs(report, windows, main, log);
    if (ask.Busy())
        report.Add("busy", "a message went unanswered");
    return report;
}

bool Holds(const Report &report, const std::string &condition)
{
    if (condition == "gone")
        return !report.found;
    const bool negated = !condition.empty() && condition[0] == '!';
    const std::string line = negated ? condition.substr(1) : condition;
    bool present = false;
    for (const std::string &have : report.lines)
        present = present || have == line;
    return report.found && present != negated;
}

void Print(const Report &report)
{
    if (!report.found)
        std::fputs("main-window: none\n", stdout);
    for (const std::string &line : report.lines)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int Wait(int argc, char **argv)
{
    int timeout_seconds = 120;
    std::vector<std::string> conditions;
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout_seconds = std::atoi(argv[++i]);
        else
            conditions.push_back(argv[i]);
    }
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeout_seconds) * 1000;
    for (;;) {
        const Report report = Look();
        bool all = true;
        for (const std::string &condition : conditions)
            all = all && Holds(report, condition);
        if (all || GetTickCount64() >= deadline) {
            Print(report);
            if (!all) {
                std::fprintf(stderr, "tessel_inspect: after %d s, still not:", timeout_seconds);
                for (const std::string &condition : conditions)
                    if (!Holds(report, condition))
                        std::fprintf(stderr, " \"%s\"", condition.c_str());
                std::fputc('\n', stderr);
            }
            return all ? 0 : 1;
        }
        Sleep(100);
    }
}

// The system gives a program some seconds to answer; a batch answers its
// sent messages at least every 100 ms.
int EndSession()
{
    constexpr UINT kSystemsPatienceMs = 5000;
    HWND window = FindWindowW(L"TMForm", nullptr);
    if (!window) {
        std::puts("no main window");
        return 1;
    }
    DWORD_PTR allowed = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, kSystemsPatienceMs,
                             &allowed)) {
        std::puts("query: unanswered");
        return 1;
    }
    std::printf("query: %s\n", allowed ? "allowed" : "refused");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, kSystemsPatienceMs, &ignored);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc >= 2 && std::strcmp(argv[1], "show") == 0) {
        Print(Look());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "wait") == 0)
        return Wait(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "end-session") == 0)
        return EndSession();
    std::fputs("usage: tessel_inspect show | wait [--timeout SECONDS] CONDITION... | end-session\n", stderr);
    return 2;
}
