/*
 * Runs the whole program on a scripted keyboard, a captured screen and an in-memory disk, and
 * checks what is shown before and after the wait. The keyboard copies the screen at its first
 * read, which splits the output at that point.
 */
#include "speedmeter/rapimet.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"
#include "scripted_console.h"

namespace zentorio {

namespace {

// A keyboard that notes what the screen showed when the program first waited.
class WatchedKeyboard : public ScriptedKeyboard {
 public:
  WatchedKeyboard(std::string bytes, const CapturedScreen& screen)
      : ScriptedKeyboard(std::move(bytes)), screen_(screen) {}
  int read_byte() override {
    // Later reads leave the copy alone, since the screen may have grown by then.
    if (!waited) {
      waited = true;
      shown_at_wait = screen_.text;
    }
    return ScriptedKeyboard::read_byte();
  }
  bool waited = false;
  std::string shown_at_wait;

 private:
  const CapturedScreen& screen_;
};

TEST(RapimetTest, TheNoticeStandsBeforeTheWaitAndTheVerdictComesAfterIt) {
  const std::string notice_end = "Se vuoi continuare premi <Enter> o esci con <Control-C>.\r\n";
  struct Case {
    const char* argument;
    std::string verdict;
  };
  // "x" names no class; "2" does, but the disk is empty, so the run gets as far as the missing
  // files.
  const Case cases[] = {
      {"x", "\r\nErrore ... CPU non specificata o errata!\r\n"},
      {"2", "Errore ... files non trovati!\r\n\a\r\n"},
  };
  for (const Case& c : cases) {
    CapturedScreen screen;
    WatchedKeyboard keyboard("\nnot read\n", screen);
    MemoryFileSystem disk;
    EXPECT_EQ(run_rapimet(c.argument, keyboard, screen, disk), 0) << c.argument;
    ASSERT_TRUE(keyboard.waited) << c.argument;
    EXPECT_TRUE(keyboard.shown_at_wait.ends_with(notice_end)) << c.argument;
    // The "\r\n" in the middle is the line end shown for the Enter.
    EXPECT_EQ(screen.text, keyboard.shown_at_wait + "\r\n" + c.verdict) << c.argument;
    EXPECT_EQ(keyboard.rest(), "not read\n") << c.argument;  // one line only is taken
  }
}

}  // namespace

}  // namespace zentorio
