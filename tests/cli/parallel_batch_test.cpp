// tessel-cli -j N against -j 1: the same lines on standard output and
// standard error, the same exit status and the same files, for batches with
// every kind of failure, for batches that split and for batches whose files
// interact and so run one at a time.
#include "folder_files.h"
#include "held_steps.h"
#include "log_texts.h"
#include "packing_test_support.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Scene = std::function<std::vector<std::string>(const fs::path &folder)>;

struct Result {
    RunResult run;
    Snapshot files;
};

// Inputs of every kind that an encode batch meets, in list order; some of
// them are missing or cannot be opened.
std::vector<std::string> MixedInputs(const fs::path &folder)
{
    auto path = [&](const std::string &name) { return (folder / name).string(); };
    std::vector<std::string> files;
    auto add = [&](const std::string &name, const Bytes &contents) {
        WriteBytes(path(name), contents);
        files.push_back(path(name));
    };
    add("report.txt", TextData(20000, 3));
    add("empty", "");
    files.push_back(path("missing.txt"));
    fs::create_directory(path("folder.txt"));
    files.push_back(path("folder.txt"));
    fs::create_symlink("nowhere.txt", path("dangling.txt"));
    files.push_back(path("dangling.txt"));
    add("noise.bin", NoiseData(5000, 4));
    add("abc", "abc");
    add("blocked.txt", TextData(3000, 5));
    fs::create_directory(path("blocked.LZS"));
    add("image.bmp", RunsData(40000, 6));
    if (geteuid() != 0) {
        add("locked.txt", TextData(2000, 7));
        fs::permissions(path("locked.txt"), fs::perms::none);
    }
    // Short inputs after predecessors of their own, alone and in a row.
    for (uint32_t k = 0; k < 12; k++) {
        add("scatter" + std::to_string(k) + ".txt", ScatterData(100 + 7 * k, k + 1));
        for (uint32_t row = 0; row <= k % 3; row++)
            add("run" + std::to_string(k) + "-" + std::to_string(row) + ".txt", Bytes(26 + (k + row) % 9, 'a'));
    }
    for (uint32_t k = 0; k < 20; k++)
        add("text" + std::to_string(k) + ".txt", TextData(500 + 300 * k, 10 + k));
    return files;
}

