#include "creator/tournament_settings.h"

#include "dialogue/format.h"
#include "dialogue/typed_number.h"

namespace zentorio {

std::int32_t preset_repetitions(int robot_count) {
  // With four robots a match, every pair meets in (n - 2)(n - 3) / 2 combinations.
  const std::int32_t meetings = (robot_count - 3) * (robot_count - 2);
  return (2000 + meetings - 1) / meetings;
}

std::optional<TypedSetting> typed_setting(std::string_view typed) {
  const std::optional<std::int32_t> number = text_to_number(typed);
  if (!number || *number < 1) {
    return std::nullopt;
  }
  // Hexadecimal, or leading blanks that the shell would split off the option:
  // the line gets the decimal value instead.
  const bool as_typed = typed.find_first_of("$ \t") == std::string_view::npos;
  return TypedSetting{*number, as_typed ? std::string(typed) : format_whole(*number)};
}

}  // namespace zentorio
