// `Tessel --unpack FILE...` and `Tessel --pack FILE...`: the command line
// read into a request, and the window that lists the files, runs the batch
// of its own accord and ends with the log window showing how it went.
#include "PackNames.h"
#include "TPackHeader.h"
#include "TesselArguments.h"
#include "gui_helpers.h"
#include "log_texts.h"
#include "plain_lzss.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace {

// One command line and what reading it must give. The default for display_given lets a row leave
// it out unless a display option is among its arguments.
struct RequestCase {
    std::vector<std::string> arguments;
    TCommandKind kind;
    TStartAction action;
    std::vector<std::string> paths;
    bool display_given = false;
};

class CommandLine : public ::testing::TestWithParam<RequestCase> {};

TEST_P(CommandLine, ReadsTheOptionsBeforeTheFirstDoubleDashAndNamesFilesWithTheRest)
{
    // "/w" stands for the working folder: a relative name is joined to it, so "a.LZS" becomes
    // "/w/a.LZS", while "/b.lmf" is absolute and stays as it is.
    const TCommandLine command = ReadCommandLine(GetParam().arguments, "/w");
    EXPECT_EQ(command.kind, GetParam().kind);
    // Compares two truths, so it fails both for a usage error without a message and for a message
    // with another kind.
    EXPECT_EQ(command.kind == TCommandKind::UsageError, !command.error.empty()) << command.error;
    EXPECT_EQ(command.request.action, GetParam().action);
    EXPECT_EQ(command.request.paths, GetParam().paths);
    EXPECT_EQ(command.display_given, GetParam().display_given);
}

constexpr TCommandKind kStart = TCommandKind::Start;
constexpr TCommandKind kUsage = TCommandKind::UsageError;

// Order matters in several rows. "--help" before "-x" is still a request for help, but "-x" before
// "--help" is a usage error. Just the first "--" ends the options; a second one names the file
// "/w/--". Rows that do not start the window expect no action and no paths, even when "--pack" was
// given.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        RequestCase{{}, kStart, TStartAction::None, {}},
        RequestCase{{"a.LZS", "/b.lmf"}, kStart, TStartAction::None, {"/w/a.LZS", "/b.lmf"}},
        RequestCase{{"--unpack", "a.LZS", "/tmp/b c.lmf"}, kStart, TStartAction::Unpack, {"/w/a.LZS", "/tmp/b c.lmf"}},
        RequestCase{{"--pack", "file:notes.txt"}, kStart, TStartAction::Pack, {"/w/file:notes.txt"}},
        RequestCase{{"report.txt", "--pack", "/x/y"}, kStart, TStartAction::Pack, {"/w/report.txt", "/x/y"}},
        RequestCase{{"--pack"}, kStart, TStartAction::Pack, {}},
        RequestCase{{"--pack", "--", "--unpack", "-x", "--"}, kStart, TStartAction::Pack, {"/w/--unpack", "/w/-x", "/w/--"}},
        RequestCase{{"--", "--help"}, kStart, TStartAction::None, {"/w/--help"}},
        RequestCase{{"a.txt", "--help", "-x"}, TCommandKind::Help, TStartAction::None, {}},
        RequestCase{{"--version", "--pack"}, TCommandKind::Version, TStartAction::None, {}},
        // Qt's own options and their values are Qt's, not files.
        RequestCase{{"-display", ":3", "-style=fusion", "--platform", "xcb", "-reverse", "a"},
                    kStart, TStartAction::None, {"/w/a"}, true},
        RequestCase{{"--unpacked"}, kUsage, TStartAction::None, {}},
        RequestCase{{"-x", "--help"}, kUsage, TStartAction::None, {}},
        RequestCase{{"-"}, kUsage, TStartAction::None, {}},
        RequestCase{{"--pack", "--unpack"}, kUsage, TStartAction::None, {}},
        RequestCase{{"a", "-display"}, kUsage, TStartAction::None, {}}));

