#include "creator/estimate.h"

#include <cmath>

#include "dialogue/format.h"

namespace zentorio {

namespace {

// Seconds each simulator start costs, falling as the machine gets faster.
std::int64_t start_up_charge(std::int32_t speed_figure) {
  if (speed_figure < 1000) {
    return 5;
  }
  if (speed_figure < 3000) {
    return 4;
  }
  if (speed_figure < 10000) {
    return 3;
  }
  if (speed_figure < 20000) {
    return 2;
  }
  return 1;
}

// Fewer robots a match run faster: three count the machine a quarter faster,
// two a third faster.
std::int64_t effective_speed(std::int32_t speed_figure, int robots_per_match) {
  const std::int64_t speed = speed_figure;
  if (robots_per_match == 3) {
    return speed + speed / 4;
  }
  if (robots_per_match == 2) {
    return speed + speed / 3;
  }
  return speed;
}

}  // namespace

std::int64_t match_time_constant(std::int32_t cycles) {
  if (cycles == 200000) {
    return 100000;
  }
  // nearbyint rounds a tie to the even neighbour.
  const double magnitude = std::log10(static_cast<double>(cycles));
  return 100 * static_cast<std::int64_t>(std::nearbyint(1000.0 * (magnitude - 4.30103)));
}

// With at most 3921225 combinations and six typed characters for the
// repetitions and the cycle limit, matches times the match time stays far
// inside 64 bits.
std::int64_t estimated_seconds(const EstimateInputs& inputs) {
  const std::int64_t matches = inputs.combination_count * inputs.repetitions;
  return start_up_charge(inputs.speed_figure) * inputs.combination_count +
         matches * match_time_constant(inputs.cycles) /
             effective_speed(inputs.speed_figure, inputs.robots_per_match);
}

std::string format_duration(std::int64_t seconds) {
  std::string shown;
  if (seconds > 3600) {
    shown.append(format_whole(seconds / 3600)).append("h");
    const std::int64_t rest = seconds % 3600;
    if (rest > 60) {
      shown.append(" ").append(format_whole(rest / 60)).append("min");
    }
  } else if (seconds > 60) {
    shown.append(format_whole(seconds / 60)).append("min");
  } else {
    shown.append(format_whole(seconds)).append("sec");
  }
  return shown.append(".");
}

std::vector<std::string> estimate_lines(const EstimateInputs& inputs) {
  const std::int64_t seconds = estimated_seconds(inputs);
  if (seconds < 0) {
    return {"Tempo stimato : Non computabile."};
  }
  const double batch_kb = static_cast<double>(inputs.combination_count) * 0.082;
  const double log_kb = static_cast<double>(inputs.combination_count * inputs.repetitions) * 0.35;
  return {
      "Tempo stimato : " + format_duration(seconds),
      "Spazio su disco necessario per il file batch  : " + format_real(batch_kb, 0, 0) + "kB circa",
      "Spazio su disco necessario per il file di log : " + format_real(log_kb, 0, 0) + "kB circa",
  };
}

void estimate_duration(Console& console, const CreatorSession& session, std::int32_t speed_figure) {
  const EstimateInputs inputs{speed_figure, session.robots_per_match, session.combination_count,
                              session.repetitions, session.cycles};
  for (const std::string& line : estimate_lines(inputs)) {
    console.write_line(line);
  }
}

}  // namespace zentorio
