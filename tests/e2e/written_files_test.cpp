// Every file zentorio writes (the batch file, the text, CSV and HTML results)
// is replaced whole or not at all: stopped by SIGKILL or SIGTERM at a chosen
// point of its writing, on a full disk, or written by two runs at once, it
// holds afterwards its earlier content or the new one, whole, and no
// temporary file is left (but after SIGKILL, which nothing can catch).
// In-process runs reach every point of a write through a stepped disk; runs
// of the real binary stop it where it waits: on its output, or at a prompt.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform/unfinished_files.h"
#include "process.h"
#include "scripted_console.h"
#include "shell/shell.h"
#include "stepped_file_system.h"
#include "temp_dir.h"
#include "text/program_exit.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

constexpr int ROBOTS = 30;

// What a directory holds: each entry's name and contents (the robots'
// directory and the log, which are only read, by name).
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const TempDir& dir) {
  Snapshot entries;
  if (DIR* stream = ::opendir(dir.path().c_str())) {
    while (const dirent* entry = ::readdir(stream)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      entries[name] = name == "robots" || name == "res.log" ? name : read_file(dir / name);
    }
    ::closedir(stream);
  }
  return entries;
}

// The temporary files in `dir`: dot names beside a file being written.
std::vector<std::string> temporary_files(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : snapshot(dir)) {
    if (name.front() == '.') names.push_back(name);
  }
  return names;
}

// The creator's dialogue up to the question whether to save "start": 30
// robots found in `robots`, four a match, one repetition (three a match in
// variant 1, so the two files differ).
std::string up_to_save(const std::string& robots, int variant) {
  return "1\r5000\r" + std::to_string(ROBOTS) + "\rN" + (variant == 0 ? "4" : "3") + "\r1\r\rSA" +
         robots + "\rN";
}

// The parser's dialogue up to the first report question, the log `base`.log.
std::string up_to_reports(const std::string& base, int variant) {
  return "2\rM2\rsniper\r" + std::string(variant == 0 ? "counter" : "rook") + "\r" + base + "\rx";
}

struct WrittenFile {
  const char* name;
  // The whole script of a run that writes the file; `dir` is where the files
  // are, with its "/" (empty: the current directory).
  std::function<std::string(const std::string& dir, int variant)> script;
  int middle_step;  // a write in the middle of the file, or 0 for a file of one write
};

const WrittenFile FILES[] = {
    {"start",
     [](const std::string& dir, int variant) {
       return up_to_save(dir + "robots/", variant) +
              (dir.empty() ? std::string("S") : "NS" + dir + "\r") + "0\r";
     },
     13},
    {"res.txt",
     [](const std::string& dir, int variant) {
       return up_to_reports(dir + "res", variant) + "SNN0\r";
     },
     0},
    {"res.csv",
     [](const std::string& dir, int variant) {
       return up_to_reports(dir + "res", variant) + "NS" + dir + "res\rN0\r";
     },
     0},
    {"res.html",
     [](const std::string& dir, int variant) {
       return up_to_reports(dir + "res", variant) + "NNS" + dir + "res\rTorneo " +
              std::to_string(variant) + "\rdescrizione\r0\r";
     },
     0},
};

// A directory with the robots, the log and an earlier `file`.
void prepare(const TempDir& dir, const std::string& file) {
  make_directory(dir / "robots");
  for (int i = 1; i <= ROBOTS; ++i) {
    write_file(dir / ("robots/r" + std::to_string(100 + i) + ".r"), "");
  }
  write_file(dir / "res.log", fixture_log("pairs.log"));
  write_file(dir / file, "an earlier " + file + "\r\n");
}

// The file as a whole run of the real binary writes it.
std::string whole(const WrittenFile& file, int variant) {
  TempDir dir;
  prepare(dir, file.name);
  const ProcessResult result = zentorio(dir, file.script("", variant));
  EXPECT_EQ(result.exit_code, 0) << file.name << "\n" << result.out;
  return read_file(dir / file.name);
}

