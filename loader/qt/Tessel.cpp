// Tessel: the window program. Creates the main window, then the hidden log
// window, and runs the message loop until the main window closes.
#include "DisplayCheck.h"
#include "InterruptCleanup.h"
#include "TesselArguments.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

static bool HasDesktopSession()
{
    auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

static std::string WorkingFolder()
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Help, version and usage errors are answered here, before the desktop is
// needed. The status, or -1 for a command line that starts the windows.
static int AnswerWithoutWindows(const TCommandLine &command)
{
    switch (command.kind) {
    case TCommandKind::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case TCommandKind::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCommandKind::UsageError:
        std::fprintf(stderr, "Tessel: %s\nTry 'Tessel --help' for more information.\n", command.error.c_str());
        return 2;
    case TCommandKind::Start:
        break;
    }
    return -1;
}

// The desktop theme's icon of the installed program, else the one built in.
static QIcon ProgramIcon()
{
    QIcon built_in;
    for (const char *name : {":/tessel-16.png", ":/tessel-32.png", ":/tessel-48.png", ":/tessel-128.png",
                             ":/tessel.png"})
        if (QFile::exists(QString::fromLatin1(name)))
            built_in.addFile(QString::fromLatin1(name));
    return QIcon::fromTheme(QStringLiteral("io.github.tessel.Tessel"), built_in);
}

// Qt 6.4's Wayland client is not safe to take down: destroying a window's
// surface races with its frame-event thread, and the teardown of the display
// connection can wait for ever on an event thread that waits for a read
// left prepared. Once the message loop has ended, every batch has ended and
// every file is written, so under Wayland the program ends here, with the
// message loop's status, and leaves its windows and connection to the
// system.
[[noreturn]] static void EndBeforeWaylandTeardown(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

int main(int argc, char **argv)
{
    // Read before QApplication takes Qt's own options out of argv.
    TCommandLine command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), WorkingFolder());
    if (const int status = AnswerWithoutWindows(command); status >= 0)
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 1;
    if (!HasDesktopSession()) {
        std::fprintf(stderr, "Tessel needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set.\n");
        return 1;
    }
    std::string display;
    // Qt's own "-display NAME" names the X display instead of DISPLAY.
    if (!command.display_given && !XDisplayAnswers(&display)) {
        if (display.empty())
            std::fprintf(stderr, "Tessel cannot open an X display: DISPLAY is not set.\n");
        else
            std::fprintf(stderr, "Tessel cannot open the display \"%s\": no X server answers there.\n", display.c_str());
        return 1;
    }
    // A write past the user's file size limit then fails and is reported as
    // a failed write, and the batch goes on, instead of the signal ending
    // the program mid-batch.
    std::signal(SIGXFSZ, SIG_IGN);
    InstallInterruptCleanup();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tessel"));
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    KeepDialogHistoryInOwnFolder();
    QApplication::setDesktopFileName(QStringLiteral("io.github.tessel.Tessel"));
    QApplication::setWindowIcon(ProgramIcon());

    TMForm main_window;
    TLForm log_window;
    main_window.Logic().SetOpenWithPaths(std::move(command.request.paths));
    main_window.Logic().SetStartAction(command.request.action);
    main_window.show();
    const int status = application.exec();
    if (OnWayland())
        EndBeforeWaylandTeardown(status);
    return status;
}
