#pragma once
// Keeps the name of the running case in the file that gtest keeps while
// its cases run (TEST_PREMATURE_EXIT_FILE, set by tools/run_test.sh), so
// that a program ending before its cases finished, even with status 0,
// is failed with the case that ended it. Call before RUN_ALL_TESTS.
void RecordRunningCase();