enum class Ending { killed, terminated, disk_full, second_writer };
const char* const ENDING_NAMES[] = {"SIGKILL", "SIGTERM", "a full disk", "a second writer"};

TEST(WrittenFiles, AtEveryPointOfTheWritingTheFileIsTheEarlierOneOrTheNewOneWhole) {
  for (const WrittenFile& file : FILES) {
    const std::string first = whole(file, 0);
    const std::string second = whole(file, 1);
    ASSERT_NE(first, second) << file.name;
    // Before the first write (the file created, nothing in it), before its
    // close (all written), and for a long file before a write in its middle.
    std::vector<WriteStep> points = {{"", 0, false}, {"", 0, true}};
    if (file.middle_step > 0) points.push_back({"", file.middle_step, false});
    for (const WriteStep& point : points) {
      for (const Ending ending :
           {Ending::killed, Ending::terminated, Ending::disk_full, Ending::second_writer}) {
        const std::string what = std::string(file.name) + " at step " + std::to_string(point.step) +
                                 (point.closing ? " (close)" : "") + ", " +
                                 ENDING_NAMES[static_cast<int>(ending)];
        TempDir dir;
        prepare(dir, file.name);
        const Snapshot before = snapshot(dir);
        const std::string target = dir / file.name;
        PosixFileSystem posix;
        SteppedFileSystem disk(posix);
        bool reached = false;
        disk.on_step = [&](const WriteStep& now) {
          const bool chosen = point.closing ? now.closing : !now.closing && now.step == point.step;
          if (reached || now.path != target || !chosen) {
            return;
          }
          reached = true;
          // Killed now, the name still holds the earlier file.
          EXPECT_EQ(read_file(target), "an earlier " + std::string(file.name) + "\r\n") << what;
          switch (ending) {
            case Ending::killed:
              break;
            case Ending::terminated:
              // What the handler of SIGTERM does before the program ends.
              remove_unfinished_files();
              EXPECT_EQ(snapshot(dir), before) << what;
              throw ProgramExit{128 + SIGTERM};
            case Ending::disk_full:
              throw RunTimeError{WRITE_ERROR, "write_line"};
            case Ending::second_writer: {
              ScriptedConsole other(file.script(dir.path() + "/", 1));
              EXPECT_EQ(run_zentorio(other.console, disk, other.still_clock), 0) << what;
              EXPECT_EQ(read_file(target), second) << what;
              break;
            }
          }
        };
        ScriptedConsole console(file.script(dir.path() + "/", 0));
        const int code = run_zentorio(console.console, disk, console.still_clock);
        EXPECT_TRUE(reached) << what;
        EXPECT_EQ(temporary_files(dir), std::vector<std::string>{}) << what;
        switch (ending) {
          case Ending::killed:
          case Ending::second_writer:
            EXPECT_EQ(code, 0) << what;
            EXPECT_EQ(read_file(target), first) << what;
            break;
          case Ending::terminated:
            EXPECT_EQ(code, 128 + SIGTERM) << what;
            EXPECT_EQ(snapshot(dir), before) << what;
            break;
          case Ending::disk_full:
            EXPECT_EQ(code, 101) << what;
            EXPECT_TRUE(console.shown().ends_with("Runtime error 101 at write_line.\r\n")) << what;
            EXPECT_EQ(snapshot(dir), before) << what;
            break;
        }
      }
    }
  }
}

// A file-size limit (`ulimit -f`) is a failed write, not a death by SIGXFSZ.
TEST(WrittenFiles, AFileSizeLimitIsRunTimeError101AndTheEarlierFileStays) {
  for (const WrittenFile& file : FILES) {
    TempDir dir;
    prepare(dir, file.name);
    const Snapshot before = snapshot(dir);
    ProcessOptions options;
    options.file_size_limit = 64;
    const ProcessResult result = zentorio(dir, file.script("", 0), options);
    EXPECT_EQ(result.signal, 0) << file.name;
    EXPECT_EQ(result.exit_code, 101) << file.name;
    EXPECT_TRUE(result.out.ends_with("\r\nRuntime error 101 at write_line.\r\n"))
        << file.name << "\n"
        << result.out;
    EXPECT_EQ(snapshot(dir), before) << file.name;
  }
}

