# The tests that take longest, given a COST so that ctest -j starts them
# first: on a build that has not run its tests yet ctest knows no times and
# starts the tests in their order, and one of these started late ends well
# after the others. The costs are about their seconds (the first under the
# sanitizers); a name that is no test is passed over.
set_tests_properties(PlayHosts.AHostsRenewedEngineFindsTheFilesThere
  PlayOrder.TheLogAtFifteenRunsAtOnceFreshAndAfterAResume PROPERTIES COST 15)
set_tests_properties(PlayHosts.AHostThatHangsLeavesThePlayWithoutTimeout
  PlayHosts.AHostThatHangsLeavesThePlayWithTimeout PROPERTIES COST 10)
set_tests_properties(Play.ManyRunsAtOnceGiveWholeRunsAndTheStandingsOfShStart
  PlayOrder.EveryRobotsLinesArePlayedWithinTwoOfTheOthers PROPERTIES COST 6)
set_tests_properties(PlayRealSsh.HostsThatCannotTakeTheFilesLeaveTheirLinesToTheOthers
  PlayRealSsh.EveryFileGoesOnceAHostOverOneLoginAndEveryLineIsPlayed PROPERTIES COST 4)
