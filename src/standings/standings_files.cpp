#include "standings/standings_files.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "standings/shown_name.h"

namespace zentorio {

namespace {

// A CSV field in quotes, a quote inside doubled.
std::string quoted(const std::string& text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') {
      field.push_back('"');
    }
    field.push_back(c);
  }
  field.push_back('"');
  return field;
}

// Figures rounded as the files give them, so that JSON and CSV agree.
double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

nlohmann::ordered_json optional_number(const std::optional<double>& value, int decimals) {
  return value ? nlohmann::ordered_json(rounded(*value, decimals))
               : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string decimal(double value, int decimals) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return error == std::errc{} ? std::string(text, end) : std::string("0");
}

std::string robots_csv(const StandingsResult& result) {
  std::string csv =
      "position,robot,games,wins,ties,losses,points,efficiency,interval_low,interval_high,"
      "above_next,planned_games\r\n";
  for (std::size_t i = 0; i < result.robots.size(); ++i) {
    const RobotStanding& robot = result.robots[i];
    csv += std::to_string(i + 1) + "," + quoted(shown_name(robot.name)) + "," +
           std::to_string(robot.games) + "," + std::to_string(robot.wins) + "," +
           std::to_string(robot.ties) + "," + std::to_string(robot.losses) + "," +
           std::to_string(robot.points) + "," + decimal(robot.efficiency, 4) + "," +
           decimal(robot.low, 4) + "," + decimal(robot.high, 4) + "," +
           (robot.above_next ? decimal(*robot.above_next, 4) : "") + "," +
           (robot.planned_games != 0 ? std::to_string(robot.planned_games) : "") + "\r\n";
  }
  return csv;
}

std::string pairs_csv(const StandingsResult& result) {
  std::string csv = "robot_a,robot_b,matches,share_a,interval_low,interval_high\r\n";
  std::vector<std::string> names;
  for (const RobotStanding& robot : result.robots) {
    names.push_back(quoted(shown_name(robot.name)));
  }
  for (const PairStanding& pair : result.pairs) {
    csv += names[pair.a] + "," + names[pair.b] + "," + std::to_string(pair.matches) + "," +
           (pair.share
                ? decimal(*pair.share, 4) + "," + decimal(pair.low, 4) + "," + decimal(pair.high, 4)
                : std::string(",,")) +
           "\r\n";
  }
  return csv;
}

std::string standings_json(const StandingsResult& result) {
  using json = nlohmann::ordered_json;
  json robots = json::array();
  for (std::size_t i = 0; i < result.robots.size(); ++i) {
    const RobotStanding& robot = result.robots[i];
    json entry = {{"position", i + 1},
                  {"name", shown_name(robot.name)},
                  {"games", robot.games},
                  {"wins", robot.wins},
                  {"ties", robot.ties},
                  {"losses", robot.losses},
                  {"points", robot.points},
                  {"efficiency", rounded(robot.efficiency, 4)},
                  {"interval", {rounded(robot.low, 4), rounded(robot.high, 4)}},
                  {"above_next", optional_number(robot.above_next, 6)}};
    if (robot.planned_games != 0) {
      entry["planned_games"] = robot.planned_games;
    }
    json other = json::array();
    for (const OtherPlace& place : robot.other_places) {
      other.push_back({{"points", {place.rule.win, place.rule.tie}}, {"position", place.place}});
    }
    entry["other_rules"] = std::move(other);
    robots.push_back(std::move(entry));
  }
  std::vector<std::string> names;
  for (const RobotStanding& robot : result.robots) {
    names.push_back(shown_name(robot.name));
  }
  json pairs = json::array();
  for (const PairStanding& pair : result.pairs) {
    pairs.push_back({{"robots", {names[pair.a], names[pair.b]}},
                     {"matches", pair.matches},
                     {"share", optional_number(pair.share, 4)},
                     {"interval", pair.share ? json{rounded(pair.low, 4), rounded(pair.high, 4)}
                                             : json(nullptr)}});
  }
  json progress = json::array();
  for (const ProgressPoint& point : result.progress) {
    json efficiencies = json::array();
    for (const std::optional<double>& value : point.efficiency) {
      efficiencies.push_back(optional_number(value, 4));
    }
    progress.push_back({{"runs", point.runs}, {"efficiency", std::move(efficiencies)}});
  }
  json duplicates = json::array();
  for (const DuplicateRuns& duplicate : result.duplicates) {
    json names = json::array();
    for (const std::string& name : duplicate.robots) {
      names.push_back(shown_name(name));
    }
    duplicates.push_back({{"robots", std::move(names)}, {"copies", duplicate.copies}});
  }
  const ReadingNotes& notes = result.notes;
  json outside = json::array();
  for (const std::string& name : notes.outside) {
    outside.push_back(shown_name(name));
  }
  const ResultContext& context = result.context;
  json logs = json::array();
  for (const std::string& log : context.logs) {
    logs.push_back(shown_name(log));
  }
  // The arrays are moved into the document: copied, the pairs and the
  // progress of a hundred robots cost more than the rest of the file.
  json document = {
      {"points", {{"win", result.rule.win}, {"tie", result.rule.tie}}},
      {"date", context.date},
      {"logs", std::move(logs)},
      {"batch", context.batch.empty() ? json(nullptr) : json(shown_name(context.batch))},
      {"settings", context.settings},
      {"robots", std::move(robots)},
      {"pairs", std::move(pairs)},
      {"progress", std::move(progress)},
      {"duplicates", std::move(duplicates)},
      {"reading",
       {{"runs", notes.runs},
        {"matches", notes.matches},
        {"cut_runs", notes.cut_runs},
        {"unfinished_last_run", notes.unfinished_last},
        {"mixed", notes.mixed},
        {"binary", notes.binary},
        {"outside_batch", std::move(outside)}}},
  };
  if (context.partial) {
    document["partial"] = {
        {"lines_played", context.partial->lines_played},
        {"lines", context.partial->lines},
        {"as_of", context.partial->as_of},
        {"seconds_left",
         context.partial->seconds_left ? json(*context.partial->seconds_left) : json(nullptr)}};
  } else {
    document["partial"] = nullptr;
  }
  return document.dump(2) + "\n";
}

}  // namespace zentorio
