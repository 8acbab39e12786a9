#include "standings/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zentorio {
namespace {

TEST(ShownName, KeepsValidUtf8AndShowsOtherBytesAsLatin1) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"rook.r", "rook.r"},
      {"a\"<b>.r", "a\"<b>.r"},                      // escaping is each format's
      {"caf\xC3\xA9.r", "caf\xC3\xA9.r"},            // UTF-8 e-acute as it is
      {"caf\x82.r", "caf\xC2\x82.r"},                // a DOS byte alone
      {"\xE9t\xE9.r", "\xC3\xA9t\xC3\xA9.r"},        // Latin-1 e-acute
      {"\xC3", "\xC3\x83"},                          // a lead cut at the end
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // an overlong '/'
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate
      {"\xF0\x9F\xA4\x96.r", "\xF0\x9F\xA4\x96.r"},  // four bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_name(c.bytes), c.shown) << c.bytes;
  }
}

}  // namespace
}  // namespace zentorio
