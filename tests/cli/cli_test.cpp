// tessel-cli's commands: their lines, files and exit status.
#include "CliFixture.h"
#include "log_texts.h"

namespace {

// The start-up lines on standard error are compared with this text as a whole, so its spelling and
// the space before the first line break must match what the program prints.
const char kMissingCodec[] =
    "Error: Can not load LZSS.DLL file. \n"
    "Need LZSS.DLL for encode/decode file.\n"
    "recommanded DLL version = 1.3.5\n";

TEST_F(Cli, EncodeAndDecodePrintExactlyTheJobsLines)
{
    std::string text = TextData(50000);
    WriteBytes(Path("report.txt"), text);
    WriteBytes(Path("empty"), "");
    // One path is absolute and one relative, and the log has to show each output in the form its
    // source was given. The empty file adds the ratio line before its own.
    RunResult encode = Tessel({"encode", Path("report.txt"), "empty"});
    EXPECT_EQ(encode.Status(), 0);
    EXPECT_EQ(SplitLines(encode.output),
              (Lines{Texts::Written(Path("report.LZS")), Texts::kRatioZero, Texts::Written("empty.LZS")}));
    EXPECT_EQ(encode.errors, "") << "no progress display when standard error is no terminal";

    // With the sources gone, the files found after decoding can only come from the packed ones.
    fs::remove(Path("report.txt"));
    fs::remove(Path("empty"));
    RunResult decode = Tessel({"decode", Path("report.LZS"), "empty.LZS"});
    EXPECT_EQ(decode.Status(), 0) << "a record of size 0 is no failure";
    // 0x0110 is 272, the length of a header: the position given for an empty record is where its
    // contents would start.
    EXPECT_EQ(SplitLines(decode.output),
              (Lines{Texts::Written(Path("report.txt")), Texts::SizeZeroAt(0x0110), Texts::Written("empty")}));
    EXPECT_EQ(ReadBytes(Path("report.txt")), text);
    EXPECT_TRUE(fs::exists(Path("empty")));
}

TEST_F(Cli, MergedFileCanBeListedTestedAndUnpacked)
{
    std::string text = TextData(30000);
    WriteBytes(Path("a.txt"), text);
    WriteBytes(Path("b.bin"), std::string("\x01\x02\x03", 3));
    RunResult encode = Tessel({"encode", "--merge", "all.lmf", "a.txt", "b.bin"});
    EXPECT_EQ(encode.Status(), 0);
    // The merged file is logged once for each source. The ratio line belongs to b.bin, whose 3
    // bytes are stored raw.
    EXPECT_TRUE(LogHas(encode.output, {Texts::Written("all.lmf"), Texts::kRatioZero, Texts::Written("all.lmf")}));
    RunResult list = Tessel({"list", "all.lmf"});
    EXPECT_EQ(list.Status(), 0);
    // What remains after two headers of 272 bytes and the 3 raw bytes of b.bin is the packed size
    // of a.txt. A merged file of 10547 bytes, for example, would leave 10000.
    uint64_t packed_size = fs::file_size(Path("all.lmf")) - 2 * 272 - 3;
    EXPECT_EQ(list.output, "a.txt\tcompressed\t" + std::to_string(packed_size) + "\t30000\n"
                        "b.bin\traw\t3\t3\n");
    RunResult test = Tessel({"test", "all.lmf"});
    EXPECT_EQ(test.Status(), 0);
    EXPECT_EQ(test.output, "a.txt: well-formed\nb.bin: well-formed\n"
                           "all.lmf: well-formed: every record walks and decodes to its declared size\n");

    // Without -C, decode writes beside the packed file. Working on a copy in another folder keeps
    // the sources from standing in for the results.
    fs::create_directory(Path("out"));
    fs::copy_file(Path("all.lmf"), Path("out/all.lmf"));
    RunResult decode = Tessel({"decode", "out/all.lmf"});
    EXPECT_EQ(decode.Status(), 0);
    EXPECT_EQ(ReadBytes(Path("out/a.txt")), text);
    EXPECT_EQ(ReadBytes(Path("out/b.bin")), std::string("\x01\x02\x03", 3));
}

TEST_F(Cli, AnyFailedFileGivesStatusOne)
{
    WriteBytes(Path("good.txt"), TextData(1000));
    // Merged puts standard error into output as well, so one list can cover failure lines and
    // written files.
    RunResult encode = Tessel({"encode", "missing.txt", "good.txt"}, StandardOut::Merged);
    EXPECT_EQ(encode.Status(), 1);
    EXPECT_TRUE(LogHas(encode.output, {Texts::CannotOpen("missing.txt"), Texts::kSkipping, Texts::Written("good.LZS")}));

    RunResult decode = Tessel({"decode", "good.txt"}, StandardOut::Merged);
    EXPECT_EQ(decode.Status(), 1);
    EXPECT_TRUE(LogHas(decode.output, {Texts::kNoHeader, Texts::PositionAt(0)}));

    // A stream cut short by ten bytes decodes to fewer bytes than it declares.
    std::string packed = ReadBytes(Path("good.LZS"));
    // The payload size at offset 268 is lowered to fit the shortened file, so that the record
    // still walks and only its decoding fails. A packed file of 600 bytes would become 590, with a
    // payload of 590 - 272 = 318.
    std::string cut = packed.substr(0, packed.size() - 10);
    int32_t payload = static_cast<int32_t>(cut.size() - 272);
    cut.replace(268, 4, reinterpret_cast<const char *>(&payload), 4);
    WriteBytes(Path("cut.LZS"), cut);
    RunResult test = Tessel({"test", "cut.LZS", "good.LZS"});
    EXPECT_EQ(test.Status(), 1);
    // Both lines say good.txt because the cut copy keeps the stored name. A packed file with a
    // failed record gets no closing line of its own.
    EXPECT_EQ(test.output, "good.txt: failed\ngood.txt: well-formed\n"
                           "good.LZS: well-formed: every record walks and decodes to its declared size\n");
    // Unlike encode and decode, list prints no skip line after the reason.
    RunResult list = Tessel({"list", "missing.LZS"});
    EXPECT_EQ(list.Status(), 1);
    EXPECT_EQ(list.errors, Printed({Texts::CannotOpen("missing.LZS"),
                                    Texts::Reason("missing.LZS", "No such file or directory")}));
}

TEST_F(Cli, QuietPrintsNothingOnStandardOutputAndKeepsTheStatus)
{
    WriteBytes(Path("a.txt"), TextData(1000));
    RunResult ok = Tessel({"-q", "encode", "a.txt"});
    EXPECT_EQ(ok.Status(), 0);
    EXPECT_EQ(ok.output, "");
    EXPECT_TRUE(fs::exists(Path("a.LZS")));
    // a.txt is plain text without a header, so decoding it fails, and even then standard output
    // stays empty.
    RunResult failed = Tessel({"-q", "decode", "a.txt"});
    EXPECT_EQ(failed.Status(), 1);
    EXPECT_EQ(failed.output, "");
}

TEST_F(Cli, UsageErrorsGiveStatusTwo)
{
    // The cases run from no arguments at all, through an unknown verb and --merge without a path,
    // to verbs and options that lack a file.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"pack", "a"}, {"encode"}, {"encode", "--merge"}, {"encode", "--merge", "x.lmf"}, {"-q"}, {"list"}};
    for (const auto &args : cases) {
        RunResult run = Tessel(args);
        EXPECT_EQ(run.Status(), 2) << testing::PrintToString(args);
        EXPECT_EQ(run.output, "") << testing::PrintToString(args);
        EXPECT_NE(run.errors.find("usage: tessel-cli"), std::string::npos) << testing::PrintToString(args);
    }
    // One case names x.lmf but no source. The arguments must be rejected before the merged file is
    // created.
    EXPECT_FALSE(fs::exists(Path("x.lmf")));
}

TEST_F(Cli, HelpAndVersion)
{
    RunResult help = Tessel({"--help"});
    EXPECT_EQ(help.Status(), 0);
    EXPECT_NE(help.output.find("encode --merge PATH FILE..."), std::string::npos);
    RunResult version = Tessel({"--version"});
    EXPECT_EQ(version.Status(), 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the version number open.
    EXPECT_EQ(version.output.rfind("tessel-cli ", 0), 0u);
}

TEST_F(Cli, LibraryMissingOrIncompleteGivesTheStartUpLinesAndStatusTwo)
{
    WriteBytes(Path("a.txt"), TextData(1000));
    // The program takes LZSS.DLL from its own folder, so copies of the program can be given none,
    // or one that lacks something it needs. Both have to end the same way, before any file is
    // packed.
    fs::create_directory(Path("alone"));
    fs::copy_file(TESSEL_CLI, Path("alone/tessel-cli"));
    fs::create_directory(Path("partial"));
    fs::copy_file(TESSEL_CLI, Path("partial/tessel-cli"));
    fs::copy_file(PARTIAL_CODEC, Path("partial/LZSS.DLL"));
    for (const char *folder : {"alone", "partial"}) {
        RunResult run = Start(Path(std::string(folder) + "/tessel-cli"), {"encode", "a.txt"});
        EXPECT_EQ(run.Status(), 2) << folder;
        EXPECT_EQ(run.errors, kMissingCodec) << folder;
        EXPECT_EQ(run.output, "") << folder;
        EXPECT_FALSE(fs::exists(Path("a.LZS"))) << folder;
    }
}

// An empty entry in LD_LIBRARY_PATH names the working folder: a LZSS.DLL
// planted there must never be loaded, with or without one beside the program.
TEST_F(Cli, LibraryIsNeverTakenFromTheWorkingFolder)
{
    WriteBytes(Path("a.txt"), TextData(1000));
    fs::copy_file(PLANTED_CODEC, Path("LZSS.DLL"));
    fs::create_directory(Path("alone"));
    fs::copy_file(TESSEL_CLI, Path("alone/tessel-cli"));
    fs::create_directory(Path("shipped"));
    fs::copy_file(TESSEL_CLI, Path("shipped/tessel-cli"));
    fs::copy_file(fs::path(TESSEL_CLI).parent_path() / "LZSS.DLL", Path("shipped/LZSS.DLL"));
    // The empty entry is the one before the colon. The loader consults this variable only for a
    // library named without a path.
    const std::vector<std::string> slip{"LD_LIBRARY_PATH=:/nonexistent/lib"};

    // With no library beside the program, the planted one is the only LZSS.DLL in reach of the
    // search path, so the start-up error shows it was not taken.
    RunResult alone = Start(Path("alone/tessel-cli"), {"encode", "a.txt"}, StandardOut::Pipe, slip);
    EXPECT_EQ(alone.Status(), 2);
    EXPECT_EQ(alone.errors, kMissingCodec);
    EXPECT_FALSE(fs::exists(Path("a.LZS")));

    RunResult shipped = Start(Path("shipped/tessel-cli"), {"encode", "a.txt"}, StandardOut::Pipe, slip);
    EXPECT_EQ(shipped.Status(), 0) << shipped.errors;
    EXPECT_TRUE(LogHas(shipped.output, {Texts::Written("a.LZS")}));
    // Loading the planted library would leave this file behind. Checking after both runs covers
    // the program with and without its own library.
    EXPECT_FALSE(fs::exists(Path("LZSS.DLL-was-loaded"))) << "the planted library's constructor ran";
}

// A stored name comes from the packed file: its control bytes must not reach
// a terminal as commands, yet go unchanged into a pipe or a file.
TEST_F(Cli, ControlBytesOfStoredNamesReachNoTerminal)
{
    // ESC, BEL and the carriage return are three control bytes and give three '?', the last two
    // side by side. A carriage return sent as it is would move the cursor back and let "name"
    // overwrite the start of the line.
    const std::string hostile = "evil\x1b]0;owned\x07\rname";
    WriteBytes(Path("evil.LZS"), RawRecord(hostile, "hi"));

    std::string shown = TesselOnTerminal({"list", "evil.LZS"});
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("evil?]0;owned??name\traw\t2\t2"), std::string::npos) << shown;

    RunResult piped = Tessel({"list", "evil.LZS"});
    // The same command into a pipe must give the stored bytes exactly, so that scripts get the
    // real name.
    EXPECT_EQ(piped.output, hostile + "\traw\t2\t2\n");
}

}  // namespace
