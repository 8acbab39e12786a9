#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "temp_dir.h"

namespace zentorio {

namespace {

FileIdentity identity_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// What a log's one open finds, whatever is at its name: the file it opened
// and what that is, or why there is none. None of these may wait: a FIFO with
// nobody at its other end would hold a blocking open for ever.
TEST(OpenToLock, TellsWhatIsThereFromTheOpenFileAndNeverWaits) {
  TempDir dir;
  write_file(dir / "there.log", "kept\n");
  ASSERT_EQ(::symlink("there.log", (dir / "link.log").c_str()), 0);
  ASSERT_EQ(::symlink("absent.log", (dir / "dangling.log").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.log").c_str(), 0644), 0);
  make_directory(dir / "folder.log");
  ASSERT_EQ(::symlink("/dev/null", (dir / "null.log").c_str()), 0);
  const struct {
    const char* name;
    bool create;
    std::optional<TargetKind> opened;  ///< what the open file is; nothing when none was opened
    bool missing;
  } cases[] = {
      {"there.log", false, TargetKind::regular, false},
      {"link.log", false, TargetKind::regular, false},
      {"absent.log", false, std::nullopt, true},
      {"dangling.log", false, std::nullopt, true},
      {"no-such-dir/x.log", false, std::nullopt, true},
      {"no-such-dir/x.log", true, std::nullopt, false},
      {"pipe.log", false, TargetKind::fifo, false},
      {"folder.log", false, std::nullopt, false},
      {"null.log", false, TargetKind::device, false},
  };
  for (const auto& c : cases) {
    const LockOpening opening = open_to_lock(dir / c.name, c.create);
    EXPECT_EQ(opening.missing, c.missing) << c.name;
    ASSERT_EQ(opening.file != nullptr, c.opened.has_value()) << c.name;
    if (c.opened) {
      EXPECT_EQ(opening.file->facts().kind, *c.opened) << c.name;
      EXPECT_EQ(opening.file->facts().identity, identity_of(dir / c.name)) << c.name;
    }
  }
  // Measured at the open, and read through it.
  const LockOpening there = open_to_lock(dir / "link.log", false);
  EXPECT_EQ(there.file->facts().size, 5u);
  const Result<std::string> read = there.file->read_at(1, 64);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, "ept\n");
  EXPECT_EQ(read_file(dir / "there.log"), "kept\n");
  EXPECT_FALSE(file_exists(dir / "absent.log"));
}

TEST(OpenToLock, AFifoSomeoneReadsIsOpenedAsAFifoAndNeverWritten) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.log").c_str(), 0644), 0);
  const int reader = ::open((dir / "pipe.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    const LockOpening opening = open_to_lock(dir / "pipe.log", false);
    ASSERT_NE(opening.file, nullptr);
    EXPECT_EQ(opening.file->facts().kind, TargetKind::fifo);
  }
  char byte = 0;
  EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written to it";
  ::close(reader);
}

TEST(OpenToLock, MakesAMissingFileOnlyWhenAskedThroughALinkToo) {
  TempDir dir;
  ASSERT_EQ(::symlink("made-there.log", (dir / "link.log").c_str()), 0);
  for (const char* name : {"made.log", "link.log"}) {
    const LockOpening opening = open_to_lock(dir / name, true);
    ASSERT_NE(opening.file, nullptr) << name;
    EXPECT_EQ(opening.file->facts().kind, TargetKind::regular) << name;
    EXPECT_EQ(opening.file->facts().identity, identity_of(dir / name)) << name;
    EXPECT_EQ(read_file(dir / name), "") << name;
  }
  EXPECT_TRUE(file_exists(dir / "made-there.log"));
}

// The lock is the open's: one open of a file holds it against every other,
// until it is destroyed; the batch file's lock and a log's are one kind.
TEST(OpenToLock, TheLockIsHeldAgainstEveryOtherOpenUntilDestroyed) {
  TempDir dir;
  write_file(dir / "x.log", "");
  std::optional<LockOpening> first = open_to_lock(dir / "x.log", false);
  ASSERT_NE(first->file, nullptr);
  ASSERT_EQ(first->file->lock(), LockOutcome::locked);
  EXPECT_TRUE(is_locked_elsewhere(dir / "x.log"));
  EXPECT_EQ(lock_to_read(dir / "x.log").outcome, LockOutcome::held);
  const LockOpening second = open_to_lock(dir / "x.log", false);
  ASSERT_NE(second.file, nullptr);
  EXPECT_EQ(second.file->lock(), LockOutcome::held);
  first.reset();
  EXPECT_FALSE(is_locked_elsewhere(dir / "x.log"));
  const ReadLock read = lock_to_read(dir / "x.log");
  EXPECT_EQ(read.outcome, LockOutcome::locked);
  ASSERT_NE(read.source, nullptr);
}

// What is read is the file the lock holds, even once another file is put in
// place under its name.
TEST(OpenToLock, AFileLockedToReadIsReadThroughTheLockedOpen) {
  TempDir dir;
  write_file(dir / "start", "the batch locked\n");
  write_file(dir / "other", "put in place after\n");
  ReadLock locked = lock_to_read(dir / "start");
  ASSERT_EQ(locked.outcome, LockOutcome::locked);
  ASSERT_EQ(::rename((dir / "other").c_str(), (dir / "start").c_str()), 0);
  std::string read(64, '\0');
  read.resize(locked.source->read_some(read.data(), read.size()));
  EXPECT_EQ(read, "the batch locked\n");
  locked.source.reset();
  EXPECT_EQ(lock_to_read(dir / "missing").outcome, LockOutcome::cannot_open);
}

}  // namespace

}  // namespace zentorio
