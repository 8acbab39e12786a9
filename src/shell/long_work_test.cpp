// The progress figure of the utilities' long work, seen whole: reading a log
// in the parser and the cycles counter, writing the batch file in the creator.
// On a terminal the figure shows once the work lasts over a second and is
// taken back before the next text, so the screen ends as it would without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "creator/schedule.h"
#include "memory_file_system.h"
#include "scripted_console.h"
#include "shell/shell.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

constexpr std::int64_t HALF_SECOND = 500'000'000;

// What a terminal of 80 columns shows after `bytes`: its lines without
// trailing blanks. Enough of a terminal for CR, LF, Backspace and text.
std::vector<std::string> screen_image(const std::string& bytes) {
  std::vector<std::string> lines(1);
  std::size_t row = 0;
  std::size_t column = 0;
  for (const char c : bytes) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.resize(++row + 1);
    } else if (c == '\b') {
      column -= column > 0 ? 1 : 0;
    } else {
      if (column == 80) {
        lines.resize(++row + 1);
        column = 0;
      }
      std::string& line = lines[row];
      if (line.size() <= column) {
        line.resize(column + 1, ' ');
      }
      line[column++] = c;
    }
  }
  for (std::string& line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
  }
  return lines;
}

// Whether `bytes` hold a progress figure taken back: " N%" and its Backspaces.
bool holds_a_figure(const std::string& bytes) {
  for (std::size_t at = bytes.find("%\b"); at != std::string::npos;
       at = bytes.find("%\b", at + 1)) {
    if (at >= 2 && bytes[at - 1] >= '0' && bytes[at - 1] <= '9') {
      return true;
    }
  }
  return false;
}

// A log of about 360 KB: several reads of the log reader's buffer.
std::string large_log() {
  const std::string pairs = fixture_log("pairs.log");
  std::string log;
  for (int i = 0; i < 10; ++i) {
    log += pairs;
  }
  return log;
}

CreatorSession thirty_robots() {
  CreatorSession session;
  session.robot_count = 30;
  session.robots_per_match = 4;
  session.repetitions = 100;
  session.repetitions_text = "100";
  session.cycles = 200000;
  session.cycles_text = "200000";
  session.redirect_base = "crobots";
  for (int i = 1; i <= session.robot_count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "r%02d.r", i);
    session.robot_names.push_back(name);
  }
  count_combinations(session);  // 27405 lines
  return session;
}

struct Work {
  const char* name;
  std::string typed;
  std::function<void(MemoryFileSystem&)> prepare;
  std::function<void(Console&, MemoryFileSystem&)> run;
};

TEST(LongWorkTest, TheProgressFigureLeavesTheScreenAsWithoutIt) {
  const std::string log = large_log();
  const Work works[] = {
      {"parser, unattended", "",
       [&](MemoryFileSystem& disk) {
         disk.files["t.log"] = log;
         disk.files["crobots.ini"] = "nohtml\r\nt\r\nsniper\r\nrook\r\ncounter\r\n";
       },
       [](Console& console, MemoryFileSystem& disk) {
         SteppingClock seeds(0);
         EXPECT_EQ(run_zentorio(console, disk, seeds), 0);
       }},
      {"cycles counter", "3\rt\rn0\r", [&](MemoryFileSystem& disk) { disk.files["t.log"] = log; },
       [](Console& console, MemoryFileSystem& disk) {
         SteppingClock seeds(0);
         EXPECT_EQ(run_zentorio(console, disk, seeds), 0);
       }},
      {"creator's batch file", "S", [](MemoryFileSystem&) {},
       [](Console& console, MemoryFileSystem& disk) {
         CreatorSession session = thirty_robots();
         write_schedule(console, disk, session, 7);
       }},
  };
  for (const Work& work : works) {
    // The same work three times: on a terminal and slow, on a terminal and
    // fast, and scripted and slow.
    std::string shown[3];
    for (int run = 0; run < 3; ++run) {
      SteppingClock clock(run == 1 ? 0 : HALF_SECOND);
      ScriptedConsole console(work.typed, false, clock);
      console.screen.terminal = run < 2;
      MemoryFileSystem disk;
      work.prepare(disk);
      work.run(console.console, disk);
      shown[run] = console.shown();
    }
    EXPECT_TRUE(holds_a_figure(shown[0])) << work.name;
    EXPECT_FALSE(holds_a_figure(shown[1])) << work.name << ": under a second";
    EXPECT_EQ(shown[2], shown[1]) << work.name << ": scripted output never holds it";
    EXPECT_EQ(screen_image(shown[0]), screen_image(shown[1])) << work.name;
  }
}

}  // namespace

}  // namespace zentorio
