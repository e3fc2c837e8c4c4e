// tessel-cli's options: -n, -C DIR, -r, -f, --long and --, and their errors.
#include "CliFixture.h"
#include "log_texts.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kinds of thing that can stand under a target's name.
enum class Kind { RegularFile, Symlink, Folder, DanglingSymlink };

// The labels go into SCOPED_TRACE, so that a failure inside the loop tells which kind of target it
// was.
const std::vector<std::pair<Kind, const char *>> kKinds = {
    {Kind::RegularFile, "regular file"},
    {Kind::Symlink, "symbolic link"},
    {Kind::Folder, "folder"},
    {Kind::DanglingSymlink, "dangling symbolic link"},
};

// Make puts something under a target's name, Describe takes it down as text before and after a
// run, and Clear empties the folder between cases. Comparing two descriptions shows whether the
// run touched the target.
class CliOptions : public Cli {
protected:
    // The name of a file's packed file: its extension replaced by ".LZS".
    static std::string PackedNameOf(const std::string &name)
    {
        // Only the last extension goes: f.lmf.txt gives f.lmf.LZS, and lmf, which has no dot,
        // gives lmf.LZS. The names passed in have no folder part, whose dots would count as well.
        const size_t dot = name.rfind('.');
        return (dot == std::string::npos ? name : name.substr(0, dot)) + ".LZS";
    }

    // Expects nothing under the name yet, since creating a link or a folder over an existing entry
    // does not replace it.
    void Make(Kind kind, const std::string &name) const
    {
        switch (kind) {
        case Kind::RegularFile:
            WriteBytes(Path(name), "old contents");
            break;
        case Kind::Symlink:
            // The link gets a real file behind it, so that a write going through the link would
            // show in that file's contents.
            WriteBytes(Path("linked"), "linked contents");
            fs::create_symlink("linked", Path(name));
            break;
        case Kind::Folder:
            fs::create_directory(Path(name));
            // The file inside is what Describe reads back for a folder.
            WriteBytes(Path(name) + "/inside", "inside");
            break;
        case Kind::DanglingSymlink:
            // Nothing is made under "nowhere". A check that follows links would call this target
            // absent, though the name is taken.
            fs::create_symlink("nowhere", Path(name));
            break;
        }
    }

    // What stands under the name: its kind and contents or link target.
    std::string Describe(const std::string &name) const
    {
        std::string path = Path(name);
        // symlink_status looks at the name itself; status would follow a link and report what is
        // behind it, or nothing for a dangling one.
        switch (fs::symlink_status(path).type()) {
        case fs::file_type::not_found:
            return "nothing";
        case fs::file_type::symlink:
            return "link to " + fs::read_symlink(path).string();
        case fs::file_type::directory:
            return "folder holding " + ReadBytes(path + "/inside");
        case fs::file_type::regular:
            return "file holding " + ReadBytes(path);
        default:
            return "something else";
        }
    }

    void Clear() const
    {
        // Hidden names are removed too, so temporary files of one case cannot be taken for those
        // of the next. A link is removed without what it points to.
        for (const auto &entry : fs::directory_iterator(folder_.Path()))
            fs::remove_all(entry.path());
    }
};

// The two lines written for one kept target, each with its line end, so that the texts for several
// targets can simply be added up.
std::string Kept(const std::string &target)
{
    return Texts::ExistsKept(target) + "\n" + Texts::kSkipping + "\n";
}

