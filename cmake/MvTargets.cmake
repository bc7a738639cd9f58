# mv_library(<name> [DEPS libs...]): the static library of one folder, built from
# every .cpp below the folder (sub-folders that are libraries of their own excluded
# with EXCLUDE dirs...).
function(mv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MV_LIBRARIES ${name})
endfunction()

# mv_test_suite(<folder> DEPS libs... [TIMEOUT s] [PER_TEST]): one GoogleTest program per
# tests/<folder>, a CTest test per GoogleTest suite (per test with PER_TEST;
# cmake/GTestSuites.cmake), labelled <folder>;
# each test may run TIMEOUT seconds (120 unless given).
# Support files (fixtures, simulators) that are not tests go in a "support" sub-folder
# and are compiled in too.
set(MV_GTEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/GTestSuites.cmake)
function(mv_test_suite name)
  cmake_parse_arguments(ARG "PER_TEST" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  string(REPLACE "/" "_" target "test_${name}")
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest_main Threads::Threads)
  # Parsing the test framework's header is most of a test file's compile time:
  # it is precompiled once, for the first test program, and the others reuse it
  # (they are compiled with the same flags).
  # _REENTRANT comes with the graphics library's flags to some of them; obsolete
  # and without effect here, it is given to all so that one header fits all.
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  get_property(pch_from GLOBAL PROPERTY MV_TEST_PCH)
  if(pch_from)
    target_precompile_headers(${target} REUSE_FROM ${pch_from})
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY MV_TEST_PCH ${target})
  endif()
  # AddressSanitizer checks the code under test; the test files themselves are
  # compiled without it (a third less compile time on two cores). Every heap
  # block still gets its guard zones: the allocator is the sanitizer's.
  # ThreadSanitizer must see the tests' own threads, so it stays there.
  if(MV_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${ctest_file} -D LABEL=${name}
            -D TIMEOUT=${ARG_TIMEOUT} -D DIR=${CMAKE_CURRENT_BINARY_DIR} -D PER_TEST=${ARG_PER_TEST}
            -P ${MV_GTEST_SUITES}
    BYPRODUCTS ${ctest_file} VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_file})
endfunction()

# mv_hot_sources(files...): loops run for every frame or every fix, optimised in
# every build with the sanitizers still on them: the program tests draw and check
# thousands of frames, and unoptimised these loops were half of the tests' time.
# (Such files compile alone in the batched build.)
function(mv_hot_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2)
endfunction()
