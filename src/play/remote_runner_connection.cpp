// The play's own connection to a host: the command that looks the host over
// and then answers each line it is sent, the files sent over it as one tar
// archive, and the questions that find a host that hangs.
#include <algorithm>
#include <charconv>

#include "batch/batch_line.h"
#include "play/host_says.h"
#include "play/remote_runner.h"

namespace zentorio {

namespace {

// What the play's connection prints once the host is looked at, and before
// that when crobots is on its PATH.
constexpr std::string_view READY = "zentorio-play: ready";
constexpr std::string_view HAS_CROBOTS = "zentorio-play: crobots";

}  // namespace

std::string RemoteRunner::keeper_command() const {
  // The work directories that earlier plays of this batch file left go (not
  // those of this play, on a host listed twice or a home that hosts share);
  // then the host says whether crobots is there and how many processors it
  // has, answers each line it is sent, and at the end removes the play's.
  const std::string base = "./" + setup_.work_directory;
  return "for d in " + base + ".*; do case $d in " + base + "." + setup_.play_token +
         ".*) ;; *) rm -rf \"$d\" ;; esac; done; mkdir " + here_ +
         " || exit 1; if command -v crobots >/dev/null 2>&1; then echo '" +
         std::string(HAS_CROBOTS) +
         "'; fi; nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1; echo '" +
         std::string(READY) + "'; while read -r line; do echo \"$line\"; done; rm -rf " + here_;
}

std::string RemoteRunner::keeper_ssh() const {
  std::string ssh = setup_.ssh;
  if (!setup_.control_directory.empty()) {
    ssh += " -o ControlMaster=yes -o ControlPersist=no -o ControlPath=" +
           shell_word(setup_.control_directory + "/" + std::to_string(index_));
  }
  return ssh;
}

std::string RemoteRunner::client_ssh() const {
  if (setup_.control_directory.empty()) return setup_.ssh;
  return setup_.ssh + " -o ControlMaster=no -o ControlPath=" +
         shell_word(setup_.control_directory + "/" + std::to_string(index_));
}

Status RemoteRunner::start_ssh(Engine& engine, const std::string& ssh, const std::string& command) {
  // ssh as GNU parallel runs it: the shell reads the setting.
  ChildLaunch launch;
  launch.argv = {"/bin/sh", "-c", ssh + " \"$@\"", "sh", host_.login, command};
  launch.input_pipe = true;
  Result<ChildProcess> child = start_child(launch);
  if (!child) return child.status();
  engine.child = std::move(*child);
  return Status();
}

void RemoteRunner::connected(std::int64_t now) {
  const std::size_t ready = keeper_.output.find(std::string(READY) + "\n");
  if (ready == std::string::npos || (ready > 0 && keeper_.output[ready - 1] != '\n')) return;
  const std::vector<std::string_view> said =
      lines_of(std::string_view(keeper_.output).substr(0, ready));
  const bool has_crobots = std::find(said.begin(), said.end(), HAS_CROBOTS) != said.end();
  int count = 1;
  if (!said.empty()) {
    const std::string_view processors = said.back();
    std::from_chars(processors.data(), processors.data() + processors.size(), count);
  }
  keeper_.output.erase(0, ready + READY.size() + 1);
  if (!has_crobots) {
    fail("it has no crobots on its PATH");
    return;
  }
  slots_ = static_cast<std::size_t>(host_.runs    ? *host_.runs
                                    : setup_.jobs ? *setup_.jobs
                                                  : std::max(1, count));
  jobs_per_engine_ = std::max<std::size_t>(256, 256 * slots_);
  // The files, all at once, over the play's connection.
  if (const Status started = start_ssh(
          transfer_, client_ssh(), "cd " + here_ + " && " + unpack_command(setup_.files->files));
      !started) {
    fail("cannot start ssh: " + started.error());
    return;
  }
  transfer_.input = setup_.files->archive;
  transfer_.input_closed = true;
  state_ = State::sending;
  ready_by_ = now + READY_LIMIT;
}

void RemoteRunner::sent() {
  const ChildEnd& end = *transfer_.end;
  if (end.exit_code == 255) {
    fail(cause_with("it cannot be reached", last_line(transfer_.messages)));
    return;
  }
  if (end.exit_code != 0) {
    fail(cause_with("it cannot take the files", first_line(transfer_.messages)));
    return;
  }
  if (transfer_.output != setup_.files->listing) {
    // The first file that did not arrive as it is here.
    const std::vector<std::string_view> there = lines_of(transfer_.output);
    const std::vector<std::string_view> here = lines_of(setup_.files->listing);
    std::string name;
    for (std::size_t i = 0; i < here.size() && name.empty(); ++i) {
      if (i >= there.size() || there[i] != here[i]) name = setup_.files->files[i].name;
    }
    fail("the file '" + name + "' did not arrive there whole");
    return;
  }
  state_ = State::ready;
}

void RemoteRunner::ask(std::int64_t now) {
  ++asked_;
  asked_at_ = now;
  keeper_.input += std::to_string(asked_) + "\n";
}

void RemoteRunner::take_answers(std::int64_t now) {
  for (std::size_t end; (end = keeper_.output.find('\n')) != std::string::npos;) {
    const std::string line = keeper_.output.substr(0, end);
    keeper_.output.erase(0, end + 1);
    if (asked_at_ != 0 && line == std::to_string(asked_)) {
      asked_at_ = 0;
      next_ask_ = now + setup_.silence_seconds * SECOND / 3;
    }
  }
}

}  // namespace zentorio
