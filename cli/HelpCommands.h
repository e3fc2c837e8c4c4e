// What tessel-cli says of itself, on standard output: --help,
// --completion-helper and --version. Each returns the exit status.
#pragma once

struct Command;

int PrintHelp(const Command &command);
int PrintCompletionHelper(const Command &command);
int PrintVersion(const Command &command);
