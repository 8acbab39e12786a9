// The console on a real pseudo-terminal: raw keys, the program's own echo, and
// the terminal given back as it was on every ending.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "process.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

TEST(TerminalPty, AKeyIsTakenWithoutEnterAndNotEchoed) {
  PtySession probe(binary_path("console_probe"), {}, "");
  const termios before = probe.attributes_before();
  probe.wait_for("key? ");
  probe.type("q");  // no Enter
  probe.wait_for("[key 81]");
  EXPECT_NE(probe.output().find("key? [key 81]"), std::string::npos) << probe.output();
  probe.type("\x1b[A");  // a cursor key in a line is ignored
  probe.type("hello\x7fo\r");
  probe.wait_for("[line hello]");
  // The line is echoed once, by the program: the terminal's own echo is off.
  EXPECT_NE(probe.output().find("line? hello\b \bo\r\n[line hello]"), std::string::npos)
      << probe.output();
  const int status = probe.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(same_attributes(probe.attributes(), before));
}

TEST(TerminalPty, AFunctionKeyIsOneKey) {
  PtySession probe(binary_path("console_probe"), {}, "");
  probe.wait_for("key? ");
  probe.type("\x1b[15~");
  probe.wait_for("[key 0]");
  probe.type("x\r");
  probe.wait_for("[line x]");
  EXPECT_NE(probe.output().find("[key 0]"), std::string::npos) << probe.output();
  EXPECT_NE(probe.output().find("[line x]"), std::string::npos) << probe.output();
}

TEST(TerminalPty, TheMenuLineIsEchoedOnceAndTheTerminalRestored) {
  TempDir dir;
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  const termios before = zentorio.attributes_before();
  zentorio.wait_for("Inserisci la tua scelta -> ");
  zentorio.type("0\r");
  zentorio.wait_for("Bye bye ...");
  EXPECT_NE(zentorio.output().find("scelta -> 0\r\n\r\nBye bye ..."), std::string::npos)
      << zentorio.output();
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(same_attributes(zentorio.attributes(), before));
}

TEST(TerminalPty, EndingSignalsRestoreTheTerminal) {
  // Sent by another process or, for SIGINT and SIGQUIT, typed as Ctrl-C and Ctrl-\.
  struct Case {
    int number;
    std::string typed;
  };
  const Case cases[] = {
      {SIGINT, ""},      {SIGINT, "\x03"}, {SIGTERM, ""}, {SIGHUP, ""},  {SIGQUIT, ""},
      {SIGQUIT, "\x1c"}, {SIGABRT, ""},    {SIGALRM, ""}, {SIGUSR1, ""}, {SIGUSR2, ""},
      {SIGXCPU, ""},     {SIGVTALRM, ""},  {SIGPROF, ""},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(strsignal(c.number)) + (c.typed.empty() ? "" : " typed");
    TempDir dir;
    PtySession zentorio(binary_path("zentorio"), {}, dir.path());
    const termios before = zentorio.attributes_before();
    zentorio.wait_for("Inserisci la tua scelta -> ");
    zentorio.type("12");  // in the middle of a line
    zentorio.wait_for("-> 12");
    EXPECT_FALSE(same_attributes(zentorio.attributes(), before)) << "not in raw mode";
    if (c.typed.empty()) {
      zentorio.send_signal(c.number);
    } else {
      zentorio.type(c.typed);
    }
    const int status = zentorio.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.number) << label;
    EXPECT_TRUE(same_attributes(zentorio.attributes(), before)) << label;
  }
}

TEST(TerminalPty, RapimetRestoresTheTerminalOnEveryEnding) {
  for (const int number : {0, SIGTERM, SIGQUIT, SIGUSR1}) {
    TempDir dir;
    PtySession rapimet(binary_path("rapimet"), {"4"}, dir.path());
    const termios before = rapimet.attributes_before();
    rapimet.wait_for("<Control-C>.");
    rapimet.type("ab\x7f");
    rapimet.wait_for("<Control-C>.\r\nab\b \b");  // echoed once, by the program
    EXPECT_FALSE(same_attributes(rapimet.attributes(), before)) << "not in raw mode";
    if (number == 0) {
      rapimet.type("\r");
    } else {
      rapimet.send_signal(number);
    }
    const int status = rapimet.wait_exit();
    if (number == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number;
    }
    EXPECT_TRUE(same_attributes(rapimet.attributes(), before)) << number;
  }
}

