// The log parser run as a user or a script would: unattended with
// "crobots.ini" on the real simulator logs, and interactively through menu
// choice 2 with manual entry and directory searches, down to the files written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// Has no line end of its own: the screen and the .txt file both put "\r\n" after it, and what
// follows differs. The interactive screen has a blank line before the rows; the unattended screen
// and the file do not.
const std::string HEADER =
    "Pos)       Nome    Totali    Vinte    Nulle    Perse      PUNTI   Eff.%";

// Puts a carriage return before every line feed, whatever stands in front of it, so the text must
// have plain LF line ends. A line that already ended in CRLF would come out with two carriage
// returns.
std::string with_crlf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// A robot's row of the standings: on the screen and in the .txt file, and in
// the HTML page. The figures are the tallies of tests/fixtures/README.md.
struct Row {
  // After the name come matches, wins, ties, losses, points and efficiency. Points are 3 * wins +
  // ties, and efficiency is points out of 3 * matches: 97 / 120 gives 80.8. Exact halves go to the
  // even digit, so 231 / 240 = 96.25 is shown as 96.2 but 129 / 240 = 53.75 as 53.8.
  const char* table;
  // The same figures with a decimal comma and a percent sign. Tests that look at no page leave it
  // "", so such rows must not be passed to html_rows.
  const char* html;
};

std::string rows(const std::vector<Row>& standings) {
  std::string text;
  for (const Row& row : standings) text += std::string(row.table) + "\r\n";
  return text;
}

std::string html_rows(const std::vector<Row>& standings) {
  std::string text;
  for (const Row& row : standings) text += std::string(row.html) + "\r\n";
  return text;
}

// Names without ".r", in an order that is not that of the standings: rook comes before counter
// here but after it in the results of all three logs, so the tests also see that the table is
// sorted.
const char* const FIXTURE_ROSTER = "sniper\r\nrook\r\ncounter\r\nrabbit\r\ntarget\r\n";

// The standings of the fixture logs, in their final order.
const std::vector<Row> PAIRS = {
    {"  1)   sniper.r        80       77        0        3        231    96.2",
     "<tr><td>1</td><td>sniper.r</td><td>80</td><td>77</td><td>0</td><td>3</td><td>231</"
     "td><td>96,2%</td></tr>"},
    {"  2)  counter.r        80       60        0       20        180    75.0",
     "<tr><td>2</td><td>counter.r</td><td>80</td><td>60</td><td>0</td><td>20</td><td>180</"
     "td><td>75,0%</td></tr>"},
    {"  3)     rook.r        80       43        0       37        129    53.8",
     "<tr><td>3</td><td>rook.r</td><td>80</td><td>43</td><td>0</td><td>37</td><td>129</"
     "td><td>53,8%</td></tr>"},
    {"  4)   rabbit.r        80        0       20       60         20     8.3",
     "<tr><td>4</td><td>rabbit.r</td><td>80</td><td>0</td><td>20</td><td>60</td><td>20</"
     "td><td>8,3%</td></tr>"},
    {"  5)   target.r        80        0       20       60         20     8.3",
     "<tr><td>5</td><td>target.r</td><td>80</td><td>0</td><td>20</td><td>60</td><td>20</"
     "td><td>8,3%</td></tr>"}};
// A check to repeat when a figure changes: 50 matches of four robots make 200 appearances, 40 for
// each of the five. 32 + 14 + 3 = 49 matches have a winner, and the one left is the tie shared by
// sniper.r and target.r.
const std::vector<Row> QUADS = {
    {"  1)   sniper.r        40       32        1        7         97    80.8",
     "<tr><td>1</td><td>sniper.r</td><td>40</td><td>32</td><td>1</td><td>7</td><td>97</"
     "td><td>80,8%</td></tr>"},
    {"  2)  counter.r        40       14        0       26         42    35.0",
     "<tr><td>2</td><td>counter.r</td><td>40</td><td>14</td><td>0</td><td>26</td><td>42</"
     "td><td>35,0%</td></tr>"},
    {"  3)     rook.r        40        3        0       37          9     7.5",
     "<tr><td>3</td><td>rook.r</td><td>40</td><td>3</td><td>0</td><td>37</td><td>9</td><td>7,5%</"
     "td></tr>"},
    {"  4)   target.r        40        0        1       39          1     0.8",
     "<tr><td>4</td><td>target.r</td><td>40</td><td>0</td><td>1</td><td>39</td><td>1</td><td>0,8%</"
     "td></tr>"},
    {"  5)   rabbit.r        40        0        0       40          0     0.0",
     "<tr><td>5</td><td>rabbit.r</td><td>40</td><td>0</td><td>0</td><td>40</td><td>0</td><td>0,0%</"
     "td></tr>"}};
