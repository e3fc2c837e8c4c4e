// tessel-cli with streams: -c writes to standard output, "-" reads standard
// input, and a pipe or a FIFO is read whole wherever a file is.
#include "CliFixture.h"
#include "log_texts.h"

#include <sys/stat.h>
#include <thread>

namespace {

// Every test starts with two sources, a packed file of each and a merged file of both. The packed
// files written to disk serve as the reference for what the streams carry.
class CliStreams : public Cli {
protected:
    void SetUp() override
    {
        WriteBytes(Path("a.txt"), TextData(5000, 1));
        WriteBytes(Path("b.bin"), NoiseData(300, 2));
        // A failed ASSERT in SetUp keeps the test body from running, so no test compares against
        // files that were not made.
        ASSERT_EQ(Tessel({"encode", "a.txt", "b.bin"}).Status(), 0);
        ASSERT_EQ(Tessel({"encode", "--merge", "all.lmf", "a.txt", "b.bin"}).Status(), 0);
    }

    // What encode writes for contents stored under name.
    std::string PackedAs(const std::string &name, const std::string &contents) const
    {
        // The folder exists only during the call, so a source may have any name, even a.LZS,
        // without replacing a file of the test. The record stores the name without the folder: the
        // result for "stdin" has to equal what encode makes of standard input.
        fs::create_directory(Path("named"));
        WriteBytes(Path("named/" + name), contents);
        RunResult run = Tessel({"-f", "encode", "-c", "named/" + name});
        fs::remove_all(Path("named"));
        return run.output;
    }

    RunResult Reading(const std::string &input, const std::vector<std::string> &args) const
    {
        // Only the input is redirected. The arguments still have to contain "-" for the program to
        // read it.
        RunOptions options;
        options.standard_input = Path(input);
        return TesselWith(args, options);
    }
};

TEST_F(CliStreams, StandardOutputCarriesThePackedFileOrTheContentsAndNoFileIsMade)
{
    const std::string a = ReadBytes(Path("a.txt"));
    const std::string b = ReadBytes(Path("b.bin"));
    const std::string a_packed = ReadBytes(Path("a.LZS"));
    const std::string b_packed = ReadBytes(Path("b.LZS"));
    // Several inputs are simply joined: encoding both sources gives the bytes of all.lmf, and
    // decoding all.lmf and then b.LZS gives 5000 + 300 + 300 = 5600 bytes.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"encode", "-c", "a.txt"}, a_packed},
        {{"encode", "--stdout", "a.txt", "b.bin"}, ReadBytes(Path("all.lmf"))},
        {{"-c", "decode", "a.LZS"}, a},
        {{"decode", "-c", "all.lmf", "b.LZS"}, a + b + b},
        {{"-f", "encode", "-c", "a.LZS"}, PackedAs("a.LZS", a_packed)},
    };
    // Taken after the table is built, since PackedAs makes and removes a folder of its own while
    // filling it.
    const std::vector<std::string> before = Entries();
    for (const auto &[args, expected] : cases) {
        RunResult run = Tessel(args);
        EXPECT_EQ(run.Status(), 0) << run.Describe();
        EXPECT_TRUE(run.output == expected) << run.Describe();
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(Entries(), before) << "a file was made";
    }
    // b.LZS was there from the start, so rewriting it would add no entry. Its bytes are therefore
    // compared too.
    EXPECT_EQ(ReadBytes(Path("b.LZS")), b_packed);
}

TEST_F(CliStreams, DashReadsStandardInput)
{
    const std::string a = ReadBytes(Path("a.txt"));
    struct Case {
        std::string input;
        std::vector<std::string> args;
        std::string output;
    };
    // Input from "-" is stored as "stdin" unless --name gives another name. list prints the names
    // in the records, so its output equals that for the file, while the closing line of test shows
    // "-" as the name of the packed file.
    const Case cases[] = {
        {"a.txt", {"encode", "-c", "-"}, PackedAs("stdin", a)},
        {"a.txt", {"encode", "-c", "--name", "x.txt", "-"}, PackedAs("x.txt", a)},
        {"a.LZS", {"decode", "-c", "-"}, a},
        {"a.LZS", {"list", "-"}, Tessel({"list", "a.LZS"}).output},
        {"all.lmf", {"test", "-"}, "a.txt: well-formed\nb.bin: well-formed\n"
                                   "-: well-formed: every record walks and decodes to its declared size\n"},
    };
    for (const Case &c : cases) {
        RunResult run = Reading(c.input, c.args);
        EXPECT_EQ(run.Status(), 0) << run.Describe();
        EXPECT_TRUE(run.output == c.output) << run.Describe();
    }

    fs::create_directory(Path("out"));
    RunResult decode = Reading("all.lmf", {"decode", "-C", "out", "-"});
    EXPECT_EQ(decode.Status(), 0) << decode.Describe();
    EXPECT_EQ(decode.output, Printed({Texts::Written("out/a.txt"), Texts::Written("out/b.bin")}));
    EXPECT_EQ(ReadBytes(Path("out/a.txt")), a);
}

TEST_F(CliStreams, PipesAndFifosAreReadWhole)
{
    const std::string a = ReadBytes(Path("a.txt"));
    const std::string cli = TESSEL_CLI;
    // The shell returns the status of the last command only, so a failure of encode has to show in
    // the decoded output.
    RunResult piped = Start("/bin/sh", {"-c", "cat a.txt | " + cli + " encode -c - | " + cli + " decode -c -"});
    EXPECT_EQ(piped.Status(), 0) << piped.Describe();
    EXPECT_TRUE(piped.output == a) << piped.Describe();

    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // The first element spells out its type because a bare brace list gives the compiler nothing
    // to deduce it from.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"decode", "-c", "fifo"}, {"encode", "-c", "fifo"}}) {
        // Opening a FIFO for writing waits until a reader opens it, so the writer needs its own
        // thread. The program has to open the FIFO for join to return.
        std::thread writer([&] { WriteBytes(Path("fifo"), ReadBytes(Path("a.LZS"))); });
        RunResult run = Tessel(args);
        writer.join();
        EXPECT_EQ(run.Status(), 0) << run.Describe();
        const std::string expected = args[0] == "decode" ? a : PackedAs("fifo", ReadBytes(Path("a.LZS")));
        EXPECT_TRUE(run.output == expected) << run.Describe();
    }
}

// As for a file: the failure lines, the system's reason, status 1.
TEST_F(CliStreams, AClosedOrFullStandardOutputIsAFailedWrite)
{
    // Here standard output carries the packed data, not log lines, so losing it is a failure. The
    // first line names the file that would have been written, and the reason names the stream.
    RunResult closed = Tessel({"encode", "-c", "a.txt"}, StandardOut::ClosedPipe);
    EXPECT_EQ(closed.Status(), 1);
    EXPECT_EQ(closed.errors, Printed(Texts::SkippedFor(Texts::CannotWrite("a.LZS"), "standard output", "Broken pipe")));

    // Every write to /dev/full fails for lack of space. Only a.txt, the first record, is reported:
    // after it the rest of all.lmf is skipped.
    RunResult full = Start("/bin/sh", {"-c", std::string(TESSEL_CLI) + " decode -c all.lmf > /dev/full"});
    EXPECT_EQ(full.Status(), 1);
    EXPECT_EQ(full.errors,
              Printed(Texts::SkippedFor(Texts::CannotWrite("a.txt"), "standard output", "No space left on device")));
    EXPECT_FALSE(fs::exists(Path("a.LZS.tmp")));
}

}  // namespace
