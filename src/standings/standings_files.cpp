#include "standings/standings_files.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

namespace {

// JSON written as it goes, laid out as a JSON library's dump with an indent
// of 2 lays it out: each member and element on a line of its own, an empty
// array or object as "[]" or "{}". The library writes each string and
// fraction, so that they read the same: the fractions (tens of thousands in
// the pairs and the progress of a hundred robots) are gathered and written
// by one dump at the end, put where each stands. A document built whole
// first cost five times the rest of such a result.
class JsonText {
 public:
  void open(char bracket) {
    item();
    text_ += bracket;
    ++depth_;
    empty_ = true;
  }
  void close(char bracket) {
    --depth_;
    if (!empty_) {
      new_line();
    }
    text_ += bracket;
    empty_ = false;
  }
  /// A member's key: a plain word, which the library writes in quotes as it is.
  void key(std::string_view name) {
    item();
    text_ += '"';
    text_ += name;
    text_ += "\": ";
    after_key_ = true;
  }
  /// A value the library wrote: a string in quotes, say.
  void written(std::string_view text) {
    item();
    text_ += text;
  }
  void text(std::string_view text) { written(nlohmann::ordered_json(text).dump()); }
  void null() { written("null"); }
  void boolean(bool value) { written(value ? "true" : "false"); }
  /// A whole number, as the library writes one: its decimal digits.
  template <typename Integer>
  void integer(Integer value) {
    static_assert(std::is_integral_v<Integer>);
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    written(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void fraction(double value) {
    item();
    fraction_at_.push_back(text_.size());
    fractions_.push_back(value);
  }
  void optional(const std::optional<double>& value, int decimals) {
    if (value) {
      fraction(rounded(*value, decimals));
    } else {
      null();
    }
  }
  void fractions(double first, double second) {
    open('[');
    fraction(first);
    fraction(second);
    close(']');
  }
  template <typename Integer>
  void integer_member(std::string_view name, Integer value) {
    key(name);
    integer(value);
  }
  std::string take() {
    // "[a,b,...]": the fractions' texts, none of which holds a ','.
    const std::string all = fractions_.dump();
    std::string whole;
    whole.reserve(text_.size() + all.size());
    std::size_t from = 0;
    std::size_t token = 1;
    for (const std::size_t at : fraction_at_) {
      whole.append(text_, from, at - from);
      std::size_t end = token;
      while (all[end] != ',' && all[end] != ']') {
        ++end;
      }
      whole.append(all, token, end - token);
      token = end + 1;
      from = at;
    }
    whole.append(text_, from, std::string::npos);
    return whole;
  }

 private:
  void item() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (!empty_) {
      text_ += ',';
    }
    if (depth_ > 0) {
      new_line();
    }
    empty_ = false;
  }
  void new_line() {
    text_ += '\n';
    text_.append(2 * depth_, ' ');
  }

  std::string text_;  // all but the fractions
  std::size_t depth_ = 0;
  bool empty_ = true;       // nothing written yet in the array or object open
  bool after_key_ = false;  // a member's key written, its value not yet
  nlohmann::ordered_json fractions_ = nlohmann::ordered_json::array();
  std::vector<std::size_t> fraction_at_;  // where each goes in text_
};

void write_robot(JsonText& out, std::size_t position, const RobotStanding& robot,
                 const std::string& name) {
  out.open('{');
  out.integer_member("position", position);
  out.key("name");
  out.written(name);
  out.integer_member("games", robot.games);
  out.integer_member("wins", robot.wins);
  out.integer_member("ties", robot.ties);
  out.integer_member("losses", robot.losses);
  out.integer_member("points", robot.points);
  out.key("efficiency");
  out.fraction(rounded(robot.efficiency, 4));
  out.key("interval");
  out.fractions(rounded(robot.low, 4), rounded(robot.high, 4));
  out.key("above_next");
  out.optional(robot.above_next, 6);
  if (robot.planned_games != 0) {
    out.integer_member("planned_games", robot.planned_games);
  }
  out.key("other_rules");
  out.open('[');
  for (const OtherPlace& place : robot.other_places) {
    out.open('{');
    out.key("points");
    out.open('[');
    out.integer(place.rule.win);
    out.integer(place.rule.tie);
    out.close(']');
    out.integer_member("position", place.place);
    out.integer_member("last_position", place.last);
    out.close('}');
  }
  out.close(']');
  out.close('}');
}

void write_pair(JsonText& out, const PairStanding& pair, const std::vector<std::string>& names) {
  out.open('{');
  out.key("robots");
  out.open('[');
  out.written(names[pair.a]);
  out.written(names[pair.b]);
  out.close(']');
  out.integer_member("matches", pair.matches);
  out.key("share");
  out.optional(pair.share, 4);
  out.key("interval");
  if (pair.share) {
    out.fractions(rounded(pair.low, 4), rounded(pair.high, 4));
  } else {
    out.null();
  }
  out.close('}');
}

void write_notes(JsonText& out, const ReadingNotes& notes) {
  out.open('{');
  out.integer_member("runs", notes.runs);
  out.integer_member("matches", notes.matches);
  out.integer_member("cut_runs", notes.cut_runs);
  out.key("unfinished_last_run");
  out.boolean(notes.unfinished_last);
  out.key("mixed");
  out.boolean(notes.mixed);
  out.key("binary");
  out.boolean(notes.binary);
  out.key("outside_batch");
  out.open('[');
  for (const std::string& name : notes.outside) {
    out.text(shown_name(name));
  }
  out.close(']');
  out.close('}');
}

void write_partial(JsonText& out, const std::optional<JournalProgress>& partial) {
  out.key("partial");
  if (!partial) {
    out.null();
    return;
  }
  out.open('{');
  out.integer_member("lines_played", partial->lines_played);
  out.integer_member("lines", partial->lines);
  out.key("as_of");
  out.text(partial->as_of);
  out.key("seconds_left");
  if (partial->seconds_left) {
    out.integer(*partial->seconds_left);
  } else {
    out.null();
  }
  out.close('}');
}

}  // namespace

std::string standings_json(const StandingsResult& result) {
  const ResultContext& context = result.context;
  // Each name in quotes once: the pairs name every robot a hundred times.
  std::vector<std::string> names;
  for (const RobotStanding& robot : result.robots) {
    names.push_back(nlohmann::ordered_json(shown_name(robot.name)).dump());
  }
  JsonText out;
  out.open('{');
  out.key("points");
  out.open('{');
  out.integer_member("win", result.rule.win);
  out.integer_member("tie", result.rule.tie);
  out.close('}');
  out.key("date");
  out.text(context.date);
  out.key("logs");
  out.open('[');
  for (const std::string& log : context.logs) {
    out.text(shown_name(log));
  }
  out.close(']');
  out.key("batch");
  if (context.batch.empty()) {
    out.null();
  } else {
    out.text(shown_name(context.batch));
  }
  out.key("settings");
  out.text(context.settings);
  out.key("robots");
  out.open('[');
  for (std::size_t i = 0; i < result.robots.size(); ++i) {
    write_robot(out, i + 1, result.robots[i], names[i]);
  }
  out.close(']');
  out.key("pairs");
  out.open('[');
  for (const PairStanding& pair : result.pairs) {
    write_pair(out, pair, names);
  }
  out.close(']');
  out.key("progress");
  out.open('[');
  for (const ProgressPoint& point : result.progress) {
    out.open('{');
    out.integer_member("runs", point.runs);
    out.key("efficiency");
    out.open('[');
    for (const std::optional<double>& value : point.efficiency) {
      out.optional(value, 4);
    }
    out.close(']');
    out.close('}');
  }
  out.close(']');
  out.key("duplicates");
  out.open('[');
  for (const DuplicateRuns& duplicate : result.duplicates) {
    out.open('{');
    out.key("robots");
    out.open('[');
    for (const std::string& name : duplicate.robots) {
      out.text(shown_name(name));
    }
    out.close(']');
    out.integer_member("copies", duplicate.copies);
    out.close('}');
  }
  out.close(']');
  out.key("reading");
  write_notes(out, result.notes);
  write_partial(out, context.partial);
  out.close('}');
  return out.take() + "\n";
}

}  // namespace zentorio
