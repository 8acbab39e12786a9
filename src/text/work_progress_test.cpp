#include "text/work_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_console.h"

namespace zentorio {

namespace {

constexpr std::int64_t HALF_SECOND = 500'000'000;

TEST(WorkProgressTest, ShowsThePercentOnlyOnATerminalAfterASecondAndErasesIt) {
  struct Case {
    const char* what;
    bool terminal;
    std::int64_t step;    // how far the clock moves at each reading
    std::uint64_t total;  // 0: not known
    std::string prompt;
    std::string shown;
  };
  const std::string erase_4 = "\b\b\b\b    \b\b\b\b";
  const Case cases[] = {
      // The clock is read at the start (0.5 s) and at each new percent: at 0
      // (1 s), 1 (1.5 s), 9 (2 s) and 10 (2.5 s).
      {"terminal, slow", true, HALF_SECOND, 1000, "Work ...",
       "Work ... 9%\b\b\b   \b\b\b 10%" + erase_4 + "OK"},
      {"over in no time", true, 0, 1000, "Work ...", "Work ...OK"},
      {"scripted", false, HALF_SECOND, 1000, "Work ...", "Work ...OK"},
      {"size not known", true, HALF_SECOND, 0, "Work ...", "Work ...OK"},
      // Backspaces cannot go back across the right margin: no figure there.
      {"at the margin", true, HALF_SECOND, 1000, std::string(77, '-'), std::string(77, '-') + "OK"},
      {"one short of it", true, HALF_SECOND, 1000, std::string(76, '-'),
       std::string(76, '-') + " 9%\b\b\b   \b\b\bOK"},
      {"a tab goes to its stop", true, HALF_SECOND, 1000, std::string(73, '-') + "\t",
       std::string(73, '-') + "\tOK"},
  };
  for (const Case& c : cases) {
    SteppingClock clock(c.step);
    CapturedScreen screen;
    screen.terminal = c.terminal;
    ConsoleWriter writer(screen);
    writer.write(c.prompt);
    WorkProgress progress(writer, clock);
    progress.start(c.total);
    for (const std::uint64_t done : {0, 10, 90, 95, 100}) {
      progress.advance(done);  // 95 is within the percent shown: nothing new
    }
    writer.write("OK");
    writer.flush();
    EXPECT_EQ(screen.text, c.shown) << c.what;
  }
}

}  // namespace

}  // namespace zentorio