std::vector<std::string> EncodeArguments(const std::vector<std::string> &inputs)
{
    std::vector<std::string> arguments{"encode"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    return arguments;
}

// Packed files of every kind a decode batch meets: single and merged ones
// made by tessel-cli, and broken ones.
std::vector<std::string> MixedPackedFiles(const fs::path &folder)
{
    auto path = [&](const std::string &name) { return (folder / name).string(); };
    fs::path sources = folder / "sources";
    fs::create_directory(sources);
    std::vector<std::string> inputs;
    for (uint32_t k = 0; k < 16; k++) {
        std::string name = (sources / ("part" + std::to_string(k) + ".txt")).string();
        // Enough bytes to unpack for the batch to be worth jobs.
        WriteBytes(name, k % 4 == 3 ? NoiseData((1 << 20) + 100 * k, k) : TextData(1000 + 700 * k, k));
        inputs.push_back(name);
    }
    RunResult packing = RunCli({"-q", "-j", "1", "encode", "--merge", path("merged.lmf"), inputs[0], inputs[1], inputs[2]});
    EXPECT_EQ(packing.exit_status, 0) << packing.Describe();
    std::vector<std::string> single(inputs.begin() + 3, inputs.end());
    packing = RunCli(EncodeArguments(single));
    EXPECT_EQ(packing.exit_status, 0) << packing.Describe();

    std::vector<std::string> files{path("merged.lmf")};
    for (const std::string &input : single) {
        std::string packed = input.substr(0, input.size() - 4) + ".LZS";
        std::string moved = path(fs::path(packed).filename().string());
        fs::rename(packed, moved);
        files.push_back(moved);
    }
    fs::remove_all(sources);
    auto add = [&](const std::string &name, const Bytes &contents) {
        WriteBytes(path(name), contents);
        files.insert(files.begin() + static_cast<long>(files.size() / 2), path(name));
    };
    add("nohead.LZS", TextData(400, 1));
    add("version.LZS", MakeRecord({"version.txt", "xyz", 0, 3}));
    add("cut.LZS", MakeRecord({"cut.txt", "only a part", 0, kPackVersion, "LZSS", 5000}));
    add("blank.LZS", MakeRecord({"..", "data", 0}));
    add("zero.LZS", MakeRecord({"zero.txt", "", 0}));
    add("badstream.LZS", MakeRecord({"badstream.txt", Bytes("\x40\x00\x00\x00\xff" "abcdefgh", 13)}));
    Bytes two_records = MakeRecord({"first.txt", "first", 0}) + MakeRecord({"second.txt", "second", 0});
    add("two.lmf", two_records);
    files.push_back(path("missing.LZS"));
    fs::create_directory(path("folder.LZS"));
    files.push_back(path("folder.LZS"));
    return files;
}

std::vector<std::string> DecodeArguments(const std::vector<std::string> &packed)
{
    std::vector<std::string> arguments{"decode"};
    arguments.insert(arguments.end(), packed.begin(), packed.end());
    return arguments;
}

class ParallelBatch : public ::testing::Test {
protected:
    // Builds the scene afresh in the same folder, so that the paths in the
    // lines are the same, and runs tessel-cli with -j jobs on it.
    Result Run(int jobs, const Scene &scene,
               const std::function<std::vector<std::string>(const std::vector<std::string> &)> &arguments)
    {
        fs::path batch = temp_.Path() / "batch";
        fs::remove_all(batch);
        fs::create_directory(batch);
        std::vector<std::string> command = arguments(scene(batch));
        command.insert(command.begin(), {"-j", std::to_string(jobs)});
        Result result;
        RunOptions apart = CliOptions();
        apart.standard_out = StandardOut::Pipe;  // which stream each line goes to is compared too
        result.run = RunCli(command, apart);
        result.files = TakeSnapshot(batch);
        return result;
    }

    void ExpectSameAsOneAtATime(const Scene &scene,
                                const std::function<std::vector<std::string>(const std::vector<std::string> &)> &arguments)
    {
        Result alone = Run(1, scene, arguments);
        ASSERT_TRUE(alone.run.exited) << alone.run.Describe();
        for (int jobs : {2, 8}) {
            Result parallel = Run(jobs, scene, arguments);
            EXPECT_TRUE(parallel.run.exited) << "-j " << jobs;
            EXPECT_EQ(parallel.run.exit_status, alone.run.exit_status) << "-j " << jobs;
            EXPECT_EQ(parallel.run.Lines(), alone.run.Lines()) << "-j " << jobs;
            EXPECT_EQ(parallel.run.errors, alone.run.errors) << "-j " << jobs;
            EXPECT_EQ(Differences(alone.files, parallel.files), "") << "-j " << jobs;
        }
    }

    TempFolder temp_;
};

TEST_F(ParallelBatch, EncodeWithFailuresPrintsAndWritesWhatOneAtATimeDoes)
{
    Result alone = Run(1, MixedInputs, EncodeArguments);
    EXPECT_EQ(alone.run.exit_status, 1) << "the batch holds failures";
    ExpectSameAsOneAtATime(MixedInputs, EncodeArguments);
}

TEST_F(ParallelBatch, DecodeWithFailuresPrintsAndWritesWhatOneAtATimeDoes)
{
    Result alone = Run(1, MixedPackedFiles, DecodeArguments);
    EXPECT_EQ(alone.run.exit_status, 1) << "the batch holds failures";
    ExpectSameAsOneAtATime(MixedPackedFiles, DecodeArguments);
}

// Batches in which one file's target is another listed file or another
// file's target: run in order, a later file sees an earlier one's output.
TEST_F(ParallelBatch, FilesThatInteractGiveTheResultOfOneAtATime)
{
    auto write = [](const fs::path &file, const Bytes &contents) {
        WriteBytes(file, contents);
        return file.string();
    };
    const std::vector<std::pair<const char *, Scene>> encode_scenes = {
        {"a target that is a later input",
         [&](const fs::path &at) {
             return std::vector<std::string>{write(at / "a.txt", TextData(9000, 1)), write(at / "b.txt", TextData(50, 2)),
                                             write(at / "a.LZS", TextData(4000, 3))};
         }},
        {"two inputs with one target",
         [&](const fs::path &at) {
             return std::vector<std::string>{write(at / "a.txt", TextData(9000, 1)), write(at / "c.txt", TextData(60, 2)),
                                             write(at / "a.bin", NoiseData(3000, 3))};
         }},
        {"one folder under two names",
         [&](const fs::path &at) {
             fs::create_directory(at / "real");
             fs::create_directory_symlink("real", at / "link");
             return std::vector<std::string>{write(at / "real/x.txt", TextData(9000, 1)), write(at / "c.txt", TextData(60, 2)),
                                             write(at / "link/x.dat", TextData(7000, 3))};
         }},
    };
    for (const auto &[what, scene] : encode_scenes) {
        SCOPED_TRACE(what);
        ExpectSameAsOneAtATime(scene, EncodeArguments);
    }

    // Between the two files of each scene, enough to unpack for jobs to pay.
    const Bytes kFiller = NoiseData(1 << 20);
    const std::vector<std::pair<const char *, Scene>> decode_scenes = {
        {"a record named like a later packed file",
         [&](const fs::path &at) {
             return std::vector<std::string>{
                 write(at / "one.LZS", MakeRecord({"two.LZS", MakeRecord({"inner.txt", "inner", 0}), 0})),
                 write(at / "x.LZS", MakeRecord({"x.txt", kFiller, 0})),
                 write(at / "two.LZS", MakeRecord({"outer.txt", "outer", 0}))};
         }},
        {"records of two packed files with one name",
         [&](const fs::path &at) {
             return std::vector<std::string>{write(at / "one.LZS", MakeRecord({"same.txt", "from one", 0})),
                                             write(at / "x.LZS", MakeRecord({"x.txt", kFiller, 0})),
                                             write(at / "two.LZS", MakeRecord({"same.txt", "from two", 0}))};
         }},
        {"a stream that fetches the ring before writing it",
         [&](const fs::path &at) {
             // After "first.txt" the ring holds its bytes; the second stream's
             // only item copies five of them.
             Bytes earlier(Bytes("\x20\x00\x00\x00\xff", 5) + "ABCDEFGH" + Bytes("\xff", 1) + "IJKLMNOP" +
                           Bytes("\xff", 1) + "QRSTUVWX" + Bytes("\xff", 1) + "YZabcdef");
             Bytes fetching("\x05\x00\x00\x00\x00\xee\xf2", 7);
             return std::vector<std::string>{write(at / "first.LZS", MakeRecord({"first.txt", earlier})),
                                             write(at / "x.LZS", MakeRecord({"x.txt", kFiller, 0})),
                                             write(at / "fetch.LZS", MakeRecord({"fetch.txt", fetching}))};
         }},
    };
    for (const auto &[what, scene] : decode_scenes) {
        SCOPED_TRACE(what);
        ExpectSameAsOneAtATime(scene, DecodeArguments);
    }
}

// A file refused before it reaches the codec leaves the ring as the coded
// file before it left it: the short file after it must be coded against
// that ring, whichever process the refused file was given to.
TEST_F(ParallelBatch, ShortFileAfterARefusedOneIsCodedAsOneAtATimeCodesIt)
{
    // What is listed between the coded file and the short one, and after
    // the short one.
    struct Listed {
        std::vector<std::string> between;
        std::vector<std::string> after;
    };
    struct Refusal {
        const char *what;
        std::vector<std::string> options;
        std::function<Listed(const fs::path &)> make;  // makes the refused file in the folder
    };
    const std::vector<Refusal> refusals = {
        {"a name with a \\", {}, [](const fs::path &at) {
             WriteBytes(at / "b\\c.txt", NoiseData(100, 3));
             return Listed{{at / "b\\c.txt"}, {}};
         }},
        {"a size past the codec's limit", {}, [](const fs::path &at) {
             WriteBytes(at / "huge.bin", "");
             fs::resize_file(at / "huge.bin", static_cast<uintmax_t>(INT32_MAX) - 3);
             return Listed{{at / "huge.bin"}, {}};
         }},
        {"a target kept by -n", {"-n"}, [](const fs::path &at) {
             WriteBytes(at / "kept.txt", NoiseData(100, 3));
             WriteBytes(at / "kept.LZS", "old");
             return Listed{{at / "kept.txt"}, {}};
         }},
        {"a missing file", {}, [](const fs::path &at) { return Listed{{at / "missing.txt"}, {}}; }},
        {"a folder", {}, [](const fs::path &at) {
             fs::create_directory(at / "folder.txt");
             return Listed{{at / "folder.txt"}, {}};
         }},
        {"a name longer than the name field", {}, [](const fs::path &at) {
             return Listed{{at / std::string(300, 'n')}, {}};
         }},
        {"a target that is a later input", {"-f"}, [](const fs::path &at) {
             WriteBytes(at / "later.txt", NoiseData(100, 3));
             WriteBytes(at / "later.LZS", "old");
             return Listed{{at / "later.txt"}, {at / "later.LZS"}};
         }},
    };
    // The coded predecessor and the short file: over "ab ", so that what the
    // predecessor leaves in the ring changes the short file's matches.
    const Bytes predecessor = ScatterData(130, 9), short_file = "bbbabbaabbabbbababb";
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        auto run = [&](int jobs) {
            fs::path at = temp_.Path() / "refusal";
            fs::remove_all(at);
            fs::create_directory(at);
            WriteBytes(at / "first.bin", NoiseData(200, 1));
            WriteBytes(at / "before.txt", predecessor);
            WriteBytes(at / "short.txt", short_file);
            std::vector<std::string> command{"-j", std::to_string(jobs)};
            command.insert(command.end(), refusal.options.begin(), refusal.options.end());
            command.insert(command.end(), {"encode", at / "first.bin", at / "before.txt"});
            Listed listed = refusal.make(at);
            command.insert(command.end(), listed.between.begin(), listed.between.end());
            command.push_back(at / "short.txt");
            command.insert(command.end(), listed.after.begin(), listed.after.end());
            Result result;
            result.run = RunCli(command);
            result.files["short.LZS"] = ReadBytes(at / "short.LZS");
            return result;
        };
        Result alone = run(1);
        EXPECT_EQ(alone.run.exit_status, 1) << alone.run.Describe();
        for (int jobs : {2, 8}) {
            Result parallel = run(jobs);
            EXPECT_EQ(parallel.run.exit_status, alone.run.exit_status) << "-j " << jobs;
            EXPECT_EQ(parallel.run.Lines(), alone.run.Lines()) << "-j " << jobs;
            EXPECT_EQ(parallel.files, alone.files) << "-j " << jobs;
        }
    }
}

