// The drop target: paths of a drop in order, replaced by the next drop,
// refused while drops are off, always taken as a copy, and every other
// event of the owner untouched.
#include "OpenWithPaths.h"
#include "filedrag.h"
#include "gui_helpers.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the events that get as far as the widget's own handler, so one swallowed by the drop
// target would show as a missing count.
struct Owner : QWidget {
    int resize_events = 0;
    int key_events = 0;
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            resize_events++;
        if (event->type() == QEvent::KeyPress)
            key_events++;
        return QWidget::event(event);
    }
};

class FileDragTest : public ::testing::Test {
protected:
    FileDragTest() : drag(new TFileDrag(&owner))
    {
        // The files are copied inside the handler, which proves that the list is already filled
        // when OnDrop runs, not just after the drop has ended.
        drag->OnDrop = [this](TFileDrag *sender) {
            drops++;
            sender_seen = sender;
            files_seen = sender->Files();
        };
    }

    Owner owner;
    TFileDrag *drag;
    int drops = 0;
    TFileDrag *sender_seen = nullptr;
    std::vector<std::string> files_seen;
};

TEST_F(FileDragTest, FillsFilesInOrderBeforeOnDrop)
{
    // Unsorted and with a repeated name, so sorting or dropping duplicates would fail the
    // comparison.
    const std::vector<std::string> paths = {"/tmp/b.txt", "/tmp/a.txt", "/tmp/b.txt", "/tmp/dir"};
    EXPECT_TRUE(owner.acceptDrops());
    const DropResult result = DropPaths(&owner, paths);
    EXPECT_TRUE(result.enter_accepted);
    EXPECT_TRUE(result.drop_accepted);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(sender_seen, drag);
    EXPECT_EQ(files_seen, paths);
    EXPECT_EQ(drag->FileCount(), 4);
}

TEST_F(FileDragTest, AcceptsAMoveOnlyAsACopy)
{
    const DropResult result = DropPaths(&owner, {"/tmp/a.txt"});
    EXPECT_EQ(result.drop_action, Qt::CopyAction);

    // The source offers nothing but a move, so it is refused on entering and OnDrop doesn't run
    // again; the count stays at 1 from the first drop.
    const DropResult move_only = DropUriList(&owner, UriListOf({"/tmp/a.txt"}), QPoint(5, 5),
                                             Qt::MoveAction, Qt::MoveAction);
    EXPECT_FALSE(move_only.enter_accepted);
    EXPECT_EQ(drops, 1);
}

TEST_F(FileDragTest, SecondDropReplacesTheFirst)
{
    DropPaths(&owner, {"/tmp/one", "/tmp/two"});
    DropPaths(&owner, {"/tmp/three"});
    EXPECT_EQ(drag->Files(), std::vector<std::string>{"/tmp/three"});
    EXPECT_EQ(drag->FileCount(), 1);
}

// A web address gives no local path, yet the drop still counts: it replaces the earlier file with
// an empty list, and the handler must cope with that.
TEST_F(FileDragTest, DropWithoutLocalPathsStillRunsOnDrop)
{
    DropPaths(&owner, {"/tmp/one"});
    DropUriList(&owner, "https://example.org/file.txt\r\n");
    EXPECT_EQ(drops, 2);
    EXPECT_TRUE(drag->Files().empty());
    EXPECT_EQ(drag->FileCount(), 0);
}

TEST_F(FileDragTest, RefusesDropsWhileDisabledAndTakesThemAgainWhenEnabled)
{
    drag->SetEnableDrop(false);
    EXPECT_FALSE(owner.acceptDrops());
    EXPECT_FALSE(DropPaths(&owner, {"/tmp/one"}).enter_accepted);
    // Sends a drop with no enter event before it, so the refusal is checked at the drop itself
    // too. The event only points to the mime data, which must live until it has been handled.
    QMimeData mime;
    mime.setData("text/uri-list", UriListOf({"/tmp/one"}));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&owner, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_FALSE(drag->DropPaths({"/tmp/one"}));
    EXPECT_EQ(drops, 0);

    drag->SetEnableDrop(false);  // the same value again: no other effect
    EXPECT_FALSE(drag->EnableDrop());
    drag->SetEnableDrop(true);
    EXPECT_TRUE(owner.acceptDrops());
    EXPECT_TRUE(DropPaths(&owner, {"/tmp/one"}).drop_accepted);
    EXPECT_EQ(drops, 1);
}

TEST_F(FileDragTest, DropWithoutOnDropStillFillsFiles)
{
    drag->OnDrop = nullptr;
    DropPaths(&owner, {"/tmp/x", "/tmp/y"});
    EXPECT_EQ(drag->FileCount(), 2);
}

