# korvane_module(<target> [DEPS <libs>...] [TEST_DEPS <libs>...] [TESTING_DEPS <libs>...])
#
# One static library per source folder: every .cpp in the calling folder except *_test.cpp.
#
# Test support of the folder lives in its testing/ subfolder (fixtures, environments,
# recorders): it builds <target>_testing, linked to <target>, the shared `testing` library and
# TESTING_DEPS. Only test binaries and src/testing/ may link a *_testing target;
# korvane_check_test_only_links() refuses any other target that does.
#
# When the folder has *_test.cpp files they form one GoogleTest binary <target>_test, each
# test registered with CTest on its own so the suite runs in parallel, one process per test.
function(korvane_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;TESTING_DEPS" ${ARGN})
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
    set_property(GLOBAL APPEND PROPERTY KORVANE_PRODUCTION_TARGETS ${target})
  endif()

  set(testing_target "")
  if(testing_sources)
    set(testing_target ${target}_testing)
    add_library(${testing_target} STATIC ${testing_sources})
    target_link_libraries(${testing_target} PUBLIC ${target} testing ${ARG_TESTING_DEPS})
    target_compile_options(${testing_target} PRIVATE -Wall -Wextra)
  elseif(testing_headers)
    set(testing_target ${target}_testing)
    add_library(${testing_target} INTERFACE)
    target_link_libraries(${testing_target} INTERFACE ${target} testing ${ARG_TESTING_DEPS})
  endif()

  if(test_sources)
    add_executable(${target}_test ${test_sources})
    target_link_libraries(${target}_test PRIVATE ${target} ${testing_target} ${ARG_TEST_DEPS}
                          testing GTest::gmock GTest::gtest_main)
    target_compile_options(${target}_test PRIVATE -Wall -Wextra)
    gtest_discover_tests(${target}_test
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 ENVIRONMENT "TSAN_OPTIONS=atexit_sleep_ms=0 halt_on_error=1 suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
  endif()
endfunction()

# Called once after every folder is added: a production library or program that links test
# support (the shared `testing` library or a *_testing target), directly or through another
# production target, fails the configure step.
function(korvane_check_test_only_links)
  get_property(production GLOBAL PROPERTY KORVANE_PRODUCTION_TARGETS)
  get_property(programs GLOBAL PROPERTY KORVANE_PROGRAMS)
  foreach(target IN LISTS production programs)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "_testing$" OR link STREQUAL "testing")
        message(FATAL_ERROR "${target} is production code and must not link the test-only target ${link}")
      endif()
    endforeach()
  endforeach()
endfunction()

# A developer program under tools/ that ships with the project (not a test or benchmark): it is
# held to the same rule as the libraries.
function(korvane_program target)
  set_property(GLOBAL APPEND PROPERTY KORVANE_PROGRAMS ${target})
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
    PROPERTIES TIMEOUT 300 ENVIRONMENT "TSAN_OPTIONS=atexit_sleep_ms=0 halt_on_error=1 suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
endfunction()
