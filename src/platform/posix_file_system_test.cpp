/*
 * Tries PosixFileSystem on real files, in nearly every test inside a TempDir that the test or case
 * makes and fills for itself. Two tests put the same calls to a MemoryFileSystem holding the same
 * files, so both disks must answer alike. What ends up on the real disk is read back with
 * snapshot, read_file or lstat.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <map>

#include "memory_file_system.h"
#include "temp_dir.h"
#include "text/program_exit.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace zentorio {

namespace {

using Names = std::vector<std::string>;

// Every file under `dir` (one level of subdirectories) with its contents.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  // Calls itself for a directory and puts that directory's name before each name found there, so a
  // file comes out as robots/a.r. Directories add no key of their own, and the map's order makes
  // the result independent of the order readdir gives.
  std::map<std::string, std::string> files;
  DIR* stream = ::opendir(dir.c_str());
  // When the directory cannot be opened the stream is null, the loop ends at once and the map
  // stays empty.
  while (const dirent* entry = stream ? ::readdir(stream) : nullptr) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (name == "." || name == ".." || ::lstat((dir + "/" + name).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      for (const auto& [inner, contents] : snapshot(dir + "/" + name)) {
        files[name + "/" + inner] = contents;
      }
    } else {
      files[name] = read_file(dir + "/" + name);
    }
  }
  if (stream) ::closedir(stream);
  return files;
}

// Every name the programs hand to the disk, with a NUL byte inside. A system
// call would see only the part before it, which names an existing file here:
// the name fails as a missing one, and that file is neither read nor touched.
TEST(PosixFileSystemTest, ANameHoldingANulByteIsMissingForEveryOperation) {
  enum class Use { read, create, search, time };
  struct Case {
    const char* what;
    Use use;
    std::string name;
  };
  using namespace std::string_literals;
  // The s suffix keeps the NUL and what follows it: "crobots.ini\0"s has 12 characters, where a
  // plain literal made into a string stops at 11. Cut at the NUL, each name would lead to
  // something that is there, such as crobots.log or the directory robots.
  const Case cases[] = {
      {"the log", Use::read, "crobots.log\0.log"s},
      {"crobots.ini", Use::read, "crobots.ini\0"s},
      {"the text file", Use::create, "crobots.log\0.txt"s},
      {"the CSV file", Use::create, "important\0.csv"s},
      {"the HTML page", Use::create, "crobots.log\0.html"s},
      {"the batch file", Use::create, "important\0start"s},
      {"the batch file in a directory", Use::create, "robots/a.r\0start"s},
      {"the search directory", Use::search, "robots\0/*.r"s},
      {"the search pattern", Use::search, "robots/a.r\0*"s},
      {"a marker file", Use::time, "START.LOG\0"s},
  };
  const std::map<std::string, std::string> before = {
      {"crobots.log", "Match 1: cycles = 5:\n"},
      {"crobots.ini", "Torneo\r\ncrobots\r\n"},
      {"important", "kept\r\n"},
      {"START.LOG", ""},
      {"robots/a.r", "/* a robot */\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    make_directory(dir / "robots");
    MemoryFileSystem memory;
    for (const auto& [name, contents] : before) {
      write_file(dir / name, contents);
      memory.files[dir / name] = contents;
    }
    PosixFileSystem posix;
    for (FileSystem* disk : {static_cast<FileSystem*>(&posix), static_cast<FileSystem*>(&memory)}) {
      const std::string kind = disk == &posix ? ", posix" : ", memory";
      const std::string path = dir / c.name;
      switch (c.use) {
        case Use::read:
          EXPECT_EQ(disk->open_for_reading(path), nullptr) << c.what << kind;
          break;
        case Use::create:
          EXPECT_EQ(disk->open_for_writing(path), nullptr) << c.what << kind;
          break;
        case Use::search:
          EXPECT_EQ(disk->find_entries(path, SearchKind::every_entry), Names{}) << c.what << kind;
          EXPECT_EQ(disk->find_entries(path, SearchKind::ordinary_files), Names{})
              << c.what << kind;
          break;
        case Use::time:
          EXPECT_FALSE(disk->modification_time(path).has_value()) << c.what << kind;
          break;
      }
    }
    // A create cut at the NUL would show here as changed contents of a file such as crobots.log,
    // and a file made under another name as an extra key.
    EXPECT_EQ(snapshot(dir.path()), before) << c.what;
    EXPECT_EQ(memory.files.size(), before.size()) << c.what;
  }
}

