// The log parser run as a user or a script would: unattended with
// "crobots.ini" on the real simulator logs, and interactively through menu
// choice 2 with manual entry and directory searches, down to the files written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "process.h"
#include "temp_dir.h"
#include "zentorio_run.h"
#include "transcripts.h"

namespace {

const std::string HEADER =
    "Pos)       Nome    Totali    Vinte    Nulle    Perse      PUNTI   Eff.%";

std::string with_crlf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

struct Standing {
  const char* name;
  unsigned games, wins, ties;
};

// The screen and file row of a robot, worked out here from its tallies.
std::string row(std::size_t position, const Standing& s) {
  const unsigned points = 3 * s.wins + s.ties;
  const double efficiency = s.games ? points * 100.0 / (3.0 * s.games) : 0.0;
  char text[160];
  std::snprintf(text, sizeof text, "%3zu) %10s   %7u   %6u   %6u   %6u   %8u    %4.1f", position,
                s.name, s.games, s.wins, s.ties, s.games - s.wins - s.ties, points, efficiency);
  return text;
}

std::string html_row(std::size_t position, const Standing& s) {
  const unsigned points = 3 * s.wins + s.ties;
  char efficiency[16];
  std::snprintf(efficiency, sizeof efficiency, "%.1f",
                s.games ? points * 100.0 / (3.0 * s.games) : 0.0);
  std::string eff = efficiency;
  eff[eff.find('.')] = ',';
  return "<tr><td>" + std::to_string(position) + "</td><td>" + s.name + "</td><td>" +
         std::to_string(s.games) + "</td><td>" + std::to_string(s.wins) + "</td><td>" +
         std::to_string(s.ties) + "</td><td>" + std::to_string(s.games - s.wins - s.ties) +
         "</td><td>" + std::to_string(points) + "</td><td>" + eff + "%</td></tr>\r\n";
}

std::string rows(const std::vector<Standing>& standings) {
  std::string text;
  for (std::size_t i = 0; i < standings.size(); ++i) text += row(i + 1, standings[i]) + "\r\n";
  return text;
}

const char* const FIXTURE_ROSTER = "sniper\r\nrook\r\ncounter\r\nrabbit\r\ntarget\r\n";

// The standings of the fixture logs, in their final order.
const std::vector<Standing> PAIRS = {{"sniper.r", 80, 77, 0},
                                     {"counter.r", 80, 60, 0},
                                     {"rook.r", 80, 43, 0},
                                     {"rabbit.r", 80, 0, 20},
                                     {"target.r", 80, 0, 20}};
const std::vector<Standing> QUADS = {{"sniper.r", 40, 32, 1},
                                     {"counter.r", 40, 14, 0},
                                     {"rook.r", 40, 3, 0},
                                     {"target.r", 40, 0, 1},
                                     {"rabbit.r", 40, 0, 0}};
const std::vector<Standing> PATHS = {{"sniper.r", 30, 26, 0},
                                     {"counter.r", 30, 18, 0},
                                     {"rook.r", 30, 6, 0},
                                     {"rabbit.r", 30, 0, 0},
                                     {"target.r", 30, 0, 0}};

std::string batch_screen(const std::string& log_base, const std::vector<Standing>& standings) {
  return BANNER + BATCH_MODE_ON + "Parsing file -> " + log_base + ".log...OK!\r\n" +
         "\r\nClassifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(standings) + "\r\n" +
         "Bye bye ...\r\n";
}

TEST(ParserUnattended, EveryFixtureLogGivesItsTallies) {
  struct Case {
    const char* log;
    const std::vector<Standing>* standings;
    bool crlf;
  };
  const Case cases[] = {{"pairs", &PAIRS, false},
                        {"quads", &QUADS, false},
                        {"paths", &PATHS, false},
                        {"pairs", &PAIRS, true},
                        {"paths", &PATHS, true}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string log = fixture_log(std::string(c.log) + ".log");
    ASSERT_FALSE(log.empty()) << c.log;
    write_file(dir / "t.log", c.crlf ? with_crlf(log) : log);
    write_file(dir / "crobots.ini", std::string("Torneo <finale>\r\nt\r\n") + FIXTURE_ROSTER);
    const ProcessResult result = zentorio(dir, "");
    EXPECT_EQ(result.out, batch_screen("t", *c.standings)) << c.log << c.crlf;
    EXPECT_EQ(result.exit_code, 0) << c.log;
    std::string expected_rows;
    for (std::size_t i = 0; i < c.standings->size(); ++i) {
      expected_rows += html_row(i + 1, (*c.standings)[i]);
    }
    const std::string page = read_file(dir / "t.html");
    EXPECT_NE(page.find("<meta name=\"DESCRIPTION\" content=\"Torneo di Crobots\">\r\n"
                        "<title>Torneo <finale></title>\r\n"),
              std::string::npos)
        << c.log;
    EXPECT_NE(page.find("<caption align=top>Torneo <finale></caption>\r\n"), std::string::npos);
    EXPECT_NE(page.find("</th>\r\n" + expected_rows + "</table></center></body></html>\r\n"),
              std::string::npos)
        << c.log;
    EXPECT_FALSE(file_exists(dir / "t.txt"));
    EXPECT_FALSE(file_exists(dir / "t.csv"));
  }
}

TEST(ParserUnattended, OnlyAnExactNohtmlWritesNoPage) {
  struct Case {
    std::string title;
    bool page;
  };
  const Case cases[] = {{"nohtml", false},
                        {"NOHTML", true},
                        {"nohtml ", true},
                        {"", true},
                        {std::string(85, 'T'), true}};
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "pairs.log", fixture_log("pairs.log"));
    write_file(dir / "crobots.ini", c.title + "\r\npairs\r\n" + FIXTURE_ROSTER);
    const ProcessResult result = zentorio(dir, "");
    EXPECT_EQ(result.out, batch_screen("pairs", PAIRS)) << c.title;
    EXPECT_EQ(file_exists(dir / "pairs.html"), c.page) << c.title;
    if (c.page) {
      const std::string title = c.title.substr(0, 80);
      EXPECT_NE(read_file(dir / "pairs.html").find("<title>" + title + "</title>\r\n"),
                std::string::npos)
          << c.title;
    }
  }
}

