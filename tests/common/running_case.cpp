/*
 * Hooks a listener into gtest that overwrites one file at each start and end of a case and of the
 * whole program, so the file tells how far the run came.
 */
#include "running_case.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class TRunningCase : public testing::EmptyTestEventListener {
 public:
  explicit TRunningCase(std::string File) : FFile(std::move(File)) {}

 private:
  void OnTestProgramStart(const testing::UnitTest&) override { Write("before the first case"); }
  void OnTestStart(const testing::TestInfo& Info) override { Write(Name(Info)); }
  void OnTestEnd(const testing::TestInfo& Info) override { Write("after " + Name(Info)); }
  void OnTestProgramEnd(const testing::UnitTest&) override { Write("after the last case"); }

  static std::string Name(const testing::TestInfo& Info) {
    return std::string(Info.test_suite_name()) + '.' + Info.name();
  }
  void Write(const std::string& Text) const {
    // Mode "w" drops the previous text, and closing at once gets the new one out of the stdio
    // buffer before the case can end the process.
    if (std::FILE* F = std::fopen(FFile.c_str(), "w")) {
      std::fwrite(Text.data(), 1, Text.size(), F);
      std::fclose(F);
    }
  }
  const std::string FFile;
};

}  // namespace

void RecordRunningCase() {
  const char* File = std::getenv("TEST_PREMATURE_EXIT_FILE");
  if (!File || !*File) return;
  // gtest owns the listener from here on and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new TRunningCase(File));
}
