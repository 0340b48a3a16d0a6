// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace drovan {
namespace {

namespace fs = std::filesystem;

// Runs writeFileAtomically() and readWholeFile() on real files in a fresh temporary folder for
// each test. A typical test prepares a target with put(), writes to it, then checks its content
// and the listing from names(), where a leftover temporary would show up as an extra entry. Tests
// of failing writes lower the process's file size limit; they either restore it before checking
// anything or do the work in a forked child.
class AtomicFileTest : public ::testing::Test {
  public:
    fs::path folder;

    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs a mutable string, and the folder's name
        // is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "drovan-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // A test may have taken write permission from the folder, and without it the entries could
        // not be removed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::string path(const char* name) const { return (folder / name).string(); }
    // Lists the top level only: links appear under their own names and subfolders are not entered.
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder))
            result.insert(entry.path().filename().string());
        return result;
    }
    // A file that cannot be opened also gives an empty string, so names() is what tells an empty
    // file from a missing one.
    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when put() returns.
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(AtomicFileTest, WritesAndReplacesLeavingNothingElse) {
    const std::string target = path("state.fct");
    // The length is given because the literal holds a NUL: 5 + 1 + 10 = 16 bytes, where a plain
    // conversion would stop after 5.
    const std::string first("first\0with a NUL", 16);
    ASSERT_TRUE(writeFileAtomically(target, first));
    EXPECT_EQ(contentOf(target), first);
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(contentOf(target), "second");
    // Each content is shorter than the one before, 16, 6, then 0 bytes, so a tail left from the
    // old file would show.
    ASSERT_TRUE(writeFileAtomically(target, ""));
    EXPECT_EQ(contentOf(target), "");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
}

TEST_F(AtomicFileTest, ReplacingKeepsThePermissions) {
    const std::string target = path("state.fct");
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, FolderNamesAndMissingFoldersAreRefused) {
    fs::create_directory(folder / "sub");
    put(path("sub") + "/inside", "kept");
    // In turn: an existing folder, the same with a trailing slash, a file in a folder that does
    // not exist, and an empty name.
    for (const std::string& target :
         {path("sub"), path("sub") + "/", path("missing") + "/state.fct", std::string()}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(writeFileAtomically(target, "bytes"));
    }
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    EXPECT_EQ(contentOf(path("sub") + "/inside"), "kept");
    EXPECT_EQ(names(), (std::set<std::string>{"sub"}));
}

TEST_F(AtomicFileTest, AReadOnlyFolderLeavesTheTargetUntouched) {
    const std::string target = path("state.fct");
    put(target, "old");
    // Mode 0500 still allows listing and reading, but no entry can be created, renamed or removed.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_FALSE(writeFileAtomically(target, "new"));
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
}

