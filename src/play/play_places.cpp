#include "play/play_places.h"

#include <optional>
#include <utility>

#include "play/host_files.h"
#include "play/journal.h"
#include "text/checksum.h"

namespace zentorio {

namespace {

// How long a host may go without answering before it leaves the play, in
// seconds, when not the default.
constexpr const char* HOST_SILENCE = "ZENTORIO_PLAY_HOST_SILENCE";

// A directory name's piece made of letters, digits, '.' and '-' only.
std::string plain_piece(std::string text) {
  for (char& c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    if (!plain) c = '_';
  }
  return text;
}

// A number of 1 to 3600, written in digits alone.
std::optional<int> small_count(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  if (value < 1 || value > 3600) return std::nullopt;
  return value;
}

// The scratch directory of the play of `batch_name`, and the key it is named
// by. The runs' results wait in memory where there is a place for them there,
// so that the syncs of the journal and the logs do not write them to disk
// too. The directory is named after the batch file, so the one a killed
// play of it left behind goes now (no other player of it runs: see the lock).
Step<std::string> make_scratch(const std::string& batch_name, OperatingSystem& os, Words& words,
                               std::string& key) {
  std::string parent;
  const std::vector<std::string> candidates = {os.environment_variable("TMPDIR").value_or(""),
                                               "/dev/shm", "/tmp"};
  for (const std::string& candidate : candidates) {
    if (os.is_writable_directory(candidate)) {
      parent = candidate;
      break;
    }
  }
  Cksum place;
  place.add(os.current_directory() + "/" + batch_name);
  key = std::to_string(place.value());
  const std::string prefix = "zentorio-play." + key + ".";
  for (const std::string& left : os.entries_starting_with(parent, prefix)) {
    os.remove_directory_tree(parent + "/" + left);
  }
  const Result<std::string> scratch = os.make_scratch_directory(parent, prefix);
  if (!scratch) {
    return words.refuse("cannot make a working directory in " + parent + ": " + scratch.error());
  }
  return *scratch;
}

// How the hosts are reached, what is sent to them and how long they may
// stay silent.
Step<RemoteSetup> remote_setup(const PlayTools& tools, const PlayOptions& options,
                               const Batch& batch, const std::string& scratch,
                               const std::string& key, OperatingSystem& os, Words& words) {
  RemoteSetup setup;
  setup.parallel = tools.parallel;
  setup.scratch = scratch;
  setup.work_directory = ".zentorio-play." + plain_piece(os.host_name()) + "." + key;
  setup.play_token =
      std::to_string(os.process_number()) + "-" + std::to_string(wall_seconds(os.clock()));
  // ssh never asks (a host that wants a password or a new host key fails and
  // its lines go elsewhere), a host that goes silent is given up, and every
  // ssh to a host goes through one master connection of the play's own, its
  // socket in the scratch directory (where the path fits a socket's name).
  if (const std::optional<std::string> ssh = os.environment_variable("PARALLEL_SSH");
      ssh && !ssh->empty()) {
    setup.ssh = *ssh;
  } else {
    setup.ssh =
        "ssh -o BatchMode=yes -o ConnectTimeout=15 -o ServerAliveInterval=15 "
        "-o ServerAliveCountMax=3";
    if (scratch.size() + 1 + std::to_string(tools.hosts->hosts.size()).size() < 100) {
      setup.control_directory = scratch;
    }
  }
  std::vector<std::string> files = {"cr"};
  for (const std::string& robot : batch.robot_names()) files.push_back(robot);
  setup.files = std::make_shared<const HostFiles>(read_host_files(os.disk(), files));
  setup.jobs = options.jobs;
  setup.timeout_seconds = options.timeout_seconds;
  if (const std::optional<std::string> silence = os.environment_variable(HOST_SILENCE)) {
    const std::optional<int> seconds = small_count(*silence);
    if (!seconds) {
      return words.refuse(std::string(HOST_SILENCE) +
                          " takes a number of seconds (1 to 3600), not " + quoted(*silence));
    }
    setup.silence_seconds = *seconds;
  }
  return setup;
}

}  // namespace

PlayPlaces::PlayPlaces(PlayPlaces&& other) noexcept
    : places(std::exchange(other.places, {})),
      scratch(std::exchange(other.scratch, {})),
      os_(other.os_) {}

PlayPlaces::~PlayPlaces() {
  places.clear();
  if (!scratch.empty()) os_->remove_directory_tree(scratch);
}

std::vector<Runner*> PlayPlaces::runners() const {
  std::vector<Runner*> runners;
  for (const auto& place : places) runners.push_back(place.get());
  return runners;
}

Step<PlayPlaces> set_up_places(const PlayTools& tools, const PlayOptions& options,
                               const Batch& batch, OperatingSystem& os, RunnerMaker& makers,
                               Words& words) {
  PlayPlaces made(os);
  const std::optional<int> jobs = options.jobs;
  if (tools.plays_here) {
    const int here = tools.hosts && tools.hosts->runs_here ? *tools.hosts->runs_here
                     : jobs                                ? *jobs
                                                           : os.processor_count();
    made.places.push_back(
        makers.here(static_cast<std::size_t>(here), "cr", options.timeout_seconds));
  }
  if (!tools.hosts || tools.hosts->hosts.empty()) {
    return made;
  }
  std::string key;
  Step<std::string> scratch = make_scratch(options.batch, os, words, key);
  if (!scratch) return scratch.stop();
  made.scratch = std::move(*scratch);
  const Step<RemoteSetup> setup = remote_setup(tools, options, batch, made.scratch, key, os, words);
  if (!setup) return setup.stop();
  for (std::size_t i = 0; i < tools.hosts->hosts.size(); ++i) {
    made.places.push_back(makers.host(os.disk(), tools.hosts->hosts[i], i + 1, *setup,
                                      os.clock().steady_nanoseconds()));
  }
  return made;
}

}  // namespace zentorio
