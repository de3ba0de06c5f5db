#pragma once
// Where the tree is and the programs that tests start. Only tree_paths.cpp
// is compiled with these absolute paths, so that every other test file
// compiles the same in every clone of the tree, and ccache shares them.
namespace treepaths {
extern const char* const SourceDir;      // the top of the tree
extern const char* const ProgramFile;    // the program, as built
extern const char* const SilentDnsFile;  // tools/silentdns's program, as built
}  // namespace treepaths