// A file the plan counts as coded on its own may not be at run time: it
// shrinks to a short input, becomes empty or vanishes before its turn, or
// reads fewer bytes than its size says (as a file of /sys does). The short
// file after it must still be coded against the ring the codec call before
// it in the list left, which another process made.
TEST_F(ParallelBatch, ShortFileAfterAFileThatFailsAtRunTimeIsCodedAsOneAtATimeCodesIt)
{
    const Bytes predecessor = ScatterData(130, 9), short_file = "bbbabbaabbabbbababb";
    struct Change {
        const char *what;
        std::function<void(const fs::path &victim)> make;  // what the file is at its turn
    };
    const std::vector<Change> changes = {
        {"shrinks to a short input", [](const fs::path &victim) { WriteBytes(victim, "abab abba"); }},
        {"becomes empty", [](const fs::path &victim) { WriteBytes(victim, ""); }},
        {"vanishes", [](const fs::path &victim) { fs::remove(victim); }},
    };
    auto scene = [&](const fs::path &at) {
        fs::remove_all(at);
        fs::create_directory(at);
        WriteBytes(at / "first.bin", NoiseData(200, 1));
        WriteBytes(at / "before.txt", predecessor);
        WriteBytes(at / "victim.txt", TextData(3000, 2));
        WriteBytes(at / "short.txt", short_file);
        return std::vector<std::string>{"encode", at / "first.bin", at / "before.txt", at / "victim.txt",
                                        at / "short.txt"};
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        const fs::path at = temp_.Path() / "changed";
        std::vector<std::string> arguments = scene(at);
        change.make(at / "victim.txt");
        arguments.insert(arguments.begin(), {"-j", "1"});
        Result alone;
        alone.run = RunCli(arguments);
        alone.files = TakeSnapshot(at);

        // Both workers held at their first output, the file changes before
        // the worker that has it ahead reads it.
        arguments = scene(at);
        arguments.insert(arguments.begin(), {"-j", "2"});
        HeldSteps held;
        RunningChild child = StartCli(arguments);
        held.Started();
        ASSERT_EQ(held.Next(), 'c');
        ASSERT_EQ(held.Next(), 'c');
        change.make(at / "victim.txt");
        held.Go();
        held.Go();
        held.Rest();
        Result parallel;
        parallel.run = FinishProcess(child);
        parallel.files = TakeSnapshot(at);
        EXPECT_EQ(parallel.run.exit_status, alone.run.exit_status) << parallel.run.Describe();
        EXPECT_EQ(parallel.run.Lines(), alone.run.Lines());
        EXPECT_EQ(Differences(alone.files, parallel.files), "");
    }

    const fs::path sysfs = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat info;
    if (stat(sysfs.c_str(), &info) != 0 || info.st_size < 35)
        GTEST_SKIP() << "no /sys file whose size says more than it reads";
    SCOPED_TRACE("a /sys file");
    auto run = [&](int jobs) {
        const fs::path at = temp_.Path() / "sysfs";
        std::vector<std::string> arguments = scene(at);
        fs::remove(at / "victim.txt");
        fs::create_symlink(sysfs, at / "victim.txt");
        arguments.insert(arguments.begin(), {"-j", std::to_string(jobs)});
        Result result;
        result.run = RunCli(arguments);
        result.files = TakeSnapshot(at);
        return result;
    };
    Result alone = run(1);
    for (int jobs : {2, 8}) {
        Result parallel = run(jobs);
        EXPECT_EQ(parallel.run.exit_status, alone.run.exit_status) << "-j " << jobs;
        EXPECT_EQ(parallel.run.Lines(), alone.run.Lines()) << "-j " << jobs;
        EXPECT_EQ(Differences(alone.files, parallel.files), "") << "-j " << jobs;
    }
}

