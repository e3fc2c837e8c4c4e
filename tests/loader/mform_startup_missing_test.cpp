// The main window's logic starting with no codec library to be found, over
// plain controls: the three lines, the log window shown, the buttons and
// drops switched off, the command line's paths not taken. In a folder of its
// own, away from LZSS.DLL; it runs in a folder with a planted LZSS.DLL that
// an empty entry of LD_LIBRARY_PATH (the working folder) would offer.
#include "FakeFormControls.h"
#include "LZSSDLL.h"
#include "LogLines.h"
#include "MFormLogic.h"
#include "PackingJobs.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const char kPlantedLibraryMark[] = "LZSS.DLL-was-loaded";

TEST(FormLogicWithoutLibrary, ReportsTheMissingLibraryAndSwitchesPackingOff)
{
    ASSERT_TRUE(std::filesystem::exists("LZSS.DLL")) << "the planted library is missing";
    std::filesystem::remove(kPlantedLibraryMark);
    FakeFormControls controls;
    TMFormLogic logic(controls, SystemFileAccess());
    controls.logic = &logic;
    logic.SetOpenWithPaths({"/tmp/one.txt"});
    logic.SetStartAction(TStartAction::Pack);
    logic.FormCreate();
    logic.FormActivate();

    std::vector<std::string> expected = LogLines(AboutBanner());
    expected.insert(expected.end(), {"Error: Can not load LZSS.DLL file. ", "Need LZSS.DLL for encode/decode file.",
                                     "recommanded DLL version = 1.3.5"});
    EXPECT_EQ(controls.log, expected);
    EXPECT_EQ(controls.status_text, "recommanded DLL version = 1.3.5");
    EXPECT_TRUE(controls.caption.empty());
    EXPECT_EQ(CodecEntries.Encode, nullptr);
    EXPECT_FALSE(std::filesystem::exists(kPlantedLibraryMark)) << "a LZSS.DLL of the working folder was loaded";

    EXPECT_TRUE(controls.Checked(TCheckBoxId::Log));
    EXPECT_TRUE(controls.log_window_shown);
    EXPECT_FALSE(controls.enabled_buttons[FakeFormControls::Index(TButtonId::DoEncode)]);
    EXPECT_FALSE(controls.enabled_buttons[FakeFormControls::Index(TButtonId::DoDecode)]);
    EXPECT_FALSE(controls.drop_enabled);
    EXPECT_EQ(controls.ItemCount(), 0);
    EXPECT_EQ(controls.start_action_posts, 0);
    logic.FormDestroy();
}

}  // namespace