// What the player asks of the disk says why it failed, on the real disk and
// on the one the tests use alike; a name with a NUL byte touches no file.
TEST(PosixFileSystemTest, ARenameARemovalOrAnAppendThatFailsSaysWhy) {
  using namespace std::string_literals;
  TempDir dir;
  write_file(dir / "kept", "kept\n");
  MemoryFileSystem memory;
  memory.files[dir / "kept"] = "kept\n";
  PosixFileSystem posix;
  for (FileSystem* disk : {static_cast<FileSystem*>(&posix), static_cast<FileSystem*>(&memory)}) {
    const std::string kind = disk == &posix ? "posix" : "memory";
    // Nothing of this name is there, so this call and the two after it must give the system's text
    // for ENOENT, from the in-memory disk too.
    const Status removed = disk->remove_file(dir / "missing");
    EXPECT_EQ(removed.error(), "No such file or directory") << kind;
    const Status renamed = disk->rename_durably(dir / "missing", dir / "other");
    EXPECT_EQ(renamed.error(), "No such file or directory") << kind;
    const auto opened = disk->open_for_appending(dir / "missing", AppendMode::existing);
    EXPECT_EQ(opened.error(), "No such file or directory") << kind;
    for (const std::string& name : {dir / "kept\0.new"s, dir / "kept\0"s}) {
      // Cut at the NUL, both names would be `kept`: this call would move it to `other`, or the
      // removal below would delete it. The identity check after the loop sees that it is still
      // there.
      const Status moved = disk->rename_durably(name, dir / "other");
      EXPECT_FALSE(moved) << kind;
      EXPECT_FALSE(moved.error().empty()) << kind;
      const Status gone = disk->remove_file(name);
      EXPECT_FALSE(gone) << kind;
      EXPECT_FALSE(gone.error().empty()) << kind;
    }
    EXPECT_TRUE(disk->identity(dir / "kept")) << kind;
  }
  EXPECT_EQ(read_file(dir / "kept"), "kept\n");
  EXPECT_TRUE(posix.remove_file(dir / "kept"));
  EXPECT_FALSE(posix.identity(dir / "kept"));
}

// A FIFO with no writer would hold an open for reading for ever.
TEST(PosixFileSystemTest, AFifoWithNoWriterOpensAtOnceAndReadsAsEmpty) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "crobots.ini").c_str(), 0644), 0);
  ::alarm(30);  // ends the test program should the open wait after all
  PosixFileSystem disk;
  auto fifo = disk.open_for_reading(dir / "crobots.ini");
  ::alarm(0);
  ASSERT_NE(fifo, nullptr);
  char byte;
  // With no writer a FIFO is at its end, so the read gives 0 bytes instead of waiting.
  EXPECT_EQ(fifo->read_some(&byte, 1), 0u);
}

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