// Sets an environment variable for the programs a test starts.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::string &value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { unsetenv(name_); }

private:
    const char *name_;
};

// A worker killed while it writes a file: every file done is printed in list
// order, the worker's unfinished files are reported, the other files are
// done as -j 1 does them, the exit status is 1, and no temporary is left.
TEST_F(ParallelBatch, LostWorkerIsReportedAndTheBatchGoesOn)
{
    fs::path at = temp_.Path() / "lost";
    fs::create_directory(at);
    std::vector<std::string> inputs;
    for (uint32_t k = 0; k < 8; k++) {
        std::string name = at / ("part" + std::to_string(k) + ".txt");
        WriteBytes(name, TextData(200000 + 1000 * k, k));
        inputs.push_back(name);
        // A short file after the one that is killed is in the same run.
        if (k == 3) {
            WriteBytes(at / "short.txt", "aaaaaaaaaaaaaaaaaaaaaaaaaaaa");
            inputs.push_back(at / "short.txt");
        }
    }
    auto packed = [](const std::string &input) { return input.substr(0, input.find_last_of('.')) + ".LZS"; };
    auto lost = [&](const std::string &file, const char *verb) {
        return Texts::Skipped(Texts::WorkerEnded(file, std::string(verb) == "packed"));
    };
    auto temporaries = [&] {
        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(at))
            if (entry.path().filename().string().rfind(".tessel-", 0) == 0)
                left.push_back(entry.path().filename());
        return left;
    };

    {
        // Alone, the process killed leaves its temporary: the kill comes
        // while the file is being written.
        ScopedVariable kill("TESSEL_TEST_KILL_WRITING", "part0.LZS");
        RunResult alone = RunCli({"-j", "1", "encode", inputs[0]});
        EXPECT_EQ(alone.signal, SIGKILL) << alone.Describe();
        ASSERT_EQ(temporaries().size(), 1u);
        fs::remove(at / temporaries()[0]);
    }

    RunResult whole = RunCli(EncodeArguments(inputs));
    ASSERT_EQ(whole.exit_status, 0) << whole.Describe();
    Snapshot expected = TakeSnapshot(at);
    for (const std::string &input : inputs)
        fs::remove(packed(input));

    // Another process's temporary is none of the lost worker's.
    const std::string others = ".tessel-00000001deadbeef.tmp";
    WriteBytes(at / others, "in use");
    std::vector<std::string> encode_lines;
    {
        ScopedVariable kill("TESSEL_TEST_KILL_WRITING", "part3.LZS");
        std::vector<std::string> arguments{"-j", "4"};
        for (const std::string &argument : EncodeArguments(inputs))
            arguments.push_back(argument);
        RunResult encode = RunCli(arguments);
        EXPECT_TRUE(encode.exited);
        EXPECT_EQ(encode.exit_status, 1) << encode.Describe();
        for (const std::string &input : inputs) {
            std::vector<std::string> lines{Texts::Written(packed(input))};
            if (input == inputs[3] || input == inputs[4])
                lines = lost(input, "packed");
            encode_lines.insert(encode_lines.end(), lines.begin(), lines.end());
        }
        EXPECT_TRUE(LogHas(encode.Lines(), encode_lines));
        EXPECT_EQ(temporaries(), std::vector<std::string>{others});
        fs::remove(at / others);
        expected.erase("part3.LZS");
        expected.erase("short.LZS");
        EXPECT_EQ(Differences(expected, TakeSnapshot(at)), "");
        EXPECT_EQ(Differences(TakeSnapshot(at), expected), "");
    }

    // Decode the packed files that were written, in place of their sources,
    // and a merged file whose second record is killed: the first one, done,
    // is printed before the merged file is reported.
    std::vector<std::string> packed_files;
    for (const std::string &input : inputs)
        if (fs::exists(packed(input))) {
            packed_files.push_back(packed(input));
            fs::remove(input);
        }
    std::vector<std::string> merged_inputs;
    for (const char *name : {"m0.txt", "m1.txt", "m2.txt"}) {
        WriteBytes(at / name, TextData(200000, 20));
        merged_inputs.push_back(at / name);
    }
    const std::string merged = at / "merged.lmf";
    std::vector<std::string> merging{"encode", "--merge", merged};
    merging.insert(merging.end(), merged_inputs.begin(), merged_inputs.end());
    ASSERT_EQ(RunCli(merging).exit_status, 0);
    for (const std::string &input : merged_inputs)
        fs::remove(input);
    packed_files.insert(packed_files.begin() + 3, merged);

    ScopedVariable kill("TESSEL_TEST_KILL_WRITING", "m1.txt");
    std::vector<std::string> arguments{"-j", "3"};
    for (const std::string &argument : DecodeArguments(packed_files))
        arguments.push_back(argument);
    RunResult decode = RunCli(arguments);
    EXPECT_EQ(decode.exit_status, 1) << decode.Describe();
    std::vector<std::string> decode_lines;
    for (const std::string &file : packed_files) {
        std::vector<std::string> lines{Texts::Written(file.substr(0, file.size() - 4) + ".txt")};
        if (file == merged) {
            lines = lost(file, "unpacked");
            lines.insert(lines.begin(), Texts::Written(merged_inputs[0]));
        }
        decode_lines.insert(decode_lines.end(), lines.begin(), lines.end());
    }
    EXPECT_TRUE(LogHas(decode.Lines(), decode_lines));
    EXPECT_EQ(temporaries(), std::vector<std::string>());
    EXPECT_TRUE(fs::exists(merged_inputs[0]));
    EXPECT_FALSE(fs::exists(merged_inputs[1]));
    EXPECT_FALSE(fs::exists(merged_inputs[2]));
}

