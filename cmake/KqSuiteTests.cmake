# One CTest test per test suite of a GoogleTest program, instead of one per test.
# Every test process pays the loader's start (about a second under the sanitizers);
# the engine's small tests run by the hundred, so they share a process per suite.
# A failing suite names its failing tests in its output.
#
# Used two ways: kq_add_suite_tests() from a CMakeLists, and this file as a script
# (cmake -P) after the program is built, to list its suites and write the tests.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${TEST_WORKING_DIR}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    file(REMOVE ${CTEST_FILE})
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
  endif()
  set(script "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends with a dot (a typed
    # suite adds a "# TypeParam" comment); its tests follow indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite ${CMAKE_MATCH_1})
      if(suite MATCHES "(^|/)DISABLED_")
        continue()
      endif()
      set(name "${TEST_PREFIX}${suite}")
      string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
        " TIMEOUT ${TEST_TIMEOUT})\n")
    endif()
  endforeach()
  file(WRITE ${CTEST_FILE} "${script}")
  return()
endif()

set(KQ_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(kq_add_suite_tests target prefix working_dir timeout)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_WORKING_DIR=${working_dir}
      -D TEST_PREFIX=${prefix}
      -D TEST_TIMEOUT=${timeout}
      -D CTEST_FILE=${ctest_file}
      -P ${KQ_SUITE_TESTS_SCRIPT}
    VERBATIM)
  # Read by CTest when it starts; a program not built yet shows as one failing test.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test([==[${prefix}NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
