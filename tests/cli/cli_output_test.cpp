// Where tessel-cli's lines go: with -q, into a closed pipe, onto a terminal.
#include "CliFixture.h"
#include "log_texts.h"

#include <optional>

namespace {

// A packed file of one compressed record whose stream is cut to 2 bytes,
// too short even for the size at its start.
std::string TooShortStream(const std::string &name)
{
    // Byte 6 of the header marks a record as compressed: list shows this one as "compressed" with
    // 2 packed bytes and "?" for the size it cannot read. The declared payload size stays 2 and
    // matches the bytes present, so the stream itself is what is too short.
    std::string record = RawRecord(name, "ab");
    record[6] = 1;
    return record;
}

// The runs share one folder and build on each other: the first encode makes a.LZS and empty.LZS,
// which the later runs read, so it has to stay first.
TEST_F(Cli, QuietSendsEachFailureLineToStandardError)
{
    WriteBytes(Path("a.txt"), TextData(3000));
    WriteBytes(Path("empty"), "");
    // Status 1 comes from missing.txt alone. The files named after it are still packed.
    RunResult encode = Tessel({"-q", "encode", "missing.txt", "a.txt", "empty"});
    EXPECT_EQ(encode.Status(), 1);
    EXPECT_EQ(encode.output, "");
    EXPECT_EQ(encode.errors,
              Printed(Texts::SkippedFor(Texts::CannotOpen("missing.txt"), "missing.txt", "No such file or directory")))
        << "the warning on the empty file is no failure";

    RunResult empty = Tessel({"-q", "decode", "empty.LZS"});
    EXPECT_EQ(empty.Status(), 0);
    EXPECT_EQ(empty.errors, "") << "the note on an empty record is no failure";

    // Each entry pairs a command line with the exact text due on standard error, and "-q" works
    // before or after the verb. The list and test entries name a damaged file and then a good one:
    // a.LZS must add nothing, as its line reports no failure. The merge entry fails because the
    // folder "no" does not exist.
    const std::vector<std::pair<std::vector<std::string>, std::string>> failures = {
        {{"-q", "decode", "missing.LZS"},
         Printed(Texts::SkippedFor(Texts::CannotOpen("missing.LZS"), "missing.LZS", "No such file or directory"))},
        {{"decode", "-q", "a.txt"}, Printed({Texts::kNoHeader, Texts::PositionAt(0)})},
        {{"-q", "encode", "--merge", "no/all.lmf", "a.txt"},
         Printed({Texts::kMergeNotCreated, Texts::Reason("no/all.lmf", "No such file or directory"),
                  Texts::CannotWrite("no/all.lmf"), Texts::kSkipping})},
        {{"-q", "list", "short.LZS", "a.LZS"}, "x.bin\tcompressed\t2\t?\n"},
        {{"-q", "test", "short.LZS", "a.LZS"}, "x.bin: failed\n"},
        {{"-q", "list", "missing.LZS"},
         Printed({Texts::CannotOpen("missing.LZS"), Texts::Reason("missing.LZS", "No such file or directory")})},
    };
    WriteBytes(Path("short.LZS"), TooShortStream("x.bin"));
    for (const auto &[args, err] : failures) {
        RunResult run = Tessel(args);
        EXPECT_EQ(run.Status(), 1) << err;
        EXPECT_EQ(run.output, "") << err;
        EXPECT_EQ(run.errors, err);
    }
}

// What "2>&1 >/dev/null" keeps: each failure line, the system's reason for
// a failed file call after it, and the skip line; every other line stays on
// standard output. On a terminal they stand in the order printed.
TEST_F(Cli, FailureLinesAndTheSystemsReasonGoToStandardError)
{
    WriteBytes(Path("good.txt"), TextData(3000));
    // On Linux a folder can be opened for reading and only the read fails, with "Is a directory".
    // The expected lines are still those of a file that cannot be opened.
    fs::create_directory(Path("folder"));
    struct Case {
        std::vector<std::string> args;
        // Limit in bytes on a file the run may write, set in one case only: good.LZS needs more
        // than 300 bytes, so its write fails with "File too large".
        std::optional<rlim_t> file_size;
        Lines errors;
        std::string output;
    };
    using Texts::CannotOpen, Texts::SkippedFor;
    // The order of the cases matters. The third fails to write good.LZS and the fourth then
    // decodes the good.LZS left by the second, so a failed write must also leave the earlier
    // packed file usable.
    const Case cases[] = {
        {{"encode", "missing.txt", "good.txt"}, {},
         SkippedFor(CannotOpen("missing.txt"), "missing.txt", "No such file or directory"),
         Printed({Texts::Written("good.LZS")})},
        {{"encode", "folder", "good.txt"}, {}, SkippedFor(CannotOpen("folder"), "folder", "Is a directory"),
         Printed({Texts::Written("good.LZS")})},
        {{"encode", "good.txt"}, 300, SkippedFor(Texts::CannotWrite("good.LZS"), "good.LZS", "File too large"), ""},
        {{"-j", "2", "decode", "gone.LZS", "good.LZS"}, {},
         SkippedFor(CannotOpen("gone.LZS"), "gone.LZS", "No such file or directory"),
         Printed({Texts::Written("good.txt")})},
    };
    for (const Case &c : cases) {
        RunOptions options;
        options.file_size = c.file_size;
        RunResult run = TesselWith(c.args, options);
        EXPECT_EQ(run.Status(), 1) << run.Describe();
        EXPECT_EQ(run.errors, Printed(c.errors)) << run.Describe();
        EXPECT_EQ(run.output, c.output) << run.Describe();
    }

    // The cases above capture the two streams apart, which tells nothing about the order of lines
    // between them. On a terminal both arrive in one text, so the order can be checked.
    const std::string shown = TesselOnTerminal({"encode", "missing.txt", "good.txt"});
    Lines in_order = SkippedFor(CannotOpen("missing.txt"), "missing.txt", "No such file or directory");
    in_order.push_back(Texts::Written("good.LZS"));
    size_t at = 0;
    for (const std::string &line : in_order) {
        // Each search starts where the previous line was found, so a line printed too early is
        // passed over and gives npos. The terminal turns "\n" into "\r\n", hence the ending. The
        // loop must stop at a miss, since npos is no place to search on from.
        at = shown.find(line + "\r\n", at);
        ASSERT_NE(at, std::string::npos) << line << " in order in:\n" << shown;
    }
}

TEST_F(Cli, ListAndTestNameThePackedFileInEveryErrorLine)
{
    // Byte 4 of the header holds the version. The value 3 is refused, and that error has no
    // position line after it.
    std::string wrong_version = RawRecord("v.txt", "abc");
    wrong_version[4] = 3;
    const std::vector<std::pair<std::string, std::string>> packed_files = {
        {"plain.LZS", TextData(3000)},
        {"version.LZS", wrong_version},
        {"blank.LZS", RawRecord("", "abc")},
        {"second.lmf", RawRecord("good.txt", "abc") + TextData(300)},
    };
    using Texts::InPackedFile;
    // The lines follow the order of packed_files, as the names are passed in that order. 0x113 is
    // 275: the first record of second.lmf takes 272 bytes of header and 3 of contents, and the
    // text that is no header starts right after it. That good first record adds no line here.
    const std::string errors = Printed({InPackedFile("plain.LZS", Texts::kNoHeader),
                                        InPackedFile("plain.LZS", Texts::PositionAt(0)),
                                        InPackedFile("version.LZS", Texts::kWrongVersion),
                                        InPackedFile("blank.LZS", Texts::kNameBlanked),
                                        InPackedFile("second.lmf", Texts::kNoHeader),
                                        InPackedFile("second.lmf", Texts::PositionAt(0x113))});
    std::vector<std::string> names;
    for (const auto &[name, bytes] : packed_files) {
        WriteBytes(Path(name), bytes);
        names.push_back(name);
    }
    // Both verbs must give the same error text, so one expected string serves for the two.
    for (const char *verb : {"list", "test"}) {
        std::vector<std::string> args = {"-q", verb};
        args.insert(args.end(), names.begin(), names.end());
        RunResult run = Tessel(args);
        EXPECT_EQ(run.Status(), 1) << verb;
        EXPECT_EQ(run.errors, errors) << verb;
    }
}

TEST_F(Cli, ClosedOutputLetsTheBatchFinishAndIsReportedOnce)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        WriteBytes(Path(name), TextData(20000));
    // What the same run prints where it can, in lines.
    auto lost = [](const RunResult &printed) {
        // The count is taken from a run whose output could be read, so it follows the log if its
        // lines change. Failure lines are not in it, being on standard error. One line gives "1
        // line lost", three give "3 lines lost".
        const size_t lines = SplitLines(printed.output).size();
        return "tessel-cli: standard output could not be written (Broken pipe): " + std::to_string(lines) +
               (lines == 1 ? " line lost\n" : " lines lost\n");
    };
    const std::vector<std::string> encoding = {"encode", "a.txt", "b.txt", "missing.txt", "c.txt"};
    const RunResult printed_encode = Tessel(encoding);
    // Removing the first run's packed files gives the second run the same starting point, and lets
    // the checks for existing files speak for the second run alone.
    for (const char *name : {"a.LZS", "b.LZS", "c.LZS"})
        fs::remove(Path(name));
    RunResult encode = Tessel(encoding, StandardOut::ClosedPipe);
    EXPECT_EQ(encode.Status(), 1) << "one file failed; the closed pipe is no failure and no SIGPIPE";
    EXPECT_EQ(encode.errors,
              Printed(Texts::SkippedFor(Texts::CannotOpen("missing.txt"), "missing.txt", "No such file or directory")) +
                  lost(printed_encode));
    EXPECT_EQ(HiddenEntries(), std::vector<std::string>{}) << "temporary files left";
    for (const char *name : {"a.LZS", "b.LZS", "c.LZS"})
        EXPECT_TRUE(fs::exists(Path(name))) << name;

