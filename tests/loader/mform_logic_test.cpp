// The main window's logic over plain controls, with no window toolkit: the
// start-up report with the codec library beside the program, the check
// boxes, the merge name, the Delete key, drops, the batch's frame (a close
// carried out after it, the windows drawn and served now and then) and the
// gauges. Beside LZSS.DLL in the program folder: start-up finds the library.
#include "FakeFormControls.h"
#include "LZSSDLL.h"
#include "LogLines.h"
#include "MFormLogic.h"
#include "PackingJobs.h"
#include "file_bytes.h"
#include "log_texts.h"
#include "temp_folder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

Lines BannerLines()
{
    return LogLines(AboutBanner());
}

Lines ReadyLines()
{
    Lines lines = BannerLines();
    for (const char *line : {"LZSS.DLL ready", "Library initial code = VORN_LZSS_CODEC_x86", "Library version = 1.2.1",
                             "Library functions :", "GetDLLinfo", "GetDLLversion", "GetFunctions", "Encode", "Decode",
                             "long GetProgressCount", "RegisterProgressEvent", "OnProgressEvent", "GetMaxEncoded",
                             "GetMaxDecoded", "= READY ="})
        lines.push_back(line);
    return lines;
}

class FormLogic : public ::testing::Test {
protected:
    FormLogic()
    {
        controls.logic = &logic;
        logic.FormCreate();
    }
    ~FormLogic() override { logic.FormDestroy(); }

    // The first activation: the start-up report, with the library loaded.
    void StartUp()
    {
        logic.FormActivate();
        ASSERT_EQ(controls.log, ReadyLines());
    }

    // Files of the folder, dropped onto the list.
    void DropNewFiles(const std::vector<std::string> &names)
    {
        std::vector<std::string> paths;
        for (const std::string &name : names) {
            paths.push_back(folder / name);
            WriteBytes(paths.back(), "the packer packs the file, " + name);
        }
        ASSERT_TRUE(controls.DropPaths(paths));
    }

    FakeFormControls controls;
    TMFormLogic logic{controls, SystemFileAccess()};
    TempFolder folder;
};

// Replaces the codec's Encode for one test: the given work runs before each
// file is coded, as the codec reports progress on a large file.
class EncodePreamble {
public:
    explicit EncodePreamble(std::function<void()> work) : saved_(CodecEntries)
    {
        real_encode_ = saved_.Encode;
        preamble_ = std::move(work);
        CodecEntries.Encode = Encode;
    }
    ~EncodePreamble()
    {
        CodecEntries = saved_;
        preamble_ = nullptr;
    }

private:
    static void Encode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
    {
        preamble_();
        real_encode_(dst, dst_len, src, src_len);
    }

    TCodecEntries saved_;
    static inline std::function<void()> preamble_;
    static inline decltype(TCodecEntries::Encode) real_encode_ = nullptr;
};

// Reports progress as the codec does until done() says so, for at most a
// few seconds; how many reports that took.
long ReportProgressUntil(const std::function<bool()> &done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long reports = 0;
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        ProgressCallback();
        reports++;
    }
    return reports;
}

TEST_F(FormLogic, CreationShowsNothing)
{
    EXPECT_TRUE(controls.log.empty());
    EXPECT_TRUE(controls.caption.empty());
    EXPECT_EQ(logic.MergeFileName(), "NO FILE");
}

TEST_F(FormLogic, ReportsTheLibraryAtTheFirstActivationOnly)
{
    logic.FormActivate();
    EXPECT_EQ(controls.log, ReadyLines());
    EXPECT_EQ(controls.status_text, "= READY =");
    EXPECT_EQ(controls.caption, "Tessel v1.2b (VORN_LZSS_CODEC_x86 version1.2.1)");
    EXPECT_TRUE(controls.enabled_buttons[0] && controls.enabled_buttons[1]);
    EXPECT_TRUE(controls.drop_enabled);
    EXPECT_FALSE(controls.checked[FakeFormControls::Index(TCheckBoxId::Log)]);
    EXPECT_FALSE(controls.log_window_shown);
    // The log window hangs under the main window, as wide as it.
    EXPECT_EQ(controls.docks, std::vector<bool>{true});

    logic.FormActivate();
    EXPECT_EQ(controls.log, ReadyLines());
    EXPECT_EQ(controls.docks.size(), 1u);
}

