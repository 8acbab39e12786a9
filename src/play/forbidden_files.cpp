/*
 * Collects what a play must not use as a log into two maps, one keyed by file identity and one by
 * resolved path, each giving a description for the message. Both are filled from the same names,
 * so a lookup by either key finds a file that exists, while the path alone covers one not made
 * yet.
 */
#include "play/forbidden_files.h"

#include "play/play_words.h"

namespace zentorio {

std::string ForbiddenFiles::file(const FileIdentity& identity) const {
  const auto found = files.find(identity);
  return found != files.end() ? found->second : std::string();
}

std::string ForbiddenFiles::place(const std::string& path) const {
  const auto found = places.find(path);
  return found != places.end() ? found->second : std::string();
}

void note_forbidden(ForbiddenFiles& forbidden, const std::string& path, const std::string& what,
                    bool follow_last, OperatingSystem& os) {
  // emplace keeps the first description when two names lead to one file, so the order of the calls
  // in forbidden_files decides which is told.
  if (const auto identity = os.disk().identity(path)) forbidden.files.emplace(*identity, what);
  if (const auto target = os.path_target(path, follow_last)) {
    forbidden.places.emplace(target->path, what);
  }
}

ForbiddenFiles forbidden_files(const std::string& batch_name, const std::string& journal_path,
                               const std::vector<std::string>& robots, OperatingSystem& os) {
  ForbiddenFiles forbidden;
  note_forbidden(forbidden, batch_name, "the batch file itself", true, os);
  // The journal is put in place by a rename, which replaces a link there.
  note_forbidden(forbidden, journal_path, "the journal " + quoted(journal_path), false, os);
  note_forbidden(forbidden, journal_path + ".new",
                 "the journal's new copy " + quoted(journal_path + ".new"), false, os);
  for (const std::string& robot : robots) {
    note_forbidden(forbidden, robot, "the robot file " + quoted(robot), true, os);
  }
  return forbidden;
}

}  // namespace zentorio