TEST_F(CliOptions, NoClobberKeepsEveryKindOfTarget)
{
    for (const auto &[kind, label] : kKinds) {
        SCOPED_TRACE(label);
        Clear();
        // The input is good and the target is all that stands in the way, so status 1 can only
        // come from the kept file.
        WriteBytes(Path("a.txt"), TextData(3000));
        Make(kind, "a.LZS");
        std::string before = Describe("a.LZS");
        RunResult encode = Tessel({"-n", "encode", "a.txt"});
        EXPECT_EQ(encode.Status(), 1);
        EXPECT_EQ(encode.errors, Kept("a.LZS"));
        EXPECT_EQ(Describe("a.LZS"), before);

        Clear();
        // For decode the target's name comes from the record, not from in.LZS, so a.txt is what
        // has to be in the way.
        WriteBytes(Path("in.LZS"), RawRecord("a.txt", "new contents"));
        Make(kind, "a.txt");
        before = Describe("a.txt");
        // The long form, placed after the command, is tried here; the encode above has -n before
        // it.
        RunResult decode = Tessel({"decode", "--no-clobber", "in.LZS"});
        EXPECT_EQ(decode.Status(), 1);
        EXPECT_EQ(decode.errors, Kept("a.txt"));
        EXPECT_EQ(Describe("a.txt"), before);

        Clear();
        WriteBytes(Path("a.txt"), TextData(3000));
        WriteBytes(Path("b.txt"), TextData(5000));
        Make(kind, "all.lmf");
        before = Describe("all.lmf");
        RunResult merge = Tessel({"-n", "encode", "--merge", "all.lmf", "a.txt", "b.txt"});
        EXPECT_EQ(merge.Status(), 1);
        // Two inputs go into the one target, and each of them reports it as kept.
        EXPECT_EQ(merge.errors, Kept("all.lmf") + Kept("all.lmf")) << "each input is skipped";
        EXPECT_EQ(Describe("all.lmf"), before);
        // Describe shows only where a link points, so the file behind it is checked on its own.
        if (kind == Kind::Symlink) {
            EXPECT_EQ(ReadBytes(Path("linked")), "linked contents");
        }
        EXPECT_EQ(HiddenEntries(), std::vector<std::string>{}) << "temporary files left";
    }
}

TEST_F(CliOptions, NoClobberWritesWhatIsNew)
{
    // Three records for three outcomes: a.txt is new, b.txt is there already, and the second a.txt
    // meets the file that the first has just written.
    WriteBytes(Path("in.lmf"), RawRecord("a.txt", "new a") + RawRecord("b.txt", "new b") +
                                   RawRecord("a.txt", "second a"));
    WriteBytes(Path("b.txt"), "old b");
    // Merged puts both outputs into one text, where the order of written and kept lines can be
    // checked.
    RunResult decode = Tessel({"-n", "decode", "in.lmf"}, StandardOut::Merged);
    EXPECT_EQ(decode.Status(), 1);
    EXPECT_TRUE(LogHas(decode.output, SplitLines(Texts::Written("a.txt") + "\n" + Kept("b.txt") + Kept("a.txt"))))
        << "the walk goes on past a kept record; a file of this run is kept too";
    EXPECT_EQ(ReadBytes(Path("a.txt")), "new a");
    EXPECT_EQ(ReadBytes(Path("b.txt")), "old b");

    WriteBytes(Path("c.txt"), TextData(2000));
    // Here -n finds no all.lmf in the way, so the merge runs and ends with status 0.
    RunResult encode = Tessel({"-n", "encode", "c.txt", "--merge", "all.lmf"});
    EXPECT_EQ(encode.Status(), 0);
    EXPECT_TRUE(LogHas(encode.output, {Texts::Written("all.lmf")}));
}

TEST_F(CliOptions, WithoutNoClobberAFolderTargetCannotBeOpened)
{
    WriteBytes(Path("a.txt"), TextData(3000));
    Make(Kind::Folder, "a.LZS");
    // Opening a folder for writing fails, so the input is skipped with an error even though
    // nothing asked for the target to be kept.
    RunResult encode = Tessel({"encode", "a.txt"}, StandardOut::Merged);
    EXPECT_EQ(encode.Status(), 1);
    EXPECT_TRUE(LogHas(encode.output, Texts::Skipped(Texts::CannotOpen("a.LZS"))));
    EXPECT_EQ(Describe("a.LZS"), "folder holding inside");
}