ProcessOptions in_directory(const TempDir& dir) {
  ProcessOptions options;
  options.cwd = dir.path();
  return options;
}

// Starts the creator in `dir` and stops it where it has created the batch file
// and waits to tell that it writes it: its output is not read.
std::unique_ptr<RunningProcess> creator_stopped_at_the_write(const TempDir& dir) {
  auto creator = std::make_unique<RunningProcess>(binary_path("zentorio"), in_directory(dir));
  creator->write_input(up_to_save("robots/", 0));
  EXPECT_TRUE(creator->read_until("Vuoi salvare i dati su file \"start\"  (s/N) ? "));
  creator->stall_output();
  creator->write_input("S0\r");
  EXPECT_TRUE(eventually([&] { return temporary_files(dir).size() == 1; }));
  return creator;
}

// Starts the parser in `dir` and leaves it at the title of the HTML page,
// which it has created.
std::unique_ptr<RunningProcess> parser_at_the_page_title(const TempDir& dir, int variant) {
  auto parser = std::make_unique<RunningProcess>(binary_path("zentorio"), in_directory(dir));
  parser->write_input(up_to_reports("res", variant) + "NNSres\r");
  EXPECT_TRUE(parser->read_until("Inserisci il titolo della pagina HTML -> "));
  EXPECT_EQ(temporary_files(dir).size(), 1u);
  return parser;
}

TEST(WrittenFiles, ASignalWhileTheProgramWritesLeavesTheEarlierFile) {
  for (const int number : {SIGTERM, SIGKILL}) {
    for (const char* name : {"start", "res.html"}) {
      const std::string what = std::string(name) + ", signal " + std::to_string(number);
      TempDir dir;
      prepare(dir, name);
      const Snapshot before = snapshot(dir);
      auto program = std::string(name) == "start" ? creator_stopped_at_the_write(dir)
                                                  : parser_at_the_page_title(dir, 0);
      program->send_signal(number);
      const ProcessResult result = program->finish();
      EXPECT_EQ(result.signal, number) << what;
      EXPECT_EQ(read_file(dir / name), before.at(name)) << what;
      if (number == SIGTERM) {
        EXPECT_EQ(snapshot(dir), before) << what;
      } else {
        EXPECT_EQ(temporary_files(dir).size(), 1u)
            << what << ": left beside it, never in its place";
      }
    }
  }
}

TEST(WrittenFiles, TwoRunsWritingTheSameFileLeaveOneOfThemWhole) {
  for (const WrittenFile& file : FILES) {
    if (std::string(file.name) != "start" && std::string(file.name) != "res.html") continue;
    const std::string first = whole(file, 0);
    const std::string second = whole(file, 1);
    TempDir dir;
    prepare(dir, file.name);
    const bool batch = std::string(file.name) == "start";
    auto slow = batch ? creator_stopped_at_the_write(dir) : parser_at_the_page_title(dir, 0);
    const ProcessResult quick = zentorio(dir, file.script("", 1));
    EXPECT_EQ(quick.exit_code, 0) << file.name;
    EXPECT_EQ(read_file(dir / file.name), second) << file.name;
    if (!batch) slow->write_input("Torneo 0\rdescrizione\r0\r");
    const ProcessResult result = slow->finish();
    EXPECT_EQ(result.exit_code, 0) << file.name << "\n" << result.out;
    EXPECT_EQ(read_file(dir / file.name), first) << file.name;
    EXPECT_EQ(temporary_files(dir), std::vector<std::string>{}) << file.name;
  }
}

}  // namespace

}  // namespace zentorio
