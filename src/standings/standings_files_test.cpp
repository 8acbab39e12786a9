/*
 * Compares the text that standings_json writes with a reference that library_json builds as a tree
 * of the JSON library from the same result. The results come from full_result, from copies of it
 * with parts taken away, and from nearly empty ones, so that both the filled and the missing forms
 * of a value are met. Since the texts are compared and not parsed, the order of the members, the
 * rounding and the last newline count as much as the values. A member added to the writer
 * therefore has to be added to library_json at the same place.
 */
#include "standings/standings_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "standings/shown_name.h"

namespace zentorio {
namespace {

using json = nlohmann::ordered_json;

double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// A missing figure is still written, as null, so that its key stays in the document. Both arms are
// made json to give the conditional one type.
json optional_number(const std::optional<double>& value, int decimals) {
  return value ? json(rounded(*value, decimals)) : json(nullptr);
}

// The document built whole by the JSON library and dumped with an indent of
// 2: what the streamed file must read, byte for byte.
std::string library_json(const StandingsResult& result) {
  // Made an array from the start: a json left at its default is null, and a result without robots
  // would then dump "null" where the writer gives "[]". The other lists here start the same way.
  json robots = json::array();
  for (std::size_t i = 0; i < result.robots.size(); ++i) {
    const RobotStanding& robot = result.robots[i];
    // The ordered json keeps members as they were inserted, so this order has to be that of
    // write_robot. The two figures of the interval make an array, as a braced list becomes an
    // object just when its elements are pairs that begin with a string.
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
    // Added before other_rules because a new key goes to the end of an ordered object, and the
    // writer puts it between above_next and other_rules. A count of 0 leaves the key out
    // altogether, unlike above_next, which becomes null.
    if (robot.planned_games != 0) {
      entry["planned_games"] = robot.planned_games;
    }
    json other = json::array();
    for (const OtherPlace& place : robot.other_places) {
      other.push_back({{"points", {place.rule.win, place.rule.tie}},
                       {"position", place.place},
                       {"last_position", place.last}});
    }
    entry["other_rules"] = other;
    robots.push_back(entry);
  }
  json pairs = json::array();
  for (const PairStanding& pair : result.pairs) {
    // The pair holds indices into result.robots, so both have to be below its size. Without a
    // share the interval is null too, whatever low and high hold.
    pairs.push_back(
        {{"robots",
          {shown_name(result.robots[pair.a].name), shown_name(result.robots[pair.b].name)}},
         {"matches", pair.matches},
         {"share", optional_number(pair.share, 4)},
         {"interval",
          pair.share ? json{rounded(pair.low, 4), rounded(pair.high, 4)} : json(nullptr)}});
  }
  json progress = json::array();
  for (const ProgressPoint& point : result.progress) {
    json efficiencies = json::array();
    for (const std::optional<double>& value : point.efficiency) {
      efficiencies.push_back(optional_number(value, 4));
    }
    progress.push_back({{"runs", point.runs}, {"efficiency", efficiencies}});
  }
  json duplicates = json::array();
  for (const DuplicateRuns& duplicate : result.duplicates) {
    json names = json::array();
    for (const std::string& name : duplicate.robots) {
      names.push_back(shown_name(name));
    }
    duplicates.push_back({{"robots", names}, {"copies", duplicate.copies}});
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
  json document = {
      {"points", {{"win", result.rule.win}, {"tie", result.rule.tie}}},
      {"date", context.date},
      {"logs", logs},
      {"batch", context.batch.empty() ? json(nullptr) : json(shown_name(context.batch))},
      {"settings", context.settings},
      {"robots", robots},
      {"pairs", pairs},
      {"progress", progress},
      {"duplicates", duplicates},
      {"reading",
       {{"runs", notes.runs},
        {"matches", notes.matches},
        {"cut_runs", notes.cut_runs},
        {"unfinished_last_run", notes.unfinished_last},
        {"mixed", notes.mixed},
        {"binary", notes.binary},
        {"outside_batch", outside}}},
  };
  if (context.partial) {
    // The key is set in both branches and after the document is built, which makes it the last
    // member, where write_partial puts it.
    document["partial"] = {
        {"lines_played", context.partial->lines_played},
        {"lines", context.partial->lines},
        {"as_of", context.partial->as_of},
        {"seconds_left",
         context.partial->seconds_left ? json(*context.partial->seconds_left) : json(nullptr)}};
  } else {
    document["partial"] = nullptr;
  }
  // The library's dump ends at the closing brace; the newline matches the one standings_json adds.
  return document.dump(2) + "\n";
}

// A result with a value of every kind the file holds: names to escape,
// figures that print as integers, fractions and exponents, nothing where a
// figure is missing.
StandingsResult full_result() {
  StandingsResult result;
  result.rule = {2, 1};
  RobotStanding first;
  // A quote and a backslash, both of which JSON has to escape.
  first.name = "a\"b\\c.r";
  first.games = 40;
  first.wins = 30;
  first.ties = 2;
  first.losses = 8;
  first.points = 62;
  first.efficiency = 77.5;
  first.low = 61.123456;
  first.high = 100;
  first.planned_games = 60;
  // Rounded to 6 decimals this is 0.000001, small enough for the library to print with an
  // exponent.
  first.above_next = 0.0000012;
  first.other_places = {{{3, 1}, 2}, {{1, 0}, 1}};
  RobotStanding second;
  // A control character, a byte that is not valid UTF-8 and a tab. The library's dump throws on
  // invalid UTF-8 by default, so this name also needs shown_name to have made it valid first.
  second.name = "x\x01\xffy\t.r";
  second.games = 40;
  second.losses = 40;
  second.efficiency = 0;
  // Rounds to zero at 4 decimals, while 12.00004 below becomes 12.0: fractions that end up whole
  // still have to print as fractions.
  second.low = 1e-9;
  second.high = 12.00004;
  RobotStanding third;
  third.name = "\xc3\xa9t\xc3\xa9.r";
  result.robots = {first, second, third};
  // The first share rounds up to 100. The second pair has no match and no share, which takes the
  // null branches of both the share and the interval.
  result.pairs = {{0, 1, 40, 99.99999, 80.5, 100}, {0, 2, 0, std::nullopt, 0, 0}};
  result.progress = {{1, {50.0, std::nullopt, 0.33333}}, {7, {77.5, 0.0, std::nullopt}}};
  // The second entry has no robots, for an empty array inside an object that goes on with another
  // member.
  result.duplicates = {{{first.name, third.name}, 3}, {{}, 1}};
  result.notes.runs = 12;
  result.notes.matches = 480;
  result.notes.cut_runs = 1;
  result.notes.unfinished_last = true;
  result.notes.mixed = true;
  result.notes.outside = {"stray.r", "\x7f.r"};
  result.context.date = "2027-01-01 12:00:00";
  result.context.logs = {"one.log", "dir/two\".log"};
  result.context.batch = "tour.bat";
  result.context.settings = "-m10 -l200000, 2 a match";
  JournalProgress partial;
  partial.lines_played = 3;
  partial.lines = 10;
  partial.as_of = "2027-01-01 12:00";
  partial.seconds_left = -5;  // an estimate run out
  result.context.partial = partial;
  return result;
}

TEST(StandingsJson, ReadsAsTheLibrarysDumpOfTheWholeDocument) {
  const StandingsResult full = full_result();
  // Copied from the full result because its partial has to be present before seconds_left can be
  // reset through it.
  StandingsResult no_seconds = full;
  no_seconds.context.partial->seconds_left.reset();
  StandingsResult not_partial = full;
  not_partial.context.partial.reset();
  not_partial.context.batch.clear();
  const StandingsResult empty;  // no robot, pair, log or note: every array empty
  StandingsResult one_robot;
  one_robot.robots = {full.robots[2]};
  // A point with no efficiencies at all, so that an empty array closes right before its object
  // does.
  one_robot.progress = {{0, {}}};
  // Holds references, so the results above have to outlive the loop. EXPECT_EQ lets the loop go on
  // after a difference, and the name tells which case it was.
  const struct {
    const char* name;
    const StandingsResult& result;
  } cases[] = {{"every kind of value", full},
               {"a play without an estimate", no_seconds},
               {"no play, no batch file", not_partial},
               {"nothing read", empty},
               {"one robot, an empty progress point", one_robot}};
  for (const auto& test : cases) {
    EXPECT_EQ(standings_json(test.result), library_json(test.result)) << test.name;
  }
}

}  // namespace
}  // namespace zentorio