TEST_F(CliOptions, OutputFolderReceivesEveryRecordConfinedToIt)
{
    fs::create_directories(Path("packs"));
    fs::create_directories(Path("out"));
    // The two hostile-looking names lead up and out of the folder and to an absolute path. Only
    // their last parts may count: out/up.txt and out/absolute.txt.
    WriteBytes(Path("packs/in.lmf"), RawRecord("a.txt", "aa") + RawRecord("../../up.txt", "up") +
                                         RawRecord("/tmp/absolute.txt", "abs"));
    RunResult decode = Tessel({"decode", "-C", "out", "packs/in.lmf"});
    EXPECT_EQ(decode.Status(), 0);
    EXPECT_TRUE(LogHas(decode.output, {Texts::Written("out/a.txt"), Texts::Written("out/up.txt"),
                                       Texts::Written("out/absolute.txt")}));
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{"a.txt", "absolute.txt", "up.txt"}));
    // With -C nothing is unpacked beside the packed file, where records go otherwise.
    EXPECT_EQ(Entries("packs"), (std::vector<std::string>{"in.lmf"}));
    EXPECT_EQ(ReadBytes(Path("out/up.txt")), "up");

    // The value attached to the option and a closing slash are both accepted, and the slash is not
    // doubled in the names reported. The first run's files are still there, so all three records
    // are kept.
    RunResult attached = Tessel({"-n", "decode", "packs/in.lmf", "-Cout/"});
    EXPECT_EQ(attached.Status(), 1);
    EXPECT_EQ(attached.errors, Kept("out/a.txt") + Kept("out/up.txt") + Kept("out/absolute.txt"));
}

TEST_F(CliOptions, OutputFolderMustBeAnExistingFolder)
{
    WriteBytes(Path("in.LZS"), RawRecord("a.txt", "aa"));
    WriteBytes(Path("plain"), "not a folder");
    // A name that does not exist, one that is a plain file, and the empty name, for which the
    // message has nothing between its colons.
    for (const char *folder : {"missing", "plain", ""}) {
        RunResult decode = Tessel({"decode", "-C", folder, "in.LZS"});
        // Status 2 is for a command line that cannot be run, where 1 is for files that were
        // skipped; the folder is checked before any record is unpacked.
        EXPECT_EQ(decode.Status(), 2) << folder;
        EXPECT_EQ(decode.output, "") << folder;
        // rfind from position 0 only matches at the start, so text may follow the line.
        EXPECT_EQ(decode.errors.rfind("tessel-cli: " + std::string(folder) + ": no such folder\n", 0), 0u)
            << decode.errors;
    }
    EXPECT_FALSE(fs::exists(Path("a.txt")));
}

TEST_F(CliOptions, RecursivePacksEachRegularFileBesideItself)
{
    fs::create_directories(Path("d/sub/deeper"));
    fs::create_directories(Path("elsewhere"));
    WriteBytes(Path("d/a.txt"), TextData(2000, 1));
    WriteBytes(Path("d/sub/b.txt"), TextData(2000, 2));
    WriteBytes(Path("d/sub/deeper/c.txt"), TextData(2000, 3));
    WriteBytes(Path("elsewhere/e.txt"), TextData(2000, 4));
    WriteBytes(Path("loose.txt"), TextData(2000, 5));
    // Both targets are relative to d, where the links stand, and so lead to real entries.
    // Following either one would leave a packed file in elsewhere.
    fs::create_symlink("../elsewhere/e.txt", Path("d/link-to-file"));
    fs::create_symlink("../elsewhere", Path("d/link-to-folder"));
    // Opening this pipe for reading would block for want of a writer, so the walk has to pass it
    // by its type.
    ASSERT_EQ(mkfifo(Path("d/pipe").c_str(), 0600), 0);

    RunResult encode = Tessel({"encode", "-r", "d", "loose.txt"});
    EXPECT_EQ(encode.Status(), 0);
    EXPECT_TRUE(LogHas(encode.output, {Texts::Written("d/a.LZS"), Texts::Written("d/sub/b.LZS"),
                                       Texts::Written("d/sub/deeper/c.LZS"), Texts::Written("loose.LZS")}));
    EXPECT_EQ(Entries("elsewhere"), (std::vector<std::string>{"e.txt"})) << "links are not followed";
    // The list is sorted by bytes, which puts a.LZS before a.txt. No packed file has appeared for
    // either link or for the pipe.
    EXPECT_EQ(Entries("d"), (std::vector<std::string>{"a.LZS", "a.txt", "link-to-file", "link-to-folder",
                                                      "pipe", "sub"}));

    fs::create_symlink("d/sub", Path("named-link"));
    // -n makes the packed files of the first run show up as kept, which proves that the walk went
    // through the link and down into deeper. The closing slash is not doubled.
    RunResult through_link = Tessel({"-n", "encode", "-r", "named-link/"});
    EXPECT_EQ(through_link.errors, Kept("named-link/b.LZS") + Kept("named-link/deeper/c.LZS"))
        << "a link named on the command line is walked";
}

