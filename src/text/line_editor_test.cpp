#include "text/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_console.h"
#include "text/console_writer.h"

namespace zentorio {

namespace {

// A line editor over a script, echoing to a captured screen.
struct ScriptedEditor {
  explicit ScriptedEditor(std::string typed, bool terminal = false)
      : keyboard(std::move(typed), terminal), writer(screen), editor(keyboard, writer) {}
  /// What the screen shows so far, everything buffered included.
  const std::string& shown() {
    writer.flush();
    return screen.text;
  }

  ScriptedKeyboard keyboard;
  CapturedScreen screen;
  ConsoleWriter writer;
  LineEditor editor;
};

TEST(LineEditorTest, EditsAndEchoesLikeTheScreen) {
  struct Case {
    const char* typed;
    const char* text;
    const char* echo;
  };
  const Case cases[] = {
      {"killer\r", "killer", "killer\r\n"},
      {"\r", "", "\r\n"},
      {"abx\bc\r", "abc", "abx\b \bc\r\n"},
      {"ab\x7f\r", "a", "ab\b \b\r\n"},
      {"\b\bz\r", "z", "z\r\n"},  // nothing to delete: nothing echoed
      {"abc\x1bxy\r", "xy", "abc\b \b\b \b\b \bxy\r\n"},
      {"a\tb\r", "a\tb", "a\tb\r\n"},
      {"a\x01\x07"
       "b\r",
       "ab", "ab\r\n"},  // control bytes are ignored
      {"\xe8\xe9\r", "\xe8\xe9", "\xe8\xe9\r\n"},
      {"line\n", "line", "line\r\n"},
  };
  for (const Case& c : cases) {
    ScriptedEditor scripted(c.typed);
    EXPECT_EQ(scripted.editor.read_line("read_text_answer"), c.text) << c.typed;
    EXPECT_EQ(scripted.shown(), c.echo) << c.typed;
  }
}

TEST(LineEditorTest, HoldsAtMost126TypedCharacters) {
  const std::string typed(130, 'x');
  ScriptedEditor scripted(typed + "\b\r");
  EXPECT_EQ(scripted.editor.read_line("read_text_answer"), std::string(125, 'x'));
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
    ScriptedEditor scripted(c.typed);
    EXPECT_EQ(scripted.editor.read_line("read_text_answer"), c.text)
        << testing::PrintToString(c.typed);
    EXPECT_EQ(scripted.shown(), c.echo) << testing::PrintToString(c.typed);
  }
}

TEST(LineEditorTest, TheLimitCountsBytesAndTakesNoHalfCharacter) {
  const std::string e_grave = "\xc3\xa8";
  ScriptedEditor fits(std::string(124, 'x') + e_grave + "y\r");
  EXPECT_EQ(fits.editor.read_line("read_text_answer"), std::string(124, 'x') + e_grave);
  EXPECT_EQ(fits.shown(), std::string(124, 'x') + e_grave + "\r\n");
  // One byte short: the character is left out whole, an ASCII one still fits.
  ScriptedEditor left_out(std::string(125, 'x') + e_grave + "y\r");
  EXPECT_EQ(left_out.editor.read_line("read_text_answer"), std::string(125, 'x') + "y");
  EXPECT_EQ(left_out.shown(), std::string(125, 'x') + "y\r\n");
}

TEST(LineEditorTest, CrLfIsOneLineEndAndNeverAKey) {
  struct Case {
    const char* typed;
    char key;
  };
  const Case cases[] = {
      {"abc\r\nx", 'x'},   // the LF of CR LF belongs to the line
      {"abc\rx", 'x'},     // CR alone ends the line
      {"abc\nx", 'x'},     // LF alone ends the line
      {"abc\n\nx", '\n'},  // after an LF, a further LF is an Enter key
      {"abc\r\rx", '\r'},  // after a CR, a further CR is an Enter key
  };
  for (const Case& c : cases) {
    ScriptedEditor scripted(c.typed);
    EXPECT_EQ(scripted.editor.read_line("read_text_answer"), "abc") << c.typed;
    EXPECT_EQ(scripted.editor.read_key("read_key_answer"), c.key) << c.typed;
  }
}

TEST(LineEditorTest, CrLfBetweenTwoLinesGivesNoEmptyLine) {
  ScriptedEditor scripted("one\r\ntwo\r\n");
  EXPECT_EQ(scripted.editor.read_line("read_text_answer"), "one");
  EXPECT_EQ(scripted.editor.read_line("read_text_answer"), "two");
}

TEST(LineEditorTest, AFunctionKeyOnATerminalIsOneKey) {
  ScriptedEditor scripted("\x1b[15~\x1bOPs", /*terminal=*/true);
  EXPECT_EQ(scripted.editor.read_key("read_key_answer"), FUNCTION_KEY);  // F5
  EXPECT_EQ(scripted.editor.read_key("read_key_answer"), FUNCTION_KEY);  // F1
  EXPECT_EQ(scripted.editor.read_key("read_key_answer"), 's');
}

}  // namespace

}  // namespace zentorio
