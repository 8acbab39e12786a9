// The tournament settings as the creator fixes them: the preset's repetitions,
// and the repetitions and cycle limit typed by the user with their defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentorio {

/// Robots per match of the preset.
constexpr int PRESET_ROBOTS_PER_MATCH = 4;
/// The fewest robots the preset takes.
constexpr int PRESET_MIN_ROBOTS = 4;
/// The cycle limit of the preset, and the default one.
constexpr std::int32_t DEFAULT_CYCLES = 200000;
/// The repetitions when none are typed.
constexpr std::int32_t DEFAULT_REPETITIONS = 100;

/// A setting as it goes into the batch lines: the number the creator counts
/// with and the text written after its option.
struct TypedSetting {
  std::int32_t number = 0;
  std::string text;
};

/// The preset's repetitions for `robot_count` robots (4 to 24): the fewest that
/// let every pair of robots meet in at least 1000 matches.
std::int32_t preset_repetitions(int robot_count);

/// The setting typed as `typed`; nothing when it is empty, not a number or
/// below 1, so the caller applies its default. A text typed in hexadecimal or
/// with leading blanks becomes its decimal value, so the simulator plays what
/// was announced; every other text stays as typed.
std::optional<TypedSetting> typed_setting(std::string_view typed);

}  // namespace zentorio
