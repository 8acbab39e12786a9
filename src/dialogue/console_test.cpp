#include "dialogue/console.h"

#include <gtest/gtest.h>

#include "scripted_console.h"

namespace {

template <typename Read>
int run_time_error_of(Read read) {
  try {
    read();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

TEST(LineEditorTest, EditsAndEchoesLikeTheScreen) {
  struct Case {
    const char* typed;
    std::size_t max;
    const char* text;
    const char* echo;
  };
  const Case cases[] = {
      {"killer\r", 79, "killer", "killer\r\n"},
      {"\r", 79, "", "\r\n"},
      {"abx\bc\r", 79, "abc", "abx\b \bc\r\n"},
      {"ab\x7f\r", 79, "a", "ab\b \b\r\n"},
      {"\b\bz\r", 79, "z", "z\r\n"},  // nothing to delete: nothing echoed
      {"abc\x1bxy\r", 79, "xy", "abc\b \b\b \b\b \bxy\r\n"},
      {"a\tb\r", 79, "a\tb", "a\tb\r\n"},
      {"a\x01\x07"
       "b\r",
       79, "ab", "ab\r\n"},  // control bytes are ignored
      {"\xe8\xe9\r", 79, "\xe8\xe9", "\xe8\xe9\r\n"},
      {"abcdefghij\r", 6, "abcdef", "abcdefghij\r\n"},
      {"line\n", 79, "line", "line\r\n"},
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.typed);
    EXPECT_EQ(scripted.console.read_text_answer(c.max), c.text) << c.typed;
    EXPECT_EQ(scripted.shown(), c.echo) << c.typed;
  }
}

TEST(LineEditorTest, HoldsAtMost126TypedCharacters) {
  const std::string typed(130, 'x');
  ScriptedConsole scripted(typed + "\b\r");
  EXPECT_EQ(scripted.console.read_text_answer(255), std::string(125, 'x'));
  EXPECT_EQ(scripted.shown(), std::string(126, 'x') + "\b \b\r\n");
}

TEST(LineEditorTest, BackspaceDeletesAWholeUtf8Character) {
  // One BS SP BS for each character a UTF-8 terminal shows, so the screen and
  // the text read agree.
  struct Case {
    std::string typed;
    std::string text;
    std::string echo;
  };
  const Case cases[] = {
      {"ab\xc3\xa8\b\bc\r", "ac", "ab\xc3\xa8\b \b\b \bc\r\n"},      // è, two bytes
      {"\xe2\x82\xac\x7f\r", "", "\xe2\x82\xac\b \b\r\n"},           // €, three
      {"x\xf0\x9f\x98\x80\b\r", "x", "x\xf0\x9f\x98\x80\b \b\r\n"},  // four
      {"a\xc3\xa8\x1b"
       "b\r",
       "b", "a\xc3\xa8\b \b\b \bb\r\n"},  // Esc: per character
      // Bytes that make no whole UTF-8 character go one at a time, as a
      // terminal of one byte a character shows them.
      {"\xe8\xe9\b\r", "\xe8", "\xe8\xe9\b \b\r\n"},
      {"a\xa8\b\r", "a", "a\xa8\b \b\r\n"},
      {"\xe2\x82\b\r", "\xe2", "\xe2\x82\b \b\r\n"},  // half a character
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.typed);
    EXPECT_EQ(scripted.console.read_text_answer(79), c.text) << testing::PrintToString(c.typed);
    EXPECT_EQ(scripted.shown(), c.echo) << testing::PrintToString(c.typed);
  }
}

TEST(LineEditorTest, TheLimitCountsBytesAndTakesNoHalfCharacter) {
  const std::string e_grave = "\xc3\xa8";
  ScriptedConsole fits(std::string(124, 'x') + e_grave + "y\r");
  EXPECT_EQ(fits.console.read_text_answer(255), std::string(124, 'x') + e_grave);
  EXPECT_EQ(fits.shown(), std::string(124, 'x') + e_grave + "\r\n");
  // One byte short: the character is left out whole, an ASCII one still fits.
  ScriptedConsole left_out(std::string(125, 'x') + e_grave + "y\r");
  EXPECT_EQ(left_out.console.read_text_answer(255), std::string(125, 'x') + "y");
  EXPECT_EQ(left_out.shown(), std::string(125, 'x') + "y\r\n");
}

TEST(LineEndTest, CrLfIsOneLineEndAndNeverAKey) {
  struct Case {
    const char* typed;
    char key;
  };
  const Case cases[] = {
      {"abc\r\nx", 'X'},   // the LF of CR LF belongs to the line
      {"abc\rx", 'X'},     // CR alone ends the line
      {"abc\nx", 'X'},     // LF alone ends the line
      {"abc\n\nx", '\n'},  // after an LF, a further LF is an Enter key
      {"abc\r\rx", '\r'},  // after a CR, a further CR is an Enter key
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.typed);
    EXPECT_EQ(scripted.console.read_text_answer(79), "abc") << c.typed;
    EXPECT_EQ(scripted.console.read_key_answer(), c.key) << c.typed;
  }
}

