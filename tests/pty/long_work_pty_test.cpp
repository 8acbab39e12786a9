// What zentorio says before long or blocking work is on the screen while the
// work goes on: the banner before the "crobots.ini" probe, "Parsing file -> "
// and "Lettura " while a log is still being read. The logs are FIFOs that the
// test feeds itself, so the program is held inside the work for as long as the
// test needs, with no timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "process.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// A FIFO in `dir` that the test holds open for writing, so the program's
// reads wait for the bytes the test puts in.
class FedFifo {
 public:
  FedFifo(const TempDir& dir, const std::string& name) {
    EXPECT_EQ(::mkfifo((dir / name).c_str(), 0644), 0) << name;
    // Read and write: the open does not wait for a reader, and the program's
    // own open for reading finds a writer.
    fd_ = ::open((dir / name).c_str(), O_RDWR);
    EXPECT_GE(fd_, 0) << name;
  }
  ~FedFifo() { close(); }
  void feed(const std::string& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  /// The end of the log for the program.
  void close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

const char* const ROSTER = "sniper\r\nrook\r\ncounter\r\nrabbit\r\ntarget\r\n";

TEST(LongWorkPty, TheBannerComesBeforeTheCrobotsIniProbe) {
  TempDir dir;
  FedFifo ini(dir, "crobots.ini");
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  // The program waits for the file's lines with all it said on the screen.
  zentorio.wait_for(BANNER + BATCH_MODE_ON);
  EXPECT_EQ(zentorio.output(), BANNER + BATCH_MODE_ON) << "before a byte of crobots.ini";
  ini.feed("nohtml\r\nmissing\r\n");
  ini.close();
  const int status = zentorio.wait_exit();
  EXPECT_EQ(zentorio.output(), BANNER + BATCH_MODE_ON);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the log is missing";
}

TEST(LongWorkPty, ACrobotsIniFifoWithNoWriterDoesNotHang) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "crobots.ini").c_str(), 0644), 0);  // and no writer, ever
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  zentorio.wait_for(BANNER);
  EXPECT_EQ(zentorio.output().substr(0, BANNER.size()), BANNER);
  const int status = zentorio.wait_exit();  // bounded: a program still waiting is killed
  EXPECT_TRUE(WIFEXITED(status)) << zentorio.output();
}

TEST(LongWorkPty, ParsingFileIsOnTheScreenWhileTheLogIsRead) {
  const std::string log = fixture_log("pairs.log");
  ASSERT_GT(log.size(), 1000u);
  const std::string ini = std::string("nohtml\r\nt\r\n") + ROSTER;

  // The same run on a plain file, through pipes: the screen it must end with.
  TempDir plain;
  write_file(plain / "t.log", log);
  write_file(plain / "crobots.ini", ini);
  const ProcessResult expected = zentorio(plain, "");
  ASSERT_EQ(expected.exit_code, 0);

  TempDir dir;
  write_file(dir / "crobots.ini", ini);
  FedFifo fifo(dir, "t.log");
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  const std::string parsing = BANNER + BATCH_MODE_ON + "Parsing file -> t.log...";
  zentorio.wait_for(parsing);
  EXPECT_EQ(zentorio.output(), parsing) << "before a byte of the log";
  fifo.feed(log.substr(0, log.size() / 2));
  fifo.feed(log.substr(log.size() / 2));
  fifo.close();
  zentorio.wait_for("Bye bye ...\r\n");
  EXPECT_EQ(zentorio.output(), expected.out);
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << zentorio.output();
}

TEST(LongWorkPty, LetturaIsOnTheScreenWhileTheLogIsRead) {
  TempDir dir;
  FedFifo fifo(dir, "t.log");
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  zentorio.wait_for("Inserisci la tua scelta -> ");
  zentorio.type("3\rt\r");
  const std::string reading = "senza estensione -> t\r\nLettura t.log ...";
  zentorio.wait_for(reading);
  EXPECT_TRUE(zentorio.output().ends_with(reading)) << zentorio.output();
  fifo.feed(fixture_log("pairs.log"));
  fifo.close();
  zentorio.wait_for("Altro file [S]i/[n]o ? -> ");
  EXPECT_NE(zentorio.output().find(reading + "OK\r\n\r\nPartite giocate"), std::string::npos)
      << zentorio.output();
  zentorio.type("n0\r");
  zentorio.wait_for("Bye bye ...");
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << zentorio.output();
}

}  // namespace

}  // namespace zentorio
