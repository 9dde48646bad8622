// SPDX-License-Identifier: GPL-3.0-or-later
// Files the game writes whole: the new file or the old one, never half of
// either, and nothing left beside it.
#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("atomic_file_test_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  std::vector<std::string> Names(const fs::path& in) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(in)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(AtomicFileTest, WriteIsWholeOrNothing) {
  std::string reason;
  // A new file gets what the umask leaves of 0666.
  mode_t umaskBefore = umask(027);
  fs::path target = folder / "made" / "kelvaran" / "settings.ini";
  ASSERT_TRUE(WriteFileAtomically(target.string(), "one\n", reason)) << reason;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "two\n", reason)) << reason;
  EXPECT_EQ(ReadFile(target), "two\n");
  // Nothing is left beside it: the temporary file became the file.
  EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"settings.ini"});
  umask(umaskBefore);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One the player keeps to themself stays so.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(target.string(), "three\n", reason)) << reason;
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A file linked from elsewhere is written where it lives.
  fs::path real = folder / "dotfiles" / "settings.ini";
  ASSERT_TRUE(WriteFileAtomically(real.string(), "old\n", reason));
  fs::path link = folder / "linked" / "settings.ini";
  fs::create_directories(link.parent_path());
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteFileAtomically(link.string(), "new\n", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new\n");
}

// A link to where nothing is yet (a dotfiles folder's, made before the
// game first saves) is written through, however it is spelt; a loop of
// links is refused without a file made anywhere.
TEST_F(AtomicFileTest, ALinkToNothingYetIsWrittenThroughAndStays) {
  std::string reason;
  fs::create_directories(folder / "config" / "kelvaran");
  fs::path link = folder / "config" / "kelvaran" / "settings.ini";
  // Relative to the link's own folder, through a second link.
  fs::create_symlink("../dotfiles/kelvaran.ini", folder / "config" / "middle.ini");
  fs::create_symlink("../middle.ini", link);
  ASSERT_TRUE(WriteFileAtomically(link.string(), "first\n", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(folder / "config" / "middle.ini"));
  EXPECT_EQ(ReadFile(folder / "dotfiles" / "kelvaran.ini"), "first\n");
  ASSERT_TRUE(WriteFileAtomically(link.string(), "second\n", reason)) << reason;
  EXPECT_EQ(ReadFile(folder / "dotfiles" / "kelvaran.ini"), "second\n");
  EXPECT_EQ(Names(folder / "dotfiles"), std::vector<std::string>{"kelvaran.ini"});

  fs::path loop = folder / "loop.ini";
  fs::create_symlink("loop.ini", loop);
  EXPECT_FALSE(WriteFileAtomically(loop.string(), "x\n", reason));
  EXPECT_EQ(reason, "cannot write " + loop.string() + ": Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(loop));
}

// A link laid in wait beside the file under a guessable temporary name is
// not written through.
TEST_F(AtomicFileTest, ALinkLaidBesideTheFileIsLeftAlone) {
  fs::path target = folder / "frames.txt";
  fs::path elsewhere = folder / "elsewhere.txt";
  std::ofstream(elsewhere) << "mine\n";
  for (const std::string& lure : {target.string() + ".tmp", target.string() + ".XXXXXX",
                                  target.string() + ".tmp" + std::to_string(getpid())}) {
    fs::create_symlink(elsewhere, lure);
  }
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "log\n", reason)) << reason;
  EXPECT_EQ(ReadFile(target), "log\n");
  EXPECT_EQ(ReadFile(elsewhere), "mine\n");
  EXPECT_EQ(Names(folder).size(), 5u);
}

TEST_F(AtomicFileTest, UnwritableFolderIsReportedAndChangesNothing) {
  std::string reason;
  std::ofstream(folder / "a_file") << "in the way\n";
  fs::path blocked = folder / "a_file" / "kelvaran" / "settings.ini";
  EXPECT_FALSE(WriteFileAtomically(blocked.string(), "x\n", reason));
  EXPECT_EQ(reason,
            "cannot make the folder " + blocked.parent_path().string() + ": Not a directory");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a_file"});
  if (geteuid() != 0) {
    fs::path locked = folder / "locked";
    fs::create_directories(locked);
    std::ofstream(locked / "settings.ini") << "fullscreen=yes\n";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    reason.clear();
    EXPECT_FALSE(WriteFileAtomically((locked / "settings.ini").string(), "x\n", reason));
    EXPECT_EQ(reason, "cannot write in " + locked.string() + ": Permission denied");
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(locked / "settings.ini"), "fullscreen=yes\n");
    EXPECT_EQ(Names(locked), std::vector<std::string>{"settings.ini"});
  }
}

}  // namespace
