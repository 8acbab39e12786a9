// What goes to each other machine of a play: cr and the robot files, as one
// tar archive sent over one connection, and what `cksum` prints of them
// there, to check that every file arrived whole before the host gets a line.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zentorio {

/// One file sent: its name there (as the lines name it) and its contents.
struct HostFile {
  std::string name;
  std::string contents;
};

/// The files of a play, read once and sent to every host.
struct HostFiles {
  std::vector<HostFile> files;
  std::string archive;  ///< tar_archive(files)
  std::string listing;  ///< cksum_listing(files)
};

/// Reads `names` through `disk` (a link as the file it leads to; a file that
/// is not there as empty, as cr is before the play creates it).
HostFiles read_host_files(FileSystem& disk, const std::vector<std::string>& names);

/// A POSIX tar archive (ustar, with a pax header for a name too long for it)
/// of `files`, each a regular file of mode 0644 after the directories it
/// lies in, ending with the two empty blocks.
std::string tar_archive(const std::vector<HostFile>& files);

/// What `cksum -- NAME...` prints of `files`: "CHECKSUM LENGTH NAME" a line.
std::string cksum_listing(const std::vector<HostFile>& files);

/// The shell command that unpacks the archive on standard input into the
/// current directory and prints the cksum listing of what it unpacked.
std::string unpack_command(const std::vector<HostFile>& files);

}  // namespace zentorio
