/*
 * Runs a program in the test folder and collects its exit status and output. Start redirects the
 * child's output to two hidden files in that folder, waits for it, then reads and deletes them.
 * TesselOnTerminal instead forks onto a pseudo-terminal and reads the other end until the program
 * is gone. Both build their arguments with the same helper, and both wait for the child, so no
 * process is left behind.
 */
#include "CliRun.h"

#include <algorithm>
#include <fcntl.h>
#include <cerrno>
#include <pty.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The pointers borrow the strings' own storage, so program and args must outlive the result. The
// closing null is how exec finds the end of the list.
std::vector<char *> ArgumentVector(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal is reported as shells do it: signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// This process's environment with the entries added, in place of any of
// the same name.
std::vector<char *> EnvironmentWith(const std::vector<std::string> &added)
{
    auto replaced = [&](const char *entry) {
        for (const std::string &put : added)
            if (std::string_view(entry).starts_with(put.substr(0, put.find('=') + 1)))
                return true;
        return false;
    };
    std::vector<char *> environment;
    for (const std::string &entry : added)
        environment.push_back(const_cast<char *>(entry.c_str()));
    for (char **entry = environ; *entry != nullptr; entry++)
        if (!replaced(*entry))
            environment.push_back(*entry);
    environment.push_back(nullptr);
    return environment;
}

}  // namespace

Outcome Cli::Start(const std::string &program, const std::vector<std::string> &args, StandardOut out,
                   const std::vector<std::string> &environment) const
{
    std::vector<char *> argv = ArgumentVector(program, args);
    std::vector<char *> envp = EnvironmentWith(environment);
    std::string out_path = Path(".stdout"), err_path = Path(".stderr");
    int pipe_ends[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out == StandardOut::Closed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (out == StandardOut::ClosedPipe && pipe(pipe_ends) == 0) {
        // With the read end closed before the child starts, its first write to standard output
        // already finds no reader.
        close(pipe_ends[0]);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so both output files are opened before the
    // folder changes. The program's path is looked up after it, so a relative one counts from the
    // test folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.Path().c_str());
    Outcome run;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        run.status = ExitStatus(pid);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy as descriptor 1; this one would otherwise leak with every run.
    if (pipe_ends[1] >= 0)
        close(pipe_ends[1]);
    run.out = ReadBytes(out_path);
    run.err = ReadBytes(err_path);
    // Both names start with a dot, so files left here would show up in Entries and HiddenEntries
    // as if the program had made them.
    fs::remove(out_path);
    fs::remove(err_path);
    return run;
}

std::vector<std::string> Cli::Entries(const std::string &folder) const
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Path(folder)))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Cli::HiddenEntries() const
{
    std::vector<std::string> hidden;
    for (const std::string &name : Entries())
        if (name[0] == '.')
            hidden.push_back(name);
    return hidden;
}

std::string Cli::TesselOnTerminal(const std::vector<std::string> &args) const
{
    int master = -1, terminal = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        return "(no terminal)";
    std::string program = TESSEL_CLI;
    std::vector<char *> argv = ArgumentVector(program, args);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(terminal, STDOUT_FILENO);
        dup2(terminal, STDERR_FILENO);
        close(master);
        close(terminal);
        if (chdir(folder_.Path().c_str()) != 0)
            _exit(127);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // process.
        _exit(127);
    }
    // While this process holds the terminal end open, the read below would not see the program's
    // end.
    close(terminal);
    std::string received;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // On Linux the read fails with EIO, rather than returning 0, once the last terminal
        // descriptor is closed, so an error counts as the end too.
        if (got <= 0)
            break;  // the program has ended and closed the terminal
        received.append(buffer, static_cast<size_t>(got));
    }
    close(master);
    // Waiting comes after the reading: a program blocked on a full terminal buffer could not end
    // while this process waited for it.
    ExitStatus(pid);
    return received;
}

std::string RawRecord(const std::string &stored_name, const std::string &payload)
{
    std::string record("LZSS\x02\x01\x00\x00\x00\x00", 10);
    std::string name_field = stored_name;
    // Pads a short name with NULs to 256 bytes and cuts a longer one.
    name_field.resize(256, '\0');
    record += name_field + std::string(2, '\0');
    uint32_t size = static_cast<uint32_t>(payload.size());
    // Least significant byte first: 300 bytes, 0x12C, give 2C 01 00 00.
    for (int k = 0; k < 4; k++)
        record += static_cast<char>(size >> (8 * k));
    return record + payload;
}
