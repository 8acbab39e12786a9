// The ways a run goes wrong for an organiser, each through the real binaries: a
// screen that cannot be written, a result file on a full disk, log names that are
// directories, unreadable or held a NUL byte, input that ends at every kind of
// prompt, and logs of garbage. Each case checks the exit code and what is left
// on disk.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

void make_link(const std::string& target, const std::string& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// The names in `dir`.
std::set<std::string> entries(const TempDir& dir) {
  std::set<std::string> names;
  if (DIR* stream = ::opendir(dir.path().c_str())) {
    while (const dirent* entry = ::readdir(stream)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(stream);
  }
  return names;
}

// The parser's interactive run with a manual roster of the fixture's two best robots
// and the log "res", up to the first report question.
const std::string PARSER_UP_TO_REPORTS = "2\rM2\rsniper\rcounter\rres\rx";

TEST(FailureSweep, AScreenThatCannotBeWrittenIsRunTimeError101OnStandardError) {
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::string input;
    bool unattended;
  };
  const Case cases[] = {
      {"zentorio at the menu", "zentorio", {}, "0\r", false},
      {"zentorio after choices not on the menu", "zentorio", {}, "5\r5\r0\r", false},
      {"zentorio unattended", "zentorio", {}, "", true},
      {"rapimet", "rapimet", {"4"}, "", false},
  };
  for (const Case& c : cases) {
    for (const bool closed : {true, false}) {
      const std::string name = std::string(c.name) + (closed ? ", closed" : ", full");
      TempDir dir;
      if (c.unattended) {
        write_file(dir / "crobots.ini", "nohtml\r\nres\r\nsniper\r\n");
        write_file(dir / "res.log", fixture_log("pairs.log"));
      }
      ProcessOptions options;
      options.args = c.args;
      options.input = c.input;
      options.cwd = dir.path();
      options.close_stdout = closed;
      if (!closed) options.stdout_path = "/dev/full";
      const ProcessResult result = run_process(binary_path(c.program), options);
      EXPECT_EQ(result.exit_code, 101) << name;
      EXPECT_EQ(result.err, "Runtime error 101 at write_console.\r\n") << name;
    }
  }
}

TEST(FailureSweep, AResultFileOnAFullDiskIsRunTimeError101AndEarlierFilesStayWhole) {
  struct Case {
    const char* name;
    std::string input;
    std::string full_file;      // linked to /dev/full
    std::string complete_file;  // written before it, must be whole
  };
  const Case cases[] = {
      {"the text file", PARSER_UP_TO_REPORTS + "S", "res.txt", ""},
      {"the CSV file", PARSER_UP_TO_REPORTS + "SSfull\r", "full.csv", "res.txt"},
      {"the HTML page", PARSER_UP_TO_REPORTS + "NSkept\rSfull\r", "full.html", "kept.csv"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "res.log", fixture_log("pairs.log"));
    make_link("/dev/full", dir / c.full_file);
    const ProcessResult result = zentorio(dir, c.input + "title\rdescription\r0\r");
    EXPECT_EQ(result.exit_code, 101) << c.name << "\n" << result.out;
    EXPECT_NE(result.out.find("Runtime error 101 at "), std::string::npos) << c.name;
    if (!c.complete_file.empty()) {
      const std::string kept = read_file(dir / c.complete_file);
      EXPECT_NE(kept.find("sniper.r"), std::string::npos) << c.name;
      EXPECT_NE(kept.find("counter.r"), std::string::npos) << c.name;
    }
  }

  TempDir dir;  // the unattended page
  write_file(dir / "res.log", fixture_log("pairs.log"));
  write_file(dir / "crobots.ini", "Torneo\r\nres\r\nsniper\r\n");
  make_link("/dev/full", dir / "res.html");
  const ProcessResult result = zentorio(dir, "");
  EXPECT_EQ(result.exit_code, 101) << result.out;
}

// Every reader of a log (the parser asked, the cycles counter, the unattended
// parser) ends with its message and exit code 1 whichever way the name fails.
// The unattended run says nothing more and writes no page.
TEST(FailureSweep, ALogThatCannotBeOpenedEndsWithTheOpenErrorAndExit1) {
  struct Case {
    const char* how;
    std::string name;    // typed, or line 2 of crobots.ini
    std::string opened;  // the name in the message
    bool typed = true;   // also typed at the prompts (a NUL byte cannot be)
  };
  const Case cases[] = {
      {"missing", "missing", "missing.log"},
      {"empty", "", ".log"},
      {"a directory", "folder", "folder.log"},
      // Unreadable for every user, root included.
      {"a symbolic link loop", "loop", "loop.log"},
      {"the extension typed as well", "crobots.log", "crobots.log.log"},
      {"in another letter case", "CROBOTS", "CROBOTS.log"},
      // The part before the NUL names an existing file, which is neither read
      // nor written over.
      {"a NUL byte after a log's name", std::string("crobots.log\0", 12), "", false},
      {"a NUL byte after another file's name", std::string("important\0", 10), "", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string log = fixture_log("pairs.log");
    write_file(dir / "crobots.log", log);
    write_file(dir / "important", "kept\r\n");
    make_directory(dir / "folder.log");
    make_link("loop.log", dir / "loop.log");
    if (c.typed) {
      const ProcessResult parser = zentorio(dir, "2\rM1\rsniper\r" + c.name + "\r");
      EXPECT_EQ(parser.exit_code, 1) << c.how;
      EXPECT_TRUE(parser.out.ends_with("Non includere l'estensione <.log> ->  " + c.name +
                                       "\r\nErrore nell'apertura del file " + c.opened + "\r\n"))
          << c.how << "\n"
          << parser.out;

      const ProcessResult counter = zentorio(dir, "3\r" + c.name + "\r");
      EXPECT_EQ(counter.exit_code, 1) << c.how;
      EXPECT_EQ(counter.out,
                BANNER + MENU + "3\r\n\r\nInserisci il path e il file di LOG senza estensione -> " +
                    c.name + "\r\nErrore nell'apertura del file " + c.opened +
                    "\r\nProgramma terminato ...\r\n")
          << c.how;
    }
    write_file(dir / "crobots.ini", "Torneo\r\n" + c.name + "\r\nsniper\r\n");
    const ProcessResult unattended = zentorio(dir, "");
    EXPECT_EQ(unattended.exit_code, 1) << c.how;
    EXPECT_EQ(unattended.out, BANNER + BATCH_MODE_ON) << c.how;
    EXPECT_EQ(read_file(dir / "crobots.log"), log) << c.how;
    EXPECT_EQ(read_file(dir / "important"), "kept\r\n") << c.how;
    EXPECT_EQ(entries(dir), (std::set<std::string>{"crobots.ini", "crobots.log", "folder.log",
                                                   "important", "loop.log"}))
        << c.how;
  }

  TempDir dir;  // a crobots.ini without a log line
  write_file(dir / "crobots.ini", "");
  const ProcessResult empty = zentorio(dir, "");
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.out, BANNER + BATCH_MODE_ON);
}

TEST(FailureSweep, EndOfInputAtEveryKindOfPromptIsRunTimeError100) {
  struct Case {
    const char* prompt;
    std::string input;
    const char* where;
  };
  const Case cases[] = {
      {"menu choice", "", "read_number_answer"},
      {"speed figure", "1\r", "read_number_answer"},
      {"preset question", "1\r5000\r5\r", "read_key_answer"},
      {"repetitions", "1\r5000\r5\rN3\r", "read_text_answer"},
      {"robot name", "1\r5000\r3\rN3\r\r\rSM", "read_text_answer"},
      {"batch file question", "1\r5000\r2\rN2\r\r\rSMa\rb\r", "read_key_answer"},
      {"roster mode", "2\r", "read_key_answer"},
      {"robot count", "2\rM", "read_number_answer"},
      {"log name", "2\rM1\rsniper\r", "read_text_answer"},
      {"pause before the table", "2\rM1\rsniper\rres\r", "read_key_answer"},
      {"text file question", PARSER_UP_TO_REPORTS, "read_key_answer"},
      {"page title", PARSER_UP_TO_REPORTS + "NNSpage\r", "read_text_answer"},
      {"cycles log name", "3\r", "read_text_answer"},
      {"another file", "3\rres\r", "read_key_answer"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "res.log", fixture_log("pairs.log"));
    const ProcessResult result = zentorio(dir, c.input);
    EXPECT_EQ(result.exit_code, 100) << c.prompt << "\n" << result.out;
    EXPECT_TRUE(result.out.ends_with(std::string("\r\nRuntime error 100 at ") + c.where + ".\r\n"))
        << c.prompt << "\n"
        << result.out;
    // Nothing is left half-done: the page asked for before its title was
    // never written, so it is not there.
    EXPECT_EQ(entries(dir), std::set<std::string>{"res.log"}) << c.prompt;
  }
}

/// Bytes from a fixed linear congruential generator: the same noise every run.
std::string noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

TEST(FailureSweep, LogsOfGarbageAreReadThroughWithoutHarm) {
  const std::string pairs = fixture_log("pairs.log");
  const std::size_t middle = pairs.find("Match      1:", pairs.size() / 2);
  ASSERT_NE(middle, std::string::npos);
  const std::string before_stop = pairs.substr(0, middle);
  std::size_t games_before_stop = 0;
  for (std::size_t at = 0; (at = before_stop.find("cycles =", at)) != std::string::npos; ++at) {
    ++games_before_stop;
  }
  struct Case {
    const char* name;
    std::string log;
    std::string games;  // what the cycles counter reports
  };
  const Case cases[] = {
      {"random bytes", noise(1 << 20, 7), ""},
      {"NUL bytes", std::string(100000, '\0'), "0"},
      {"NUL bytes inside a log", std::string(50, '\0') + pairs + std::string(50, '\0'), "200"},
      {"Ctrl-Z in the middle", before_stop + "\x1a" + pairs.substr(middle),
       std::to_string(games_before_stop)},
      {"one endless line", std::string(1 << 20, 'x') + "cycles = 5:\n", "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "res.log", c.log);
    write_file(dir / "crobots.ini", "Torneo\r\nres\r\nsniper\r\nrook\r\n");
    const ProcessResult parsed = zentorio(dir, "");
    EXPECT_EQ(parsed.exit_code, 0) << c.name;
    EXPECT_NE(parsed.out.find("Parsing file -> res.log...OK!\r\n"), std::string::npos) << c.name;
    const std::string page = read_file(dir / "res.html");
    EXPECT_TRUE(page.ends_with("</table></center></body></html>\r\n")) << c.name;

    ASSERT_EQ(std::remove((dir / "crobots.ini").c_str()), 0);
    const ProcessResult counted = zentorio(dir, "3\rres\rN0\r");
    EXPECT_EQ(counted.exit_code, 0) << c.name;
    if (!c.games.empty()) {
      EXPECT_NE(counted.out.find("Partite giocate         -> " + c.games + "\r\n"),
                std::string::npos)
          << c.name << "\n"
          << counted.out;
    }
  }
}

}  // namespace

}  // namespace zentorio
