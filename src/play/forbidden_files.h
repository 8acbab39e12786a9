// The files of a play that no log may be: appended to, the batch file, its
// journal, a robot file or cr would be spoilt. Each is known by identity (a
// file that is there, under any name) and by the place its name leads to
// through links, whether a file is there yet or not: a link to nothing named
// as a log would become the journal once that is made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/operating_system.h"

namespace zentorio {

/// The files no log may be, and what each is ("the batch file itself").
struct ForbiddenFiles {
  std::map<FileIdentity, std::string> files;  ///< the files there, by identity
  std::map<std::string, std::string> places;  ///< the places, absolute, with no link in them

  /// What the file of `identity` is; empty when it is none of them.
  std::string file(const FileIdentity& identity) const;
  /// What the place `path` is; empty when it is none of them.
  std::string place(const std::string& path) const;
};

/// Notes `path` in `forbidden` as `what`: the file there, and the place it
/// leads to (its last link followed when `follow_last` is set).
void note_forbidden(ForbiddenFiles& forbidden, const std::string& path, const std::string& what,
                    bool follow_last, OperatingSystem& os);

/// The batch file `batch_name`, its journal `journal_path` (and the journal's
/// new copy) and the robot files `robots`.
ForbiddenFiles forbidden_files(const std::string& batch_name, const std::string& journal_path,
                               const std::vector<std::string>& robots, OperatingSystem& os);

}  // namespace zentorio
