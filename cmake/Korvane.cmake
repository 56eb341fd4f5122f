# Helpers shared by every folder: tests, fuzz targets and benchmarks.
include_guard(GLOBAL)

if(NOT KORVANE_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KORVANE_FUZZ)
  add_custom_target(korvane_fuzzers)
endif()

# No test reads the desktop's language or the user's settings: a start in
# Korean as the desktop names none, the kept language in a scratch folder
# (each test program moves it into one of its own, platform/testing). Tests
# added with add_test take it as well.
set(KORVANE_TEST_ENV "LANG=C.UTF-8" "LC_ALL=" "LC_MESSAGES="
  "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-scratch/config")

# korvane_add_test(NAME SOURCES ... LIBS ... [GUI] [X11])
# GUI tests run on Qt's offscreen platform so that CI needs no display.
# X11 tests need a real X server: they carry the label `x11`, skip where no
# display is, and scripts/test.sh runs them (ctest -L x11) under an Xvfb of
# its own, the rest (ctest -LE x11) offscreen.
function(korvane_add_test name)
  if(KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "GUI;X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(env "QT_QPA_PLATFORM=offscreen" ${KORVANE_TEST_ENV})
  # The timeout only catches a test that hangs; under the sanitizers a
  # test runs several times slower (the caption walk over every screen,
  # language and scale takes most of two minutes there on eight busy cores).
  set(timeout 120)
  if(KORVANE_SANITIZE)
    set(timeout 360)
  endif()
  set(properties ENVIRONMENT "${env}" TIMEOUT ${timeout})
  if(T_X11)
    list(APPEND properties LABELS x11)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# korvane_add_fuzzer(NAME SOURCES ... LIBS ...): built only with KORVANE_FUZZ (clang).
function(korvane_add_fuzzer name)
  if(NOT KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
  add_dependencies(korvane_fuzzers ${name})
endfunction()

# korvane_add_bench(NAME SOURCES ... LIBS ...)
function(korvane_add_bench name)
  if(KORVANE_FUZZ OR NOT KORVANE_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
endfunction()

# Every sub-folder of tests/ and bench/ with a CMakeLists of its own.
function(korvane_add_child_dirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