// Large files go one to each worker, not two to the first ones: held at
// every step of writing, each worker that takes part shows its process id
// in the name of the temporary file it writes. The files come out as -j 1
// makes them.
TEST_F(ParallelBatch, LargeFilesAreSpreadOverEveryWorker)
{
    fs::path at = temp_.Path() / "large";
    fs::create_directory(at);
    std::vector<std::string> arguments{"encode"};
    for (uint32_t k = 0; k < 4; k++) {
        WriteBytes(at / ("large" + std::to_string(k) + ".txt"), TextData(3 << 20, k));
        arguments.push_back(at / ("large" + std::to_string(k) + ".txt"));
    }
    ASSERT_EQ(RunCli(arguments).exit_status, 0);
    Snapshot alone = TakeSnapshot(at);
    for (uint32_t k = 0; k < 4; k++)
        fs::remove(at / ("large" + std::to_string(k) + ".LZS"));

    std::set<std::string> writers;
    arguments.insert(arguments.begin(), {"-j", "4"});
    HeldSteps held;
    RunningChild child = StartCli(arguments);
    held.Started();
    for (char step; (step = held.Next()) != 0; held.Go())
        for (const auto &entry : fs::directory_iterator(at)) {
            const std::string name = entry.path().filename();
            if (name.rfind(".tessel-", 0) == 0)
                writers.insert(name.substr(8, 8));
        }
    RunResult result = FinishProcess(child);
    EXPECT_EQ(result.exit_status, 0) << result.Describe();
    EXPECT_EQ(writers.size(), 4u);
    EXPECT_EQ(Differences(alone, TakeSnapshot(at)), "");
}

