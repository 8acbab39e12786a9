#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "platform/program_exit.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "temp_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(PosixFileSystemTest, OpensFilesButNotDirectoriesOrMissingOnes) {
  TempDir dir;
  write_file(dir / "log.log", "line\r\n");
  ::mkdir((dir / "sub.log").c_str(), 0755);
  PosixFileSystem disk;
  EXPECT_NE(disk.open_for_reading(dir / "log.log"), nullptr);
  EXPECT_EQ(disk.open_for_reading(dir / "sub.log"), nullptr);
  EXPECT_EQ(disk.open_for_reading(dir / "missing.log"), nullptr);
  EXPECT_EQ(disk.open_for_writing(dir / "sub.log"), nullptr);
  EXPECT_EQ(disk.open_for_writing(dir / "no/such/dir/start"), nullptr);
}

TEST(PosixFileSystemTest, WritesCrLfLinesAndReadsThemBack) {
  TempDir dir;
  PosixFileSystem disk;
  {
    TextWriter writer(disk.open_for_writing(dir / "out.txt"));
    writer.write("a");
    writer.write_line("b");
    writer.write_line();
    writer.close();
  }
  EXPECT_EQ(read_file(dir / "out.txt"), "ab\r\n\r\n");
  TextReader reader(disk.open_for_reading(dir / "out.txt"));
  std::string line;
  ASSERT_TRUE(reader.read_line(line, 80));
  EXPECT_EQ(line, "ab");
}

TEST(PosixFileSystemTest, AFullDiskIsRunTimeError101) {
  PosixFileSystem disk;
  auto sink = disk.open_for_writing("/dev/full");
  ASSERT_NE(sink, nullptr);
  TextWriter writer(std::move(sink));
  writer.write_line("crobots -m100 -l200000 a.r b.r <cr >>crobots.log");
  try {
    writer.close();
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 101);
  }
}

TEST(PosixFileSystemTest, SearchesOrdinaryFilesOrEveryEntry) {
  TempDir dir;
  for (const char* name : {"b.r", "A.R", ".hidden.r", "notes.txt", "c.r.bak"}) {
    write_file(dir / name, "");
  }
  ::mkdir((dir / "dir.r").c_str(), 0755);
  ::symlink("b.r", (dir / "link.r").c_str());
  ::symlink("missing", (dir / "broken.r").c_str());
  PosixFileSystem disk;
  EXPECT_EQ(disk.find_entries(dir / "*.r", SearchKind::ordinary_files),
            (Names{"A.R", "b.r", "link.r"}));
  EXPECT_EQ(disk.find_entries(dir / "*.r", SearchKind::every_entry),
            (Names{".hidden.r", "A.R", "b.r", "broken.r", "dir.r", "link.r"}));
  EXPECT_EQ(disk.find_entries(dir / "B*.r", SearchKind::ordinary_files), (Names{"b.r"}));
  EXPECT_EQ(disk.find_entries(dir / "nothere/*.r", SearchKind::every_entry), Names{});
}

TEST(PosixFileSystemTest, SearchesTheCurrentDirectoryForAPatternWithoutSlash) {
  TempDir dir;
  write_file(dir / "here.r", "");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  PosixFileSystem disk;
  const Names found = disk.find_entries("*.r", SearchKind::ordinary_files);
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_EQ(found, Names{"here.r"});
}

TEST(PosixFileSystemTest, TellsTheLocalTimeOfDayOfTheLastChange) {
  TempDir dir;
  write_file(dir / "START.LOG", "");
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 5;
  local.tm_mday = 1;
  local.tm_hour = 10;
  local.tm_min = 16;
  local.tm_sec = 41;
  local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime((dir / "START.LOG").c_str(), &times), 0);
  PosixFileSystem disk;
  const auto time = disk.modification_time(dir / "START.LOG");
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(time->hours, 10);
  EXPECT_EQ(time->minutes, 16);
  EXPECT_EQ(time->seconds, 41);
  EXPECT_FALSE(disk.modification_time(dir / "END.LOG").has_value());
}

}  // namespace
