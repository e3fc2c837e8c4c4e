#include "TesselArguments.h"

#include "OpenWithPaths.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef TESSEL_VERSION
#define TESSEL_VERSION "unknown"
#endif

namespace {

#ifdef _WIN32
// The Win32 window has no Qt to pass options to: each is an unknown option,
// not one that takes the file named after it for its value.
constexpr std::array<std::string_view, 0> kQtOptionsWithValue = {};
constexpr std::array<std::string_view, 0> kQtFlags = {};
#else
// The options QApplication and its X11 and Wayland platforms take out of
// argv, in their one-dash spelling (Qt takes two dashes too).
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "name", "title", "geometry", "visual", "im"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "testability"};
#endif

// The option's name without its dash or dashes.
std::string_view QtOptionName(std::string_view argument)
{
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

template <std::size_t N>
bool Among(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TCommandLine UsageError(std::string error)
{
    TCommandLine command;
    command.kind = TCommandKind::UsageError;
    command.error = std::move(error);
    return command;
}

TCommandLine Only(TCommandKind kind)
{
    TCommandLine command;
    command.kind = kind;
    return command;
}

}  // namespace

TCommandLine ReadCommandLine(const std::vector<std::string> &arguments, const std::string &working_folder)
{
    TCommandLine command;
    std::vector<std::string> files;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); i++) {
        const std::string &argument = arguments[i];
        if (options_end || !argument.starts_with("-")) {
            files.push_back(argument);
            continue;
        }
        TStartAction action = TStartAction::None;
        if (argument == "--") {
            options_end = true;
        } else if (argument == "--help") {
            return Only(TCommandKind::Help);
        } else if (argument == "--version") {
            return Only(TCommandKind::Version);
        } else if (argument == "--pack") {
            action = TStartAction::Pack;
        } else if (argument == "--unpack") {
            action = TStartAction::Unpack;
        } else if (const std::string_view option = QtOptionName(argument), name = option.substr(0, option.find('='));
                   Among(kQtOptionsWithValue, name)) {
            const bool value_attached = name.size() < option.size();
            if (!value_attached && i + 1 == arguments.size())
                return UsageError("option " + argument + " needs a value");
            command.display_given = command.display_given || name == "display";
            if (!value_attached)
                i++;
        } else if (!Among(kQtFlags, QtOptionName(argument))) {
            return UsageError("unknown option " + argument);
        }
        if (action != TStartAction::None) {
            if (command.request.action != TStartAction::None && command.request.action != action)
                return UsageError("--pack and --unpack cannot be given together");
            command.request.action = action;
        }
    }
    command.request.paths = LocalPathsFromArguments(files, working_folder);
    return command;
}

std::string HelpText()
{
    return "Usage: Tessel [FILE...]\n"
           "       Tessel --pack FILE...\n"
           "       Tessel --unpack FILE...\n"
           "       Tessel --help | --version\n"
           "Opens the packer's window with the FILEs listed, ready for Do Encode or Do Decode.\n"
           "\n"
           "  --pack      pack each FILE at once into a .LZS file beside it, and show the log\n"
           "  --unpack    unpack each packed FILE at once into its folder, and show the log\n"
           "  --help      print this help and exit\n"
           "  --version   print the version and exit\n"
           "  --          every argument after it names a file, also one that begins with -\n"
           "\n"
#ifndef _WIN32
           "Qt's own options (such as -display NAME or -platform NAME) pass to Qt.\n"
#endif
           "tessel-cli packs and unpacks from the command line without a window.\n";
}

std::string VersionText()
{
    return std::string("Tessel ") + TESSEL_VERSION + "\n";
}
