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
#include <unistd.h>

namespace drovan {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
public:
    fs::path folder;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drovan-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::string path(const char* name) const { return (folder / name).string(); }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder)) result.insert(entry.path().filename().string());
        return result;
    }
    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(AtomicFileTest, WritesAndReplacesLeavingNothingElse) {
    const std::string target = path("state.fct");
    const std::string first("first\0with a NUL", 16);
    ASSERT_TRUE(writeFileAtomically(target, first));
    EXPECT_EQ(contentOf(target), first);
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(contentOf(target), "second");
    ASSERT_TRUE(writeFileAtomically(target, ""));
    EXPECT_EQ(contentOf(target), "");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
}

TEST_F(AtomicFileTest, ReplacingKeepsThePermissions) {
    const std::string target = path("state.fct");
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, FolderNamesAndMissingFoldersAreRefused) {
    fs::create_directory(folder / "sub");
    put(path("sub") + "/inside", "kept");
    for (const std::string& target : {path("sub"), path("sub") + "/", path("missing") + "/state.fct", std::string()}) {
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
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFileAtomically(target, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"state.fct"}));
}

TEST_F(AtomicFileTest, ReadWholeFileReadsRegularFilesOnly) {
    const std::string bytes("\0\1\2binary\xFF", 10);
    put(path("data"), bytes);
    EXPECT_EQ(readWholeFile(path("data")), bytes);
    put(path("empty"), "");
    EXPECT_EQ(readWholeFile(path("empty")), std::string());

    fs::create_directory(folder / "sub");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    for (const char* name : {"sub", "fifo", "missing"}) EXPECT_FALSE(readWholeFile(path(name))) << name;
}

TEST_F(AtomicFileTest, ReadWholeFileRefusesFilesBeyondOneGibibyte) {
    const std::string huge = path("huge");
    put(huge, "");
    // Sparse: no gibibyte is written, the size alone is refused.
    fs::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
    EXPECT_FALSE(readWholeFile(huge));
}

} // namespace
} // namespace drovan