TEST(TerminalPty, CtrlZGivesTheTerminalBackAndTheDialogueGoesOnAfterFg) {
  for (const bool through_bg : {false, true}) {
    TempDir dir;
    PtySession zentorio(binary_path("zentorio"), {}, dir.path());
    const termios before = zentorio.attributes_before();
    zentorio.wait_for("Inserisci la tua scelta -> ");
    zentorio.type("0");
    zentorio.wait_for("-> 0");
    const termios raw = zentorio.attributes();
    EXPECT_FALSE(same_attributes(raw, before)) << "not in raw mode";
    zentorio.type("\x1a");  // Ctrl-Z
    ASSERT_TRUE(zentorio.wait_stopped());
    EXPECT_TRUE(same_attributes(zentorio.attributes(), before)) << "stopped in raw mode";
    if (through_bg) {
      // bg: the program goes on waiting for its key, which in the background
      // stops it again (SIGTTIN) with the terminal left as the shell has it.
      zentorio.continue_in_background();
      ASSERT_TRUE(zentorio.wait_stopped());
      EXPECT_TRUE(same_attributes(zentorio.attributes(), before)) << "raw in the background";
    }
    zentorio.continue_in_foreground();
    ASSERT_TRUE(zentorio.wait_attributes_change(before)) << "raw mode not taken again";
    EXPECT_TRUE(same_attributes(zentorio.attributes(), raw)) << through_bg;
    // The 0 typed before the stop is still the line's text; Enter takes it.
    zentorio.type("\r");
    zentorio.wait_for("Bye bye ...");
    EXPECT_NE(zentorio.output().find("scelta -> 0\r\n\r\nBye bye ..."), std::string::npos)
        << zentorio.output();
    const int status = zentorio.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << through_bg;
    EXPECT_TRUE(same_attributes(zentorio.attributes(), before)) << through_bg;
  }
}

TEST(TerminalPty, AnEndingInTheBackgroundLeavesTheShellsTerminalAlone) {
  TempDir dir;
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  zentorio.wait_for("Inserisci la tua scelta -> ");
  zentorio.send_signal(SIGSTOP);  // stopped in raw mode: the program could do nothing
  ASSERT_TRUE(zentorio.wait_stopped());
  zentorio.send_signal(SIGTERM);  // pending until the program goes on
  zentorio.continue_in_background();
  // Setting the terminal from the background would stop it (SIGTTOU) in place of ending.
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST(TerminalPty, SigintDuringAKeyWaitRestoresTheTerminal) {
  TempDir dir;
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  const termios before = zentorio.attributes_before();
  zentorio.wait_for("Inserisci la tua scelta -> ");
  zentorio.type("1\r5000\r5\r");  // the creator, up to its preset question
  zentorio.wait_for("(S/n) -> ");
  zentorio.send_signal(SIGINT);
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << zentorio.output();
  EXPECT_TRUE(same_attributes(zentorio.attributes(), before));
}

TEST(TerminalPty, CtrlCAtRapimetsEnterLeavesWithExitCode0) {
  TempDir dir;
  PtySession rapimet(binary_path("rapimet"), {"4"}, dir.path());
  rapimet.wait_for("<Control-C>.");
  rapimet.type("\x03");
  const int status = rapimet.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rapimet.output();
  EXPECT_EQ(rapimet.output().find("Errore"), std::string::npos) << "nothing measured";
}

TEST(TerminalPty, CtrlCOnTheKeyboardInterruptsAndRestores) {
  TempDir dir;
  PtySession zentorio(binary_path("zentorio"), {}, dir.path());
  const termios before = zentorio.attributes_before();
  zentorio.wait_for("Inserisci la tua scelta -> ");
  zentorio.type("\x03");
  const int status = zentorio.wait_exit();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_TRUE(same_attributes(zentorio.attributes(), before));
}

}  // namespace

}  // namespace zentorio
