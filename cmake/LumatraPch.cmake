# Precompiled headers for the standard and Qt headers that nearly every file
# of ours includes.
#
#   lumatra_pch(<target> [OWN])
#
# A target that reaches Qt6::Widgets gets the GUI set, any other the core set
# (the standard headers and QtCore), so a library below the widgets never
# sees a widget header. The first target of each set builds it and later
# ones reuse that build (REUSE_FROM), which needs the same compile options;
# OWN gives a target a build of its own for when its options differ.
#
# LUMATRA_PCH (default OFF) switches them on. Measured with GCC 12 on -j4
# from clean, without ccache: the ASan Debug build took 356 s with them and
# 213 s without (CPU 1280 s against 817 s), the RelWithDebInfo build 512 s
# against 247 s. Each file loads a 180 MB header image, which costs more
# than the parsing it saves; a few heavy files do compile faster. Worth
# trying again with a smaller set or another compiler.
include_guard(GLOBAL)

option(LUMATRA_PCH "Precompile the standard and Qt headers (slower with GCC 12 here)" OFF)

set(LUMATRA_PCH_CORE
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map>
  <memory> <mutex> <optional> <string> <string_view> <thread> <utility> <vector>
  <QCoreApplication> <QObject> <QString> <QTimer>)
set(LUMATRA_PCH_GUI ${LUMATRA_PCH_CORE}
  <QApplication> <QColor> <QEvent> <QFont> <QFontMetrics> <QImage> <QLabel> <QMouseEvent> <QPainter>
  <QPointer> <QWidget>)

# Whether Target links Qt6::Widgets, directly or through targets of ours.
function(_lumatra_pch_reaches_widgets target out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(t ${aliased})
    endif()
    if(t STREQUAL "Qt6::Widgets")
      set(found TRUE)
      break()
    endif()
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(l ${libs})
      if(l MATCHES "^Qt6::Widgets$|^Qt::Widgets$")
        set(found TRUE)
      elseif(TARGET ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(lumatra_pch target)
  if(NOT LUMATRA_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN" "" "")
  _lumatra_pch_reaches_widgets(${target} gui)
  if(gui)
    set(set GUI)
  else()
    set(set CORE)
  endif()
  get_property(first GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set})
  if(arg_OWN OR NOT first)
    target_precompile_headers(${target} PRIVATE ${LUMATRA_PCH_${set}})
    if(NOT arg_OWN)
      set_property(GLOBAL PROPERTY LUMATRA_PCH_FIRST_${set} ${target})
    endif()
  else()
    target_precompile_headers(${target} REUSE_FROM ${first})
  endif()
  # ccache caches compiles with a precompiled header only in this form; it
  # also needs CCACHE_SLOPPINESS=pch_defines,time_macros (tools/deps.sh).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
