/*
 * Drives the console with scripted keys and checks both the answers and the exact bytes shown.
 * Each script is consumed from left to right, so a later read reveals how much an earlier one
 * took. Failures are told apart by the number of the RunTimeError: 100 for the end of input, 101
 * for failed output and 106 for a malformed number.
 */
#include "dialogue/console.h"

#include <gtest/gtest.h>

#include "scripted_console.h"

namespace zentorio {

namespace {

// Returns the number of the error that `read` throws, or 0 when it throws none; an exception of
// another type passes through and fails the test.
template <typename Read>
int run_time_error_of(Read read) {
  try {
    read();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

TEST(TextAnswerTest, IsCutToItsMaximumAfterTheWholeLineIsEchoed) {
  ScriptedConsole scripted("abcdefghij\rnext\r");
  EXPECT_EQ(scripted.console.read_text_answer(6), "abcdef");
  // The first read consumed "ghij" along with its line, so the cut characters do not turn up in
  // this answer.
  EXPECT_EQ(scripted.console.read_text_answer(79), "next");
  EXPECT_EQ(scripted.shown(), "abcdefghij\r\nnext\r\n");
}

TEST(KeyAnswerTest, ReturnsOneByteUpperCasedWithoutEcho) {
  // The literal is split because a hexadecimal escape takes in all the hex digits that follow:
  // "\x1b1" in one piece would not be ESC and then "1".
  ScriptedConsole scripted(
      "sN\r\x1b"
      "1");
  EXPECT_EQ(scripted.console.read_key_answer(), 'S');
  EXPECT_EQ(scripted.console.read_key_answer(), 'N');
  EXPECT_EQ(scripted.console.read_key_answer(), '\r');
  EXPECT_EQ(scripted.console.read_key_answer(), '\x1b');  // scripted: ESC is a key of its own
  EXPECT_EQ(scripted.console.read_key_answer(), '1');
  EXPECT_EQ(scripted.shown(), "");
}

TEST(YesNoTest, FollowsTheCapitalLetterAndEchoesTheMeaning) {
  struct Case {
    const char* key;
    Default preset;
    bool yes;
  };
  // The same Enter and the same "x" come out as no or yes depending on the preset, and the echo
  // shows that meaning rather than the key typed.
  const Case cases[] = {
      {"s", Default::no, true},  {"S", Default::no, true},   {"\r", Default::no, false},
      {"x", Default::no, false}, {"n", Default::yes, false}, {"\r", Default::yes, true},
      {"x", Default::yes, true},
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.key);
    EXPECT_EQ(read_yes_no_answer(scripted.console, c.preset), c.yes) << c.key;
    EXPECT_EQ(scripted.shown(), c.yes ? "S\r\n" : "N\r\n");
  }
}

TEST(NumberAnswerTest, SkipsBlanksAndEmptyLinesAndDropsTheRest) {
  struct Case {
    const char* typed;
    std::int32_t value;
    const char* rest;
  };
  // `rest` is the key expected after the number's line. In "1 abc" the word ends at the blank and
  // "abc" is dropped, so X comes next; in "5\r\nX" the LF belongs to the Enter and is not read as
  // a key.
  const Case cases[] = {
      {"7\rX", 7, "X"},     {"  -7\r", -7, ""},   {"\r\r\t 12\r", 12, ""},
      {"1 abc\rX", 1, "X"}, {"$1F\t9\r", 31, ""}, {"5\r\nX", 5, "X"},
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.typed);
    EXPECT_EQ(scripted.console.read_number_answer(), c.value) << c.typed;
    // With an empty `rest` the script is used up, and another read would throw error 100.
    if (*c.rest) {
      EXPECT_EQ(scripted.console.read_key_answer(), c.rest[0]) << c.typed;
    }
  }
}

TEST(NumberAnswerTest, EchoesEveryLineTyped) {
  ScriptedConsole scripted("\r  \r 3 x\r");
  EXPECT_EQ(scripted.console.read_number_answer(), 3);
  EXPECT_EQ(scripted.shown(), "\r\n  \r\n 3 x\r\n");
}

TEST(NumberAnswerTest, AMalformedNumberIsRunTimeError106) {
  // One script for each way to fail: letters after digits, a sign or "$" without digits, one above
  // the 32-bit maximum, a letter that is no hex digit, and a bad first word that the good "5"
  // behind it cannot save.
  for (const char* typed : {"12abc\r", "+\r", "$\r", "2147483648\r", "$G\r", "x 5\r"}) {
    ScriptedConsole scripted(typed);
    EXPECT_EQ(run_time_error_of([&] { scripted.console.read_number_answer(); }), 106) << typed;
    ScriptedConsole lenient(typed);
    EXPECT_EQ(lenient.console.read_number_or_nothing(), std::nullopt) << typed;
  }
}

TEST(NumberAnswerTest, TheWordIsCutAt32Characters) {
  // The word has 33 characters: 31 zeros, "1" and "2". The cut at 32 drops the "2", which leaves 1
  // instead of 12.
  ScriptedConsole scripted(std::string(31, '0') + "12\r");
  EXPECT_EQ(scripted.console.read_number_answer(), 1);
}

TEST(EndOfInputTest, EveryReadIsRunTimeError100) {
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("");
              s.console.read_key_answer();
            }),
            100);
  // The input ends before Enter, so the two characters typed are not returned as an answer.
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("ab");
              s.console.read_text_answer(9);
            }),
            100);
  // Both blank lines are skipped, and it is the wait for a third that meets the end.
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("\r \r");
              s.console.read_number_answer();
            }),
            100);
  // The LF completes the CR before it, so the key read finds the end of input and not a line feed.
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("x\r\n");
              s.console.read_text_answer(9);
              s.console.read_key_answer();
            }),
            100);
}

