#include "play/play_checks.h"

#include <map>
#include <memory>
#include <optional>

#include "platform/path_target.h"
#include "platform/whole_file.h"
#include "play/run_check.h"
#include "text/shown_text.h"

namespace zentorio {

namespace {

// The most matches a line may ask for: past a signed 32-bit count, a
// simulator's count may wrap round to none, its full-screen mode.
constexpr std::uint64_t MAX_REPETITIONS = 2147483647;

}  // namespace

// A run of no matches is the simulator's full-screen mode, which waits at the
// terminal for ever; a count past what it takes would wrap round.
Step<PlayTools> check_tools(const PlayOptions& options, OperatingSystem& os, Words& words) {
  PlayTools tools;
  if (!options.hosts.empty()) {
    std::string problem;
    tools.hosts = read_host_list(options.hosts, problem);
    if (!tools.hosts) {
      return words.refuse("-S takes hosts in GNU parallel's form (4/alpha,8/beta,:), not '" +
                          shown_text(options.hosts) + "': " + problem);
    }
    tools.plays_here = tools.hosts->plays_here;
    tools.parallel = os.find_program("parallel");
    if (tools.parallel.empty()) {
      return words.refuse("GNU parallel is not installed (Debian: apt-get install parallel)");
    }
    // Read, not run: GNU parallel takes a tenth of a second to start.
    const std::string program = read_whole_file(os.disk(), tools.parallel);
    if (program.find("GNU parallel") == std::string::npos &&
        program.find("GNU Parallel") == std::string::npos) {
      return words.refuse(
          "the parallel on the PATH is not GNU parallel (Debian: apt-get install parallel)");
    }
    if (os.find_program("perl").empty()) {
      return words.refuse(
          "perl is not installed (GNU parallel needs it as well; Debian: apt-get install perl)");
    }
  }
  if (tools.plays_here && os.find_program("crobots").empty()) {
    return words.refuse("the simulator crobots is not on the PATH");
  }
  return tools;
}

Stopped check_repetitions(const BeforePlay& what, Words& words) {
  const Batch& batch = what.batch;
  struct Wrong {
    std::string lines;
    std::size_t listed = 0;
  };
  std::map<std::string, Wrong> wrong;
  const LineForm* last_good = nullptr;
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    const LineForm& form = batch.form(line);
    if (&form == last_good) continue;
    const std::optional<std::uint64_t> matches = matches_asked(form.repetitions);
    if (matches && *matches >= 1 && *matches <= MAX_REPETITIONS) {
      last_good = &form;
      continue;
    }
    Wrong& of = wrong[form.repetitions];
    if (of.listed++ < LINES_LISTED) {
      of.lines += (of.lines.empty() ? "" : ", ") + std::to_string(line);
    } else if (of.listed == LINES_LISTED + 1) {
      of.lines += ", ...";
    }
  }
  if (wrong.empty()) return std::nullopt;
  for (const auto& [repetitions, of] : wrong) {
    const std::optional<std::uint64_t> matches = matches_asked(repetitions);
    words.err("-m" + repetitions + (of.listed == 1 ? " in line " : " in lines ") + of.lines +
              (matches && *matches == 0
                   ? " asks for no match: the simulator opens its full-screen arena then and "
                     "waits for ever"
                   : " asks for more matches than the simulator can count (at most " +
                         std::to_string(MAX_REPETITIONS) + ")") +
              "; a line plays -m1 or more");
  }
  return words.refuse(quoted(what.batch_name) + " is not played: no line was run");
}

Stopped check_robot_files(const BeforePlay& what, FileSystem& disk, Words& words) {
  const Batch& batch = what.batch;
  bool refused = false;
  for (std::uint32_t robot = 0; robot < batch.robot_names().size(); ++robot) {
    const std::string& name = batch.robot_names()[robot];
    // The simulator plays on without a robot it cannot open, and the
    // standings would be silently wrong.
    const std::optional<FileIdentity> identity = disk.identity(name);
    std::unique_ptr<ByteSource> file = disk.open_for_reading(name);
    if (!identity || !file || !file->size_in_bytes()) {
      words.err("no robot file " + quoted(name) + " (named in " + lines_naming(batch, robot) + ")");
      refused = true;
      continue;
    }
    // Every run of such a robot would fail, hours into the play: its name
    // comes out of the simulator with garbage after it.
    if (const std::string printed = printed_name(name); printed.size() > PRINTED_NAME_MAX) {
      words.err("the robot file " + quoted(name) +
                " has a name the simulator cannot print whole (named in " +
                lines_naming(batch, robot) + "): it prints at most " +
                std::to_string(PRINTED_NAME_MAX) +
                " characters of a name, from its last '/', and " + quoted(printed) + " has " +
                std::to_string(printed.size()) + "; give the file a shorter name");
      refused = true;
    }
    // Sent to other hosts, a robot file goes into the play's directory there
    // and is removed from it after: its name must stay inside it.
    if (what.to_hosts &&
        (name.starts_with('/') || ("/" + name + "/").find("/../") != std::string::npos)) {
      words.err("with -S, robot files are named below the current directory, not as " +
                quoted(name) + " (" + lines_naming(batch, robot) + ")");
      refused = true;
    }
  }
  if (refused) {
    return words.refuse(quoted(what.batch_name) + " is not played: no line was run");
  }
  return std::nullopt;
}

// cr is every run's standard input: a FIFO would hold each run's start for
// ever, and the player makes a missing cr as a file of its own.
Stopped check_cr(const ForbiddenFiles& forbidden, OperatingSystem& os, Words& words) {
  const std::string cr_is = "the file cr, the simulator's input,";
  const std::optional<PathTarget> cr = os.path_target("cr", true);
  if (!cr) {
    return words.refuse(cr_is + " leads nowhere (links that go round)");
  }
  if (cr->kind == TargetKind::missing && cr->through_link) {
    return words.refuse(cr_is + " is a link to the missing " + quoted(cr->path) +
                        "; the player makes cr only as a file of its own: remove the link");
  }
  if (cr->kind != TargetKind::missing && cr->kind != TargetKind::regular) {
    return words.refuse(cr_is + " is " + target_kind_text(cr->kind) +
                        ", not a regular file; the simulator's runs would wait on it");
  }
  const std::optional<FileIdentity> cr_identity = os.disk().identity("cr");
  std::string is = cr_identity ? forbidden.file(*cr_identity) : std::string();
  if (is.empty()) is = forbidden.place(cr->path);
  if (!is.empty()) {
    return words.refuse(cr_is + " is " + is + ": remove it or make it an empty file of its own");
  }
  if (cr_identity && !os.disk().open_for_reading("cr")) {
    return words.refuse(cr_is + " cannot be read");
  }
  return std::nullopt;
}

}  // namespace zentorio
