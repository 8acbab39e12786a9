// rapimet run as a user would, in a directory with marker files whose times
// the test sets: the processor classes, the marker files that are missing,
// unreadable, FIFOs or badly timed, and the Enter. A standard output that
// cannot be written is in the failure sweep.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

const std::string NOTICE =
    "\r\n"
    "Rapimet ver.1.0b 03/07/1996, scritto dagli sviluppatori di Zentorio\r\n"
    "Software libero, distribuito con licenza MIT, SENZA ALCUNA GARANZIA.\r\n"
    "\r\n"
    "Attenzione: I files RAPIMET.EXE, START.LOG, END.LOG, devono risiedere nella\r\n"
    "directory corrente.\r\n"
    "\r\n"
    "Se vuoi continuare premi <Enter> o esci con <Control-C>.\r\n";

// The Enter of the default input, echoed as the screen shows it.
const std::string ENTER = "\r\n";

const std::string CPU_ERROR = "\r\nErrore ... CPU non specificata o errata!\r\n";
const std::string FILES_ERROR = "Errore ... files non trovati!\r\n\a\r\n";
const std::string TIME_ERROR = "Errore, tempo non valido!\r\n\a\r\n";

std::string figure(const std::string& speed) {
  return "\r\nQuesto PC lavora a " + speed + " Rapimet!\r\n";
}

// 2026-01-01 00:00:00 UTC.
constexpr std::time_t NEW_YEAR = 1767225600;

// A moment of 2026 in UTC: day 0 is the first of January.
std::time_t at(int day, int hours, int minutes, int seconds) {
  return NEW_YEAR + day * 86400 + hours * 3600 + minutes * 60 + seconds;
}

// Creates `name` in `dir`, last modified at `moment`.
void marker(const TempDir& dir, const std::string& name, std::time_t moment) {
  write_file(dir / name, "");
  const struct utimbuf times { moment, moment };
  ASSERT_EQ(::utime((dir / name).c_str(), &times), 0) << name;
}

struct RapimetRun {
  std::vector<std::string> args;
  std::string input = "\n";
  std::string tz = "UTC0";
};

ProcessResult rapimet(const TempDir& dir, const RapimetRun& run) {
  ProcessOptions options;
  options.args = run.args;
  options.input = run.input;
  options.cwd = dir.path();
  options.env = {{"TZ", run.tz}};
  options.time_limit_seconds = 60;  // a marker that holds the program fails the test
  return run_process(binary_path("rapimet"), options);
}

TEST(RapimetEndToEnd, ProcessorClassArguments) {
  TempDir dir;
  marker(dir, "START.LOG", at(0, 10, 0, 0));
  marker(dir, "END.LOG", at(0, 10, 13, 22));  // 802 seconds
  struct Case {
    std::vector<std::string> args;
    std::string ending;
  };
  const Case cases[] = {
      {{"4"}, figure("124900")},                                // 100005000 / 801
      {{"486"}, figure("124900")},                              // only the first character counts
      {{"3"}, figure("50000")},                                 // 40002000 / 800
      {{"3x"}, figure("50000")},     {{"2"}, figure("25100")},  // 20001000 / 798
      {{"2", "4"}, figure("25100")},                            // further arguments are ignored
      {{"x3"}, CPU_ERROR},           {{""}, CPU_ERROR},        {{}, CPU_ERROR}, {{"5"}, CPU_ERROR},
  };
  for (const Case& c : cases) {
    const std::string label = c.args.empty() ? "(none)" : "'" + c.args[0] + "'";
    const ProcessResult result = rapimet(dir, {c.args});
    EXPECT_EQ(result.out, NOTICE + ENTER + c.ending) << label;
    EXPECT_EQ(result.err, "") << label;
    EXPECT_EQ(result.exit_code, 0) << label;
  }
}

TEST(RapimetEndToEnd, MarkerTimes) {
  struct Case {
    const char* what;
    std::string cpu;
    std::time_t start;
    std::time_t end;
    std::string tz;
    std::string ending;
  };
  const Case cases[] = {
      {"class 4", "4", at(0, 10, 0, 0), at(0, 10, 16, 41), "UTC0", figure("100000")},
      {"class 2", "2", at(0, 10, 0, 0), at(0, 10, 33, 24), "UTC0", figure("10000")},
      {"a half rounds up", "2", at(0, 10, 0, 0), at(0, 10, 0, 8), "UTC0", figure("5000300")},
      {"ten hours", "4", at(0, 8, 0, 0), at(0, 18, 0, 1), "UTC0", figure("2800")},
      {"twenty hours", "2", at(0, 2, 0, 0), at(0, 22, 0, 4), "UTC0", figure("300")},
      {"the dates are not used", "4", at(0, 10, 0, 0), at(2, 10, 16, 41), "UTC0", figure("100000")},
      {"the correction leaves nothing", "2", at(0, 10, 0, 0), at(0, 10, 0, 4), "UTC0", TIME_ERROR},
      {"equal times", "3", at(0, 10, 0, 0), at(0, 10, 0, 0), "UTC0", TIME_ERROR},
      {"END.LOG older", "4", at(0, 10, 16, 41), at(0, 10, 0, 0), "UTC0", TIME_ERROR},
      {"across midnight", "4", at(0, 23, 59, 0), at(1, 0, 1, 0), "UTC0", TIME_ERROR},
      // Local times: three hours east of UTC the same two stamps are 02:59 and 03:01.
      {"local time of day", "4", at(0, 23, 59, 0), at(1, 0, 1, 0), "XYZ-3", figure("840400")},
  };
  for (const Case& c : cases) {
    TempDir dir;
    marker(dir, "START.LOG", c.start);
    marker(dir, "END.LOG", c.end);
    RapimetRun run;
    run.args = {c.cpu};
    run.tz = c.tz;
    const ProcessResult result = rapimet(dir, run);
    EXPECT_EQ(result.out, NOTICE + ENTER + c.ending) << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
  }
}

