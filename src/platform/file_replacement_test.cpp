/*
 * Runs open_for_replacing on real files in a temporary directory and checks what the name holds
 * before close(), after it, and when the sink is dropped without it. Most tests follow one path:
 * set up an earlier file or none, open, write, close or destroy, then compare contents and the
 * directory listing. The listing matters as much as the contents, since a temporary file left
 * behind shows only there.
 */
#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/unfinished_files.h"
#include "temp_dir.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

using Names = std::set<std::string>;

// Names beginning with a dot are kept, because the temporary files are named that way; a directory
// that cannot be opened gives an empty set.
Names entries(const std::string& dir) {
  Names names;
  if (DIR* stream = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(stream)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(stream);
  }
  return names;
}

void write_through(ByteSink& sink, const std::string& bytes) {
  sink.write_all(bytes.data(), bytes.size());
}

// Uses lstat, so a symbolic link reports itself and not its target; the link test depends on that.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(FileReplacementTest, AFileTakesItsNewBytesOnlyOnClose) {
  for (const bool earlier : {true, false}) {
    TempDir dir;
    if (earlier) write_file(dir / "start", "an old tournament\n");
    auto sink = open_for_replacing(dir / "start");
    ASSERT_NE(sink, nullptr);
    write_through(*sink, "crobots a.r b.r\n");
    // While it is written, the name holds the earlier file or none.
    EXPECT_EQ(file_exists(dir / "start"), earlier);
    if (earlier) {
      EXPECT_EQ(read_file(dir / "start"), "an old tournament\n");
    }
    // With an earlier file there are two entries, "start" and the temporary; without one, the
    // temporary alone.
    EXPECT_EQ(entries(dir.path()).size(), earlier ? 2u : 1u) << "one temporary file beside it";
    sink->close();
    EXPECT_EQ(read_file(dir / "start"), "crobots a.r b.r\n");
    EXPECT_EQ(entries(dir.path()), Names{"start"});
  }
}

TEST(FileReplacementTest, AFileNotClosedLeavesTheEarlierOneAndNoTemporaryFile) {
  for (const bool earlier : {true, false}) {
    TempDir dir;
    if (earlier) write_file(dir / "res.html", "<html>old</html>\r\n");
    {
      // The inner block destroys the sink without close(), so its destructor has to discard the
      // temporary file before the listing is taken.
      auto sink = open_for_replacing(dir / "res.html");
      ASSERT_NE(sink, nullptr);
      write_through(*sink, "<html>");
    }
    EXPECT_EQ(entries(dir.path()), earlier ? Names{"res.html"} : Names{});
    if (earlier) {
      EXPECT_EQ(read_file(dir / "res.html"), "<html>old</html>\r\n");
    }
  }
}

// What the handler of a signal that ends the program does.
TEST(FileReplacementTest, RemovingTheUnfinishedFilesLeavesOnlyWholeOnes) {
  TempDir dir;
  write_file(dir / "res.txt", "old\r\n");
  auto text = open_for_replacing(dir / "res.txt");
  auto page = open_for_replacing(dir / "new.html");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(page, nullptr);
  write_through(*text, "half");
  // Called while both sinks are still open, as a signal would find them. "new.html" never got its
  // name, so only the earlier "res.txt" is left.
  remove_unfinished_files();
  EXPECT_EQ(entries(dir.path()), Names{"res.txt"});
  EXPECT_EQ(read_file(dir / "res.txt"), "old\r\n");
}

// Each writer renames a whole file: the name holds one of them, whole.
TEST(FileReplacementTest, TwoWritersAtOnceEachReplaceTheFileWhole) {
  TempDir dir;
  write_file(dir / "start", "earlier\n");
  auto first = open_for_replacing(dir / "start");
  auto second = open_for_replacing(dir / "start");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  write_through(*first, "first, ");
  write_through(*second, "second, whole\n");
  // The writes are interleaved on purpose: each sink has a temporary file of its own, told apart
  // by a serial number, so the pieces cannot mix. The name then holds whichever sink closed last.
  write_through(*first, "whole\n");
  EXPECT_EQ(read_file(dir / "start"), "earlier\n");
  second->close();
  EXPECT_EQ(read_file(dir / "start"), "second, whole\n");
  first->close();
  EXPECT_EQ(read_file(dir / "start"), "first, whole\n");
  EXPECT_EQ(entries(dir.path()), Names{"start"});
}

TEST(FileReplacementTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  TempDir dir;
  write_file(dir / "start", "old\n");
  // 0750 has execute bits, which a file created with 0666 cannot get, so finding them afterwards
  // shows that the mode was copied from the earlier file.
  ASSERT_EQ(::chmod((dir / "start").c_str(), 0750), 0);
  auto sink = open_for_replacing(dir / "start");
  ASSERT_NE(sink, nullptr);
  sink->close();
  EXPECT_EQ(mode_of(dir / "start") & 07777, 0750u);

  for (const mode_t mask : {022, 077}) {
    // The mask belongs to the whole process and acts when the file is created, so it is put back
    // right after the open, before an assertion can leave the test.
    const mode_t previous = ::umask(mask);
    const std::string name = dir / ("new" + std::to_string(mask));
    auto created = open_for_replacing(name);
    ::umask(previous);
    ASSERT_NE(created, nullptr);
    created->close();
    // Mask 022 gives 0644 and mask 077 gives 0600.
    EXPECT_EQ(mode_of(name) & 07777, 0666u & ~mask) << mask;
  }
}

