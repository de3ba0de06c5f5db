# One CTest test per test source file instead of one per gtest case.
#
#   lumatra_file_tests(<target> <label> <folder of its test files>)
#
# Each test program starts a QApplication, which under the sanitizers costs
# most of a short test's time; one process per file starts it once for all
# of that file's cases. The test is named <label>.<file name>, runs the
# file's suites (--gtest_filter) and gtest's output names each failing case.
# Like gtest_discover_tests(... PRE_TEST), the list is read from the program
# (--gtest_list_tests, which names each case's file) when CTest starts and
# the program is newer than the list. A source file with cases of which the
# program lists none (a case under an #if that is never true) registers a
# test that fails, naming it. Each test runs through tools/run_test.sh.
#
# LUMATRA_TESTS_PER_CASE (default OFF) registers one test per case instead,
# named <label>.<Suite>.<case>, with the same runner and checks.
include_guard(GLOBAL)

option(LUMATRA_TESTS_PER_CASE "One CTest test per gtest case instead of per test file" OFF)

function(lumatra_file_tests target label dir)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  # Each mode has its own list, so that switching it lists anew.
  if(LUMATRA_TESTS_PER_CASE)
    set(per_case ON)
    set(tests "${base}_case_tests.cmake")
  else()
    set(per_case OFF)
    set(tests "${base}_tests.cmake")
  endif()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(tests [==[${tests}]==])
if(NOT EXISTS \"\${exe}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  set_tests_properties(${target}_NOT_BUILT PROPERTIES LABELS ${label})
else()
  if(NOT EXISTS \"\${tests}\" OR \"\${exe}\" IS_NEWER_THAN \"\${tests}\"
     OR [==[${CMAKE_SOURCE_DIR}/cmake/LumatraAddTests.cmake]==] IS_NEWER_THAN \"\${tests}\")
    include([==[${CMAKE_SOURCE_DIR}/cmake/LumatraAddTests.cmake]==])
    lumatra_write_file_tests(\"\${exe}\" ${label} [==[${dir}]==] [==[${CMAKE_SOURCE_DIR}]==] \"\${tests}\"
      [==[${sources}]==] [==[${LUMATRA_RUN_TEST}]==] ${per_case})
  endif()
  include(\"\${tests}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