TEST(ParserUnattended, IniLinesAndTheirLimits) {
  TempDir dir;
  make_directory(dir / "logs");
  write_file(dir / "logs/quads.log", fixture_log("quads.log"));
  // LF line ends, a log in a directory, lower-cased names, a name not in the log.
  write_file(dir / "crobots.ini", "nohtml\nlogs/quads\nSNIPER\nghost\n");
  const ProcessResult result = zentorio(dir, "");
  EXPECT_EQ(result.out,
            batch_screen("logs/quads", {{"sniper.r", 40, 32, 1}, {"ghost.r", 0, 0, 0}}));

  TempDir bare;
  write_file(bare / "x.log", fixture_log("pairs.log"));
  write_file(bare / "crobots.ini", "nohtml\r\nx");
  EXPECT_EQ(zentorio(bare, "").out, batch_screen("x", {}));
}

TEST(ParserUnattended, APageThatCannotBeCreatedEndsWithExitCode1) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  make_directory(dir / "pairs.html");
  write_file(dir / "crobots.ini", std::string("Torneo\r\npairs\r\n") + FIXTURE_ROSTER);
  const ProcessResult result = zentorio(dir, "");
  const std::string table = batch_screen("pairs", PAIRS);
  EXPECT_EQ(result.out, table.substr(0, table.size() - 13) +
                            "\r\nErrore nella ceazione del file pairs\r\n"
                            "Il programma verra' terminato\r\n");
  EXPECT_EQ(result.exit_code, 1);
}

// The interactive dialogue after the choice of manual entry or search.
const std::string MANUAL_TWO =
    "2\r\n"
    "\r\nInserimento robots <M>anuale o <A>utomatico ?  -> Manuale\r\n"
    "\r\nInserisci il numero di ROBOTS -> 2\r\n"
    "\r\nInserisci i robots SENZA l'estensione .r e SENZA PATH\r\n\r\n"
    "Robot n^ 1 -> sniper\r\n"
    "Robot n^ 2 -> rook\r\n"
    "\r\nRobots totali         -> 2\r\n";