TEST(FileReplacementTest, ALinkKeepsPointingWhereItDidAndItsTargetIsReplaced) {
  TempDir dir;
  make_directory(dir / "results");
  write_file(dir / "results/page.html", "old\r\n");
  // A chain of two links, relative to the directory of each.
  ASSERT_EQ(::symlink("results/page.html", (dir / "inner").c_str()), 0);
  // "res.html" leads to "inner", which leads to "results/page.html".
  ASSERT_EQ(::symlink("inner", (dir / "res.html").c_str()), 0);
  // The target does not exist yet: the write has to create it in "results", not replace the link
  // with a file.
  ASSERT_EQ(::symlink("results/later.csv", (dir / "dangling.csv").c_str()), 0);
  for (const char* name : {"res.html", "dangling.csv"}) {
    auto sink = open_for_replacing(dir / name);
    ASSERT_NE(sink, nullptr) << name;
    write_through(*sink, "new\r\n");
    sink->close();
    // A rename over the name as given would have turned the link into a regular file.
    EXPECT_TRUE(S_ISLNK(mode_of(dir / name))) << name;
    EXPECT_EQ(read_file(dir / name), "new\r\n") << name;
  }
  EXPECT_EQ(read_file(dir / "results/page.html"), "new\r\n");
  EXPECT_TRUE(S_ISLNK(mode_of(dir / "inner")));
  // The temporary files were made beside the targets, so leftovers would show here.
  EXPECT_EQ(entries(dir / "results"), (Names{"later.csv", "page.html"}));
  EXPECT_EQ(entries(dir.path()), (Names{"dangling.csv", "inner", "res.html", "results"}));
}

TEST(FileReplacementTest, ADeviceOrAFifoIsWrittenInPlace) {
  auto device = open_for_replacing("/dev/null");
  ASSERT_NE(device, nullptr);
  write_through(*device, "gone\n");
  device->close();
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));

  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "start").c_str(), 0644), 0);
  // The reader is opened first and without waiting: opening a FIFO only for writing blocks until
  // somebody reads it.
  const int reader = ::open((dir / "start").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto fifo = open_for_replacing(dir / "start");
  ASSERT_NE(fifo, nullptr);
  write_through(*fifo, "crobots a.r b.r\n");
  fifo->close();
  char bytes[64];
  // The line is 15 characters and a newline, all 16 waiting in the FIFO.
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 16);
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(mode_of(dir / "start")));
  EXPECT_EQ(entries(dir.path()), Names{"start"});
}

TEST(FileReplacementTest, WhatCannotBeCreatedStillFailsAtOnce) {
  TempDir dir;
  make_directory(dir / "res.html");
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  // In turn: a directory in the file's place, a missing parent directory, a link that points to
  // itself, and a directory named with a closing slash.
  for (const char* name : {"res.html", "nodir/start", "loop", "res.html/"}) {
    EXPECT_EQ(open_for_replacing(dir / name), nullptr) << name;
  }
  // A read-only file fails exactly when this user may not write it (root may).
  write_file(dir / "locked.txt", "kept\r\n");
  ASSERT_EQ(::chmod((dir / "locked.txt").c_str(), 0444), 0);
  // Asked for the effective user, as open does, so the expectation also holds when the tests run
  // as root.
  const bool writable = ::faccessat(AT_FDCWD, (dir / "locked.txt").c_str(), W_OK, AT_EACCESS) == 0;
  auto locked = open_for_replacing(dir / "locked.txt");
  EXPECT_EQ(locked != nullptr, writable);
  // Where the open succeeded, dropping the sink unclosed must still leave the old contents.
  locked.reset();
  EXPECT_EQ(read_file(dir / "locked.txt"), "kept\r\n");
  EXPECT_EQ(entries(dir.path()), (Names{"locked.txt", "loop", "res.html"}));
}

TEST(FileReplacementTest, TheLongestNameStillGetsATemporaryFile) {
  TempDir dir;
  // 255 bytes is the longest entry name usual file systems take. The temporary name adds dots, a
  // process number and a suffix, so it fits only because it uses just the first 160 characters.
  const std::string name(255, 'n');
  auto sink = open_for_replacing(dir / name);
  ASSERT_NE(sink, nullptr);
  sink->close();
  EXPECT_EQ(entries(dir.path()), Names{name});
}

TEST(FileReplacementTest, AFailedCloseKeepsTheEarlierFile) {
  TempDir dir;
  make_directory(dir / "sub");
  write_file(dir / "sub/start", "earlier\n");
  auto sink = open_for_replacing(dir / "sub/start");
  ASSERT_NE(sink, nullptr);
  write_through(*sink, "new\n");
  // The name is taken by a directory before the rename: it cannot go in place.
  ASSERT_EQ(::rename((dir / "sub/start").c_str(), (dir / "kept").c_str()), 0);
  // A file cannot be renamed over a directory, so the write itself succeeds and close() fails at
  // its last step.
  make_directory(dir / "sub/start");
  write_file(dir / "sub/start/inside", "");
  try {
    sink->close();
    FAIL() << "the rename failed unnoticed";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, WRITE_ERROR);
  }
  sink.reset();
  // The destructor removes the temporary file after a failed close() too, leaving just the
  // directory that took the name.
  EXPECT_EQ(entries(dir / "sub"), Names{"start"});
  EXPECT_EQ(read_file(dir / "kept"), "earlier\n");
}

}  // namespace

}  // namespace zentorio
