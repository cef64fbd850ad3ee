# korvane_module(<target> [DEPS <libs>...] [TEST_DEPS <libs>...] [TESTING_DEPS <libs>...]
#                [STANDALONE_TESTING])
#
# One static library per source folder: every .cpp in the calling folder except *_test.cpp.
#
# Test support of the folder lives in its testing/ subfolder (fixtures, environments,
# recorders): it builds <target>_testing, linked to <target>, the shared `testing` library and
# TESTING_DEPS; with STANDALONE_TESTING not to `testing`, for a folder on a floor below it (see
# korvane_floors.cmake). Only test binaries and other test support may link a *_testing target:
# korvane_check_floors() refuses production code that does.
#
# When the folder has *_test.cpp files they form one GoogleTest binary <target>_test, each
# test registered with CTest on its own so the suite runs in parallel, one process per test.
function(korvane_module target)
  cmake_parse_arguments(ARG "STANDALONE_TESTING" "" "DEPS;TEST_DEPS;TESTING_DEPS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB testing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  file(GLOB testing_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.h)
  set(lib_sources ${all_sources})
  if(test_sources)
    list(REMOVE_ITEM lib_sources ${test_sources})
  endif()

  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(NOT target STREQUAL "testing")
    korvane_floor_register(${target} library)
  else()
    korvane_floor_register(${target} support)
  endif()

  set(testing_target "")
  set(shared_testing testing)
  if(ARG_STANDALONE_TESTING)
    set(shared_testing "")
  endif()
  if(testing_sources)
    set(testing_target ${target}_testing)
    add_library(${testing_target} STATIC ${testing_sources})
    target_link_libraries(${testing_target} PUBLIC ${target} ${shared_testing} ${ARG_TESTING_DEPS})
    target_compile_options(${testing_target} PRIVATE -Wall -Wextra)
  elseif(testing_headers)
    set(testing_target ${target}_testing)
    add_library(${testing_target} INTERFACE)
    target_link_libraries(${testing_target} INTERFACE ${target} ${shared_testing} ${ARG_TESTING_DEPS})
  endif()
  if(testing_target)
    korvane_floor_register(${testing_target} support)
  endif()

  if(test_sources)
    add_executable(${target}_test ${test_sources})
    target_link_libraries(${target}_test PRIVATE ${target} ${testing_target} ${ARG_TEST_DEPS}
                          testing GTest::gmock GTest::gtest_main)
    target_compile_options(${target}_test PRIVATE -Wall -Wextra)
    gtest_discover_tests(${target}_test
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 ENVIRONMENT "TSAN_OPTIONS=atexit_sleep_ms=0 halt_on_error=1 suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
endfunction()

# A developer program under tools/ that ships with the project (not a test or benchmark): it is
# held to the same rule as the libraries.
function(korvane_program target)
  korvane_floor_register(${target} program)
endfunction()

# korvane_tool_test(<target> <source> [LIBS <libs>...] [TOOL <program> <DEFINE>])
#
# The GoogleTest binary of a program under tools/, each test registered with CTest on its own
# as korvane_module's are. With TOOL the test runs the built program: its path is the compile
# definition DEFINE, and the test is built after it.
function(korvane_tool_test target source)
  cmake_parse_arguments(ARG "" "" "LIBS;TOOL" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} testing GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ARG_TOOL)
    list(GET ARG_TOOL 0 program)
    list(GET ARG_TOOL 1 define)
    target_compile_definitions(${target} PRIVATE ${define}="$<TARGET_FILE:${program}>")
    add_dependencies(${target} ${program})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "TSAN_OPTIONS=atexit_sleep_ms=0 halt_on_error=1 suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
endfunction()
