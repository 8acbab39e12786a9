#include "play/host_files.h"

#include <gtest/gtest.h>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

// The archive as tar itself reads it, and cksum's listing of what came out,
// for names of every form a batch line may give.
TEST(HostFiles, TarUnpacksEveryFileWholeAndCksumListsItAsExpected) {
  const std::string long_directory(120, 'd');
  const std::vector<HostFile> files = {
      {"cr", ""},
      {"alpha.r", "main() { drive(0, 100); }\n"},
      {"bots/zeta.r", std::string(1500, 'z')},  // three blocks
      {"it's a $(robot).r", "x"},
      {"./here.r", "here\n"},
      {long_directory + "/" + std::string(90, 'n') + ".r", std::string(512, '\0')},
  };
  TempDir dir;
  make_directory(dir / "out");
  ProcessOptions options;
  options.cwd = dir / "out";
  options.input = tar_archive(files);
  options.args = {"-c", unpack_command(files)};
  const ProcessResult unpacked = run_process("/bin/sh", options);
  ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, cksum_listing(files));
  EXPECT_EQ(unpacked.err, "");
  for (const HostFile& file : files) {
    EXPECT_EQ(read_file(dir / ("out/" + file.name)), file.contents) << file.name;
  }
}

TEST(HostFiles, TheListingNamesEachFileWithItsChecksumAndLength) {
  // `printf 'abc' | cksum` prints 1219131554 3.
  EXPECT_EQ(cksum_listing({{"a.r", "abc"}, {"cr", ""}}), "1219131554 3 a.r\n4294967295 0 cr\n");
}

}  // namespace

}  // namespace zentorio
