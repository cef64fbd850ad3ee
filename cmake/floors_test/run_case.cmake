# cmake -DCASE=<case> -DWORK=<folder> -DMODULES=<cmake folder> -DGENERATOR=<generator> -P run_case.cmake
#
# Writes a small project into WORK, two floors high (src/low below src/high, src/testing on the
# upper one, src/later named but never made), configures it and checks the outcome of CASE.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})

# The project every case starts from: nothing runs up.
set(files
  "src/low/CMakeLists.txt=korvane_module(low STANDALONE_TESTING)"
  "src/low/low.h=#pragma once"
  "src/low/testing/low_fixture.h=#include \"low/low.h\""
  "src/high/CMakeLists.txt=korvane_module(high DEPS low)"
  "src/high/high.h=#include \"low/low.h\""
  "src/high/testing/high_fixture.h=#include \"testing/fixture.h\"\n#include \"low/testing/low_fixture.h\""
  "src/testing/CMakeLists.txt=korvane_module(testing)"
  "src/testing/fixture.h=#pragma once")
set(expect "")

if(CASE STREQUAL "Clean")
elseif(CASE STREQUAL "UpwardInclude")
  list(APPEND files "src/low/low.h=#include \"high/high.h\"")
  set(expect "src/low/low.h \\(floor low\\) must not use src/high, which stands on a floor above \\(high\\): it includes \"high/high.h\"")
elseif(CASE STREQUAL "UpwardLink")
  list(APPEND files "src/low/CMakeLists.txt=korvane_module(low DEPS high STANDALONE_TESTING)")
  set(expect "low \\(floor low\\) must not use src/high, which stands on a floor above \\(high\\): it links high")
elseif(CASE STREQUAL "ProductionIncludesTestSupport")
  list(APPEND files "src/high/high.h=#include \"low/testing/low_fixture.h\"")
  set(expect "src/high/high.h is production code and must not use the test support of src/low/testing")
elseif(CASE STREQUAL "ProductionLinksTestSupport")
  list(APPEND files "src/high/CMakeLists.txt=korvane_module(high DEPS low low_testing)")
  set(expect "high is production code and must not use the test support of src/low/testing: it links low_testing")
elseif(CASE STREQUAL "SupportBelowTheSharedFixtures")
  # Without STANDALONE_TESTING the low floor's test support links the shared fixtures above it.
  list(APPEND files "src/low/CMakeLists.txt=korvane_module(low)")
  set(expect "low_testing \\(floor low\\) must not use src/testing, which stands on a floor above \\(high\\): it links testing")
elseif(CASE STREQUAL "FolderOnNoFloor")
  list(APPEND files "src/stray/CMakeLists.txt=korvane_module(stray)" "src/stray/stray.h=#pragma once")
  set(expect "src/stray stands on no floor")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

# Later entries for a path replace earlier ones.
foreach(entry IN LISTS files)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} path)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${entry}" ${from} -1 content)
  string(REPLACE "\\n" "\n" content "${content}")
  file(WRITE ${WORK}/${path} "${content}\n")
endforeach()
set(subdirs low high testing)
if(EXISTS ${WORK}/src/stray)
  list(APPEND subdirs stray)
endif()
list(TRANSFORM subdirs PREPEND "add_subdirectory(src/")
list(TRANSFORM subdirs APPEND ")")
list(JOIN subdirs "\n" subdirs)
file(WRITE ${WORK}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(floors LANGUAGES NONE)
include(${MODULES}/korvane_floors.cmake)
include(${MODULES}/korvane_module.cmake)
korvane_floor(low src/low)
korvane_floor(high src/high src/testing src/later)
${subdirs}
korvane_check_floors()
")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
if(expect STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The clean project was refused:\n${err}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "The project configured, but it should have been refused with: ${expect}")
elseif(NOT said MATCHES "${expect}")
  message(FATAL_ERROR "Refused, but not for the arrow expected (${expect}):\n${err}")
endif()