// As gzip does with ".gz": packed once more, a packed file would only grow
// and take its own name, and a later file packed onto it would be refused.
TEST_F(CliOptions, EncodeLeavesPackedFilesAloneUnlessForced)
{
    fs::create_directories(Path("t"));
    WriteBytes(Path("t/g.txt"), TextData(3000));
    ASSERT_EQ(Tessel({"-r", "encode", "t"}).Status(), 0);
    const std::string packed = ReadBytes(Path("t/g.LZS"));
    // The second run finds g.LZS beside g.txt. It leaves the first alone and packs the second onto
    // it again, with status 0, as leaving a file alone is no failure.
    RunResult again = Tessel({"-r", "encode", "t"});
    EXPECT_EQ(again.Status(), 0) << again.Describe();
    EXPECT_EQ(again.output, Printed({Texts::LeftAlonePacked("t/g.LZS"), Texts::Written("t/g.LZS")}));
    // Equal bytes show that g.LZS still holds g.txt packed once, not a packed file packed again.
    EXPECT_EQ(ReadBytes(Path("t/g.LZS")), packed);

    // Case does not matter, but the whole extension does: .LZSS is too long, f.lmf.txt ends in
    // .txt, and lmf and g_LZS have no dot.
    const std::vector<std::pair<std::string, bool>> names = {
        {"a.LZS", true}, {"b.lzs", true}, {"c.Lmf", true}, {"d.LMF", true},
        {"e.LZSS", false}, {"f.lmf.txt", false}, {"lmf", false}, {"g_LZS", false},
    };
    for (const auto &[name, looks_packed] : names) {
        WriteBytes(Path(name), TextData(500));
        RunResult plain = Tessel({"encode", name});
        EXPECT_EQ(plain.Status(), 0) << name;
        EXPECT_EQ(plain.output, looks_packed ? Printed({Texts::LeftAlonePacked(name)}) : Printed({Texts::Written(
                                                                                             PackedNameOf(name))}))
            << name;
        for (const char *force : {"-f", "--force"}) {
            // Remove first, write second: for a.LZS the packed name is the input's own name, so
            // the other order would delete the input. Writing it anew also gives the second
            // spelling of the option the same unpacked contents.
            fs::remove(Path(PackedNameOf(name)));
            WriteBytes(Path(name), TextData(500));
            RunResult forced = Tessel({force, "encode", name});
            EXPECT_EQ(forced.output, Printed({Texts::Written(PackedNameOf(name))})) << name << " " << force;
        }
    }
}

