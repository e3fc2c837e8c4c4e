// Tessel.exe: the window program. Reads the command line as the Linux
// program does (help, version and usage errors answered without a
// window), creates the main window, then the hidden log window, and runs
// the message loop until the main window closes. UTF-8 inside, UTF-16 at
// every call to the system.
#include "ConsoleText.h"
#include "InterruptCleanup.h"
#include "PackingJobs.h"
#include "TesselArguments.h"
#include "Unit1.h"
#include "Unit2.h"
#include "win32/SystemPath.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The arguments after the program's name, as Windows splits its command line.
std::vector<std::string> Arguments()
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; i++)
        arguments.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string WorkingFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        if (length < buffer.size())
            return Utf8Of(std::wstring(buffer.data(), length));
        buffer.resize(length);
    }
}

// Help, version and usage errors; the status, or -1 for a command line
// that starts the windows.
int AnswerWithoutWindows(const TCommandLine &command)
{
    switch (command.kind) {
    case TCommandKind::Help:
        return WriteStandardText(STD_OUTPUT_HANDLE, HelpText()) ? 0 : 1;
    case TCommandKind::Version:
        return WriteStandardText(STD_OUTPUT_HANDLE, VersionText()) ? 0 : 1;
    case TCommandKind::UsageError:
        WriteStandardText(STD_ERROR_HANDLE,
                          "Tessel: " + command.error + "\nTry 'Tessel --help' for more information.\n");
        return 2;
    case TCommandKind::Start:
        break;
    }
    return -1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    TCommandLine command = ReadCommandLine(Arguments(), WorkingFolder());
    if (const int status = AnswerWithoutWindows(command); status >= 0)
        return status;
    InstallInterruptCleanup();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    TMForm main_window(SystemFileAccess());
    TLForm log_window(main_window.Handle());
    main_window.Logic().SetOpenWithPaths(std::move(command.request.paths));
    main_window.Logic().SetStartAction(command.request.action);
    main_window.Show();
    return main_window.Run();
}