std::string log_question(const std::string& base) {
  return "\r\nInserisci il path completo e il nome del file LOG :\r\n"
         "Non includere l'estensione <.log> ->  " +
         base + "\r\nParsing file -> " + base + ".log...OK!\r\n";
}

std::string table_screen(const std::string& rows_shown) {
  return "\r\nPremi un tasto qualsiasi ...\r\nClassifica finale ...\r\n\r\n" + HEADER + "\r\n" +
         rows_shown + "\r\n";
}

TEST(ParserInteractive, ManualEntryWithEveryFile) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  const std::vector<Standing> two = {{"sniper.r", 80, 77, 0}, {"rook.r", 80, 43, 0}};
  const ProcessResult result = zentorio(
      dir, "2\rm2\rsniper\rrook\rpairs\rx\r\rres\ryrisultati\rTorneo & <b>\rLa finale\r0\r");
  EXPECT_EQ(result.out,
            BANNER + MENU + MANUAL_TWO + log_question("pairs") + table_screen("\r\n" + rows(two)) +
                "Vuoi salvare i risultati sul file pairs.txt ? [S/n] S\r\n"
                "Fatto ...\r\n\r\n"
                "Vuoi salvare i risultati su file EXCEL CSV ? [S/n] S\r\n"
                "Inserisci il nome e il path del file senza estensione (.csv) ->  res\r\n"
                "\r\nFatto ...\r\n\r\n"
                "Vuoi salvare i risultati su file HTML ? [S/n] S\r\n"
                "Inserisci il nome e il path del file senza estensione (.html) ->  risultati\r\n"
                "Inserisci il titolo della pagina HTML -> Torneo & <b>\r\n"
                "Inserisci la descrizione della pagina HTML -> La finale\r\n"
                "\r\nFatto ...\r\n"
                "\r\nOK!\r\n" +
                MENU + MENU_EXIT);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file(dir / "pairs.txt"),
            "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(two));
  EXPECT_EQ(read_file(dir / "res.csv"),
            "Nome CRobot;Giocate;Vinte;Nulle;Perse;Punti;Efficienza\r\n"
            "sniper.r;80;77;0;3;231;96,2%\r\n"
            "rook.r;80;43;0;37;129;53,8%\r\n");
  const std::string page = read_file(dir / "risultati.html");
  EXPECT_EQ(page.rfind("<html>\r\n<!-- ", 0), 0u);
  EXPECT_NE(page.find("content=\"La finale\">\r\n<title>Torneo & <b></title>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("</th>\r\n" + html_row(1, two[0]) + html_row(2, two[1]) +
                      "</table></center></body></html>\r\n"),
            std::string::npos);
}

TEST(ParserInteractive, EveryFileDeclined) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  const ProcessResult result = zentorio(dir, "2\rm2\rsniper\rrook\rpairs\r nnn0\r");
  const std::string ending =
      "Vuoi salvare i risultati sul file pairs.txt ? [S/n] N\r\n"
      "Vuoi salvare i risultati su file EXCEL CSV ? [S/n] N\r\n\r\n"
      "Vuoi salvare i risultati su file HTML ? [S/n] N\r\n"
      "\r\nOK!\r\n" +
      MENU + MENU_EXIT;
  ASSERT_GT(result.out.size(), ending.size());
  EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending);
  EXPECT_FALSE(file_exists(dir / "pairs.txt"));
  EXPECT_EQ(result.exit_code, 0);
}

