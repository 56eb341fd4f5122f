# Runs the desktop test program PROGRAM for i3 twice, with folders of its
# own under FOLDER first on PATH: where i3 is missing (PATH holds only the
# X server and the tools the test reads it with), it must end as skipped
# (77) and say why; where an `i3` is there that ends at once, it must fail
# (neither 0 nor 77) and say i3 did not start.
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE "${FOLDER}")
set(missing "${FOLDER}/no-i3")
set(broken "${FOLDER}/i3-ends")
file(MAKE_DIRECTORY "${missing}" "${broken}")
foreach(tool Xvfb xprop xwininfo)
  find_program(found_${tool} ${tool} REQUIRED)
  file(CREATE_LINK "${found_${tool}}" "${missing}/${tool}" SYMBOLIC)
endforeach()
file(WRITE "${broken}/i3" "#!/bin/sh\nexit 1\n")
file(CHMOD "${broken}/i3" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

# One test is enough: the desktop starts once, before the first.
# `ends`: "skipped" (77) or "failed" (another status, the program's own).
function(run path ends expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${path}" KORVANE_TEST_DESKTOP=i3
    "${PROGRAM}" --gtest_filter=*TheMainWindowIsAtItsOwnSize*
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${expected_text}" at)
  set(as_expected FALSE)
  if(ends STREQUAL "skipped" AND status STREQUAL "77")
    set(as_expected TRUE)
  elseif(ends STREQUAL "failed" AND status MATCHES "^[0-9]+$" AND NOT status STREQUAL "0" AND NOT status STREQUAL "77")
    set(as_expected TRUE)
  endif()
  if(NOT as_expected OR at EQUAL -1)
    message(FATAL_ERROR "PATH=${path}: status ${status}, expected it ${ends} and "
      "\"${expected_text}\":\n${out}")
  endif()
  message(STATUS "PATH=${path}: status ${status}, \"${expected_text}\"")
endfunction()

run("${missing}" skipped "i3 skipped: no i3 or i3-msg here")
run("${broken}:$ENV{PATH}" failed "i3 is here but did not start: i3 ended at start")