// All 50 matches have a winner here: 26 + 18 + 6. rabbit.r and target.r are level in all their
// figures, and rabbit.r stays in front, as in the roster.
const std::vector<Row> PATHS = {
    {"  1)   sniper.r        30       26        0        4         78    86.7",
     "<tr><td>1</td><td>sniper.r</td><td>30</td><td>26</td><td>0</td><td>4</td><td>78</"
     "td><td>86,7%</td></tr>"},
    {"  2)  counter.r        30       18        0       12         54    60.0",
     "<tr><td>2</td><td>counter.r</td><td>30</td><td>18</td><td>0</td><td>12</td><td>54</"
     "td><td>60,0%</td></tr>"},
    {"  3)     rook.r        30        6        0       24         18    20.0",
     "<tr><td>3</td><td>rook.r</td><td>30</td><td>6</td><td>0</td><td>24</td><td>18</td><td>20,0%</"
     "td></tr>"},
    {"  4)   rabbit.r        30        0        0       30          0     0.0",
     "<tr><td>4</td><td>rabbit.r</td><td>30</td><td>0</td><td>0</td><td>30</td><td>0</td><td>0,0%</"
     "td></tr>"},
    {"  5)   target.r        30        0        0       30          0     0.0",
     "<tr><td>5</td><td>target.r</td><td>30</td><td>0</td><td>0</td><td>30</td><td>0</td><td>0,0%</"
     "td></tr>"}};
// names.log, every robot credited with the matches it played; rows with a
// name longer than the 10-character column are wider.
const std::vector<Row> NAMES = {
    {"  1)        k.r        15       11        4        0         37    82.2",
     "<tr><td>1</td><td>k.r</td><td>15</td><td>11</td><td>4</td><td>0</td><td>37</td><td>82,2%</"
     "td></tr>"},
    {"  2)   Sniper.r        15        8        6        1         30    66.7",
     "<tr><td>2</td><td>Sniper.r</td><td>15</td><td>8</td><td>6</td><td>1</td><td>30</"
     "td><td>66,7%</td></tr>"},
    {"  3)    brook.r        14        7        7        0         28    66.7",
     "<tr><td>3</td><td>brook.r</td><td>14</td><td>7</td><td>7</td><td>0</td><td>28</td><td>66,7%</"
     "td></tr>"},
    {"  4)     rook.r        16        4        6        6         18    37.5",
     "<tr><td>4</td><td>rook.r</td><td>16</td><td>4</td><td>6</td><td>6</td><td>18</td><td>37,5%</"
     "td></tr>"},
    {"  5) abcdefghij.r        14        0        4       10          4     9.5",
     "<tr><td>5</td><td>abcdefghij.r</td><td>14</td><td>0</td><td>4</td><td>10</td><td>4</"
     "td><td>9,5%</td></tr>"},
    {"  6) abcdefghijk.r        16        0        3       13          3     6.2",
     "<tr><td>6</td><td>abcdefghijk.r</td><td>16</td><td>0</td><td>3</td><td>13</td><td>3</"
     "td><td>6,2%</td></tr>"}};

// The whole output of an unattended run that succeeds. It ends with the 13 characters of "Bye bye
// ...\r\n", and the test of a page that cannot be created cuts off exactly that many, so a change
// to the last line has to be made there too.
std::string batch_screen(const std::string& log_base, const std::vector<Row>& standings) {
  return BANNER + BATCH_MODE_ON + "Parsing file -> " + log_base + ".log...OK!\r\n" +
         "\r\nClassifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(standings) + "\r\n" +
         "Bye bye ...\r\n";
}