TEST(RapimetEndToEnd, MarkerFilesThatCannotBeRead) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string directory;  // a marker name taken by a directory
    std::string loop;       // a marker name that is a symbolic link to itself
    std::string cpu;
    std::string ending;
  };
  const Case cases[] = {
      {"no END.LOG", {"START.LOG"}, "", "", "4", FILES_ERROR},
      {"no START.LOG", {"END.LOG"}, "", "", "4", FILES_ERROR},
      {"neither", {}, "", "", "2", FILES_ERROR},
      {"END.LOG a directory", {"START.LOG"}, "END.LOG", "", "3", FILES_ERROR},
      {"START.LOG unreadable, a link loop", {"END.LOG"}, "", "START.LOG", "3", FILES_ERROR},
      {"names in other letter case", {"start.log", "end.log"}, "", "", "4", FILES_ERROR},
      // The class is tested before the files are looked at.
      {"a bad class too", {}, "", "", "x", CPU_ERROR},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& name : c.files) {
      marker(dir, name, at(0, 10, 0, 0));
    }
    if (!c.directory.empty()) {
      make_directory(dir / c.directory);
    }
    if (!c.loop.empty()) {
      ASSERT_EQ(::symlink(c.loop.c_str(), (dir / c.loop).c_str()), 0) << c.what;
    }
    const ProcessResult result = rapimet(dir, {{c.cpu}});
    EXPECT_EQ(result.out, NOTICE + ENTER + c.ending) << c.what;
    EXPECT_EQ(result.exit_code, 0) << c.what;
  }
}

// A marker is never opened, so a FIFO with no writer holds nothing: its time
// is taken like a file's.
TEST(RapimetEndToEnd, MarkersThatAreFifosAreNotWaitedFor) {
  for (const bool both : {false, true}) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "END.LOG").c_str(), 0644), 0);
    const struct utimbuf end { at(0, 10, 16, 41), at(0, 10, 16, 41) };
    ASSERT_EQ(::utime((dir / "END.LOG").c_str(), &end), 0);
    if (both) {
      ASSERT_EQ(::mkfifo((dir / "START.LOG").c_str(), 0644), 0);
      const struct utimbuf start { at(0, 10, 0, 0), at(0, 10, 0, 0) };
      ASSERT_EQ(::utime((dir / "START.LOG").c_str(), &start), 0);
    } else {
      marker(dir, "START.LOG", at(0, 10, 0, 0));
    }
    const ProcessResult result = rapimet(dir, {{"4"}});
    EXPECT_FALSE(result.timed_out) << both;
    EXPECT_EQ(result.out, NOTICE + ENTER + figure("100000")) << both;
    EXPECT_EQ(result.exit_code, 0) << both;
  }
}

TEST(RapimetEndToEnd, AnyLineOrTheEndOfInputIsTheEnter) {
  TempDir dir;
  marker(dir, "START.LOG", at(0, 10, 0, 0));
  marker(dir, "END.LOG", at(0, 10, 16, 41));
  const struct {
    std::string input;
    std::string echo;
  } cases[] = {
      {"", ""},
      {"\n", "\r\n"},
      {"\r\n", "\r\n"},
      {"\r", "\r\n"},
      {"anything typed\n", "anything typed\r\n"},
      {"no line end", "no line end\r\n"},
      // The line is edited and echoed as every typed line is, so the output
      // reads as the screen.
      {"ab\x7f"
       "c\n",
       "ab\b \bc\r\n"},
      {"ab\x1b"
       "c\r",
       "ab\b \b\b \bc\r\n"},
      {"a\x01\tb\n", "a\tb\r\n"},
      {std::string(130, 'x') + "\n", std::string(126, 'x') + "\r\n"},
      {"a\b\b", "a\b \b\r\n"},
  };
  for (const auto& c : cases) {
    RapimetRun run;
    run.args = {"4"};
    run.input = c.input;
    const ProcessResult result = rapimet(dir, run);
    EXPECT_EQ(result.out, NOTICE + c.echo + figure("100000")) << testing::PrintToString(c.input);
    EXPECT_EQ(result.exit_code, 0) << testing::PrintToString(c.input);
  }
}

}  // namespace

}  // namespace zentorio