// A write that fails half-way (here the file size limit, as a full disk would) must not
// reach the target; this holds for every user, root included.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetUntouched) {
    const std::string target = path("state.fct");
    put(target, "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the handler are restored before
    // an assertion can print or leave the test.
    const bool written = writeFileAtomically(target, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Comes after the limit is restored; until then the default action could still end the
    // process.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
}

TEST_F(AtomicFileTest, SymbolicLinksAreKeptAndTheirFinalTargetReplaced) {
    fs::create_directory(folder / "real");
    const std::string real = path("real") + "/state.fct";
    put(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // A relative link to a link to the file, and a link to a file not made yet.
    fs::create_symlink("real/state.fct", folder / "middle");
    // The chain is first, middle, real/state.fct. The absolute link leads to a relative one, which
    // is resolved from the folder that holds it.
    fs::create_symlink(path("middle"), folder / "first");
    fs::create_symlink("real/later.fct", folder / "dangling");
    for (Staging staging : {Staging::Unnamed, Staging::Named}) {
        const std::string bytes = staging == Staging::Unnamed ? "unnamed" : "named";
        ASSERT_TRUE(writeFileAtomically(path("first"), bytes, staging));
        EXPECT_TRUE(fs::is_symlink(folder / "first"));
        EXPECT_TRUE(fs::is_symlink(folder / "middle"));
        EXPECT_EQ(contentOf(real), bytes);
        struct stat info {};
        ASSERT_EQ(::stat(real.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    ASSERT_TRUE(writeFileAtomically(path("dangling"), "created"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(contentOf(path("real") + "/later.fct"), "created");
    EXPECT_EQ(names(), (std::set<std::string>{"real", "middle", "first", "dangling"}));

    // A link to itself never resolves to a file, so the write has to be refused and the link left
    // alone.
    fs::create_symlink("loop", folder / "loop");
    EXPECT_FALSE(writeFileAtomically(path("loop"), "bytes"));
    EXPECT_TRUE(fs::is_symlink(folder / "loop"));
}

TEST_F(AtomicFileTest, AHardLinkedFileChangesUnderEveryName) {
    const std::string target = path("state.fct");
    // Longer than the new content, so a write in place that did not shorten the file would leave a
    // tail.
    put(target, "the old content, longer than the new");
    fs::create_hard_link(target, folder / "other.fct");
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    EXPECT_EQ(contentOf(path("other.fct")), "new");
    EXPECT_EQ(contentOf(target), "new");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode and a link count of 2 show that the file was rewritten in place. A rename
    // would have put a new inode under this name and left other.fct with the old content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct", "other.fct"}));
}

// Writing in place would be refused; a rename must not get round it, for root neither.
TEST_F(AtomicFileTest, AReadOnlyFileIsRefused) {
    const std::string target = path("state.fct");
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_symlink("state.fct", folder / "link");
    for (const char* name : {"state.fct", "link"}) {
        EXPECT_FALSE(writeFileAtomically(path(name), "new")) << name;
        EXPECT_FALSE(writeFileAtomically(path(name), "new", Staging::Named)) << name;
    }
    // With a second name the file is no longer a candidate for replacement by rename, and the
    // write in place has to be refused as well.
    fs::create_hard_link(target, folder / "other");
    EXPECT_FALSE(writeFileAtomically(target, "new"));
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct", "link", "other"}));
}

// The temporary must fit the limit on one name whatever the length of the target's.
TEST_F(AtomicFileTest, NamesUpToTheSystemLimitCanBeSaved) {
    for (std::size_t length : {248, 255}) {
        for (Staging staging : {Staging::Unnamed, Staging::Named}) {
            // A character of two bytes where a cut to the limit would fall.
            const std::string name =
                std::string(241, 'n') + "\xC3\xA9" + std::string(length - 247, 'm') + ".fct";
            ASSERT_EQ(name.size(), length);
            const std::string target = (folder / name).string();
            ASSERT_TRUE(writeFileAtomically(target, "first", staging)) << length;
            ASSERT_TRUE(writeFileAtomically(target, "second", staging)) << length;
            EXPECT_EQ(contentOf(target), "second");
            EXPECT_EQ(names(), (std::set<std::string>{name}));
            // Each round starts without the file, so "first" tests creation and "second"
            // replacement.
            fs::remove(target);
        }
    }
}

// A save killed in the middle of its write (here by the file size limit, whose signal ends
// the process as kill would) leaves the old file and nothing else. With a named temporary,
// SIGTERM removes it before the process ends.
TEST_F(AtomicFileTest, AKilledSaveLeavesNoTemporary) {
    struct Case {
        Staging staging;
        int signal;
    };
    for (const Case& c : {Case{Staging::Unnamed, SIGXFSZ}, Case{Staging::Named, SIGTERM}}) {
        SCOPED_TRACE(c.signal);
        const std::string target = path("state.fct");
        put(target, "old");
        // The signal has to end a process, so the save runs in a child and the parent inspects
        // what is left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The default action of SIGXFSZ may dump core; a limit of 0 keeps a core file from
            // being written.
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            // Raising SIGTERM from the SIGXFSZ handler makes it arrive during the write, without
            // any timing between processes.
            if (c.signal == SIGTERM)
                std::signal(SIGXFSZ, [](int) { std::raise(SIGTERM); });
            else
                std::signal(SIGXFSZ, SIG_DFL);
            // The child may write 1 MiB of the 4 MiB, so the signal comes part of the way through.
            rlimit small{1 << 20, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &small);
            writeFileAtomically(target, std::string(4 << 20, 'x'), c.staging);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        // The child has to die of the signal itself. A write that returned would reach _exit(0)
        // and fail the check above.
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
    }
}

TEST_F(AtomicFileTest, ReadWholeFileReadsRegularFilesOnly) {
    // Three control bytes, six letters and 0xFF make 10; the explicit length carries the leading
    // NUL.
    const std::string bytes("\0\1\2binary\xFF", 10);
    put(path("data"), bytes);
    EXPECT_EQ(readWholeFile(path("data")), bytes);
    put(path("empty"), "");
    // An empty file is a successful read of no bytes, distinct from the false result of a failure.
    EXPECT_EQ(readWholeFile(path("empty")), std::string());

    fs::create_directory(folder / "sub");
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that did not
    // guard against this would hang here.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    for (const char* name : {"sub", "fifo", "missing"})
        EXPECT_FALSE(readWholeFile(path(name))) << name;
}

TEST_F(AtomicFileTest, ReadWholeFileRefusesFilesBeyondOneGibibyte) {
    const std::string huge = path("huge");
    put(huge, "");
    ASSERT_EQ(MaxFileSize, std::size_t{1} << 30);
    // Sparse: no gibibyte is written, the size alone is refused.
    fs::resize_file(huge, MaxFileSize + 1);
    EXPECT_FALSE(readWholeFile(huge));
}

} // namespace
} // namespace drovan
