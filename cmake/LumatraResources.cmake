# Resource files compiled into a target by rcc, as AUTORCC does, so that
# every clone makes the same code and ccache shares its compile: rcc writes
# the absolute path of each file it packs into the code as a comment, here
# its path below the tree, and packs each file's time, here a fixed one (the
# program reads no resource's time).
#
#   lumatra_resources(<target> <qrc>...)
#
# Each <qrc> gives the resource <name>, its file name without extension
# (Q_INIT_RESOURCE(<name>)).
#
# Run as a script (cmake -DFILE=<code> -DTREE=<top of the tree>/ -P), it
# takes the tree's path out of rcc's code.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${FILE}" code)
  string(REPLACE "${TREE}" "" code "${code}")
  file(WRITE "${FILE}" "${code}")
  return()
endif()
include_guard(GLOBAL)

function(lumatra_resources target)
  foreach(qrc ${ARGN})
    get_filename_component(name ${qrc} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/rcc/qrc_${name}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=1
        $<TARGET_FILE:Qt6::rcc> --name ${name} --output ${out} --depfile ${out}.d ${qrc}
      COMMAND ${CMAKE_COMMAND} -DFILE=${out} -DTREE=${CMAKE_SOURCE_DIR}/ -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      DEPENDS ${qrc} DEPFILE ${out}.d
      COMMENT "Packing the resources ${name}" VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