// A worker killed at a step of writing its file, held there: at the
// temporary's creation after its folder was renamed, the temporary is still
// removed; right after its output took the target's place, the file is
// reported as written. The other file fails before it writes anything.
TEST_F(ParallelBatch, LostWorkerIsCleanedUpAndReportedByWhatIsOnDisk)
{
    struct Case {
        const char *what;
        char kill_at;
        bool rename_folder;
    };
    for (const Case &test : {Case{"folder renamed", 'c', true}, Case{"after the rename", 'r', false}}) {
        SCOPED_TRACE(test.what);
        fs::path at = temp_.Path() / "kill";
        fs::remove_all(at);
        fs::create_directories(at / "d1");
        fs::create_directories(at / "d2/b.LZS");
        WriteBytes(at / "d1/a.txt", TextData(300000, 1));
        WriteBytes(at / "d2/b.txt", TextData(300000, 2));
        HeldSteps held;
        RunningChild child = StartCli({"-j", "2", "encode", at / "d1/a.txt", at / "d2/b.txt"});
        held.Started();
        pid_t writer = 0;
        fs::path folder = at / "d1";
        for (char step; writer >= 0 && (step = held.Next()) != 0;) {
            for (const auto &entry : fs::directory_iterator(folder))
                if (writer == 0 && entry.path().filename().string().rfind(".tessel-", 0) == 0)
                    writer = static_cast<pid_t>(std::stoul(entry.path().filename().string().substr(8, 8), nullptr, 16));
            if (step == test.kill_at) {
                if (test.rename_folder) {
                    fs::rename(at / "d1", at / "moved");
                    folder = at / "moved";
                }
                ASSERT_GT(writer, 0);
                kill(writer, SIGKILL);
                writer = -1;
            } else {
                held.Go();
            }
        }
        held.Rest();
        RunResult result = FinishProcess(child);
        EXPECT_EQ(result.exit_status, 1) << result.Describe();
        std::vector<std::string> left;
        for (const auto &entry : fs::recursive_directory_iterator(at))
            if (entry.path().filename().string().rfind(".tessel-", 0) == 0)
                left.push_back(entry.path());
        EXPECT_EQ(left, std::vector<std::string>());
        const std::string a = at / "d1/a.txt", packed = at / "d1/a.LZS";
        const std::string b_packed = at / "d2/b.LZS";
        std::vector<std::string> lines = {Texts::CannotOpen(b_packed), "tessel-cli: " + b_packed + ": Is a directory",
                                          Texts::kSkipping};
        if (test.rename_folder) {
            lines.insert(lines.begin(), {Texts::WorkerEnded(a, true), Texts::kSkipping});
            EXPECT_EQ(result.Lines(), lines);
        } else {
            lines.insert(lines.begin(), Texts::Written(packed));
            EXPECT_EQ(result.Lines(), lines);
            Bytes written = ReadBytes(packed);
            fs::remove(packed);
            ASSERT_EQ(RunCli({"encode", a}).exit_status, 0);
            EXPECT_TRUE(written == ReadBytes(packed)) << "the file in place is whole";
        }
    }
}

