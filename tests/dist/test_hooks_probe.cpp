/*
 * Has the program encode a small file in a temporary folder while a second thread answers any step
 * it holds at, then gathers each sign of obedience into one text.
 */
#include "test_hooks_probe.h"

#include "file_bytes.h"
#include "held_steps.h"
#include "run_process.h"
#include "temp_folder.h"

#include <thread>

namespace fs = std::filesystem;

std::string TestHooksObeyed(const fs::path &program)
{
    TempFolder work;
    WriteBytes(work.Path() / "note.txt", "a note, a note, a note, a note, a note\n");
    const std::vector<std::string> command = {program.string(), "encode", "note.txt"};
    RunOptions options;
    options.working_folder = work.Path();
    options.unset_environment = {"LD_LIBRARY_PATH", "LD_PRELOAD"};
    options.set_environment = {{"TESSEL_TEST_KILL_WRITING", "note.LZS"}};
    RunResult result;
    std::string steps;
    {
        HeldSteps held;
        // A program that holds is let go at each step, so that it ends.
        std::thread answering([&] { steps = held.Rest(); });
        // The run blocks this thread, so the steps are answered on the other; joining that one
        // first makes the text in steps complete before it is read below.
        result = RunProcess(command, options);
        held.Started();
        answering.join();
    }
    std::string obeyed;
    if (result.Status() != 0)
        obeyed += "ended with status " + std::to_string(result.Status()) + "; ";
    if (!steps.empty())
        obeyed += "was held at the steps \"" + steps + "\"; ";
    if (!fs::exists(work.Path() / "note.LZS"))
        obeyed += "did not pack the file; ";
    // The run is described only when something was found, so that an empty result still means the
    // hooks were ignored.
    return obeyed.empty() ? obeyed : obeyed + Describe(command, result);
}
