# The floors of the house: each folder stands on one floor, and a folder may include and link
# only its own floor and the floors below it.
#
#   korvane_floor(<name> <folder>...)    the next floor up, with the folders on it
#   korvane_check_floors()               once every folder is added: fails the configure step
#
# Folders are paths below the project root ("src/service_core/rest"). A folder that is not named
# takes the floor of its nearest named parent, so "src/accounts" covers "src/accounts/sdk/state";
# a row may name a folder that does not exist yet. A folder's testing/ stands on its floor.
#
# What is checked, for every library, test-support library and program that korvane_module and
# korvane_program make: its direct links, and the quoted #includes of its sources and of the
# headers in its folder. Production code never includes test support (src/testing, a testing/
# folder). Test binaries are not checked: nothing links them, so a test that reaches above its
# folder (to see how the layer above reads a failure) puts no arrow into the house.

function(korvane_floor name)
  get_property(floors GLOBAL PROPERTY KORVANE_FLOOR_NAMES)
  list(LENGTH floors level)
  set_property(GLOBAL APPEND PROPERTY KORVANE_FLOOR_NAMES ${name})
  foreach(folder IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY KORVANE_FLOOR_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY KORVANE_FLOOR_OF_${folder} ${level})
  endforeach()
endfunction()

# Records what the check needs of a target: its folder (relative to the project root) and its
# kind: "library", "support" (test support) or "program".
function(korvane_floor_register target kind)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(kind STREQUAL "support" AND NOT target STREQUAL "testing")
    set(folder ${folder}/testing)
  endif()
  set_property(TARGET ${target} PROPERTY KORVANE_FOLDER ${folder})
  set_property(TARGET ${target} PROPERTY KORVANE_KIND ${kind})
  set_property(GLOBAL APPEND PROPERTY KORVANE_FLOOR_TARGETS ${target})
endfunction()

# The floor (its index from the ground, in out) of folder, from its nearest named parent;
# configuring fails when no row covers it.
function(_korvane_floor_of folder out)
  set(path ${folder})
  set(found "")
  while("${found}" STREQUAL "" AND NOT "${path}" STREQUAL "")
    get_property(found GLOBAL PROPERTY KORVANE_FLOOR_OF_${path})
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  if("${found}" STREQUAL "")
    message(FATAL_ERROR "Floor check: ${folder} stands on no floor: give it (or a parent) a row in the floor table")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_korvane_floor_name level out)
  get_property(floors GLOBAL PROPERTY KORVANE_FLOOR_NAMES)
  list(GET floors ${level} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Whether folder is test support: src/testing or a testing/ folder.
function(_korvane_is_support folder out)
  if(folder MATCHES "(^|/)testing(/|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether something of `folder` (floor `level`, test support or not) may be used by a target of
# `kind` on floor `own`; the reason it may not in out, empty when it may.
function(_korvane_floor_refusal kind own folder level out)
  _korvane_is_support(${folder} support)
  set(reason "")
  if(support AND NOT kind STREQUAL "support")
    set(reason "is production code and must not use the test support of ${folder}")
  elseif(level GREATER own)
    _korvane_floor_name(${own} own_name)
    _korvane_floor_name(${level} level_name)
    set(reason "(floor ${own_name}) must not use ${folder}, which stands on a floor above (${level_name})")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# The files whose includes speak for target: its sources in the source tree and the headers of
# its folder (a library's own, a support library's testing/ ones).
function(_korvane_floor_files target out)
  get_target_property(kind ${target} KORVANE_KIND)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  get_target_property(sources ${target} SOURCES)
  if(sources)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      if(path MATCHES "^${PROJECT_SOURCE_DIR}/" AND NOT path MATCHES "^${PROJECT_BINARY_DIR}/")
        list(APPEND files ${path})
      endif()
    endforeach()
  endif()
  if(kind STREQUAL "library")
    file(GLOB headers ${dir}/*.h)
    list(APPEND files ${headers})
  elseif(kind STREQUAL "support")
    if(target STREQUAL "testing")
      file(GLOB headers ${dir}/*.h)
    else()
      file(GLOB headers ${dir}/testing/*.h)
    endif()
    list(APPEND files ${headers})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(korvane_check_floors)
  get_property(targets GLOBAL PROPERTY KORVANE_FLOOR_TARGETS)
  set(failures "")
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} KORVANE_KIND)
    get_target_property(folder ${target} KORVANE_FOLDER)
    _korvane_floor_of(${folder} own)

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(NOT TARGET ${link})
        continue()
      endif()
      get_target_property(link_folder ${link} KORVANE_FOLDER)
      if(NOT link_folder)
        continue()  # a package or a target the floors do not know
      endif()
      _korvane_floor_of(${link_folder} level)
      _korvane_floor_refusal(${kind} ${own} ${link_folder} ${level} reason)
      if(reason)
        list(APPEND failures "${target} ${reason}: it links ${link}")
      endif()
    endforeach()

    _korvane_floor_files(${target} files)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "\"([^\"]+)\"")
          continue()
        endif()
        set(included ${CMAKE_MATCH_1})
        set(included_folder "")
        foreach(root src tools)
          if(included_folder STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/${root}/${included})
            get_filename_component(included_folder ${root}/${included} DIRECTORY)
          endif()
        endforeach()
        if(included_folder STREQUAL "")
          continue()  # a system, package or generated header
        endif()
        _korvane_floor_of(${included_folder} level)
        _korvane_floor_refusal(${kind} ${own} ${included_folder} ${level} reason)
        if(reason)
          file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
          list(APPEND failures "${shown} ${reason}: it includes \"${included}\"")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(failures)
    list(REMOVE_DUPLICATES failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Floor check: an arrow runs up. Move the type down, or the folder in the floor table.\n  ${text}")
  endif()
endfunction()
