/*
 * Checks how the command line and the host list of -S are read, mostly by tables that pair an
 * input with the result or the message it must give. The accepted inputs are compared field by
 * field. The refused ones must leave the result unset, and for the command line the tests also
 * tell mistakes that bring the usage from those that do not.
 */
#include "play/play_options.h"

#include <gtest/gtest.h>

#include "play/host_list.h"

namespace zentorio {

namespace {

TEST(PlayOptions, TheCommandLineIsReadAsTheUsageSays) {
  // The fields after read count only in rows where it is true; refused rows fill them with blanks.
  const struct {
    std::vector<std::string> arguments;
    bool read;
    std::string batch;
    std::optional<int> jobs;
    std::string hosts;
  } cases[] = {
      {{}, true, "start", std::nullopt, ""},
      {{"sub/start"}, true, "sub/start", std::nullopt, ""},
      {{"-j", "8", "-S", "4/alpha,:", "b"}, true, "b", 8, "4/alpha,:"},
      {{"-j8", "-S4/alpha"}, true, "start", 8, "4/alpha"},
      {{"--", "-odd-name"}, true, "-odd-name", std::nullopt, ""},
      {{"a", "b"}, false, "", std::nullopt, ""},
      {{"-x"}, false, "", std::nullopt, ""},
      {{"-j"}, false, "", std::nullopt, ""},
      {{"-j", "0"}, false, "", std::nullopt, ""},
      {{"-j", "08"}, false, "", std::nullopt, ""},
      {{"-j", "2x"}, false, "", std::nullopt, ""},
      {{"start", "-j", "2"}, false, "", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const OptionsReading reading = read_play_options(c.arguments);
    // A mismatch must end the test here, because the lines below dereference the options.
    ASSERT_EQ(reading.options.has_value(), c.read) << testing::PrintToString(c.arguments);
    if (!c.read) continue;
    EXPECT_EQ(reading.options->batch, c.batch);
    EXPECT_EQ(reading.options->jobs, c.jobs);
    EXPECT_EQ(reading.options->hosts, c.hosts);
  }
}

TEST(PlayOptions, TheNewOptionsAndTheirMistakes) {
  OptionsReading reading = read_play_options({"--in-order", "--timeout", "90", "--status", "b"});
  ASSERT_TRUE(reading.options);
  EXPECT_TRUE(reading.options->in_order);
  EXPECT_TRUE(reading.options->status);
  EXPECT_EQ(reading.options->timeout_seconds, 90);
  // The value joined by = must read the same as one given as the next word, with the = left out of
  // it.
  EXPECT_EQ(read_play_options({"--timeout=5"}).options->timeout_seconds, 5);
  EXPECT_TRUE(read_play_options({"--help"}).options->help);

  reading = read_play_options({"--timeout", "soon"});
  EXPECT_FALSE(reading.options);
  EXPECT_EQ(reading.problem, "--timeout takes the seconds a run may take (1 or more), not 'soon'");
  reading = read_play_options({"-j", "0"});
  EXPECT_EQ(reading.problem, "-j takes the number of runs at once (1 or more), not '0'");
  // -j was known and had a value, only a wrong one, so its message stands alone; a -j with no
  // value at all, in the table below, does bring the usage.
  EXPECT_FALSE(reading.show_usage);
  // The usage comes after a line that says what was wrong with the command line.
  const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } wrong[] = {
      {{"--orderly"}, "unknown option '--orderly'"},
      {{"-j"}, "-j needs a value"},
      {{"-S"}, "-S needs a value"},
      {{"--timeout"}, "--timeout needs a value"},
      {{"a", "b"}, "one batch file at most: 'a' and 'b'"},
      {{"start", "-j", "2"}, "the options come before the batch file: '-j' after 'start'"},
  };
  for (const auto& c : wrong) {
    reading = read_play_options(c.arguments);
    EXPECT_FALSE(reading.options);
    EXPECT_TRUE(reading.show_usage);
    EXPECT_EQ(reading.problem, c.problem);
  }
}

TEST(HostList, HostsInGnuParallelsFormAreRead) {
  std::string problem;
  // The entry : adds no host to the list but sets the flag after it, which stays false for gamma
  // alone.
  EXPECT_EQ(read_host_list("4/alpha,8/bob@beta.lan,:", problem),
            (HostList{{{"alpha", 4}, {"bob@beta.lan", 8}}, true, std::nullopt}));
  EXPECT_EQ(read_host_list("gamma", problem),
            (HostList{{{"gamma", std::nullopt}}, false, std::nullopt}));
  // A count before : is kept in the last field, apart from the counts of the named hosts, so 2/:
  // gives an empty list, true and 2.
  EXPECT_EQ(read_host_list("2/:", problem), (HostList{{}, true, 2}));

  // Each problem need only be a part of the message, so a row can leave out the words that quote
  // its own entry.
  const struct {
    const char* list;
    const char* problem;
  } refused[] = {
      {"alpha,,beta", "an empty entry"},
      {"x/alpha", "'x' in 'x/alpha' is not a number of runs at once (1 or more)"},
      {"0/alpha", "is not a number of runs at once"},
      {"ssh -p 2222 alpha", "'ssh -p 2222 alpha' is not a host ([user@]host)"},
      {"-oProxyCommand=x", "is not a host"},
      {"alpha;reboot", "is not a host"},
      {"@alpha", "is not a host"},
      {"..", "is not a host"},
  };
  for (const auto& c : refused) {
    // Without this, a refusal that set no message could pass on the text left by the row before.
    problem.clear();
    EXPECT_FALSE(read_host_list(c.list, problem)) << c.list;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.list << ": " << problem;
  }
}

}  // namespace

}  // namespace zentorio
