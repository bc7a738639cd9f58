# Writes the CTest file of one test program: one CTest test per GoogleTest suite
# ("Suite.*"), not per test. A test program's start costs more under the
# sanitizers (the shared libraries, the shadow memory, the leak check at the
# end) than most of its tests: a process per suite runs the same tests in a
# third of the starts. Run at build time with EXE, OUT, LABEL, TIMEOUT (per
# test; a suite gets it once per test) and DIR (the working folder).
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                WORKING_DIRECTORY "${DIR}" TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(flush_suite)
  if(suite AND count GREATER 0)
    math(EXPR limit "${TIMEOUT} * ${count}")
    string(APPEND script "add_test([==[${suite}]==] \"${EXE}\" [==[--gtest_filter=${suite}.*]==])\n"
                         "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${LABEL} TIMEOUT ${limit} "
                         "WORKING_DIRECTORY \"${DIR}\")\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(count 0)
  elseif(line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
flush_suite()
file(WRITE "${OUT}" "${script}")