    fs::remove(Path("a.txt"));
    const RunResult printed_decode = Tessel({"decode", "a.LZS"});
    // Without this second removal, the a.txt written by the readable run could satisfy the
    // comparison of contents below.
    fs::remove(Path("a.txt"));
    RunResult decode = Tessel({"decode", "a.LZS"}, StandardOut::ClosedPipe);
    EXPECT_EQ(decode.Status(), 0);
    EXPECT_EQ(decode.errors, lost(printed_decode));
    EXPECT_EQ(ReadBytes(Path("a.txt")), TextData(20000));

    // list prints one line for each record and each of these files holds one, so two lines are
    // lost.
    RunResult list = Tessel({"list", "a.LZS", "b.LZS"}, StandardOut::ClosedPipe);
    EXPECT_EQ(list.Status(), 0);
    EXPECT_EQ(list.errors, "tessel-cli: standard output could not be written (Broken pipe): 2 lines lost\n");
}

// With descriptor 1 closed, the next file opened would get its number and
// the log lines with it.
TEST_F(Cli, ClosedDescriptorReceivesNoFileOfTheBatch)
{
    WriteBytes(Path("a.txt"), TextData(20000, 1));
    WriteBytes(Path("b.txt"), TextData(20000, 2));
    // The reference file is made with standard output open, from the same sources in the same
    // order.
    ASSERT_EQ(Tessel({"encode", "--merge", "expected.lmf", "a.txt", "b.txt"}).Status(), 0);
    RunResult merge = Tessel({"encode", "--merge", "all.lmf", "a.txt", "b.txt"}, StandardOut::Closed);
    EXPECT_EQ(merge.Status(), 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files.
    EXPECT_TRUE(ReadBytes(Path("all.lmf")) == ReadBytes(Path("expected.lmf"))) << "log lines in the merged file";
    // The reason differs from that of a closed pipe, because here the descriptor itself is
    // missing. Merging logs one line for each source, so two are lost.
    EXPECT_EQ(merge.errors, "tessel-cli: standard output could not be written (Bad file descriptor): 2 lines lost\n");
}

// Names with control bytes, from the command line or a packed file, reach a
// terminal only with those bytes as '?': in the progress display, in the
// log and in every error line.
TEST_F(Cli, EveryLineWithANameShowsControlBytesAsQuestionMarks)
{
    // ESC ]0; up to BEL is the command that sets a terminal's title. Each of the two control bytes
    // becomes one '?', while the printable text between them stays.
    const std::string evil = "evil\x1b]0;PWNED\x07";
    const std::string shown = "evil?]0;PWNED?";
    WriteBytes(Path(evil + ".txt"), TextData(300000));
    // The same encode stands here twice, to look for the name once in the progress display and
    // once in the log. The last entry passes the name as the verb itself.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"encode", evil + ".txt"}, "100% " + shown + ".txt"},
        {{"encode", evil + ".txt"}, Texts::Written(shown + ".LZS")},
        {{"list", evil + ".missing"}, Texts::CannotOpen(shown + ".missing")},
        {{"test", evil + ".missing"}, Texts::CannotOpen(shown + ".missing")},
        {{"-q", "decode", evil + ".missing"}, Texts::CannotOpen(shown + ".missing")},
        {{evil, "x"}, "tessel-cli: unknown command: " + shown},
    };
    for (const auto &[args, expected] : cases) {
        std::string received = TesselOnTerminal(args);
        EXPECT_NE(received.find(expected), std::string::npos) << received;
        // Only ESC followed by ']' is searched for, so an escape sequence of another kind would
        // not fail this check.
        EXPECT_EQ(received.find("\x1b]"), std::string::npos) << received;
        EXPECT_EQ(received.find('\x07'), std::string::npos) << received;
    }
}