TEST_F(ParallelBatch, JobsMustBeAPositiveNumber)
{
    RunOptions apart = CliOptions();
    apart.standard_out = StandardOut::Pipe;
    for (const char *jobs : {"0", "-3", "many", "4x", ""}) {
        RunResult run = RunCli({"-j", jobs, "encode", "x"}, apart);
        EXPECT_EQ(run.exit_status, 2) << jobs;
        EXPECT_NE(run.errors.find("usage: tessel-cli"), std::string::npos) << jobs;
    }
    EXPECT_EQ(RunCli({"-j"}).exit_status, 2);
}

// Only this process draws on the terminal, and with several jobs it counts
// the files done.
TEST_F(ParallelBatch, TerminalShowsTheCountOfFilesDone)
{
    std::vector<std::string> arguments{"-j", "3", "encode"};
    for (int k = 0; k < 4; k++) {
        std::string name = temp_ / ("part" + std::to_string(k) + ".txt");
        WriteBytes(name, TextData(200000, static_cast<uint32_t>(k)));
        arguments.push_back(name);
    }
    RunOptions on_terminal = CliOptions();
    on_terminal.standard_out = StandardOut::Terminal;
    const std::string shown = RunCli(arguments, on_terminal).output;
    EXPECT_NE(shown.find("\r4/4 files"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('%'), std::string::npos) << shown;
    EXPECT_NE(shown.find(Texts::Written(temp_ / "part3.LZS")), std::string::npos) << shown;
}

// The processes whose parent is pid, from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;)
        children.push_back(child);
    return children;
}

