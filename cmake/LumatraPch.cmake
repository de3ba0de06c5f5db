# Precompiled headers for the standard and Qt headers that nearly every file
# of ours includes.
#
#   lumatra_pch(<target> [CORE])
#
# CORE (the core library, which has no Qt GUI) gets the standard headers and
# QtCore; every other target the GUI set as well. The first target of each
# set builds it and later ones reuse that build (REUSE_FROM).
#
# LUMATRA_PCH (default OFF) switches them on for the targets compiled in
# batches; ./test.sh does for its clang sanitizer builds, where they saved a
# fifth of the CPU time. Measured with GCC 12 on -j4
# from clean, without ccache: the ASan Debug build took 356 s with them and
# 213 s without (CPU 1280 s against 817 s), the RelWithDebInfo build 512 s
# against 247 s. Each file loads a 180 MB header image, which costs more
# than the parsing it saves; a few heavy files do compile faster. Again
# with only gtest, QTest and five widget headers for a test file at -O3
# (a 205 MB image, also at -g0): 13.3 to 14.9 s of CPU without, 13.3 to
# 14.7 s with.
include_guard(GLOBAL)

option(LUMATRA_PCH "Precompile the standard and Qt headers (slower with GCC 12 here)" OFF)

set(LUMATRA_PCH_CORE
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map>
  <memory> <mutex> <optional> <string> <string_view> <thread> <utility> <vector>
  <QCoreApplication> <QObject> <QString> <QTimer>)
set(LUMATRA_PCH_GUI ${LUMATRA_PCH_CORE}
  <QApplication> <QColor> <QEvent> <QFont> <QFontMetrics> <QImage> <QLabel> <QMouseEvent> <QPainter>
  <QPointer> <QWidget>)

function(lumatra_pch target)
  # Only batched files get them: a file compiled alone shows that it has
  # its own includes.
  get_target_property(batched ${target} UNITY_BUILD)
  if(NOT LUMATRA_PCH OR NOT batched)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "CORE" "" "")
  if(arg_CORE)
    set(set CORE)
  else()
    set(set GUI)
  endif()
  get_property(first GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set})
  if(NOT first)
    target_precompile_headers(${target} PRIVATE ${LUMATRA_PCH_${set}})
    set_property(GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set} ${target})
  else()
    target_precompile_headers(${target} REUSE_FROM ${first})
  endif()
  # ccache caches compiles with a precompiled header only in this form; it
  # also needs CCACHE_SLOPPINESS=pch_defines,time_macros (tools/deps.sh).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
