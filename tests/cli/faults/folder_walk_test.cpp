// tessel-cli -r encode walks a whole tree, however deep and however long its
// paths, and every entry it cannot look at is reported, never left out in
// silence.
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Texts;

constexpr uid_t kNobody = 65534;

// A chain of folders of one name under the test folder's "top", levels
// deep, with a file at each of the chosen depths (0 is top itself). It is
// made, read and removed by descriptors, as its paths are too long for
// the system to take whole.
class FolderChain {
public:
    FolderChain(const fs::path &parent, std::string name, int levels)
        : parent_(parent), name_(std::move(name)), levels_(levels)
    {
        int fd = open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        mkdirat(fd, "top", 0755);
        fd = Down(fd, "top");
        for (int level = 0; level < levels_; level++) {
            mkdirat(fd, name_.c_str(), 0755);
            fd = Down(fd, name_.c_str());
        }
        close(fd);
    }

    ~FolderChain()
    {
        // Each round takes the folder below top up beside it, removes top's
        // files and top, and puts the folder below in its place.
        int parent = open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (;;) {
            int top = openat(parent, "top", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (top < 0)
                break;
            bool deeper = renameat(top, name_.c_str(), parent, "below") == 0;
            for (const std::string &name : Names(top))
                unlinkat(top, name.c_str(), 0);
            close(top);
            unlinkat(parent, "top", AT_REMOVEDIR);
            if (!deeper || renameat(parent, "below", parent, "top") != 0)
                break;
        }
        close(parent);
    }

    // The path of an entry at a depth, as the walk names it.
    std::string PathAt(int depth, const std::string &name) const
    {
        std::string path = (parent_ / "top").string();
        for (int level = 0; level < depth; level++)
            path += "/" + name_;
        return path + "/" + name;
    }

    void Write(int depth, const std::string &name, const Bytes &contents) const
    {
        int folder = OpenDepth(depth);
        int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
        close(fd);
        close(folder);
    }

    // The file's contents; "<missing>" when there is none.
    Bytes Read(int depth, const std::string &name) const
    {
        int folder = OpenDepth(depth);
        int fd = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
        close(folder);
        if (fd < 0)
            return "<missing>";
        Bytes contents;
        char piece[65536];
        ssize_t got;
        while ((got = read(fd, piece, sizeof piece)) > 0)
            contents.append(piece, static_cast<size_t>(got));
        close(fd);
        return contents;
    }

    void Remove(int depth, const std::string &name) const
    {
        int folder = OpenDepth(depth);
        unlinkat(folder, name.c_str(), 0);
        close(folder);
    }

private:
    static int Down(int fd, const char *name)
    {
        int below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        return below;
    }

    int OpenDepth(int depth) const
    {
        int fd = Down(open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "top");
        for (int level = 0; level < depth; level++)
            fd = Down(fd, name_.c_str());
        return fd;
    }

    static std::vector<std::string> Names(int fd)
    {
        std::vector<std::string> names;
        DIR *dir = fdopendir(fcntl(fd, F_DUPFD_CLOEXEC, 0));
        while (const dirent *entry = dir ? readdir(dir) : nullptr)
            if (entry->d_type != DT_DIR)
                names.push_back(entry->d_name);
        if (dir)
            closedir(dir);
        return names;
    }

    fs::path parent_;
    std::string name_;
    int levels_;
};

struct TreeCase {
    const char *what;
    std::string folder_name;
    int levels;
    std::vector<int> file_depths;
};

void PrintTo(const TreeCase &c, std::ostream *os)
{
    *os << c.what;
}

// The name of the file at a depth, without its extension.
std::string FileAt(int depth)
{
    std::string name = "f";
    name += std::to_string(depth);
    return name;
}

class WholeTree : public testing::TestWithParam<TreeCase> {
protected:
    TempFolder work_;
};

TEST_P(WholeTree, EveryFileIsPackedBesideItselfAndUnpacksAgain)
{
    const TreeCase &c = GetParam();
    FolderChain chain(work_.Path(), c.folder_name, c.levels);
    Lines expected;
    for (int depth : c.file_depths) {
        std::string name = FileAt(depth);
        chain.Write(depth, name + ".txt", TextData(3000, static_cast<unsigned>(depth)));
        expected.push_back(Written(chain.PathAt(depth, name + ".LZS")));
    }
    RunOptions limits = CliOptions();
    limits.open_files = 64;  // far fewer than the levels: no descriptor is held per level
    RunResult encode = RunCli({"encode", "-r", (work_.Path() / "top").string()}, limits);
    ASSERT_EQ(encode.exit_status, 0) << encode.Describe();
    EXPECT_TRUE(LogHas(encode.Lines(), expected));
    EXPECT_EQ(encode.errors, "");

    const int deepest = c.file_depths.back();
    const std::string name = FileAt(deepest);
    chain.Remove(deepest, name + ".txt");
    RunResult decode = RunCli({"decode", chain.PathAt(deepest, name + ".LZS")}, limits);
    ASSERT_EQ(decode.exit_status, 0) << decode.Describe();
    EXPECT_EQ(chain.Read(deepest, name + ".txt"), TextData(3000, static_cast<unsigned>(deepest)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeTree,
    testing::Values(
        // Paths past 4096 bytes from depth 17 on.
        TreeCase{"LongPaths", std::string(250, 'n'), 20, {0, 8, 16, 17, 20}},
        TreeCase{"DeepTree", "s", 3000, {0, 1, 1500, 2999, 3000}},
        // Deeper than a walk that recursed on the call stack could go.
        TreeCase{"VeryDeepTree", "s", 12000, {0, 12000}}),
    [](const testing::TestParamInfo<TreeCase> &info) { return std::string(info.param.what); });

TEST(FolderWalk, EntryThatCannotBeLookedAtIsReported)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can set up a folder the user may read but not search";
    TempFolder work;
    fs::permissions(work.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path top = work.Path() / "top";
    fs::create_directories(top / "blind");
    WriteBytes(top / "a.txt", TextData(2000, 1));
    WriteBytes(top / "blind" / "x.txt", TextData(2000, 2));
    WriteBytes(top / "z.txt", TextData(2000, 3));
    for (const fs::path &path : {top, top / "a.txt", top / "z.txt"})
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    // Its names can be read, but nothing in it can be looked at.
    ASSERT_EQ(chmod((top / "blind").c_str(), 0744), 0);

    RunOptions limits = CliOptions();
    limits.user = kNobody;
    RunResult encode = RunCli({"-j", "1", "encode", "-r", top.string()}, limits);
    EXPECT_EQ(encode.exit_status, 1) << encode.Describe();
    Lines expected = {Written((top / "a.LZS").string())};
    Append(expected, Skipped(CannotOpen((top / "blind" / "x.txt").string())));
    expected.push_back(Written((top / "z.LZS").string()));
    EXPECT_TRUE(LogHas(encode.Lines(), expected));
}

// tessel-cli started with its standard output into a pipe that is full, so
// that it stops at its first log line until the test reads the pipe.
class HeldAtFirstLine {
public:
    explicit HeldAtFirstLine(const std::vector<std::string> &arguments)
    {
        RunOptions options = CliOptions();
        options.standard_out = StandardOut::FullPipe;
        child_ = StartCli(arguments, options);
    }

    // Lets it go on, and returns its exit status and what it printed after
    // the filler.
    std::pair<int, std::string> Finish()
    {
        const RunResult run = FinishProcess(child_);
        const size_t printed = run.output.find_first_not_of('#');
        return {run.exited ? run.exit_status : -1, printed == std::string::npos ? "" : run.output.substr(printed)};
    }

private:
    RunningChild child_;
};

// Waits until a file of this name is put in the folder.
void AwaitRenameInto(int watch, const std::string &name)
{
    alignas(inotify_event) char events[4096];
    for (;;) {
        ssize_t got = read(watch, events, sizeof events);
        ASSERT_GT(got, 0);
        for (char *at = events; at < events + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len > 0 && name == event->name)
                return;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

TEST(FolderWalk, FolderReplacedAfterTheWalkIsNotGoneInto)
{
    TempFolder work;
    const fs::path top = work.Path() / "top";
    fs::create_directories(top / "sub");
    fs::create_directories(work.Path() / "elsewhere");
    WriteBytes(top / "a.txt", TextData(2000, 1));
    WriteBytes(top / "sub" / "b.txt", TextData(2000, 2));
    WriteBytes(work.Path() / "elsewhere" / "b.txt", "not the user's");
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, top.c_str(), IN_MOVED_TO), 0);

    HeldAtFirstLine run({"-j", "1", "encode", "-r", top.string()});
    // The walk is over once the first file is packed; the second waits for
    // the first file's line to be read.
    AwaitRenameInto(watch, "a.LZS");
    close(watch);
    fs::rename(top / "sub", top / "sub.moved");
    fs::create_directory_symlink(work.Path() / "elsewhere", top / "sub");
    auto [status, printed] = run.Finish();

    EXPECT_EQ(status, 1);
    Lines expected = {Written((top / "a.LZS").string())};
    Append(expected, Skipped(CannotOpen((top / "sub" / "b.txt").string())));
    EXPECT_TRUE(LogHas(printed, expected));
    EXPECT_EQ(TakeSnapshot(work.Path() / "elsewhere"), (Snapshot{{"b.txt", "not the user's"}}));
}

}  // namespace
