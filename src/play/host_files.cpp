/*
 * Reads a play's files into memory and derives from those bytes both a tar archive and the
 * checksum listing expected after unpacking. The archive is built by appending header and data
 * blocks, each entry padded to a whole block, with directories put before the files in them. The
 * unpack command names the files in the same order as the listing, so the two outputs can be
 * compared as text.
 */
#include "play/host_files.h"

#include <cstdio>
#include <set>

#include "batch/batch_line.h"
#include "platform/whole_file.h"
#include "text/checksum.h"

namespace zentorio {

namespace {

constexpr std::size_t BLOCK = 512;

// An octal field of `width` bytes: digits, then a NUL.
void put_octal(std::string& header, std::size_t at, std::size_t width, std::uint64_t value) {
  // Mode 0644 in a field of 8 gives "0000644"; the closing NUL is already there, as the header
  // starts out zeroed.
  std::string digits(width - 1, '0');
  for (std::size_t i = width - 1; i-- > 0 && value > 0; value /= 8) {
    digits[i] = static_cast<char>('0' + value % 8);
  }
  header.replace(at, width - 1, digits);
}

std::string header_block(const std::string& name, char type, std::uint64_t size, unsigned mode) {
  std::string header(BLOCK, '\0');
  // Replaces as many bytes as it writes, so the header keeps its 512 bytes. add_entry passes at
  // most 99, which leaves a NUL at the end of the 100-byte name field.
  header.replace(0, name.size(), name);
  put_octal(header, 100, 8, mode);
  put_octal(header, 108, 8, 0);  // uid
  put_octal(header, 116, 8, 0);  // gid
  put_octal(header, 124, 12, size);
  put_octal(header, 136, 12, 0);  // mtime
  header[156] = type;
  header.replace(257, 6, std::string("ustar\0", 6));
  header.replace(263, 2, "00");
  // The checksum is taken with its own field as blanks.
  header.replace(148, 8, std::string(8, ' '));
  std::uint64_t sum = 0;
  // The cast matters for names with bytes above 127, which a signed char would add as negative
  // numbers.
  for (const char c : header) sum += static_cast<unsigned char>(c);
  char field[8];
  std::snprintf(field, sizeof field, "%06o", static_cast<unsigned>(sum & 0777777));
  // Six digits and a NUL fill seven of the eight bytes; the last keeps its blank.
  header.replace(148, 7, std::string(field, 6) + '\0');
  return header;
}

void pad(std::string& archive) {
  if (archive.size() % BLOCK != 0) archive.append(BLOCK - archive.size() % BLOCK, '\0');
}

// A pax record "LENGTH path=NAME\n", whose length counts its own digits.
std::string pax_path_record(const std::string& name) {
  const std::string rest = " path=" + name + "\n";
  // Counts up until the number fits itself: a name of 100 bytes makes a rest of 107, and 110 is
  // the first length equal to 3 digits plus 107.
  std::size_t length = rest.size() + 1;
  while (std::to_string(length).size() + rest.size() != length) ++length;
  return std::to_string(length) + rest;
}

void add_entry(std::string& archive, const std::string& name, char type, const std::string& data,
               unsigned mode) {
  std::string stored = name;
  if (name.size() > 99) {
    const std::string record = pax_path_record(name);
    archive += header_block("PaxHeader", 'x', record.size(), 0644);
    archive += record;
    pad(archive);
    // The pax record just written overrides this cut name when the entry is unpacked.
    stored = name.substr(0, 99);
  }
  archive += header_block(stored, type, data.size(), mode);
  archive += data;
  pad(archive);
}

}  // namespace

HostFiles read_host_files(FileSystem& disk, const std::vector<std::string>& names) {
  HostFiles bundle;
  for (const std::string& name : names) {
    bundle.files.push_back(HostFile{name, read_whole_file(disk, name)});
  }
  // Both come from the bytes already read, so a file changed on disk meanwhile cannot make them
  // disagree.
  bundle.archive = tar_archive(bundle.files);
  bundle.listing = cksum_listing(bundle.files);
  return bundle;
}

std::string tar_archive(const std::vector<HostFile>& files) {
  std::string archive;
  std::set<std::string> directories;
  for (const HostFile& file : files) {
    // Goes from the outermost directory inwards: "a/b/c.r" adds "a/", then "a/b/", each once per
    // archive.
    for (std::size_t slash = file.name.find('/'); slash != std::string::npos;
         slash = file.name.find('/', slash + 1)) {
      const std::string directory = file.name.substr(0, slash + 1);
      if (directory.find_first_not_of("./") == std::string::npos) continue;  // "./"
      if (directories.insert(directory).second) add_entry(archive, directory, '5', "", 0755);
    }
    add_entry(archive, file.name, '0', file.contents, 0644);
  }
  archive.append(2 * BLOCK, '\0');
  return archive;
}

std::string cksum_listing(const std::vector<HostFile>& files) {
  std::string listing;
  for (const HostFile& file : files) {
    Cksum sum;
    sum.add(file.contents);
    listing += sum.text() + " " + file.name + "\n";
  }
  return listing;
}

std::string unpack_command(const std::vector<HostFile>& files) {
  // cksum runs only when tar succeeded, and "--" keeps a name that starts with a dash from being
  // read as an option.
  std::string command = "tar -xf - && cksum --";
  for (const HostFile& file : files) command += " " + shell_word(file.name);
  return command;
}

}  // namespace zentorio
