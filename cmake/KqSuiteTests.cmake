# One CTest test per test suite of a GoogleTest program, instead of one per test.
# Every test process pays the loader's start (about a second under the sanitizers);
# the engine's small tests run by the hundred, so they share a process per suite.
# A failing suite names its failing tests in its output.
#
# The game's tests each play through the harness for seconds: given a list of
# their measured seconds, a suite's tests share processes of at most a budget
# of seconds each (`game.Suite.1`, `game.Suite.2` ...), so no CTest test grows
# long. A test the list lacks counts as the default.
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
  # The suites in order, each with its tests (a typed suite's line adds a
  # "# TypeParam" comment, a parameterised test's a "# GetParam()" one).
  set(suites "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite ${CMAKE_MATCH_1})
      string(MAKE_C_IDENTIFIER "${suite}" suite_id)
      if(NOT suite MATCHES "(^|/)DISABLED_")
        list(APPEND suites ${suite})
        set(tests_${suite_id} "")
      endif()
    elseif(line MATCHES "^  ([^ #][^ ]*)( +#.*)?$")
      set(test ${CMAKE_MATCH_1})
      if(NOT test MATCHES "^DISABLED_")
        list(APPEND tests_${suite_id} ${test})
      endif()
    endif()
  endforeach()

  set(script "")
  function(kq_write_test name filter cost)
    set(properties "WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] TIMEOUT ${TEST_TIMEOUT}")
    if(cost)
      # Whole seconds; CTest starts the longest first.
      math(EXPR seconds "(${cost} + 999) / 1000")
      string(APPEND properties " COST ${seconds}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ${properties})\n")
    set(script "${script}" PARENT_SCOPE)
  endfunction()

  if(NOT TEST_BUDGET)
    foreach(suite IN LISTS suites)
      kq_write_test("${TEST_PREFIX}${suite}" "${suite}.*" "")
    endforeach()
    file(WRITE ${CTEST_FILE} "${script}")
    return()
  endif()

  # Measured milliseconds by CTest name of a single test ("game.Suite.Test 1250").
  file(STRINGS ${TEST_WEIGHTS} weight_lines REGEX "^[^#]")
  foreach(line IN LISTS weight_lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)$")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" key)
      set(weight_${key} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  math(EXPR budget "${TEST_BUDGET} * 1000")
  function(kq_weight test result)
    string(MAKE_C_IDENTIFIER "${TEST_PREFIX}${test}" key)
    if(DEFINED weight_${key})
      set(${result} ${weight_${key}} PARENT_SCOPE)
    else()
      set(${result} ${TEST_DEFAULT_MILLISECONDS} PARENT_SCOPE)
    endif()
  endfunction()

  if(TEST_WHOLE_SUITES)
    # Whole suites share a process, in order, up to the budget; a test named
    # after its first and last suites.
    set(filter "")
    set(part_ms 0)
    set(first "")
    set(last "")
    foreach(suite IN LISTS suites)
      string(MAKE_C_IDENTIFIER "${suite}" suite_id)
      set(suite_ms 0)
      foreach(test IN LISTS tests_${suite_id})
        kq_weight("${suite}.${test}" ms)
        math(EXPR suite_ms "${suite_ms} + ${ms}")
      endforeach()
      math(EXPR sum "${part_ms} + ${suite_ms}")
      if(filter AND sum GREATER budget)
        set(name "${TEST_PREFIX}${first}")
        if(NOT last STREQUAL first)
          string(APPEND name "..${last}")
        endif()
        kq_write_test("${name}" "${filter}" ${part_ms})
        set(filter "")
        set(first "")
        set(sum ${suite_ms})
      endif()
      if(first STREQUAL "")
        set(first ${suite})
      else()
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.*")
      set(last ${suite})
      set(part_ms ${sum})
    endforeach()
    if(filter)
      set(name "${TEST_PREFIX}${first}")
      if(NOT last STREQUAL first)
        string(APPEND name "..${last}")
      endif()
      kq_write_test("${name}" "${filter}" ${part_ms})
    endif()
    file(WRITE ${CTEST_FILE} "${script}")
    return()
  endif()

  # A suite's tests, in order, share processes up to the budget:
  # game.Suite, or game.Suite.1, game.Suite.2 ... when it takes longer.
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" suite_id)
    set(filters "")
    set(costs "")
    set(filter "")
    set(part_ms 0)
    foreach(test IN LISTS tests_${suite_id})
      kq_weight("${suite}.${test}" ms)
      math(EXPR sum "${part_ms} + ${ms}")
      if(filter AND sum GREATER budget)
        list(APPEND filters "${filter}")
        list(APPEND costs ${part_ms})
        set(filter "")
        set(sum ${ms})
      endif()
      if(filter)
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.${test}")
      set(part_ms ${sum})
    endforeach()
    if(filter)
      list(APPEND filters "${filter}")
      list(APPEND costs ${part_ms})
    endif()
    list(LENGTH filters count)
    if(count EQUAL 1)
      kq_write_test("${TEST_PREFIX}${suite}" "${filters}" ${costs})
    elseif(count GREATER 1)
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        list(GET filters ${index} filter)
        list(GET costs ${index} cost)
        math(EXPR number "${index} + 1")
        kq_write_test("${TEST_PREFIX}${suite}.${number}" "${filter}" ${cost})
      endforeach()
    endif()
  endforeach()
  file(WRITE ${CTEST_FILE} "${script}")
  return()
endif()

set(KQ_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# kq_add_suite_tests(target prefix working_dir timeout
#                    [BUDGET seconds DEFAULT_MILLISECONDS ms WEIGHTS file [WHOLE_SUITES]])
function(kq_add_suite_tests target prefix working_dir timeout)
  cmake_parse_arguments(PARSE_ARGV 4 arg "WHOLE_SUITES" "BUDGET;DEFAULT_MILLISECONDS;WEIGHTS" "")
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(budget_options "")
  if(arg_BUDGET)
    # A changed list changes the command, so the tests are written again.
    file(SHA1 ${arg_WEIGHTS} weights_hash)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_WEIGHTS})
    set(budget_options -D TEST_BUDGET=${arg_BUDGET} -D TEST_DEFAULT_MILLISECONDS=${arg_DEFAULT_MILLISECONDS}
      -D TEST_WEIGHTS=${arg_WEIGHTS} -D TEST_WEIGHTS_HASH=${weights_hash} -D TEST_WHOLE_SUITES=${arg_WHOLE_SUITES})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_WORKING_DIR=${working_dir}
      -D TEST_PREFIX=${prefix}
      -D TEST_TIMEOUT=${timeout}
      -D CTEST_FILE=${ctest_file}
      ${budget_options}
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