TEST_F(CliOptions, FolderIsNoInputWithoutRecursive)
{
    fs::create_directories(Path("d"));
    WriteBytes(Path("d/a.txt"), TextData(2000));
    RunResult encode = Tessel({"encode", "d"}, StandardOut::Merged);
    // The folder is treated like a file that cannot be opened, and the a.txt inside it is not
    // looked for.
    EXPECT_EQ(encode.Status(), 1);
    EXPECT_TRUE(LogHas(encode.output, Texts::Skipped(Texts::CannotOpen("d"))));
    EXPECT_FALSE(fs::exists(Path("d/a.LZS")));
}

TEST_F(CliOptions, UnreadableFolderUnderRecursiveIsReportedAndSkipped)
{
    // Permission bits do not stop root, so the locked folder would be read and the test would
    // fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    fs::create_directories(Path("d/locked"));
    WriteBytes(Path("d/locked/x.txt"), TextData(100));
    WriteBytes(Path("d/z.txt"), TextData(100));
    chmod(Path("d/locked").c_str(), 0);
    RunResult encode = Tessel({"encode", "-r", "d"}, StandardOut::Merged);
    // Put back before the first check, so that the folder can be read and deleted again however
    // the checks turn out.
    chmod(Path("d/locked").c_str(), 0700);
    EXPECT_EQ(encode.Status(), 1);
    // The walk goes on after the locked folder, and z.txt is still packed; the status of 1 keeps
    // the error from being lost.
    EXPECT_TRUE(LogHas(encode.output, {Texts::CannotOpen("d/locked"), Texts::kSkipping, Texts::Written("d/z.LZS")}));
}

// --only takes the records stored under its names, over all the packed
// files; a name that none of them has fails the run.
TEST_F(CliOptions, OnlyTakesTheChosenRecords)
{
    fs::create_directories(Path("p"));
    // a.txt is stored twice, to show what becomes of a second match, and c.txt under a folder, to
    // show which names find it.
    WriteBytes(Path("p/all.lmf"), RawRecord("a.txt", "first a") + RawRecord("b.bin", "b") +
                                      RawRecord("dir/c.txt", "c") + RawRecord("a.txt", "second a"));
    WriteBytes(Path("p/d.LZS"), RawRecord("d.txt", "d"));
    const std::string not_found = Printed({Texts::NoRecordNamed("zz")});
    // One command line with all it should leave: status, both outputs, and the files in p besides
    // the two packed ones.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
        std::string errors;
        std::vector<std::string> unpacked;
    };
    // The record dir/c.txt is found by c.txt as well as by its full name. A name counts as found
    // if any of the packed files has it, so d.txt is fine though all.lmf lacks it. Asking for zz
    // twice gives one message, and b.bin is still unpacked when zz is missing.
    const Case cases[] = {
        {{"decode", "--only", "b.bin", "p/all.lmf"}, 0, Printed({Texts::Written("p/b.bin")}), "", {"b.bin"}},
        // The second a.txt would replace the first, which this batch wrote.
        {{"decode", "--only=a.txt", "--only", "c.txt", "p/all.lmf"}, 1,
         Printed({Texts::Written("p/a.txt"), Texts::Written("p/c.txt")}),
         Printed(Texts::Skipped(Texts::WouldReplaceBatchFile("p/a.txt"))), {"a.txt", "c.txt"}},
        {{"-j", "4", "decode", "--only", "d.txt", "p/all.lmf", "p/d.LZS"}, 0, Printed({Texts::Written("p/d.txt")}),
         "", {"d.txt"}},
        {{"decode", "--only", "zz", "--only", "b.bin", "p/all.lmf"}, 1, Printed({Texts::Written("p/b.bin")}),
         not_found, {"b.bin"}},
        {{"list", "--only", "dir/c.txt", "p/all.lmf"}, 0, "dir/c.txt\traw\t1\t1\n", "", {}},
        {{"test", "--only", "a.txt", "p/all.lmf", "p/d.LZS"}, 0, "a.txt: well-formed\na.txt: well-formed\n", "", {}},
        {{"test", "--only", "zz", "p/all.lmf"}, 1, "", not_found, {}},
        {{"list", "--only", "zz", "--only", "zz", "p/d.LZS"}, 1, "", not_found, {}},
    };
    for (const Case &c : cases) {
        RunResult run = Tessel(c.args);
        EXPECT_EQ(run.Status(), c.status) << run.Describe();
        EXPECT_EQ(run.output, c.output) << run.Describe();
        EXPECT_EQ(run.errors, c.errors) << run.Describe();
        std::vector<std::string> unpacked = Entries("p");
        // The inputs are taken out of the list, so that what remains is what the run unpacked.
        std::erase(unpacked, "all.lmf");
        std::erase(unpacked, "d.LZS");
        EXPECT_EQ(unpacked, c.unpacked) << run.Describe();
        if (fs::exists(Path("p/a.txt"))) {
            EXPECT_EQ(ReadBytes(Path("p/a.txt")), "first a") << "the first record of a name stays";
        }
        // What one case unpacked must be gone before the next, whose list of files would otherwise
        // include it.
        for (const std::string &name : unpacked)
            fs::remove(Path("p/" + name));
    }
}