TEST(OutputTest, FlushesBeforeEveryRead) {
  ScriptedConsole scripted("k");
  scripted.console.write("Prompt -> ");
  scripted.console.read_key_answer();
  // The test does not call flush itself, so the prompt can only have got here through the read.
  EXPECT_EQ(scripted.screen.text, "Prompt -> ");
}

TEST(OutputTest, ClearsTheScreenOnATerminalOnly) {
  ScriptedConsole piped("");
  piped.console.clear_screen();
  EXPECT_EQ(piped.shown(), "");
  ScriptedConsole terminal("");
  terminal.screen.terminal = true;
  terminal.console.clear_screen();
  EXPECT_EQ(terminal.shown(), "\x1b[H\x1b[2J");
}

// After a prompt the cursor is in mid-line and the message needs a CR LF first; after a finished
// line it does not, or a blank line would appear.
TEST(RunTimeErrorTest, IsWrittenOnALineOfItsOwn) {
  ScriptedConsole scripted("");
  scripted.console.write("Inserisci -> ");
  scripted.console.report_run_time_error({106, "read_number_answer"});
  EXPECT_EQ(scripted.shown(), "Inserisci -> \r\nRuntime error 106 at read_number_answer.\r\n");

  ScriptedConsole fresh("");
  fresh.console.write_line("done");
  fresh.console.report_run_time_error({100, "read_key_answer"});
  EXPECT_EQ(fresh.shown(), "done\r\nRuntime error 100 at read_key_answer.\r\n");
}

TEST(RunTimeErrorTest, AFailedScreenIs101OnStandardError) {
  ScriptedConsole scripted("");
  scripted.screen.failing = true;
  // This write stands outside the error check: the failure must surface at the flush, not here.
  scripted.console.write_line("lost");
  EXPECT_EQ(run_time_error_of([&] { scripted.console.flush(); }), 101);
  scripted.console.report_run_time_error({101, "write_console"});
  EXPECT_EQ(scripted.screen.errors, "Runtime error 101 at write_console.\r\n");
}

}  // namespace

}  // namespace zentorio
