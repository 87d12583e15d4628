# The game's layers, each a library that sees only its own folders and those of the layers it
# links: engine -> platform -> app (app/, bridge/) -> screens -> gameplay, with the host and the
# renderer beside them and the front ends on top. Every include names its folder
# ("app/GameState.h"), so each target gets an include root of its own in the build tree that
# holds links to just its folders: an include that runs up a layer finds no such file.

# include_root(TARGET FOLDER...): TARGET's sources and its users find FOLDER/... headers.
function(include_root target)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# add_layer(NAME FOLDERS folder... LINKS target...): a static library of every source under
# the folders, seeing only them and what it links.
function(add_layer name)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  include_root(${name} ${LAYER_FOLDERS})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  project_warnings(${name})
endfunction()

# check_layer_include(TARGET HEADER fails|builds): a test that includes HEADER with TARGET's
# include roots and expects it to be out of reach, or, as the control, to build.
function(check_layer_include target header expect)
  string(MAKE_C_IDENTIFIER "${header}" id)
  set(work ${CMAKE_BINARY_DIR}/layer-checks/${target})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME layers.${target}.${id}.${expect}
           COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER}
                   "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
                   -DHEADER=${header} -DEXPECT=${expect} -DWORK=${work}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerInclude.cmake)
endfunction()
