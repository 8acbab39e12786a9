// Seeded random rosters and log lines for the tests that hold the fast log
// reading to the plain score-line rule: names that end others, with a capital,
// long ones, one-byte ones and names that begin or end with a boundary byte,
// and lines made of what trips such code up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zentorio {

/// Names that end others, with a capital, long ones, one-byte ones and names
/// that begin or end with a boundary byte.
inline const std::vector<std::string> NAMES = {"rook.r",
                                               "brook.r",
                                               "k.r",
                                               "rook2.r",
                                               "Rook.r",
                                               "Sniper.r",
                                               "abcdefghij.r",
                                               "abcdefghijk.r",
                                               "sniper.r",
                                               "counter.r",
                                               "rabbit.r",
                                               "target.r",
                                               "r",
                                               ".r",
                                               "a",
                                               "k",
                                               "ok.r",
                                               "wins",
                                               "/k.r",
                                               "my bot.r",
                                               std::string(32, 'x')};

// Random rosters and lines over a small alphabet of pieces: roster names and
// names that end them, "wins=", "Match", figures, boundary bytes, tabs, bytes
// above 127, and letters, so that names stand at every place of a line and
// inside each other.
class RandomLogs {
 public:
  explicit RandomLogs(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> roster() {
    std::vector<std::string> names;
    const std::size_t count = 1 + pick(12);
    for (std::size_t i = 0; i < count; ++i) {
      names.push_back(pick(4) == 0 ? word(1 + pick(6)) : NAMES[pick(NAMES.size())]);
    }
    return names;
  }

  std::string line(const std::vector<std::string>& roster) {
    const std::size_t length = pick(301);  // 0 to 300 bytes
    std::string text;
    while (text.size() < length) {
      switch (pick(12)) {
        case 0:
        case 1:
        case 2:
          text += roster[pick(roster.size())];
          break;
        case 3:
          text += NAMES[pick(NAMES.size())];
          break;
        case 4:
          text += "wins=";
          break;
        case 5:
          text += "Match";
          break;
        case 6:
          text += std::to_string(pick(2000));
          break;
        case 7:
          text += "= ties=";
          break;
        case 8:
          text += " ./:\\"[pick(5)];
          break;
        default:
          text += "\t(1)\xe0\xff: ="[pick(10)];
          text += word(pick(3));
      }
    }
    text.resize(length);
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
  std::string word(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += "abkor.MwR"[pick(9)];
    return text;
  }

  std::mt19937 random_;
};

}  // namespace zentorio
