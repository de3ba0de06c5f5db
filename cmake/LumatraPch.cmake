# Precompiled headers for the standard and Qt headers that nearly every file
# of ours includes.
#
#   lumatra_pch(<target> [CORE])
#
# CORE (the core library, which has no Qt GUI) gets the standard headers and
# QtCore; every other target the GUI set as well. The first target of each
# set builds it and later ones reuse that build (REUSE_FROM). Only a target
# compiled in batches gets them: a file compiled on its own shows that it
# has its own includes.
#
# LUMATRA_PCH (default OFF) switches them on; ./test.sh does for its clang
# ThreadSanitizer build, where they saved a fifth of the CPU time. Measured
# with GCC 12 on -j4
# from clean, without ccache: the ASan Debug build took 356 s with them and
# 213 s without (CPU 1280 s against 817 s), the RelWithDebInfo build 512 s
# against 247 s. Each file loads a 180 MB header image, which costs more
# than the parsing it saves; a few heavy files do compile faster. Again
# with only gtest, QTest and five widget headers for a test file at -O3
# (a 205 MB image, also at -g0): 13.3 to 14.9 s of CPU without, 13.3 to
# 14.7 s with.
include_guard(GLOBAL)

# Clang's files use the header image alone: CMake also names the header by
# its absolute path, which ccache leaves as it is (-Xclang arguments) and so
# would not share the compile between clones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

option(LUMATRA_PCH "Precompile the standard and Qt headers (slower with GCC 12 here)" OFF)

set(LUMATRA_PCH_CORE
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map>
  <memory> <mutex> <optional> <string> <string_view> <thread> <utility> <vector>
  <QCoreApplication> <QObject> <QString> <QTimer>)
set(LUMATRA_PCH_GUI ${LUMATRA_PCH_CORE}
  <QApplication> <QColor> <QEvent> <QFont> <QFontMetrics> <QImage> <QLabel> <QMouseEvent> <QPainter>
  <QPointer> <QWidget>)

function(lumatra_pch target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CORE" "" "")
  get_target_property(batched ${target} LUMATRA_BATCHED)
  if(NOT LUMATRA_PCH OR NOT batched)
    return()
  endif()
  if(arg_CORE)
    set(set CORE)
  else()
    set(set GUI)
  endif()
  get_property(first GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set})
  if(NOT first)
    target_precompile_headers(${target} PRIVATE ${LUMATRA_PCH_${set}})
    set_property(GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set} ${target})
    # ccache hashes this file in place of the header image beside it
    # (CCACHE_PCH_EXTSUM, tools/deps.sh): the image names the clone's
    # folders, what it is made from does not (the file prefix maps name
    # them only to map them away, so they are left out).
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.pch.sum CONTENT
"${LUMATRA_PCH_${set}}
${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}
$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>
$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,EXCLUDE,^-ffile-prefix-map=>
")
  else()
    target_precompile_headers(${target} REUSE_FROM ${first})
  endif()
  # ccache caches compiles with a precompiled header only in this form; it
  # also needs CCACHE_SLOPPINESS=pch_defines,time_macros (tools/deps.sh).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