TEST(ParserInteractive, DirectorySearchTwiceInOneProgramRun) {
  TempDir dir;
  make_directory(dir / "bots");
  // Found in byte order of the names on disk, so SNIPER.R comes before rook.r.
  for (const char* name : {"SNIPER.R", "rook.r", "target.r"}) {
    write_file(dir / (std::string("bots/") + name), "");
  }
  write_file(dir / "bots/readme.txt", "");
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  const std::string search =
      "2\r\n"
      "\r\nInserimento robots <M>anuale o <A>utomatico ?  -> Automatico\r\n"
      "\r\nInserisci il path completo dei Crobots -> bots/\r\n"
      "CRobot n^ 1 -> sniper.r ... OK!\r\n"
      "CRobot n^ 2 -> rook.r ... OK!\r\n"
      "CRobot n^ 3 -> target.r ... OK!\r\n"
      "CRobots trovati          -> 3\r\n"
      "CRobots totali           -> 3\r\n"
      "Altri Crobots ? [S/n] -> N\r\n";
  const std::vector<Standing> three = {
      {"sniper.r", 80, 77, 0}, {"rook.r", 80, 43, 0}, {"target.r", 80, 0, 20}};
  const std::string files_declined =
      "Vuoi salvare i risultati sul file pairs.txt ? [S/n] S\r\n"
      "Fatto ...\r\n\r\n"
      "Vuoi salvare i risultati su file EXCEL CSV ? [S/n] N\r\n\r\n"
      "Vuoi salvare i risultati su file HTML ? [S/n] N\r\n"
      "\r\nOK!\r\n";
  const std::string one_run = "2\rabots/\rnpairs\rk\rnn";
  const ProcessResult result = zentorio(dir, one_run + one_run + "0\r");
  const std::string run =
      search + log_question("pairs") + table_screen("\r\n" + rows(three)) + files_declined;
  EXPECT_EQ(result.out, BANNER + MENU + run + MENU + run + MENU + MENU_EXIT);
  EXPECT_EQ(read_file(dir / "pairs.txt"),
            "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(three));
}

TEST(ParserInteractive, TheTablePausesAfterEveryTwentyRows) {
  for (const std::size_t count : {19u, 20u, 45u}) {
    TempDir dir;
    make_directory(dir / "bots");
    std::vector<Standing> standings;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = (i < 9 ? "r0" : "r") + std::to_string(i + 1) + ".r";
      names.push_back(name);
      write_file(dir / (std::string("bots/") + name), "");
    }
    for (const std::string& name : names) standings.push_back({name.c_str(), 0, 0, 0});
    write_file(dir / "empty.log", "");
    const std::string pauses(count / 20, 'k');
    const ProcessResult result = zentorio(dir, "2\rabots/\rnempty\rk" + pauses + "nnn0\r");
    std::string table;
    std::size_t shown = 0;
    for (; shown + 20 <= count; shown += 20) {
      table += "\r\n";
      for (std::size_t i = shown; i < shown + 20; ++i) table += row(i + 1, standings[i]) + "\r\n";
      table += "\r\nPremi un tasto qualsiasi ...\r\n";
    }
    table += "\r\n";
    for (std::size_t i = shown; i < count; ++i) table += row(i + 1, standings[i]) + "\r\n";
    EXPECT_NE(result.out.find("Parsing file -> empty.log...OK!\r\n" + table_screen(table) +
                              "Vuoi salvare i risultati sul file empty.txt ? [S/n] N\r\n"),
              std::string::npos)
        << count;
    EXPECT_EQ(result.exit_code, 0) << count;
  }
}

TEST(ParserInteractive, AResultFileThatCannotBeCreatedEndsWithExitCode1) {
  const std::string start = "2\rm2\rsniper\rrook\rpairs\rk";
  struct Case {
    const char* name;
    std::string answers;
    std::string message;
    bool txt_written;
  };
  const Case cases[] = {
      {"the text file", "s", "pairs.txt", false},
      {"the csv file", "ssnodir/res\r", "nodir/res", true},
      {"the html page", "nnsnodir/page\r", "nodir/page", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "pairs.log", fixture_log("pairs.log"));
    if (!c.txt_written) make_directory(dir / "pairs.txt");
    const ProcessResult result = zentorio(dir, start + c.answers);
    const std::string ending = "\r\n\r\nErrore nella ceazione del file " + c.message +
                               "\r\nIl programma verra' terminato\r\n";
    ASSERT_GT(result.out.size(), ending.size()) << c.name;
    EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending) << c.name;
    EXPECT_EQ(result.exit_code, 1) << c.name;
    if (c.txt_written) {
      // The earlier file is complete on disk.
      EXPECT_EQ(read_file(dir / "pairs.txt"),
                "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" +
                    rows({{"sniper.r", 80, 77, 0}, {"rook.r", 80, 43, 0}}));
    }
  }
}

}  // namespace
