#pragma once
#include <cstdint>

// "--copy-serial=N": the program copies an instrument of its own whose
// serial is N and keeps the clipboard until another program takes it.
inline constexpr const char* CopyHelperArg = "--copy-serial=";
int RunCopyHelper(uint64_t Serial);
