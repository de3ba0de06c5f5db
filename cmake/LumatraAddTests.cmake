# Read by CTest (cmake/LumatraTests.cmake): lists the cases of a test
# program and writes one test per source file into <out>, named after the
# file's path below <dir>, run through <runner>; with <per_case> ON, one
# test per case instead (<label>.<Suite>.<case>). A file named relative (the
# compiles map the tree's path away, CMakeLists.txt) is taken from <topdir>,
# the top of the tree. Each of
# <sources> that defines cases of which the program lists none gets a test
# that fails.

# The test name's part for <file> (absolute): its path below <dir> without
# the extension.
function(lumatra_file_test_key var file dir)
  file(RELATIVE_PATH key "${dir}" "${file}")
  string(REGEX REPLACE "\\.[^./]*$" "" key "${key}")
  string(MAKE_C_IDENTIFIER "${key}" key)
  set(${var} ${key} PARENT_SCOPE)
endfunction()

# Appends to <var> the test <name> that runs <exe> with <filter>: uses the
# caller's exe, label and runner.
macro(lumatra_add_test_line var name filter)
  string(APPEND ${var} "add_test([==[${name}]==] [==[${runner}]==] [==[${exe}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${label} "
    "ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 900)\n")
endmacro()

function(lumatra_write_file_tests exe label dir topdir out sources runner per_case)
  set(list "${out}.json")
  file(REMOVE "${list}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${exe}" --gtest_list_tests "--gtest_output=json:${list}"
    TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${list}")
    message(FATAL_ERROR "Listing the tests of ${exe} failed (${rc}):\n${output}")
  endif()
  file(READ "${list}" json)
  # A suite normally lives in one file and is then run as Suite.*; a suite
  # spread over files names each of its cases.
  set(files)
  set(all_cases)
  string(JSON nsuites LENGTH "${json}" testsuites)
  math(EXPR last "${nsuites} - 1")
  foreach(i RANGE 0 ${last})
    if(i GREATER last)
      break()
    endif()
    string(JSON suite GET "${json}" testsuites ${i})
    string(JSON sname GET "${suite}" name)
    string(JSON ncases LENGTH "${suite}" testsuite)
    math(EXPR lastcase "${ncases} - 1")
    set(sfiles)
    set(cases)
    foreach(j RANGE ${lastcase})
      string(JSON cname GET "${suite}" testsuite ${j} name)
      string(JSON cfile GET "${suite}" testsuite ${j} file)
      get_filename_component(cfile "${cfile}" ABSOLUTE BASE_DIR "${topdir}")
      lumatra_file_test_key(key "${cfile}" "${dir}")
      list(APPEND sfiles ${key})
      list(APPEND cases_${key} "${sname}.${cname}")
      list(APPEND all_cases "${sname}.${cname}")
      list(APPEND files ${key})
    endforeach()
    list(REMOVE_DUPLICATES sfiles)
    list(LENGTH sfiles nfiles)
    foreach(key ${sfiles})
      if(nfiles EQUAL 1)
        list(APPEND filter_${key} "${sname}.*")
      else()
        list(APPEND filter_${key} ${cases_${key}})
      endif()
      unset(cases_${key})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(script "")
  if(per_case)
    foreach(case ${all_cases})
      lumatra_add_test_line(script "${label}.${case}" "${case}")
    endforeach()
  else()
    foreach(key ${files})
      list(JOIN filter_${key} ":" filter)
      lumatra_add_test_line(script "${label}.${key}" "${filter}")
    endforeach()
  endif()
  foreach(src ${sources})
    lumatra_file_test_key(key "${src}" "${dir}")
    list(FIND files "${key}" listed)
    if(NOT listed EQUAL -1)
      continue()
    endif()
    file(STRINGS "${src}" defined REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
    if(defined)
      set(why "${src} defines cases, but ${exe} lists none of them (under an #if that is never true?)")
      string(APPEND script "add_test([==[${label}.${key}]==] sh -c [==[echo \"$1\" >&2; exit 1]==] sh [==[${why}]==])\n"
        "set_tests_properties([==[${label}.${key}]==] PROPERTIES LABELS ${label})\n")
    endif()
  endforeach()
  file(WRITE "${out}" "${script}")
endfunction()
