/*
 * Gives path macros set by the build a linkable name.
 */
#include "tree_paths.h"

namespace treepaths {
const char* const SourceDir = LUMATRA_SOURCE_DIR;
const char* const ProgramFile = LUMATRA_PROGRAM;
const char* const SilentDnsFile = LUMATRA_SILENTDNS;
}  // namespace treepaths