// The player's own files (its journal, cr) are made anew this way: whatever
// was planted in their place, nothing else is written.
TEST(PosixFileSystemTest, AFileMadeAnewFollowsNoLinkPlantedInItsPlace) {
  const struct {
    const char* what;
    const char* link_to;  // nullptr: a file of its own is there
  } cases[] = {
      {"a link to another file", "victim"},
      {"a link to nothing", "absent"},
      {"an earlier file", nullptr},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "victim", "kept\n");
    if (c.link_to) {
      ASSERT_EQ(::symlink(c.link_to, (dir / "start.journal.new").c_str()), 0) << c.what;
    } else {
      write_file(dir / "start.journal.new", "earlier bytes\n");
    }
    PosixFileSystem disk;
    auto opened = disk.open_for_appending(dir / "start.journal.new", AppendMode::emptied);
    ASSERT_TRUE(opened) << c.what << ": " << opened.error();
    // A reference into `opened`, so the reset below destroys the file held there, and the checks
    // after it look at a file no longer in use.
    std::unique_ptr<AppendingFile>& file = *opened;
    EXPECT_EQ(file->size(), 0u) << c.what;
    ASSERT_TRUE(file->append("new\n")) << c.what;
    file.reset();
    struct stat info {};
    // lstat does not follow a link: stat would report a regular file for a link to `victim` and
    // hide that the link was still in place.
    ASSERT_EQ(::lstat((dir / "start.journal.new").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
    EXPECT_EQ(read_file(dir / "start.journal.new"), "new\n") << c.what;
    EXPECT_EQ(read_file(dir / "victim"), "kept\n") << c.what;
    // Opened through the link to nothing, the file would have been created under the link's
    // target.
    EXPECT_FALSE(file_exists(dir / "absent")) << c.what;
  }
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
  // /dev/full opens like a file, but writing to it fails with ENOSPC, as on a full disk.
  auto sink = disk.open_for_writing("/dev/full");
  ASSERT_NE(sink, nullptr);
  TextWriter writer(std::move(sink));
  // Stands outside the try, so no error may come yet: the line has to be held back until close,
  // where the failed write comes out as a RunTimeError.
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
  // Letter case does not count in matching (A.R fits *.r) but does in the order, which goes by
  // byte: "." before "A" before "b". A link to a file is an ordinary file here; hidden names,
  // directories and links to nothing are not. c.r.bak is out because the pattern must cover the
  // whole name.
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
  // The current directory belongs to the whole process, so it is put back right after the search,
  // before the result is compared; later tests would otherwise start inside `dir`.
  const Names found = disk.find_entries("*.r", SearchKind::ordinary_files);
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_EQ(found, Names{"here.r"});
}

TEST(PosixFileSystemTest, TellsTheLocalTimeOfDayOfTheLastChange) {
  TempDir dir;
  write_file(dir / "START.LOG", "");
  // tm_year counts from 1900 and tm_mon from 0, so 5 is June. A tm_isdst of -1 lets mktime find
  // out whether summer time applies, so 10:16:41 is local time in whatever zone the test runs.
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 5;
  local.tm_mday = 1;
  local.tm_hour = 10;
  local.tm_min = 16;
  local.tm_sec = 41;
  local.tm_isdst = -1;
  // The first field is the access time, the second the time of the last change, which
  // modification_time has to tell.
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime((dir / "START.LOG").c_str(), &times), 0);
  PosixFileSystem disk;
  const auto time = disk.modification_time(dir / "START.LOG");
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(time->hours, 10);
  EXPECT_EQ(time->minutes, 16);
  EXPECT_EQ(time->seconds, 41);
  EXPECT_FALSE(disk.modification_time(dir / "END.LOG").has_value());

  // Taken without opening: a FIFO has its time, a directory or a link loop none.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(::utime((dir / "fifo").c_str(), &times), 0);
  ::alarm(30);
  const auto fifo_time = disk.modification_time(dir / "fifo");
  ::alarm(0);
  ASSERT_TRUE(fifo_time.has_value());
  EXPECT_EQ(fifo_time->minutes, 16);
  make_directory(dir / "dir");
  // The link names itself, so following it fails and there is no time to tell.
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  EXPECT_FALSE(disk.modification_time(dir / "dir").has_value());
  EXPECT_FALSE(disk.modification_time(dir / "loop").has_value());
}

}  // namespace

}  // namespace zentorio
