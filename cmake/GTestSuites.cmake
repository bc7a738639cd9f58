# Writes the CTest file of one test program: one CTest test per GoogleTest suite
# ("Suite.*"), not per test. A test program's start costs more under the
# sanitizers (the shared libraries, the shadow memory, the leak check at the
# end) than most of its tests: a process per suite runs the same tests in a
# third of the starts. A program whose tests are long runs of whole programs
# (PER_TEST set) gets a CTest test per test instead, so that a long suite is
# spread over the cores. Run at build time with EXE, OUT, LABEL, TIMEOUT (per
# test; a suite gets it once per test), DIR (the working folder) and PER_TEST.
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                WORKING_DIRECTORY "${DIR}" TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(add_one name filter limit)
  # A filter that names no test runs nothing and passes.
  if("${filter}" MATCHES "\\.$")
    message(FATAL_ERROR "${EXE}: no test name in the filter ${filter}")
  endif()
  string(APPEND script "add_test([==[${name}]==] \"${EXE}\" [==[--gtest_filter=${filter}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL} TIMEOUT ${limit} "
                       "WORKING_DIRECTORY \"${DIR}\")\n")
endmacro()
macro(flush_suite)
  if(suite AND count GREATER 0 AND NOT PER_TEST)
    math(EXPR limit "${TIMEOUT} * ${count}")
    add_one("${suite}" "${suite}.*" ${limit})
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
    set(count 0)
  elseif(line MATCHES "^  ([^ ]+)")
    # Taken at once: the next MATCHES overwrites the match variables.
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      math(EXPR count "${count} + 1")
      if(PER_TEST)
        add_one("${suite}.${test}" "${suite}.${test}" ${TIMEOUT})
      endif()
    endif()
  endif()
endforeach()
flush_suite()
file(WRITE "${OUT}" "${script}")