TEST(LineEndTest, CrLfBetweenTwoLinesGivesNoEmptyLine) {
  ScriptedConsole scripted("one\r\ntwo\r\n");
  EXPECT_EQ(scripted.console.read_text_answer(79), "one");
  EXPECT_EQ(scripted.console.read_text_answer(79), "two");
}

TEST(KeyAnswerTest, ReturnsOneByteUpperCasedWithoutEcho) {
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

TEST(KeyAnswerTest, AFunctionKeyOnATerminalIsOneKey) {
  ScriptedConsole scripted("\x1b[15~\x1bOPs", /*terminal=*/true);
  EXPECT_EQ(scripted.console.read_key_answer(), '\0');  // F5
  EXPECT_EQ(scripted.console.read_key_answer(), '\0');  // F1
  EXPECT_EQ(scripted.console.read_key_answer(), 'S');
}

TEST(YesNoTest, FollowsTheCapitalLetterAndEchoesTheMeaning) {
  struct Case {
    const char* key;
    Default preset;
    bool yes;
  };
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
  const Case cases[] = {
      {"7\rX", 7, "X"},     {"  -7\r", -7, ""},   {"\r\r\t 12\r", 12, ""},
      {"1 abc\rX", 1, "X"}, {"$1F\t9\r", 31, ""}, {"5\r\nX", 5, "X"},
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.typed);
    EXPECT_EQ(scripted.console.read_number_answer(), c.value) << c.typed;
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
  for (const char* typed : {"12abc\r", "+\r", "$\r", "2147483648\r", "$G\r", "x 5\r"}) {
    ScriptedConsole scripted(typed);
    EXPECT_EQ(run_time_error_of([&] { scripted.console.read_number_answer(); }), 106) << typed;
    ScriptedConsole lenient(typed);
    EXPECT_EQ(lenient.console.read_number_or_nothing(), std::nullopt) << typed;
  }
}

TEST(NumberAnswerTest, TheWordIsCutAt32Characters) {
  ScriptedConsole scripted(std::string(31, '0') + "12\r");
  EXPECT_EQ(scripted.console.read_number_answer(), 1);
}

TEST(EndOfInputTest, EveryReadIsRunTimeError100) {
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("");
              s.console.read_key_answer();
            }),
            100);
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("ab");
              s.console.read_text_answer(9);
            }),
            100);
  EXPECT_EQ(run_time_error_of([] {
              ScriptedConsole s("\r \r");
              s.console.read_number_answer();
            }),
            100);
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
  scripted.console.write_line("lost");
  EXPECT_EQ(run_time_error_of([&] { scripted.console.flush(); }), 101);
  scripted.console.report_run_time_error({101, "write_console"});
  EXPECT_EQ(scripted.screen.errors, "Runtime error 101 at write_console.\r\n");
}

}  // namespace
