// The ways a run goes wrong for an organiser, each through the real binaries: a
// screen that cannot be written, a result file on a full disk, log names that are
// directories or unreadable, input that ends at every kind of prompt, and logs
// of garbage. Each case checks the exit code and what is left on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "zentorio_run.h"
#include "transcripts.h"

namespace {

void make_link(const std::string& target, const std::string& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// The parser's interactive run with a manual roster of the fixture's two best robots
// and the log "res", up to the first report question.
const std::string PARSER_UP_TO_REPORTS = "2\rM2\rsniper\rcounter\rres\rx";

TEST(FailureSweep, AScreenThatCannotBeWrittenIsRunTimeError101OnStandardError) {
  struct Case {
    const char* name;
    bool close_stdout;
    bool batch_mode;
  };
  for (const Case& c : {Case{"closed, menu", true, false}, Case{"full, menu", false, false},
                        Case{"closed, unattended", true, true}, Case{"full, unattended", false, true}}) {
    TempDir dir;
    if (c.batch_mode) {
      write_file(dir / "crobots.ini", "nohtml\r\nres\r\nsniper\r\n");
      write_file(dir / "res.log", fixture_log("pairs.log"));
    }
    ProcessOptions options;
    options.close_stdout = c.close_stdout;
    if (!c.close_stdout) options.stdout_path = "/dev/full";
    const ProcessResult result = zentorio(dir, "0\r", options);
    EXPECT_EQ(result.exit_code, 101) << c.name;
    EXPECT_TRUE(result.err.ends_with("Runtime error 101 at write_console.\r\n"))
        << c.name << ": " << result.err;
  }
}

TEST(FailureSweep, AResultFileOnAFullDiskIsRunTimeError101AndEarlierFilesStayWhole) {
  struct Case {
    const char* name;
    std::string input;
    std::string full_file;  // linked to /dev/full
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

TEST(FailureSweep, LogNamesThatCannotBeReadEndWithTheOpenErrorAndExit1) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "folder.log").c_str(), 0755), 0);
  write_file(dir / "locked.log", fixture_log("pairs.log"));
  ASSERT_EQ(::chmod((dir / "locked.log").c_str(), 0), 0);
  ProcessOptions as_organiser;
  as_organiser.as_nobody = true;  // root would read the locked file anyway

  for (const std::string name : {"folder", "locked", "missing"}) {
    const ProcessResult parser = zentorio(dir, "2\rM1\rsniper\r" + name + "\r", as_organiser);
    EXPECT_EQ(parser.exit_code, 1) << name;
    EXPECT_TRUE(parser.out.ends_with("->  " + name + "\r\nErrore nell'apertura del file " +
                                          name + ".log\r\n"))
        << name << "\n" << parser.out;

    const ProcessResult counter = zentorio(dir, "3\r" + name + "\r", as_organiser);
    EXPECT_EQ(counter.exit_code, 1) << name;
    EXPECT_TRUE(counter.out.ends_with("Errore nell'apertura del file " + name +
                                           ".log\r\nProgramma terminato ...\r\n"))
        << name << "\n" << counter.out;
  }

  for (const std::string name : {"folder", "locked"}) {
    TempDir batch;
    ASSERT_EQ(::chmod(batch.path().c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((batch / "folder.log").c_str(), 0755), 0);
    write_file(batch / "locked.log", fixture_log("pairs.log"));
    ASSERT_EQ(::chmod((batch / "locked.log").c_str(), 0), 0);
    write_file(batch / "crobots.ini", "Torneo\r\n" + name + "\r\nsniper\r\n");
    const ProcessResult unattended = zentorio(batch, "", as_organiser);
    EXPECT_EQ(unattended.exit_code, 1) << name;
    EXPECT_TRUE(unattended.out.ends_with(BATCH_MODE_ON)) << name << "\n" << unattended.out;
    EXPECT_FALSE(file_exists(batch / (name + ".html"))) << name;
  }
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
        << c.prompt << "\n" << result.out;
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
          << c.name << "\n" << counted.out;
    }
  }
}

}  // namespace
