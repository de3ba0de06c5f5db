// Runs a fuzz target over files without libFuzzer: every file named on the
// command line, and every file in a named folder, once each. The normal
// build uses it to replay the seed corpus as a test.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

// The input in hand, named when a check aborts.
char Current[4096];

// Under tools/run_test.sh, the file that stays behind when the replay ends
// early, even with status 0 (an exit in the code under test), naming the
// input in hand; removed once every input has been replayed.
const char* const Unfinished = std::getenv("TEST_PREMATURE_EXIT_FILE");

void MarkUnfinished(const char* Text) {
  if (!Unfinished || !*Unfinished) return;
  if (std::FILE* F = std::fopen(Unfinished, "w")) {
    std::fputs(Text, F);
    std::fclose(F);
  }
}

void OnAbort(int) {
  const char Head[] = "failed on input: ";
  (void)!write(2, Head, sizeof Head - 1);
  (void)!write(2, Current, strlen(Current));
  (void)!write(2, "\n", 1);
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

bool Replay(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "cannot read %s\n", File.c_str());
    return false;
  }
  const std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  std::snprintf(Current, sizeof Current, "%s", File.c_str());
  MarkUnfinished(Current);
  // A block of exactly the input's size, so that reading past its end shows
  // under AddressSanitizer; never a null pointer, as libFuzzer passes none.
  const std::unique_ptr<uint8_t[]> Data(new uint8_t[Bytes.size()]);
  std::copy(Bytes.begin(), Bytes.end(), Data.get());
  LLVMFuzzerTestOneInput(Data.get(), Bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGABRT, OnAbort);
  MarkUnfinished("before the first input");
  int Count = 0;
  bool OK = argc > 1;
  for (int I = 1; I < argc; ++I) {
    const std::filesystem::path Arg(argv[I]);
    std::error_code Ec;
    if (std::filesystem::is_directory(Arg, Ec)) {
      std::vector<std::filesystem::path> Files;
      for (const auto& E : std::filesystem::directory_iterator(Arg, Ec))
        if (E.is_regular_file()) Files.push_back(E.path());
      std::sort(Files.begin(), Files.end());
      if (Files.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[I]);
        OK = false;
      }
      for (const auto& F : Files) OK = Replay(F) && OK, ++Count;
    } else {
      OK = Replay(Arg) && OK;
      ++Count;
    }
  }
  std::printf("%d inputs replayed\n", Count);
  if (Unfinished && *Unfinished) std::remove(Unfinished);
  return OK ? 0 : 1;
}
