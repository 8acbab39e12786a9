#include "play/remote_runner.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

// What GNU parallel names is read and removed only when it lies inside the
// play's own directory.
TEST(RemoteRunner, OnlyAPathStrictlyInsideTheDirectoryLiesInsideIt) {
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"/dev/shm/play.1/1.1/7", true},
      {"/dev/shm/play.1/x", true},
      {"/dev/shm/play.1", false},         // the directory itself
      {"/dev/shm/play.1/", false},        // the same
      {"/dev/shm/play.10/1.1/7", false},  // a neighbour whose name starts alike
      {"/dev/shm/play.1/../etc", false},
      {"/dev/shm/play.1/1.1/../../x", false},
      {"/dev/shm/play.1/./1", false},
      {"/dev/shm/play.1/1/..", false},
      {"/home/user", false},
      {"", false},
      {"play.1/1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lies_inside("/dev/shm/play.1", c.path), c.inside) << c.path;
  }
  EXPECT_TRUE(lies_inside("/dev/shm/play.1/", "/dev/shm/play.1/1.1/7"));
  EXPECT_FALSE(lies_inside("", "/etc"));
  EXPECT_FALSE(lies_inside("/", "/etc")) << "no directory is that wide";
}

TEST(RemoteRunner, TheSimulatorsLineOfARobotNotFoundIsTakenAloneFromItsBanner) {
  const std::vector<std::string> robots = {"alpha.r", "it's.r"};
  const std::string banner = "CROBOTS - version 6.2\nCopyright 1985 by Tom Poindexter\n\n";
  EXPECT_EQ(robot_not_found(banner + "robot source file 'alpha.r' not found\nmore\n", robots),
            "robot source file 'alpha.r' not found");
  EXPECT_EQ(robot_not_found(banner + "  robot source file 'it's.r' not found  ", robots),
            "robot source file 'it's.r' not found");
  EXPECT_EQ(robot_not_found(banner, robots), "");
  // Not found, but none of the line's robots: not the line's cause.
  EXPECT_EQ(robot_not_found("sh: tput: not found\n", robots), "");
}

}  // namespace

}  // namespace zentorio