// C1 controls too: as UTF-8 characters (U+009B opens a command like ESC [,
// U+009D one that sets the title) and as raw bytes outside valid UTF-8.
// Other characters, valid UTF-8 or not, are left as they are.
TEST_F(Cli, ListShowsC1ControlsInStoredNamesAsQuestionMarks)
{
    // Some literals are split because a hex escape takes in every hex digit after it: "\x9b31"
    // would be read as one escape. A two-byte C1 character gives a single '?'. In "cut", E2 9B
    // lacks its third byte, so 9B counts as a raw control and E2 stays. The euro sign E2 82 AC
    // holds 82 inside a valid character and is kept; U+00A0 and the raw byte E9 lie above the
    // range, which ends at 9F.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\xc2\x9b" "31mb", "a?31mb"},
        {"a\xc2\x9d" "0;PWNED\xc2\x9c", "a?0;PWNED?"},
        {"a\xc2\x80z\xc2\x9f", "a?z?"},
        {"raw\x9b" "31m\x9d", "raw?31m?"},
        {"cut\xe2\x9b", "cut\xe2?"},
        {"\xc3\xa9t\xc3\xa9 \xc2\xa0\xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xc2\xa0\xe2\x82\xac"},
        {"latin\xe9", "latin\xe9"},
    };
    for (const auto &[stored, shown] : cases) {
        WriteBytes(Path("in.lmf"), RawRecord(stored, "1"));
        std::string received = TesselOnTerminal({"list", "in.lmf"});
        // The tab and "raw" pin down the end of the name, so a stray byte left behind it would
        // fail the search.
        EXPECT_NE(received.find(shown + "\traw"), std::string::npos) << received;
        // Tries each C1 character in its UTF-8 form, C2 80 to C2 9F. Bare bytes are not searched
        // for, as they also occur inside valid characters.
        for (int c1 = 0x80; c1 <= 0x9F; c1++)
            EXPECT_EQ(received.find(std::string("\xc2") + static_cast<char>(c1)), std::string::npos) << received;
    }
}

TEST_F(Cli, ListAndTestPrintTheNameAsStored)
{
    const std::string long_name(256, 'n');
    // Separators, a colon and a name of 256 characters must all come out unchanged and uncut.
    // Contents of 1 and 2 bytes give the two records different sizes in the listing.
    WriteBytes(Path("in.lmf"), RawRecord("dir\\sub/x:y.txt", "1") + RawRecord(long_name, "22"));
    RunResult list = Tessel({"list", "in.lmf"});
    EXPECT_EQ(list.Status(), 0);
    EXPECT_EQ(list.output, "dir\\sub/x:y.txt\traw\t1\t1\n" + long_name + "\traw\t2\t2\n");
    RunResult test = Tessel({"test", "in.lmf"});
    EXPECT_EQ(test.Status(), 0);
    EXPECT_EQ(test.output, "dir\\sub/x:y.txt: well-formed\n" + long_name + ": well-formed\n" +
                               "in.lmf: well-formed: every record walks and decodes to its declared size\n");
}

}  // namespace
