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
# added with add_test take it as well: korvane_set_test_properties gives it
# to every test, with the toolkit's offscreen platform and a timeout.
set(KORVANE_TEST_ENV "LANG=C.UTF-8" "LC_ALL=" "LC_MESSAGES="
  "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-scratch/config")

# The timeout only catches a test that hangs; under the sanitizers a test
# runs several times slower (the caption walk over every screen, language
# and scale takes most of two minutes there on eight busy cores).
set(KORVANE_TEST_TIMEOUT 120)
set(KORVANE_SANITIZED_SLOWDOWN 3)

# korvane_set_test_properties(TESTS name... | DISCOVERED variable
#   [TIMEOUT seconds] [ENVIRONMENT NAME=value...] [PROPERTIES name value...])
# What every test takes: QT_QPA_PLATFORM=offscreen and KORVANE_TEST_ENV,
# then the ENVIRONMENT given (a later entry of a name wins), and its timeout
# (KORVANE_TEST_TIMEOUT unless given), times KORVANE_SANITIZED_SLOWDOWN in
# the sanitizer build. DISCOVERED names the list of a gtest_discover_tests
# call (its TEST_LIST), known only when ctest runs: the properties go into a
# file ctest reads after that call's own, as a value that is a list does not
# pass through gtest_discover_tests's PROPERTIES whole.
function(korvane_set_test_properties)
  cmake_parse_arguments(P "" "DISCOVERED;TIMEOUT" "TESTS;ENVIRONMENT;PROPERTIES" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT ${KORVANE_TEST_TIMEOUT})
  endif()
  if(KORVANE_SANITIZE)
    math(EXPR P_TIMEOUT "${P_TIMEOUT} * ${KORVANE_SANITIZED_SLOWDOWN}")
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" ${KORVANE_TEST_ENV} ${P_ENVIRONMENT})
  if(P_TESTS)
    set_tests_properties(${P_TESTS} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${P_TIMEOUT} ${P_PROPERTIES})
    return()
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${P_DISCOVERED}_properties.cmake")
  set(rest "")
  foreach(item ${P_PROPERTIES})
    string(APPEND rest " [==[${item}]==]")
  endforeach()
  file(WRITE "${script}" "if(${P_DISCOVERED})\n"
    "  set_tests_properties(\${${P_DISCOVERED}} PROPERTIES ENVIRONMENT [==[${env}]==] TIMEOUT ${P_TIMEOUT}${rest})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# korvane_discover_tests(TARGET [TEST_SUFFIX suffix] [X11] [properties as
# korvane_set_test_properties takes them]): each test of a GoogleTest
# program as a test of ctest's, `suffix` after its name. X11 tests carry
# the label `x11`.
function(korvane_discover_tests target)
  cmake_parse_arguments(D "X11" "TEST_SUFFIX" "" ${ARGN})
  string(MAKE_C_IDENTIFIER "${target}${D_TEST_SUFFIX}_TESTS" list)
  set(suffix "")
  if(D_TEST_SUFFIX)
    set(suffix TEST_SUFFIX ${D_TEST_SUFFIX})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${suffix} TEST_LIST ${list})
  set(rest ${D_UNPARSED_ARGUMENTS})
  if(D_X11)
    list(APPEND rest PROPERTIES LABELS x11)
  endif()
  korvane_set_test_properties(DISCOVERED ${list} ${rest})
endfunction()

# korvane_add_test(NAME SOURCES ... LIBS ... [GUI] [X11] [TIMEOUT seconds]
#   [PROPERTIES name value...])
# GUI tests run on Qt's offscreen platform so that CI needs no display.
# X11 tests need a real X server: they carry the label `x11`, skip where no
# display is, and scripts/test.sh runs them (ctest -L x11) under an Xvfb of
# its own, the rest (ctest -LE x11) offscreen.
function(korvane_add_test name)
  if(KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "GUI;X11" "TIMEOUT" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(more "")
  if(T_X11)
    list(APPEND more X11)
  endif()
  if(T_TIMEOUT)
    list(APPEND more TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_PROPERTIES)
    list(APPEND more PROPERTIES ${T_PROPERTIES})
  endif()
  korvane_discover_tests(${name} ${more})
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
