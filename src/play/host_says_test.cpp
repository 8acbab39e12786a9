#include "play/host_says.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

// Only the status line a job writes last is its exit status: anything else
// means that no result came back, and the errors are left as they came.
TEST(HostSays, TheJobsStatusLineIsTakenOffItsErrors) {
  const struct {
    const char* errors;
    std::optional<int> status;
    const char* left;
  } cases[] = {
      {"said\n\n0\n", 0, "said\n"},
      {"x\n127\n", 127, "x"},
      {"\n7\n", 7, ""},
      {"no status\n", std::nullopt, "no status\n"},
      {"said\n\n12", std::nullopt, "said\n\n12"},          // no line end: cut off
      {"said\n\n1234\n", std::nullopt, "said\n\n1234\n"},  // no status is that long
      {"said\n\nab\n", std::nullopt, "said\n\nab\n"},
      {"said\n\n1 \n", std::nullopt, "said\n\n1 \n"},
      {"\n\n", std::nullopt, "\n\n"},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    std::string errors = c.errors;
    EXPECT_EQ(take_status(errors), c.status) << testing::PrintToString(c.errors);
    EXPECT_EQ(errors, c.left) << testing::PrintToString(c.errors);
  }
}

// tar says why in its first line, ssh in its last; blank lines and the
// blanks around a line are no cause.
TEST(HostSays, TheFirstAndLastLinesThatSaySomethingAreTheCauses) {
  const struct {
    const char* text;
    const char* first;
    const char* last;
  } cases[] = {
      {" \n  tar: cannot open\r\nsecond\n", "tar: cannot open", "second"},
      {"ssh: Connection refused\n\n  \n", "ssh: Connection refused", "ssh: Connection refused"},
      {"one line without an end", "one line without an end", "one line without an end"},
      {"\n \n", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_line(c.text), c.first) << testing::PrintToString(c.text);
    EXPECT_EQ(last_line(c.text), c.last) << testing::PrintToString(c.text);
  }
  EXPECT_EQ(cause_with("it cannot be reached", ""), "it cannot be reached");
  EXPECT_EQ(cause_with("it cannot be reached", "ssh: refused"),
            "it cannot be reached: ssh: refused");
}

TEST(HostSays, LongMessagesKeepTheirFirstAndLastParts) {
  std::string messages = std::string(3000, 'a') + std::string(3000, 'b');
  keep_ends(messages);
  EXPECT_EQ(messages, std::string(KEPT_MESSAGES / 2, 'a') + std::string(KEPT_MESSAGES / 2, 'b'));
  std::string short_messages = "ssh: refused\n";
  keep_ends(short_messages);
  EXPECT_EQ(short_messages, "ssh: refused\n");
}

}  // namespace

}  // namespace zentorio