TEST_F(CliOptions, LongListingGivesEachRecordsPosition)
{
    std::string first = RawRecord("a.txt", "12345");
    WriteBytes(Path("in.lmf"), first + RawRecord("b.txt", "xy"));
    RunResult list = Tessel({"list", "--long", "in.lmf"});
    EXPECT_EQ(list.Status(), 0);
    // The last column is where the record starts. The first takes 272 bytes before its payload and
    // 5 of payload, 277 in all, so the second starts at 0x115.
    EXPECT_EQ(list.output, "a.txt\traw\t5\t5\t0x00000000\n"
                        "b.txt\traw\t2\t2\t0x00000115\n");
    EXPECT_EQ(first.size(), 0x115u);
}

TEST_F(CliOptions, DoubleDashEndsTheOptions)
{
    // A file whose name is also an option, so that the same word can be tried on both sides of the
    // double dash.
    WriteBytes(Path("-q"), TextData(2000));
    RunResult encode = Tessel({"encode", "--", "-q"});
    EXPECT_EQ(encode.Status(), 0);
    EXPECT_TRUE(LogHas(encode.output, {Texts::Written("-q.LZS")}));

    // A double dash before the command leaves the command itself in place: list is still read as
    // one, and -q.LZS as its file.
    RunResult list = Tessel({"--", "list", "-q.LZS"});
    EXPECT_EQ(list.Status(), 0);
    // Only the start of the line is compared, as the packed size after it is not what this test is
    // about.
    EXPECT_EQ(list.output.rfind("-q\tcompressed\t", 0), 0u) << list.output;

    RunResult without = Tessel({"encode", "-q"});
    EXPECT_EQ(without.Status(), 2) << "-q is an option here, and no file is left";
}

TEST_F(CliOptions, OptionsStandAnywhereBeforeTheDoubleDash)
{
    WriteBytes(Path("a.txt"), TextData(2000));
    // -q still counts after the file's name and silences the written line, so the packed file
    // itself has to show that the run worked.
    RunResult after_files = Tessel({"encode", "a.txt", "-q"});
    EXPECT_EQ(after_files.Status(), 0);
    EXPECT_EQ(after_files.output, "");
    EXPECT_TRUE(fs::exists(Path("a.LZS")));

    // Two short options in one word: n keeps a.LZS from the run before, and q silences standard
    // output while the kept lines still reach standard error.
    RunResult grouped = Tessel({"-qn", "encode", "a.txt"});
    EXPECT_EQ(grouped.Status(), 1);
    EXPECT_EQ(grouped.output, "");
    EXPECT_EQ(grouped.errors, Kept("a.LZS"));

    // The value joined with "=" does the same as a separate word.
    RunResult merge = Tessel({"encode", "--merge=all.lmf", "a.txt"});
    EXPECT_TRUE(LogHas(merge.output, {Texts::Written("all.lmf")}));
}

