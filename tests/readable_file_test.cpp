// SPDX-License-Identifier: GPL-3.0-or-later
// The one check of a file before it is read: never stuck on a FIFO, never
// fed without end, never more than its kind can be, and the real reason
// when it will not do.
#include "platform/readable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr FileKind Small{"a small file", 16};

class ReadableFileTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("readable_file_test_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  std::string Make(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
  }
};

struct Case {
  const char* name;
  std::string path;
  FileCheck check;
  std::string why;
  // What a whole read gives.
  std::string text{};
};

TEST_F(ReadableFileTest, EachKindOfPathGetsItsRealReason) {
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder / "zeros");
  fs::create_symlink(folder / "gone", folder / "dangling");
  std::string text = Make("sixteen", std::string(16, 'x'));
  const Case cases[] = {
      {"a regular file as large as its kind allows", text, FileCheck::Ready, "",
       std::string(16, 'x')},
      {"an empty file", Make("empty", ""), FileCheck::Ready, ""},
      {"nothing there", (folder / "none").string(), FileCheck::Missing, "no such file"},
      {"a link to nothing", (folder / "dangling").string(), FileCheck::Missing, "no such file"},
      {"a folder", folder.string(), FileCheck::Refused, "a folder, not a file"},
      // Opened without blocking, it is turned away at once.
      {"a FIFO", (folder / "fifo").string(), FileCheck::Refused, "not a regular file"},
      {"a link to /dev/zero", (folder / "zeros").string(), FileCheck::Refused,
       "not a regular file"},
      {"one byte too large", Make("seventeen", std::string(17, 'x')), FileCheck::Refused,
       "larger than 16 bytes, too large for a small file"},
      {"a file standing in for a folder", text + "/inside", FileCheck::Refused, "Not a directory"},
      {"a name too long", (folder / std::string(300, 'n')).string(), FileCheck::Refused,
       "File name too long"},
      {"an empty path", "", FileCheck::Missing, "no such file"},
  };
  auto started = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    std::string why = "stale";
    EXPECT_EQ(CheckFileToRead(c.path, Small, why), c.check) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    std::string read = "stale";
    EXPECT_EQ(ReadWholeFile(c.path, Small, read, why), c.check) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    EXPECT_EQ(read, c.text) << c.name;
    std::ifstream stream;
    EXPECT_EQ(OpenFileStream(c.path, Small, stream, why), c.check) << c.name;
    EXPECT_EQ(stream.is_open(), c.check == FileCheck::Ready) << c.name;
  }
  // A FIFO with no writer would have hung any of these for good.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Why a file locked away and one in a folder that cannot be entered will
// not do, as "a|b".
std::string LockedReasons(const std::string& locked, const std::string& inside) {
  std::string first;
  std::string second;
  CheckFileToRead(locked, Small, first);
  CheckFileToRead(inside, Small, second);
  return first + "|" + second;
}

class ReadableFileDeathTest : public ReadableFileTest {};

// Not "not a regular file" for a file in a folder that cannot be entered:
// the real reason. Root passes every permission, so as root the files are
// looked at from a child process that has become nobody.
TEST_F(ReadableFileDeathTest, AFileThatCannotBeOpenedSaysWhy) {
  std::string locked = Make("locked", "x");
  fs::permissions(locked, fs::perms::none);
  fs::create_directories(folder / "shut");
  std::string inside = Make("shut/inside", "x");
  fs::permissions(folder / "shut", fs::perms::none);
  if (geteuid() != 0) {
    EXPECT_EQ(LockedReasons(locked, inside), "Permission denied|Permission denied");
  } else {
    constexpr gid_t Nobody = 65534;
    EXPECT_EXIT(
        {
          if (setgid(Nobody) != 0 || setuid(Nobody) != 0) std::_Exit(3);
          std::fputs(LockedReasons(locked, inside).c_str(), stderr);
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^Permission denied\\|Permission denied$");
  }
  fs::permissions(folder / "shut", fs::perms::owner_all);
}

TEST_F(ReadableFileTest, TheStreamReadsTheFileAndCanGoBackToItsStart) {
  std::string path = Make("lines", "one\ntwo\n");
  std::ifstream stream;
  std::string why;
  ASSERT_EQ(OpenFileStream(path, Small, stream, why), FileCheck::Ready) << why;
  std::string line;
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "one");
  // Replaced meanwhile, the file read is still the one checked.
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  stream.seekg(0);
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "two");
}

}  // namespace
