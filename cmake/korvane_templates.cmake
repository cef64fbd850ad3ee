# korvane_embed_templates(<target> <dir> <namespace> <function>)
#
# Every *.ui file below <dir> becomes a UI template built into <target>, under its path below
# <dir> without the extension ("Prefabs/SDKCanvas.ui" is "Prefabs/SDKCanvas"); every *.json
# file a text resource under its path (Platform::Resources finds it without the extension
# too). The generated source defines `void <namespace>::<function>()`, which hands them to
# Platform::UI::Resources::AddBuiltIn and Platform::Resources::AddText; the library calls it
# once before its first Load. The files are read at build time and regenerated when they
# change.
function(korvane_embed_templates target dir namespace function)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.ui ${dir}/*.json)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -DOUT=${out} -DNAMESPACE=${namespace} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_templates.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed_templates.cmake
    COMMENT "Embedding the UI templates of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
