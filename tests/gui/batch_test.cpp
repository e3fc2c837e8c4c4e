// "Do Encode" and "Do Decode" clicked on real files in a temporary folder:
// packed files appear beside the inputs, unpack to the same bytes, and the
// window ends with an empty list, "_ DONE _" and its controls back on.
#include "TGauge.h"
#include "filedrag.h"
#include "gui_helpers.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

// Each test gets a fresh fixture, so it works in its own temporary folder with its own three
// inputs. No test waits after a click: ExpectFinished() follows at once, so a batch must be over
// by the time click() returns.
class Batch : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(ShowActive(&main_window));
        ASSERT_TRUE(main_window.BtnDoEncode->isEnabled());

        // The repeated sentence gives 3000 * 55 = 165,000 bytes that pack well, the noise 70,000
        // bytes that hardly do. The fixed seed yields the same noise on every run.
        std::string text;
        for (int i = 0; i < 3000; i++)
            text += "the packer packs the file, the window shows the gauge. ";
        std::string noise(70'000, '\0');
        std::mt19937 random(7);
        for (char &byte : noise)
            byte = char(random());
        inputs = {{Path("report.txt"), text}, {Path("empty.dat"), ""}, {Path("noise.bin"), noise}};
        for (const auto &[path, bytes] : inputs)
            ASSERT_TRUE(WriteFile(path, bytes));
    }

    std::string Path(const std::string &name) const
    {
        return QFile::encodeName(folder.path()).toStdString() + "/" + name;
    }

    std::vector<std::string> InputPaths() const
    {
        std::vector<std::string> paths;
        for (const auto &input : inputs)
            paths.push_back(input.first);
        return paths;
    }

    // A result of 0 also proves that packing left the input in place. Once the inputs are gone,
    // only unpacking can bring them back.
    void RemoveInputs()
    {
        for (const auto &input : inputs)
            ASSERT_EQ(std::remove(input.first.c_str()), 0);
    }

    // A file that was not restored reads as "<missing>", which differs from all three contents,
    // the empty one included.
    void ExpectInputsRestored()
    {
        for (const auto &[path, bytes] : inputs)
            EXPECT_EQ(ReadFile(path), bytes) << path;
    }

    void ExpectFinished()
    {
        EXPECT_EQ(main_window.ItemCount(), 0);
        EXPECT_EQ(main_window.StateText->text(), "_ DONE _");
        EXPECT_TRUE(main_window.BtnDoEncode->isEnabled());
        EXPECT_TRUE(main_window.BtnDoDecode->isEnabled());
        EXPECT_TRUE(main_window.acceptDrops());
        EXPECT_EQ(main_window.Gauge2->Progress(), 0);
    }

    QTemporaryDir folder;
    // Full path and expected bytes of each input.
    std::vector<std::pair<std::string, std::string>> inputs;
};

TEST_F(Batch, PacksEachFileBesideItAndUnpacksItAgain)
{
    DropPaths(&main_window, InputPaths());
    main_window.BtnDoEncode->click();
    ExpectFinished();
    const QStringList log = LogLines(log_window);
    // The packed name replaces the extension: report.txt becomes report.LZS.
    for (const char *name : {"report", "empty", "noise"})
        EXPECT_TRUE(log.contains(QString::fromStdString("WRITE_" + Path(name) + ".LZS -> OK."))) << name;
    // An input of no bytes still gives a packed file with content.
    EXPECT_EQ(ReadFile(Path("empty.LZS")).size(), 272u);

    RemoveInputs();
    DropPaths(&main_window, {Path("report.LZS"), Path("empty.LZS"), Path("noise.LZS")});
    main_window.BtnDoDecode->click();
    ExpectFinished();
    ExpectInputsRestored();
}

TEST_F(Batch, MergesIntoTheChosenFileAndUnpacksEveryRecord)
{
    // The dialog's answer is in place before any click that could ask for it.
    dialog->answer = QString::fromStdString(Path("all.lmf"));
    main_window.MergeCheckBox->click();
    DropPaths(&main_window, InputPaths());
    main_window.BtnDoEncode->click();
    ExpectFinished();
    // The run clears the merge choice but leaves the file name in its field.
    EXPECT_FALSE(main_window.MergeChecked());
    EXPECT_EQ(main_window.EditMergeFileName->text(), QString::fromStdString(Path("all.lmf")));
    // This shows only that the merged file can be read; unpacking it below checks what it holds.
    EXPECT_NE(ReadFile(Path("all.lmf")), "<missing>");

    RemoveInputs();
    DropPaths(&main_window, {Path("all.lmf")});
    main_window.BtnDoDecode->click();
    ExpectFinished();
    ExpectInputsRestored();
}

TEST_F(Batch, FailuresAreLoggedAndTheListIsStillEmptied)
{
    // The missing file comes first, so the packed report.txt shows that the batch goes on after a
    // failure.
    DropPaths(&main_window, {Path("not-there.txt"), Path("report.txt")});
    main_window.BtnDoEncode->click();
    ExpectFinished();
    const QStringList log = LogLines(log_window);
    EXPECT_TRUE(log.contains(QString::fromStdString("Error : " + Path("not-there.txt") + " can not be open.")));
    EXPECT_TRUE(log.contains(QString::fromStdString("WRITE_" + Path("report.LZS") + " -> OK.")));
}

TEST_F(Batch, EmptyListClickChangesNothing)
{
    // The window has already logged lines or none; either way the clicks must add nothing, and the
    // state must not turn to "_ DONE _".
    const QStringList before = LogLines(log_window);
    main_window.BtnDoEncode->click();
    main_window.BtnDoDecode->click();
    EXPECT_EQ(LogLines(log_window), before);
    EXPECT_EQ(main_window.StateText->text(), "- Welcome -");
}

}  // namespace
