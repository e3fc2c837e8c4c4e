# A test without a TIMEOUT of its own fails as "Timeout" after this many
# seconds, so that a hung one cannot hold up the run; enough for the
# slowest on a loaded machine of two cores. ctest takes this default from
# the TimeOut line of DartConfiguration.tcl in the build folder, the file
# include(CTest) would write along with its dashboard targets.
set(TESSEL_TEST_TIMEOUT 300)
file(WRITE ${CMAKE_BINARY_DIR}/DartConfiguration.tcl "TimeOut: ${TESSEL_TEST_TIMEOUT}\n")