// A descriptor that becomes readable when the process ends; -1 when it
// has ended already.
int EndOf(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

bool Ended(int end)
{
    if (end < 0)
        return true;
    pollfd wait_for{end, POLLIN, 0};
    int ready;
    while ((ready = poll(&wait_for, 1, -1)) < 0 && errno == EINTR) {
    }
    close(end);
    return ready == 1;
}

// Ctrl-C reaches the whole foreground group; SIGTERM may reach the parent
// alone. Either way the workers end, and no temporary file is left.
TEST_F(ParallelBatch, InterruptionEndsEveryWorkerAndLeavesNoTemporary)
{
    std::vector<std::string> inputs;
    for (uint32_t k = 0; k < 12; k++) {
        std::string name = temp_ / ("big" + std::to_string(k) + ".txt");
        WriteBytes(name, TextData(6 << 20, k));
        inputs.push_back(name);
    }
    for (bool whole_group : {true, false}) {
        SCOPED_TRACE(whole_group ? "SIGINT to the group" : "SIGTERM to the parent");
        std::vector<std::string> arguments{"-q", "-j", "4", "encode"};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        RunOptions foreground_job = CliOptions();
        foreground_job.own_process_group = true;
        HeldSteps held;
        RunningChild child = StartCli(arguments, foreground_job);
        ASSERT_GT(child.pid, 0);
        const pid_t pid = child.pid;

        held.Started();
        // Each worker is held once it has made its temporary file.
        for (int worker = 0; worker < 4; worker++)
            ASSERT_EQ(held.Next(), 'c');
        std::vector<pid_t> workers = ChildrenOf(pid);
        ASSERT_EQ(workers.size(), 4u);
        std::vector<int> ends;
        for (pid_t worker : workers)
            ends.push_back(EndOf(worker));
        if (whole_group)
            kill(-pid, SIGINT);
        else
            kill(pid, SIGTERM);
        const RunResult result = FinishProcess(child);
        EXPECT_NE(result.signal, 0) << result.Describe();
        for (size_t k = 0; k < workers.size(); k++)
            EXPECT_TRUE(Ended(ends[k])) << "worker " << workers[k];
        for (const auto &entry : fs::directory_iterator(temp_.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(".tessel-", 0), 0u) << "left behind: " << entry.path();
    }
}

}  // namespace