TEST_F(FileDragTest, OtherEventsReachTheOwnerUnchanged)
{
    const int before = owner.resize_events;
    owner.resize(123, 45);
    // Qt may hold back the resize event of a widget that isn't shown, so one is also sent
    // directly. That is why the check asks for more events than before and not for an exact
    // number.
    QResizeEvent resize(QSize(200, 100), QSize(123, 45));
    QApplication::sendEvent(&owner, &resize);
    EXPECT_GT(owner.resize_events, before);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&owner, &key);
    EXPECT_EQ(owner.key_events, 1);
}

// The owner outlives its drop target here. Deleting the target must turn drops off and leave
// nothing behind that would still handle a drop.
TEST_F(FileDragTest, LetsGoOfTheOwnerWhenDestroyed)
{
    delete drag;
    EXPECT_FALSE(owner.acceptDrops());
    EXPECT_FALSE(DropPaths(&owner, {"/tmp/one"}).enter_accepted);
}

// Accepting drops needs a widget. With a plain QObject the target must still construct and answer
// with its defaults.
TEST(FileDragOwner, AnOwnerThatIsNoWidgetBindsNothing)
{
    QObject owner;
    TFileDrag drag(&owner);
    EXPECT_TRUE(drag.EnableDrop());
    EXPECT_EQ(drag.FileCount(), 0);
}

struct UriCase {
    QByteArray uri_list;
    std::vector<std::string> paths;
};

class UriListPaths : public ::testing::TestWithParam<UriCase> {};

// Paths are compared as bytes, so a name that isn't valid UTF-8 has to survive. In the cases, %20
// becomes a space, while %zz and a cut-off %4 stay as written because they aren't two hex digits.
// Comments, blank lines, other hosts, other schemes and names with a zero byte give no path.
TEST_P(UriListPaths, DecodeToTheFileSystemsBytes)
{
    EXPECT_EQ(LocalPathsFromUriList(GetParam().uri_list), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UriListPaths,
    ::testing::Values(
        UriCase{"file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n", {"/tmp/a b.txt", "/tmp/c"}},
        UriCase{"file:///tmp/caf%C3%A9\n", {"/tmp/caf\xC3\xA9"}},
        UriCase{"file:///tmp/bad%FF%FEname\r\n", {"/tmp/bad\xFF\xFEname"}},  // not UTF-8
        UriCase{"file:///tmp/100%25%26more\r\n", {"/tmp/100%&more"}},
        UriCase{"file:///tmp/odd%zz%4\r\n", {"/tmp/odd%zz%4"}},
        UriCase{"file://localhost/tmp/x\r\n", {"/tmp/x"}},
        UriCase{"FILE:///tmp/upper\r\n", {"/tmp/upper"}},
        UriCase{"# comment\r\nfile:///tmp/x\r\n\r\n", {"/tmp/x"}},
        UriCase{"file://elsewhere.example/tmp/x\r\n", {}},
        UriCase{"https://example.org/x\r\nsmb://server/share/x\r\n", {}},
        UriCase{"file:///tmp/nul%00byte\r\n", {}},
        UriCase{"file:///tmp/%3Fq%23f\r\n", {"/tmp/?q#f"}},
        UriCase{"", {}}));

}  // namespace

namespace {

// The working folder is what relative arguments are joined to; the expected paths keep the order
// and the repeats of the arguments.
struct ArgumentsCase {
    std::vector<std::string> arguments;
    std::string working_folder;
    std::vector<std::string> paths;
};

class ArgumentPaths : public ::testing::TestWithParam<ArgumentsCase> {};

// With /home/u, sub/dir becomes /home/u/sub/dir, and an absolute path stays as it is. The folder /
// gives /x without a doubled slash. An empty argument is skipped, and a relative one gives nothing
// when the folder is empty.
TEST_P(ArgumentPaths, BecomeFullPathsAsADropGivesThem)
{
    EXPECT_EQ(LocalPathsFromArguments(GetParam().arguments, GetParam().working_folder), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentPaths,
    ::testing::Values(
        ArgumentsCase{{"report.txt", "/abs/x.LZS", "sub/dir", "report.txt"},
                      "/home/u",
                      {"/home/u/report.txt", "/abs/x.LZS", "/home/u/sub/dir", "/home/u/report.txt"}},
        ArgumentsCase{{"x"}, "/", {"/x"}},
        ArgumentsCase{{"", "-not-an-option"}, "/w", {"/w/-not-an-option"}},
        // A name that looks like a URI is a name all the same.
        ArgumentsCase{{"file:notes.txt", "file:///tmp/a%20b"}, "/w", {"/w/file:notes.txt", "/w/file:///tmp/a%20b"}},
        ArgumentsCase{{"caf\xE9"}, "/w", {"/w/caf\xE9"}},  // bytes kept as given
        ArgumentsCase{{"relative"}, "", {}}));

}  // namespace