TEST(ParserUnattended, EveryFixtureLogGivesItsTallies) {
  struct Case {
    const char* log;
    const std::vector<Row>* standings;
    bool crlf;
  };
  // The pointers refer to standings at namespace scope, so they stay valid and nothing is copied.
  // The last two cases reuse the standings of the LF logs, which shows that CRLF line ends change
  // no figure.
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
    // The angle brackets are expected unchanged in the page, in its title and in its caption. The
    // "t" on the second line names both the log to read, t.log, and the page to write, t.html.
    write_file(dir / "crobots.ini", std::string("Torneo <finale>\r\nt\r\n") + FIXTURE_ROSTER);
    const ProcessResult result = zentorio(dir, "");
    EXPECT_EQ(result.out, batch_screen("t", *c.standings)) << c.log << c.crlf;
    EXPECT_EQ(result.exit_code, 0) << c.log;
    const std::string expected_rows = html_rows(*c.standings);
    const std::string page = read_file(dir / "t.html");
    EXPECT_NE(page.find("<meta name=\"DESCRIPTION\" content=\"Torneo di Crobots\">\r\n"
                        "<title>Torneo <finale></title>\r\n"),
              std::string::npos)
        << c.log;
    EXPECT_NE(page.find("<caption align=top>Torneo <finale></caption>\r\n"), std::string::npos);
    // Ties the rows to the end of the header in front and to the end of the page behind, so a
    // missing, extra or misplaced row fails the test.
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
  // Capitals or a trailing space turn the word into an ordinary title. An empty title still gives
  // a page, and the 85 letters check the limit: the page keeps the first 80.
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
            batch_screen(
                "logs/quads",
                {{"  1)   sniper.r        40       32        1        7         97    80.8", ""},
                 {"  2)    ghost.r         0        0        0        0          0     0.0", ""}}));

  TempDir bare;
  write_file(bare / "x.log", fixture_log("pairs.log"));
  // The last line has no line end and no robot follows it. The log is still found, and the table
  // is a header without rows.
  write_file(bare / "crobots.ini", "nohtml\r\nx");
  EXPECT_EQ(zentorio(bare, "").out, batch_screen("x", {}));
}

TEST(ParserUnattended, APageThatCannotBeCreatedEndsWithExitCode1) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  // A directory with the page's name makes the creation fail for root as well, which file
  // permissions would not.
  make_directory(dir / "pairs.html");
  write_file(dir / "crobots.ini", std::string("Torneo\r\npairs\r\n") + FIXTURE_ROSTER);
  const ProcessResult result = zentorio(dir, "");
  const std::string table = batch_screen("pairs", PAIRS);
  // The table comes before the page is attempted, so it is still on the screen and only the
  // farewell is replaced. The message gives the name as it stands in crobots.ini, without ".html".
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

// Covers a log that opens. The name is echoed as typed, and ".log" appears only in the line about
// parsing.
std::string log_question(const std::string& base) {
  return "\r\nInserisci il path completo e il nome del file LOG :\r\n"
         "Non includere l'estensione <.log> ->  " +
         base + "\r\nParsing file -> " + base + ".log...OK!\r\n";
}

// The key that starts the table is not echoed. The rows bring their own leading "\r\n", because a
// table shown in pages needs that blank line again at the top of each page.
std::string table_screen(const std::string& rows_shown) {
  return "\r\nPremi un tasto qualsiasi ...\r\nClassifica finale ...\r\n\r\n" + HEADER + "\r\n" +
         rows_shown + "\r\n";
}

