#include "platform/path_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "temp_dir.h"

namespace zentorio {

namespace {

// The directory as the system names it, with no link in it (a temporary
// directory may sit under one).
std::string real(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  const std::string text = resolved ? resolved : "";
  std::free(resolved);
  return text;
}

TEST(PathTarget, FollowsEveryLinkToTheFileANameLeadsToThereOrNot) {
  TempDir dir;
  make_directory(dir / "logs");
  write_file(dir / "logs/real.log", "");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  const std::string here = real(dir.path());
  const std::pair<const char*, const char*> links[] = {
      {"logs/real.log", "file.log"},        // a relative link to a file
      {"start.journal", "to-journal.log"},  // a link to nothing yet
      {"to-journal.log", "chain.log"},      // a link to a link to nothing
      {"../start", "logs/up.log"},          // relative to the link's own directory
      {"logs", "via"},                      // a directory on the way that is a link
      {"round-b.log", "round-a.log"},       // links that go round
      {"round-a.log", "round-b.log"},
      {"pipe", "pipe.log"},
  };
  for (const auto& [target, link] : links) {
    ASSERT_EQ(::symlink(target, (dir / link).c_str()), 0) << link;
  }
  ASSERT_EQ(::symlink((dir / "absent").c_str(), (dir / "absolute.log").c_str()), 0);

  const struct {
    std::string path;
    bool follow_last;
    std::optional<std::string> leads_to;  // nothing: leads nowhere at all
    TargetKind kind;
    bool through_link;
  } cases[] = {
      {dir / "new.log", true, here + "/new.log", TargetKind::missing, false},
      {dir / "file.log", true, here + "/logs/real.log", TargetKind::regular, true},
      {dir / "to-journal.log", true, here + "/start.journal", TargetKind::missing, true},
      {dir / "chain.log", true, here + "/start.journal", TargetKind::missing, true},
      {dir / "logs/up.log", true, here + "/start", TargetKind::missing, true},
      {dir / "via/real.log", true, here + "/logs/real.log", TargetKind::regular, false},
      {dir / "absolute.log", true, here + "/absent", TargetKind::missing, true},
      {dir / "pipe.log", true, here + "/pipe", TargetKind::fifo, true},
      {dir / "logs", true, here + "/logs", TargetKind::directory, false},
      {dir / "logs/", true, here + "/logs", TargetKind::directory, false},
      {"/dev/null", true, "/dev/null", TargetKind::device, false},
      // Not following the last link: where a rename over the name puts a file.
      {dir / "chain.log", false, here + "/chain.log", TargetKind::link, false},
      {dir / "round-a.log", true, std::nullopt, TargetKind::missing, false},
      {dir / "no-such-dir/x.log", true, std::nullopt, TargetKind::missing, false},
      {std::string("x\0y", 3), true, std::nullopt, TargetKind::missing, false},
  };
  for (const auto& c : cases) {
    const std::optional<PathTarget> target = path_target(c.path, c.follow_last);
    ASSERT_EQ(target.has_value(), c.leads_to.has_value()) << c.path;
    if (!target) continue;
    EXPECT_EQ(target->path, *c.leads_to) << c.path;
    EXPECT_EQ(target->kind, c.kind) << c.path;
    EXPECT_EQ(target->through_link, c.through_link) << c.path;
  }

  // A relative name is taken from the current directory.
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::optional<PathTarget> relative = path_target("to-journal.log");
  ASSERT_EQ(::chdir(cwd), 0);
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->path, here + "/start.journal");
}

}  // namespace

}  // namespace zentorio