class StartAction : public WindowTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test writes to a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::string Path(const std::string &name) const
    {
        // encodeName turns Qt's string into the bytes the file system uses, the form in which the
        // window's logic takes its paths.
        return QFile::encodeName(folder.path()).toStdString() + "/" + name;
    }

    // Starts the window with these files and this request, and waits for its batch to end.
    void StartWith(TStartAction action, const std::vector<std::string> &paths)
    {
        // The paths and the action must be set before the window is shown, because the first
        // activation takes them. The batch is posted rather than run at once, so the wait below
        // has to keep the event loop turning, which qWaitFor does for up to ten seconds.
        main_window.Logic().SetOpenWithPaths(paths);
        main_window.Logic().SetStartAction(action);
        ASSERT_TRUE(ShowActive(&main_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return main_window.StateText->text() == Texts::kDone; }, 10000));
    }

    // The state after a batch started from the command line: the list emptied, the log box ticked
    // with its window visible, and merging off.
    void ExpectShownFinished(QPushButton *button)
    {
        EXPECT_EQ(main_window.ItemCount(), 0);
        EXPECT_TRUE(main_window.LogCheckBox->isChecked());
        EXPECT_TRUE(log_window.isVisible());
        EXPECT_FALSE(main_window.Logic().MergeChecked());
        // The log window shown may hold the activation; within the main
        // window the focus is back on the button.
        EXPECT_EQ(main_window.focusWidget(), button);
        EXPECT_TRUE(LogShowsItsLastLine(log_window));
    }

    // A single packed file of one compressed record, coded by the plain coder.
    std::string PackedRecord(const std::string &stored_name, const std::string &contents)
    {
        // Leaves room for data that does not shrink: one extra byte for every eight, plus 16. For
        // 5003 bytes that is 45027 / 8 = 5628, and 5644 with the margin. The coder reports the
        // length it used, and the resize below cuts the rest off.
        std::string stream(contents.size() * 9 / 8 + 16, '\0');
        uint32_t stream_size = 0;
        PlainLzss coder;
        coder.Encode(reinterpret_cast<uint8_t *>(stream.data()), &stream_size,
                     reinterpret_cast<const uint8_t *>(contents.data()), uint32_t(contents.size()));
        stream.resize(stream_size);
        // Starts from zeros so that fields not assigned below have a known value in the file.
        TPackHeader header = {};
        std::memcpy(header.Magic, kPackMagic, sizeof header.Magic);
        header.Version = kPackVersion;
        header.Compressed = 1;
        FillNameField(header.StoredName, stored_name);
        // Taken after the resize, so it counts the coded bytes and not the larger buffer.
        header.PayloadSize = int32_t(stream.size());
        // The header goes out as it lies in memory, directly followed by its payload. A record is
        // thus complete in itself, and joining several gives a merged file.
        return std::string(reinterpret_cast<const char *>(&header), sizeof header) + stream;
    }

    // A fresh fixture is made for every test, so each has its own folder, which is removed with
    // its contents when the fixture goes.
    QTemporaryDir folder;
};

TEST_F(StartAction, PackListsTheFilesAndPacksEachBesideIt)
{
    const std::string text(20'000, 't');
    ASSERT_TRUE(WriteFile(Path("notes.txt"), text));
    ASSERT_TRUE(WriteFile(Path("empty"), ""));
    // A line wider than the log window brings up its sideways scroll bar.
    const std::string missing = std::string(150, 'm') + ".txt";
    // The missing file is listed as well: the batch must log that it cannot be opened and still
    // reach its end.
    StartWith(TStartAction::Pack, {Path("notes.txt"), Path("empty"), Path(missing)});

    ExpectShownFinished(main_window.BtnDoEncode);
    const QStringList log = LogLines(log_window);
    for (const std::string &line :
         {Texts::Added(Path("notes.txt")), Texts::Added(Path("empty")), Texts::Written(Path("notes.LZS")),
          Texts::Written(Path("empty.LZS")), Texts::CannotOpen(Path(missing))})
        EXPECT_TRUE(log.contains(QString::fromStdString(line))) << line;
    // A run of 20,000 equal letters packs well enough to outweigh the header, while the empty file
    // below yields a header with no payload.
    EXPECT_LT(ReadFile(Path("notes.LZS")).size(), text.size());
    EXPECT_EQ(ReadFile(Path("empty.LZS")).size(), kHeaderSize);
    EXPECT_EQ(ReadFile(Path("notes.txt")), text);
}

TEST_F(StartAction, UnpackListsThePackedFilesAndUnpacksEachBesideIt)
{
    const std::string letter = "Dear reader, dear reader, dear reader of packed files.\n";
    // 5003 bytes: a long run of one character, then an ending that breaks it, so a wrong length or
    // a lost tail shows in the comparison.
    const std::string table = std::string(5000, ';') + "end";
    ASSERT_TRUE(WriteFile(Path("letter.LZS"), PackedRecord("letter.txt", letter)));
    // Two records in one file must give two files. The second repeats the letter's text under
    // another stored name, so its output does not overwrite letter.txt.
    ASSERT_TRUE(WriteFile(Path("both.lmf"), PackedRecord("table.csv", table) + PackedRecord("copy.txt", letter)));
    StartWith(TStartAction::Unpack, {Path("letter.LZS"), Path("both.lmf")});

    ExpectShownFinished(main_window.BtnDoDecode);
    // The outputs are named after the names stored in the records, not after the packed files:
    // both.lmf gives table.csv and copy.txt.
    EXPECT_EQ(ReadFile(Path("letter.txt")), letter);
    EXPECT_EQ(ReadFile(Path("table.csv")), table);
    EXPECT_EQ(ReadFile(Path("copy.txt")), letter);
    const QStringList log = LogLines(log_window);
    for (const std::string &line : {Texts::Added(Path("letter.LZS")), Texts::Added(Path("both.lmf"))})
        EXPECT_TRUE(log.contains(QString::fromStdString(line))) << line;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // offending log lines.
    EXPECT_EQ(log.filter(QStringLiteral("Error")), QStringList());
}

}  // namespace