TEST(ParserInteractive, ManualEntryWithEveryFile) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  // rook.r has its figures from PAIRS but position 2, since only the two robots entered are
  // ranked. Its row cannot be PAIRS[2], where the position is 3.
  const std::vector<Row> two = {
      PAIRS[0],
      {"  2)     rook.r        80       43        0       37        129    53.8",
       "<tr><td>2</td><td>rook.r</td><td>80</td><td>43</td><td>0</td><td>37</td><td>129</"
       "td><td>53,8%</td></tr>"}};
  // The keys in turn: menu, manual entry, count, two names, log, any key for the table, Enter to
  // accept the text file, Enter and a name for the CSV, y and a name for the page, then its title
  // and description. Enter and y are both echoed as S.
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
  // The file repeats the screen's table without the blank line under the header and the one after
  // the rows.
  EXPECT_EQ(read_file(dir / "pairs.txt"),
            "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(two));
  EXPECT_EQ(read_file(dir / "res.csv"),
            "Nome CRobot;Giocate;Vinte;Nulle;Perse;Punti;Efficienza\r\n"
            "sniper.r;80;77;0;3;231;96,2%\r\n"
            "rook.r;80;43;0;37;129;53,8%\r\n");
  const std::string page = read_file(dir / "risultati.html");
  // With position 0, rfind can match only at the very start, so this is a prefix test. What the
  // HTML comment goes on to say is left unchecked.
  EXPECT_EQ(page.rfind("<html>\r\n<!-- ", 0), 0u);
  EXPECT_NE(page.find("content=\"La finale\">\r\n<title>Torneo & <b></title>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("</th>\r\n" + html_rows(two) + "</table></center></body></html>\r\n"),
            std::string::npos);
}

TEST(ParserInteractive, EveryFileDeclined) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  // The space answers the pause before the table and the three n the three questions. A declined
  // file asks for no name, so the next key goes straight to the next question.
  const ProcessResult result = zentorio(dir, "2\rm2\rsniper\rrook\rpairs\r nnn0\r");
  const std::string ending =
      "Vuoi salvare i risultati sul file pairs.txt ? [S/n] N\r\n"
      "Vuoi salvare i risultati su file EXCEL CSV ? [S/n] N\r\n\r\n"
      "Vuoi salvare i risultati su file HTML ? [S/n] N\r\n"
      "\r\nOK!\r\n" +
      MENU + MENU_EXIT;
  // Guards the subtraction below: with shorter output the unsigned difference would wrap around
  // and substr would throw.
  ASSERT_GT(result.out.size(), ending.size());
  EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending);
  EXPECT_FALSE(file_exists(dir / "pairs.txt"));
  EXPECT_EQ(result.exit_code, 0);
}

