# A host takes a module's help from the comments of an .m file beside it. This writes that file from
# the sampler's section of the reference.
function(ngg_write_help sampler folder)
  set(reference "${PROJECT_SOURCE_DIR}/docs/reference.md")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${reference}")
  file(READ "${reference}" text)
  if(NOT text MATCHES "\n### ${sampler}\n\n([^#]*[^#\n])")
    message(FATAL_ERROR "docs/reference.md needs a section '### ${sampler}'.")
  endif()
  string(REPLACE "`" "" help "${CMAKE_MATCH_1}")
  string(REPLACE "\n" "\n% " help "${help}\n\nThe inputs and outputs are explained in\n${reference}")
  file(WRITE "${folder}/${sampler}.m" "% ${help}\n")
endfunction()