TEST_F(CliOptions, UsageErrorsNameTheProblem)
{
    WriteBytes(Path("in.LZS"), RawRecord("a.txt", "aa"));
    // Each command line is paired with the text after "tessel-cli: ". A value joined to an unknown
    // option is left out of the message, as for --completion-helper=yes. The last case clashes
    // because standard input goes by the name stdin unless --name gives another.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-x", "decode", "in.LZS"}, "unknown option: -x"},
        {{"decode", "--bogus", "in.LZS"}, "unknown option: --bogus"},
        {{"decode", "in.LZS", "-C"}, "-C needs DIR"},
        {{"encode", "a.txt", "--merge"}, "--merge needs PATH"},
        {{"encode", "-C", ".", "in.LZS"}, "-C is not an option of encode"},
        {{"decode", "-r", "in.LZS"}, "-r is not an option of decode"},
        {{"list", "-n", "in.LZS"}, "-n is not an option of list"},
        {{"test", "--long", "in.LZS"}, "--long is not an option of test"},
        {{"decode", "--merge", "x.lmf", "in.LZS"}, "--merge is not an option of decode"},
        {{"list", "--long=yes", "in.LZS"}, "--long takes no value"},
        {{"--completion-helper=yes"}, "unknown option: --completion-helper"},
        {{"-n"}, "a command and at least one file are needed"},
        {{"pack", "in.LZS"}, "unknown command: pack"},
        {{"encode", "-"}, "encode reads - (standard input) only with -c"},
        {{"list", "-c", "in.LZS"}, "-c is not an option of list"},
        {{"encode", "-c", "--merge", "x.lmf", "in.LZS"}, "--merge does not go with -c"},
        {{"-c", "-n", "decode", "in.LZS"}, "-n does not go with -c"},
        {{"decode", "--stdout", "-C", ".", "in.LZS"}, "-C does not go with -c"},
        {{"encode", "-c", "--name", "x", "in.LZS"}, "--name names standard input, which is read as the FILE -"},
        {{"encode", "-c", "--name", "a/b", "-"}, "bad NAME for --name: a/b"},
        {{"encode", "-c", "-", "stdin"}, "standard input's name stdin is a FILE's too (--name NAME)"},
    };
    for (const auto &[args, problem] : cases) {
        RunResult run = Tessel(args);
        EXPECT_EQ(run.Status(), 2) << problem;
        EXPECT_EQ(run.output, "") << problem;
        // The problem has to come first with the usage text right after it, so a second problem in
        // between would fail the check.
        EXPECT_EQ(run.errors.rfind("tessel-cli: " + problem + "\nusage: tessel-cli", 0), 0u) << run.errors;
    }
    // in.LZS holds a record a.txt that could be unpacked and x.lmf could be a merge target;
    // neither exists, so the errors came before any work.
    EXPECT_FALSE(fs::exists(Path("a.txt")));
    EXPECT_FALSE(fs::exists(Path("x.lmf")));
}

TEST_F(CliOptions, HelpShowsEveryOptionWithExamples)
{
    RunResult help = Tessel({"--help"});
    EXPECT_EQ(help.Status(), 0);
    // The leading line end and the spaces tie each option to the start of its own line, so a
    // mention elsewhere in the text does not count. The order of the options is not checked.
    for (const char *shown : {"\n  -q ", "\n  -j N ", "\n  -n, --no-clobber ", "\n  -r ", "\n      --merge PATH ",
                              "\n  -C DIR ", "\n      --long ", "\n  -- ",
                              "[-n] [-c] [-C DIR] [--only NAME] decode FILE...",
                              "\n      --only NAME ",
                              "\n  -c, --stdout ", "\n  -f, --force ", "\n      --name NAME ",
                              "tessel-cli encode -r photos", "tessel-cli encode -- -q"})
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
}

}  // namespace