TEST(ParserInteractive, DirectorySearchTwiceInOneProgramRun) {
  TempDir dir;
  make_directory(dir / "bots");
  // Found in byte order of the names on disk, so SNIPER.R comes before rook.r;
  // kept as found, it is not the log's sniper.r and is not credited.
  for (const char* name : {"SNIPER.R", "rook.r", "target.r"}) {
    write_file(dir / (std::string("bots/") + name), "");
  }
  write_file(dir / "bots/readme.txt", "");
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  const std::string search =
      "2\r\n"
      "\r\nInserimento robots <M>anuale o <A>utomatico ?  -> Automatico\r\n"
      "\r\nInserisci il path completo dei Crobots -> bots/\r\n"
      "CRobot n^ 1 -> SNIPER.R ... OK!\r\n"
      "CRobot n^ 2 -> rook.r ... OK!\r\n"
      "CRobot n^ 3 -> target.r ... OK!\r\n"
      "CRobots trovati          -> 3\r\n"
      "CRobots totali           -> 3\r\n"
      "Altri Crobots ? [S/n] -> N\r\n";
  const std::vector<Row> three = {
      {"  1)     rook.r        80       43        0       37        129    53.8", ""},
      {"  2)   target.r        80        0       20       60         20     8.3", ""},
      {"  3)   SNIPER.R         0        0        0        0          0     0.0", ""}};
  const std::string files_declined =
      "Vuoi salvare i risultati sul file pairs.txt ? [S/n] S\r\n"
      "Fatto ...\r\n\r\n"
      "Vuoi salvare i risultati su file EXCEL CSV ? [S/n] N\r\n\r\n"
      "Vuoi salvare i risultati su file HTML ? [S/n] N\r\n"
      "\r\nOK!\r\n";
  // The keys in turn: menu, automatic search, directory, no further directory, log, a key for the
  // table, Enter to accept the text file, then n for the CSV and n for the page.
  const std::string one_run = "2\rabots/\rnpairs\rk\rnn";
  // The same keys twice in one process show that the roster and the tallies start afresh: robots
  // left over from the first run would make the second total 6 instead of 3.
  const ProcessResult result = zentorio(dir, one_run + one_run + "0\r");
  const std::string run =
      search + log_question("pairs") + table_screen("\r\n" + rows(three)) + files_declined;
  EXPECT_EQ(result.out, BANNER + MENU + run + MENU + run + MENU + MENU_EXIT);
  // Both runs save pairs.txt and it holds one table afterwards, so the second run replaces the
  // file instead of adding to it.
  EXPECT_EQ(read_file(dir / "pairs.txt"),
            "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(three));
}

// The row of a robot that played no match, its name of five characters.
std::string empty_row(std::size_t position, const std::string& name) {
  // Six spaces and a five-character name fill the 11 places after the bracket, just as three
  // spaces and the eight characters of sniper.r do. A name of another length would shift the
  // figures out of their columns.
  char start[32];
  std::snprintf(start, sizeof start, "%3zu)      ", position);
  return start + name + "         0        0        0        0          0     0.0";
}

TEST(ParserInteractive, TheTablePausesAfterEveryTwentyRows) {
  // 19 rows stay short of a page, 20 fill one exactly, and 45 make two full pages with five rows
  // left over.
  for (const std::size_t count : {19u, 20u, 45u}) {
    TempDir dir;
    make_directory(dir / "bots");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
      // The zero keeps the names at five characters and makes byte order, in which the search
      // finds them, agree with the numbers: without it r10.r would come before r2.r.
      const std::string name = (i < 9 ? "r0" : "r") + std::to_string(i + 1) + ".r";
      names.push_back(name);
      write_file(dir / (std::string("bots/") + name), "");
    }
    write_file(dir / "empty.log", "");
    // One key for each full page: 19 / 20 = 0, 20 / 20 = 1 and 45 / 20 = 2. The k in front of them
    // in the input answers the pause ahead of the table.
    const std::string pauses(count / 20, 'k');
    const ProcessResult result = zentorio(dir, "2\rabots/\rnempty\rk" + pauses + "nnn0\r");
    std::string table;
    std::size_t shown = 0;
    // With 45 robots the loop builds rows 1 to 20 and 21 to 40, each page closed by a pause, and
    // the part after the loop holds 41 to 45. With exactly 20 the pause still comes, and the last
    // part is only its blank line.
    for (; shown + 20 <= count; shown += 20) {
      table += "\r\n";
      for (std::size_t i = shown; i < shown + 20; ++i) table += empty_row(i + 1, names[i]) + "\r\n";
      table += "\r\nPremi un tasto qualsiasi ...\r\n";
    }
    table += "\r\n";
    for (std::size_t i = shown; i < count; ++i) table += empty_row(i + 1, names[i]) + "\r\n";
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
  // The message gives the text file with its extension and the other two by the name typed. The
  // page's input ends after that name, so the error must come before the title is asked for;
  // otherwise the run would end with run-time error 100.
  const Case cases[] = {
      {"the text file", "s", "pairs.txt", false},
      {"the csv file", "ssnodir/res\r", "nodir/res", true},
      {"the html page", "nnsnodir/page\r", "nodir/page", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "pairs.log", fixture_log("pairs.log"));
    // A directory under the file's name blocks the text file. It is made in the page case as well
    // but does not matter there, as the text file is declined.
    if (!c.txt_written) make_directory(dir / "pairs.txt");
    const ProcessResult result = zentorio(dir, start + c.answers);
    const std::string ending = "\r\n\r\nErrore nella ceazione del file " + c.message +
                               "\r\nIl programma verra' terminato\r\n";
    ASSERT_GT(result.out.size(), ending.size()) << c.name;
    EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending) << c.name;
    EXPECT_EQ(result.exit_code, 1) << c.name;
    if (c.txt_written) {
      // The earlier file is complete on disk.
      EXPECT_EQ(
          read_file(dir / "pairs.txt"),
          "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" +
              rows({PAIRS[0],
                    {"  2)     rook.r        80       43        0       37        129    53.8",
                     ""}}));
    }
  }
}