struct StartCase {
    const char *name;
    bool with_paths;
    TStartAction action;
    int posts;
};

void PrintTo(const StartCase &c, std::ostream *out) { *out << c.name; }

class FormStartAction : public FormLogic, public ::testing::WithParamInterface<StartCase> {};

// The command line's paths are taken like a drop after the report; its
// batch is posted, to run once the activation is over.
TEST_P(FormStartAction, TakesThePathsAfterTheReportAndPostsTheBatch)
{
    const StartCase c = GetParam();
    const std::string input = folder / "one.txt";
    WriteBytes(input, "one file, packed from the command line");
    if (c.with_paths)
        logic.SetOpenWithPaths({input});
    logic.SetStartAction(c.action);
    logic.FormActivate();

    Lines expected = ReadyLines();
    if (c.with_paths)
        expected.push_back(Texts::Added(input));
    EXPECT_EQ(controls.log, expected);
    EXPECT_EQ(controls.ItemCount(), c.with_paths ? 1 : 0);
    ASSERT_EQ(controls.start_action_posts, c.posts);
    if (!c.posts)
        return;
    controls.checked[FakeFormControls::Index(TCheckBoxId::Merge)] = true;
    logic.RunStartAction();
    // One packed file per input, shown in the log window.
    EXPECT_TRUE(controls.log_window_shown);
    EXPECT_FALSE(logic.MergeChecked());
    EXPECT_TRUE(ContainsLine(controls.log, Texts::Written(folder / "one.LZS")));
    EXPECT_EQ(controls.ItemCount(), 0);
    EXPECT_EQ(controls.state_text, Texts::kDone);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormStartAction,
                         ::testing::Values(StartCase{"PathsAlone", true, TStartAction::None, 0},
                                           StartCase{"PackWithoutPaths", false, TStartAction::Pack, 0},
                                           StartCase{"PackThePaths", true, TStartAction::Pack, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CheckCase {
    const char *name;
    TCheckBoxId box;
    bool before;
    bool after;
    int shown_changes;  // ShowChecked calls
    int log_window_shows;
    int log_window_hides;
    int dialogs;
};

void PrintTo(const CheckCase &c, std::ostream *out) { *out << c.name; }

class FormSetChecked : public FormLogic, public ::testing::WithParamInterface<CheckCase> {};

// A change runs the box's handler once, as a click does; the state the box
// already has runs nothing.
TEST_P(FormSetChecked, RunsTheHandlerOnlyOnAChange)
{
    const CheckCase c = GetParam();
    controls.checked[FakeFormControls::Index(c.box)] = c.before;
    logic.SetChecked(c.box, c.after);
    EXPECT_EQ(controls.Checked(c.box), c.after);
    EXPECT_EQ(controls.show_checked_calls, c.shown_changes);
    EXPECT_EQ(controls.log_window_shows, c.log_window_shows);
    EXPECT_EQ(controls.log_window_hides, c.log_window_hides);
    EXPECT_EQ(int(controls.dialog_runs.size()), c.dialogs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormSetChecked,
    ::testing::Values(CheckCase{"LogTicked", TCheckBoxId::Log, false, true, 1, 1, 0, 0},
                      CheckCase{"LogAlreadyTicked", TCheckBoxId::Log, true, true, 0, 0, 0, 0},
                      CheckCase{"LogCleared", TCheckBoxId::Log, true, false, 1, 0, 1, 0},
                      CheckCase{"LogAlreadyClear", TCheckBoxId::Log, false, false, 0, 0, 0, 0},
                      CheckCase{"MergeTicked", TCheckBoxId::Merge, false, true, 1, 0, 0, 1},
                      CheckCase{"MergeAlreadyTicked", TCheckBoxId::Merge, true, true, 0, 0, 0, 0},
                      CheckCase{"MergeCleared", TCheckBoxId::Merge, true, false, 1, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The toolkit calls the box's handler after a click changed its state.
void ClickMerge(FakeFormControls &controls, TMFormLogic &logic)
{
    bool &checked = controls.checked[FakeFormControls::Index(TCheckBoxId::Merge)];
    checked = !checked;
    logic.MergeCheckBoxClick();
}

TEST_F(FormLogic, TickingMergeAsksForTheFileAndStartsAtTheLastOneChosen)
{
    ClickMerge(controls, logic);  // cancelled
    ASSERT_EQ(controls.dialog_runs.size(), 1u);
    const TSaveDialogRequest &first = controls.dialog_runs[0];
    EXPECT_EQ(first.Title, "Save to (Merged file : LMF)");
    EXPECT_EQ(first.Filter, "LZSS Merged File (LMF)|*.lmf");
    EXPECT_EQ(first.DefaultExt, "lmf");
    EXPECT_EQ(first.FileName, "");
    EXPECT_TRUE(logic.MergeChecked());
    EXPECT_EQ(logic.MergeFileName(), "NO FILE");
    EXPECT_EQ(controls.merge_file_name_text, "NO FILE");

    ClickMerge(controls, logic);  // cleared: no dialog
    controls.dialog_answer = "/tmp/out/all files.lmf";
    ClickMerge(controls, logic);
    EXPECT_EQ(controls.dialog_runs.size(), 2u);
    EXPECT_EQ(logic.MergeFileName(), "/tmp/out/all files.lmf");
    EXPECT_EQ(controls.merge_file_name_text, "/tmp/out/all files.lmf");

    ClickMerge(controls, logic);
    controls.dialog_answer.reset();
    ClickMerge(controls, logic);  // starts at the name chosen, cancelled: kept
    ASSERT_EQ(controls.dialog_runs.size(), 3u);
    EXPECT_EQ(controls.dialog_runs[2].FileName, "/tmp/out/all files.lmf");
    EXPECT_EQ(logic.MergeFileName(), "/tmp/out/all files.lmf");
}

struct KeyCase {
    const char *name;
    int key;
    int selected;
    std::vector<std::string> items_after;
};

void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }

class FormListKey : public FormLogic, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormListKey, DeleteRemovesTheSelectedItemOnly)
{
    const KeyCase c = GetParam();
    controls.items = {"/tmp/1", "/tmp/2", "/tmp/3"};
    controls.selected = c.selected;
    logic.FileListBoxKeyDown(c.key);
    EXPECT_EQ(controls.items, c.items_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormListKey,
    ::testing::Values(KeyCase{"DeleteOnTheSelected", 46, 1, {"/tmp/1", "/tmp/3"}},
                      KeyCase{"DeleteWithoutSelection", 46, -1, {"/tmp/1", "/tmp/2", "/tmp/3"}},
                      KeyCase{"BackspaceOnTheSelected", 8, 1, {"/tmp/1", "/tmp/2", "/tmp/3"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormLogic, DeleteOnAnEmptyListDoesNothing)
{
    controls.selected = 0;  // what a list may still say once emptied
    logic.FileListBoxKeyDown(46);
    EXPECT_TRUE(controls.items.empty());
}

TEST_F(FormLogic, DropsAppendThePathsInOrderAndLogEach)
{
    controls.items = {"already there"};
    const std::vector<std::string> paths = {"/tmp/b & c.txt", "/tmp/a.txt", "/tmp/a.txt"};
    logic.FileDragDrop(paths);
    EXPECT_EQ(controls.items, (std::vector<std::string>{"already there", "/tmp/b & c.txt", "/tmp/a.txt", "/tmp/a.txt"}));
    EXPECT_EQ(controls.log, (Lines{Texts::Added(paths[0]), Texts::Added(paths[1]), Texts::Added(paths[2])}));
    EXPECT_EQ(controls.status_text, Texts::Added(paths[2]));
}

TEST_F(FormLogic, AddLogBreaksTheLogsLinesAndShowsTheWholeTextInTheStatusBar)
{
    logic.AddLog("first\rsecond\r\nthird\n");
    EXPECT_EQ(controls.log, (Lines{"first", "second", "third"}));
    EXPECT_EQ(controls.status_text, "first\rsecond\r\nthird\n");
}

TEST_F(FormLogic, MotionOverTheBareWindowHangsTheLogUnderItKeepingItsWidth)
{
    logic.FormMouseMove();
    EXPECT_EQ(controls.docks, std::vector<bool>{false});
}

TEST_F(FormLogic, AtRestACloseEndsTheRunAtOnce)
{
    logic.CloseQuery();
    EXPECT_EQ(controls.end_runs, 1);
}

// The window system asks to close while the batch holds the message loop:
// the run ends once the batch has written everything, and only then.
TEST_F(FormLogic, ACloseDuringABatchEndsTheRunOnceTheBatchHasEnded)
{
    StartUp();
    DropNewFiles({"first.txt", "second.txt"});
    const std::string last_output = folder / "second.LZS";
    controls.on_serve = [&] {
        if (controls.serves == 1)
            logic.CloseQuery();
    };
    bool running_at_end = true;
    bool written_at_end = false;
    controls.on_end_run = [&] {
        running_at_end = logic.BatchRunning();
        written_at_end = std::filesystem::exists(last_output);
    };
    EncodePreamble slow([&] { ReportProgressUntil([&] { return controls.serves > 0; }); });
    logic.BtnDoEncodeClick();

    ASSERT_GE(controls.serves, 1) << "the window system was never served during the batch";
    EXPECT_EQ(controls.end_runs, 1);
    EXPECT_FALSE(running_at_end);
    EXPECT_TRUE(written_at_end);
    EXPECT_EQ(controls.focused, std::vector<TButtonId>{TButtonId::DoEncode});
    EXPECT_EQ(controls.state_text, Texts::kDone);
}

TEST_F(FormLogic, AClickDuringABatchStartsNoOther)
{
    StartUp();
    DropNewFiles({"first.txt"});
    controls.on_serve = [&] { logic.BtnDoDecodeClick(); };
    EncodePreamble slow([&] { ReportProgressUntil([&] { return controls.serves > 0; }); });
    logic.BtnDoEncodeClick();

    ASSERT_GE(controls.serves, 1);
    // Each batch gives the focus back to its button as it ends.
    EXPECT_EQ(controls.focused, std::vector<TButtonId>{TButtonId::DoEncode});
    EXPECT_FALSE(ContainsLine(controls.log, Texts::kSkipping));
    EXPECT_TRUE(ContainsLine(controls.log, Texts::Written(folder / "first.LZS")));
}

// The codec reports progress far more often than the windows can be drawn
// whole and the window system served: both come now and then, not with
// every report, and never at rest.
TEST_F(FormLogic, ProgressDrawsTheWindowsWholeAndServesNowAndThenOnlyDuringABatch)
{
    StartUp();
    DropNewFiles({"first.txt"});
    long reports = 0;
    int redraws_in_batch = 0;
    EncodePreamble slow([&] {
        reports += ReportProgressUntil([&] { return controls.whole_redraws >= 3 && controls.serves >= 3; });
        redraws_in_batch = controls.whole_redraws;
    });
    logic.BtnDoEncodeClick();
    ASSERT_GE(redraws_in_batch, 3);
    EXPECT_GT(reports, 10L * redraws_in_batch);
    EXPECT_LT(controls.serves, reports / 10);

    const int whole_redraws = controls.whole_redraws;
    const int serves = controls.serves;
    for (int i = 0; i < 1000; i++)
        ProgressCallback();
    EXPECT_EQ(controls.whole_redraws, whole_redraws);
    EXPECT_EQ(controls.serves, serves);
}

int32_t fake_progress = 0;
int32_t FakeProgressCount() { return fake_progress; }

TEST_F(FormLogic, AGaugeIsShownAndDrawnOnlyWhenItsPercentageChanges)
{
    const TCodecEntries saved = CodecEntries;
    CodecEntries.GetProgressCount = FakeProgressCount;
    const int gauge1 = FakeFormControls::Index(TGaugeId::Gauge1);

    logic.SetGauge1Max(1000);
    EXPECT_EQ(controls.gauge_shows[gauge1], 1);
    EXPECT_EQ(controls.gauges[gauge1].MaxValue(), 1000);
    for (fake_progress = 1; fake_progress <= 1000; fake_progress++)
        ProgressCallback();
    EXPECT_EQ(controls.gauges[gauge1].Progress(), 1000);
    EXPECT_EQ(controls.gauge_shows[gauge1], 1 + 100);
    // The new maximum with the first report, then one per new percentage.
    EXPECT_EQ(controls.changed_redraws, 1 + 100);

    fake_progress = 5000;  // beyond the maximum: full, nothing new to show
    ProgressCallback();
    logic.SetGauge1Max(1000);
    EXPECT_EQ(controls.gauge_shows[gauge1], 101);
    EXPECT_EQ(controls.changed_redraws, 101);
    EXPECT_EQ(controls.gauge_shows[FakeFormControls::Index(TGaugeId::Gauge2)], 0);
    CodecEntries = saved;
}

}  // namespace
