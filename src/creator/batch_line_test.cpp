/*
 * Checks the simulator command lines that BatchLineBuilder and format_batch_line make from a
 * session and a combination of robot positions. A helper builds the session in memory, so no
 * dialogue or disk is involved. The first tests compare whole lines with literal text: field
 * order, quoting of names and log, long lines, and reuse of one builder. The last test sends lines
 * made from awkward names through parse_batch_line and batch_line_text, tying the creator's
 * writing to the reading side of the grammar.
 */
#include "creator/batch_line.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

namespace zentorio {

namespace {

// Fills the fields the line builder reads, plus the robot count; the numeric repetitions and
// cycles stay 0 because only their texts reach a line.
CreatorSession session_with(std::vector<std::string> names, int robots_per_match,
                            std::string repetitions = "100", std::string cycles = "200000",
                            std::string base = "crobots") {
  CreatorSession session;
  // The count is taken before names is moved from below; afterwards its size could no longer be
  // relied on.
  session.robot_count = static_cast<int>(names.size());
  session.robots_per_match = robots_per_match;
  session.repetitions_text = std::move(repetitions);
  session.cycles_text = std::move(cycles);
  session.redirect_base = std::move(base);
  session.robot_names = std::move(names);
  return session;
}

TEST(BatchLine, FieldsInOrderWithNothingBetween) {
  EXPECT_EQ(format_batch_line(session_with({"alpha.r", "beta.r"}, 2), {1, 2}),
            "crobots -m100 -l200000 alpha.r beta.r <cr >>crobots.log");

  const std::vector<std::string> names = {"a.r", "b.r", "c.r", "d.r"};
  // The leading zero of "0100" survives because the typed text is copied, not a number formatted
  // again.
  EXPECT_EQ(format_batch_line(session_with(names, 4, "0100", "5", "logs/t1"), {1, 2, 3, 4}),
            "crobots -m0100 -l5 a.r b.r c.r d.r <cr >>logs/t1.log");
  // Positions count from 1, so {2, 3, 4} picks b.r, c.r and d.r. The trailing 0 is filler that
  // must not be looked up: it would index entry -1.
  EXPECT_EQ(format_batch_line(session_with(names, 3, "0100", "5", "logs/t1"), {2, 3, 4, 0}),
            "crobots -m0100 -l5 b.r c.r d.r <cr >>logs/t1.log");
  // An empty base still gets the extension, so the log is named ".log".
  EXPECT_EQ(format_batch_line(session_with(names, 3, "0100", "5", ""), {1, 2, 4, 0}),
            "crobots -m0100 -l5 a.r b.r d.r <cr >>.log");
}

TEST(BatchLine, NamesTheShellWouldReadOtherwiseAreSingleQuoted) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {
      {"spot.r", "spot.r"},
      {"Robots/Killer_2-b+c:d,e@f%g.r", "Robots/Killer_2-b+c:d,e@f%g.r"},
      {".r", ".r"},
      {"a b.r", "'a b.r'"},
      {"x;rm -rf ~.r", "'x;rm -rf ~.r'"},
      {"$(reboot).r", "'$(reboot).r'"},
      {"`id`.r", "'`id`.r'"},
      {"it's.r", "'it'\\''s.r'"},
      {"a\tb.r", "'a\tb.r'"},
      {"*.r", "'*.r'"},
      {"x>y.r", "'x>y.r'"},
      {"\xc3\xa8.r", "'\xc3\xa8.r'"},
  };
  for (const auto& c : cases) {
    // The plain a.r in front stays unquoted in every case, which shows that quoting is decided
    // name by name.
    EXPECT_EQ(format_batch_line(session_with({"a.r", c.name}, 2), {1, 2}),
              std::string("crobots -m100 -l200000 a.r ") + c.word + " <cr >>crobots.log")
        << c.name;
  }
}

TEST(BatchLine, ALogThatIsNoPlainWordIsQuotedWithItsExtension) {
  // Unquoted, "Tornei 2024/crobots" would send the output to "Tornei" and give
  // the simulator "2024/crobots.log" as a robot.
  EXPECT_EQ(format_batch_line(
                session_with({"a.r", "b.r"}, 2, "100", "200000", "Tornei 2024/crobots"), {1, 2}),
            "crobots -m100 -l200000 a.r b.r <cr >>'Tornei 2024/crobots.log'");
  // The extension joins the base before quoting, so ".log" lands inside the last quoted piece.
  EXPECT_EQ(format_batch_line(session_with({"a.r", "b.r"}, 2, "100", "200000", "it's"), {1, 2}),
            "crobots -m100 -l200000 a.r b.r <cr >>'it'\\''s.log'");
  EXPECT_EQ(format_batch_line(session_with({"a.r", "b.r"}, 2, "100", "200000", "logs/t-1"), {1, 2}),
            "crobots -m100 -l200000 a.r b.r <cr >>logs/t-1.log");
}

TEST(BatchLine, LongLinesAreWholeWithTheirRedirectionAndQuotes) {
  // Four names of 79 characters and one that needs quotes make lines far past
  // 255 characters; each still ends with its redirection and closes its quotes.
  const std::string plain(79, 'n');
  const std::string odd = std::string(70, 'q') + " x.r";
  const CreatorSession session =
      session_with({plain, plain, odd, plain}, 4, "100", "200000", std::string(79, 'l'));
  EXPECT_EQ(format_batch_line(session, {1, 2, 3, 4}),
            "crobots -m100 -l200000 " + plain + " " + plain + " '" + odd + "' " + plain +
                " <cr >>" + std::string(79, 'l') + ".log");
  // Three robots a match: the fourth place of the combination is not read.
  CreatorSession three = session;
  three.robots_per_match = 3;
  // The sum is the 22-character head, three names of 79 with a blank each, 7 for " <cr >>", the
  // 79-character base and 4 for ".log": 352. Position 3, the name needing quotes, is left out, so
  // no quotes add to it.
  EXPECT_EQ(format_batch_line(three, {1, 2, 4, 0}).size(), 22 + 3 * 80 + 7 + 79 + 4u);
}

TEST(BatchLineBuilder, EachLineIsWholeAfterLongerAndShorterOnes) {
  // One builder makes every line of a schedule in one buffer: a line after a
  // longer or a quoted one keeps nothing of it.
  const std::string long_name = std::string(40, 'd') + ".r";
  const CreatorSession session = session_with({"a.r", "b c.r", long_name}, 2);
  BatchLineBuilder lines(session);
  const struct {
    Combination robots;
    std::string line;
  } cases[] = {
      {{1, 3}, "crobots -m100 -l200000 a.r " + long_name + " <cr >>crobots.log"},
      {{1, 2}, "crobots -m100 -l200000 a.r 'b c.r' <cr >>crobots.log"},
      {{2, 3}, "crobots -m100 -l200000 'b c.r' " + long_name + " <cr >>crobots.log"},
      {{1, 2}, "crobots -m100 -l200000 a.r 'b c.r' <cr >>crobots.log"},
  };
  for (const auto& c : cases) {
    // The view is compared at once, because the next call to line overwrites the buffer behind it.
    EXPECT_EQ(lines.line(c.robots), c.line);
  }
}

// Names a directory search can find on this platform, each of which the shell
// reads as more than one plain word unless it is quoted.
const char* const HOSTILE_NAMES[] = {
    "plain.r",
    "a b.r",
    "r2.r\t",
    "\tlead.r",
    "it's.r",
    "'",
    "''",
    "a'b'c.r",
    "$(reboot).r",
    "${HOME}.r",
    "`id`.r",
    "\"quoted\".r",
    "back\\slash.r",
    "x;rm -rf ~.r",
    "*.r",
    "<cr >>evil.log",
    "x.r <cr >>y",
    "-m5.r",
    "--.r",
    "\xc3\xa8.r",
    "\x01\x1b[2J.r",
    "bots/zeta.r",
    "/abs/path.r",
    "~user.r",
};

// Slides a window of two, three and four neighbouring names along the list for each log base, so
// awkward names also stand next to each other, where a badly closed quote would swallow the
// following word.
TEST(BatchLine, EveryLineTheCreatorWritesParsesBackToItsRobotsAndLog) {
  std::vector<std::string> names(std::begin(HOSTILE_NAMES), std::end(HOSTILE_NAMES));
  // The explicit length carries the string past its embedded NUL; built from the pointer alone it
  // would end at "nul".
  names.push_back(std::string("nul\0inside.r", 13));
  for (const std::string base : {"crobots", "Tornei 2024/it's", ".hidden", "a\tb"}) {
    for (int per_match = 2; per_match <= 4; ++per_match) {
      const CreatorSession session = session_with(names, per_match, "+0100", "200000", base);
      BatchLineBuilder lines(session);
      for (std::size_t first = 1; first + per_match - 1 <= names.size(); ++first) {
        // All four places are filled whatever the match size. Near the end of the list the spare
        // ones point past the last name, which is harmless because only the first per_match are
        // read.
        const Combination robots = {
            static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first + 1),
            static_cast<std::uint8_t>(first + 2), static_cast<std::uint8_t>(first + 3)};
        const std::string text(lines.line(robots));
        const std::optional<BatchLine> parsed = parse_batch_line(text);
        // Fatal on failure, since the checks below dereference the result; the size check further
        // down likewise guards the indexing in the loop.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->repetitions, "+0100");
        EXPECT_EQ(parsed->cycles, "200000");
        EXPECT_EQ(parsed->log, base + ".log") << text;
        ASSERT_EQ(parsed->robots.size(), static_cast<std::size_t>(per_match)) << text;
        for (int i = 0; i < per_match; ++i) {
          EXPECT_EQ(parsed->robots[i], names[robots[i] - 1]) << text;
        }
        // Writing the parsed fields again must give the same bytes, so both writers have to agree
        // on when to quote.
        EXPECT_EQ(batch_line_text(*parsed), text);
      }
    }
  }
}

}  // namespace

}  // namespace zentorio