// names.log: names that end others, a capital, names of 12 and 13 characters.
// Every robot is credited with the matches it played, whichever way the roster
// is made; only crobots.ini lower-cases, so there Sniper.r is not found.
TEST(ParserOnNamesAsOnDisk, TheSearchAndManualEntryCreditEveryRobot) {
  // k.r ends rook.r and brook.r, and rook.r ends brook.r, so a comparison of endings would credit
  // the wrong robot. The order of this array is free: the search lists by byte value, with the
  // capital of Sniper.r first, and abcdefghij.r before abcdefghijk.r because '.' sorts before 'k'.
  const char* const files[] = {"rook.r",   "brook.r",       "k.r",
                               "Sniper.r", "abcdefghijk.r", "abcdefghij.r"};
  const std::string every_file = "ssres\rspage\rNomi\rLunghi\r0\r";
  // For manual entry roster_shown holds only the last three name prompts and the total, as it is
  // looked for inside the output. It must run to the end of the roster, because the question about
  // the log has to follow it directly.
  const struct {
    const char* name;
    std::string input;
    std::string roster_shown;
  } cases[] = {
      {"the directory search", "2\rabots/\rnnames\rk" + every_file,
       "\r\nInserisci il path completo dei Crobots -> bots/\r\n"
       "CRobot n^ 1 -> Sniper.r ... OK!\r\n"
       "CRobot n^ 2 -> abcdefghij.r ... OK!\r\n"
       "CRobot n^ 3 -> abcdefghijk.r ... OK!\r\n"
       "CRobot n^ 4 -> brook.r ... OK!\r\n"
       "CRobot n^ 5 -> k.r ... OK!\r\n"
       "CRobot n^ 6 -> rook.r ... OK!\r\n"
       "CRobots trovati          -> 6\r\n"
       "CRobots totali           -> 6\r\n"
       "Altri Crobots ? [S/n] -> N\r\n"},
      {"manual entry",
       "2\rm6\rrook\rbrook\rk\rSniper\rabcdefghijk\rabcdefghij\rnames\rk" + every_file,
       "Robot n^ 4 -> Sniper\r\n"
       "Robot n^ 5 -> abcdefghijk\r\n"
       "Robot n^ 6 -> abcdefghij\r\n"
       "\r\nRobots totali         -> 6\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    make_directory(dir / "bots");
    for (const char* file : files) write_file(dir / (std::string("bots/") + file), "");
    write_file(dir / "names.log", fixture_log("names.log"));
    const ProcessResult result = zentorio(dir, c.input);
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_NE(result.out.find(c.roster_shown + log_question("names") +
                              table_screen("\r\n" + rows(NAMES))),
              std::string::npos)
        << c.name << "\n"
        << result.out;
    EXPECT_EQ(read_file(dir / "names.txt"),
              "Classifica finale ...\r\n\r\n" + HEADER + "\r\n" + rows(NAMES))
        << c.name;
    EXPECT_EQ(read_file(dir / "res.csv"),
              "Nome CRobot;Giocate;Vinte;Nulle;Perse;Punti;Efficienza\r\n"
              "k.r;15;11;4;0;37;82,2%\r\n"
              "Sniper.r;15;8;6;1;30;66,7%\r\n"
              "brook.r;14;7;7;0;28;66,7%\r\n"
              "rook.r;16;4;6;6;18;37,5%\r\n"
              "abcdefghij.r;14;0;4;10;4;9,5%\r\n"
              "abcdefghijk.r;16;0;3;13;3;6,2%\r\n")
        << c.name;
    EXPECT_NE(read_file(dir / "page.html")
                  .find("</th>\r\n" + html_rows(NAMES) + "</table></center></body></html>\r\n"),
              std::string::npos)
        << c.name;
  }
}

TEST(ParserOnNamesAsOnDisk, CrobotsIniLowerCasesSoTheCapitalisedRobotIsNotCredited) {
  TempDir dir;
  write_file(dir / "names.log", fixture_log("names.log"));
  write_file(dir / "crobots.ini",
             "Nomi\r\nnames\r\nrook\r\nbrook\r\nk\r\nSniper\r\nabcdefghijk\r\nabcdefghij\r\n");
  // The five robots found have the same figures as in NAMES, and those below the missing Sniper.r
  // move up one place. The lower-cased sniper.r is still listed, at the bottom with zeros.
  const std::vector<Row> standings = {
      {"  1)        k.r        15       11        4        0         37    82.2",
       "<tr><td>1</td><td>k.r</td><td>15</td><td>11</td><td>4</td><td>0</td><td>37</td><td>82,2%</"
       "td></tr>"},
      {"  2)    brook.r        14        7        7        0         28    66.7",
       "<tr><td>2</td><td>brook.r</td><td>14</td><td>7</td><td>7</td><td>0</td><td>28</"
       "td><td>66,7%</td></tr>"},
      {"  3)     rook.r        16        4        6        6         18    37.5",
       "<tr><td>3</td><td>rook.r</td><td>16</td><td>4</td><td>6</td><td>6</td><td>18</"
       "td><td>37,5%</td></tr>"},
      {"  4) abcdefghij.r        14        0        4       10          4     9.5",
       "<tr><td>4</td><td>abcdefghij.r</td><td>14</td><td>0</td><td>4</td><td>10</td><td>4</"
       "td><td>9,5%</td></tr>"},
      {"  5) abcdefghijk.r        16        0        3       13          3     6.2",
       "<tr><td>5</td><td>abcdefghijk.r</td><td>16</td><td>0</td><td>3</td><td>13</td><td>3</"
       "td><td>6,2%</td></tr>"},
      {"  6)   sniper.r         0        0        0        0          0     0.0",
       "<tr><td>6</td><td>sniper.r</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0,0%</"
       "td></tr>"}};
  const ProcessResult result = zentorio(dir, "");
  EXPECT_EQ(result.out, batch_screen("names", standings));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(read_file(dir / "names.html")
                .find("</th>\r\n" + html_rows(standings) + "</table></center></body></html>\r\n"),
            std::string::npos);
}

// From the creator's search through the simulator to the standings: the names
// stay as they are on disk all the way, with the directory or without.
TEST(ParserOnNamesAsOnDisk, RobotsFoundByTheCreatorArePlayedAndCreditedUnderTheirOwnNames) {
  const struct {
    const char* name;
    std::string directory;  // typed at both searches
    const char* include_path;
    std::string line;  // the batch file's line, without its line end
  } cases[] = {
      {"the current directory", "", "n",
       "crobots -m3 -l200000 Rook.r SNIPER.R tiny.r <cr >>crobots.log"},
      {"a directory, in the names", "bots/", "s",
       "crobots -m3 -l200000 bots/Rook.r bots/SNIPER.R bots/tiny.r <cr >>crobots.log"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (!c.directory.empty()) make_directory(dir / "bots");
    for (const char* file : {"Rook.r", "SNIPER.R", "tiny.r"}) {
      write_file(dir / (c.directory + file), "/* a robot */\n");
    }
    write_file(dir / "strengths", "Rook.r\t3\nSNIPER.R\t2\ntiny.r\t1\n");
    // The batch line redirects its input from "cr", so a shell could not run that line if the file
    // were missing.
    write_file(dir / "cr", "");
    // Three robots, three a match, 3 repetitions; the search; the batch file "start".
    const ProcessResult created =
        zentorio(dir, "1\r5000\r3\rn3\r3\r\rsA" + c.directory + "\r" + c.include_path + "s0\r");
    // Fatal, because the steps that follow need the batch file written by this run.
    ASSERT_EQ(created.exit_code, 0) << c.name << "\n" << created.out;
    EXPECT_EQ(read_file(dir / "start").rfind(c.line, 0), 0u) << c.name << "\n"
                                                             << read_file(dir / "start");
    // Has to come before the parser's run: the batch line appends its output to crobots.log, which
    // is the log the parser is then told to read.
    ASSERT_EQ(play_batch_file(dir, "start").exit_code, 0) << c.name;

    const ProcessResult parsed = zentorio(dir, "2\ra" + c.directory + "\rncrobots\rknnn0\r");
    EXPECT_EQ(parsed.exit_code, 0) << c.name;
    // Both cases expect the same rows, so the directory in front of a name on the batch line does
    // not show in the table. Three robots at three a match make one combination, and 3 repetitions
    // give each robot 3 matches: three wins are 9 points out of 9, or 100.0.
    EXPECT_NE(parsed.out.find(table_screen(
                  "\r\n"
                  "  1)     Rook.r         3        3        0        0          9    100.0\r\n"
                  "  2)   SNIPER.R         3        0        0        3          0     0.0\r\n"
                  "  3)     tiny.r         3        0        0        3          0     0.0\r\n")),
              std::string::npos)
        << c.name << "\n"
        << parsed.out;
  }
}

}  // namespace

}  // namespace zentorio
