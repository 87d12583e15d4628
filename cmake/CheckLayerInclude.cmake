# Compiles one include as a source of a layer would, with that layer's include roots:
#   cmake -DCXX=compiler -DINCLUDES="dir|dir..." -DHEADER=app/GameState.h -DEXPECT=fails|builds
#         -DWORK=dir -P CheckLayerInclude.cmake
# EXPECT=fails passes only when the compiler cannot find the header, so that a probe broken for
# another reason does not pass; EXPECT=builds is the control that the same probe can succeed.
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -I${dir})
endforeach()
string(MAKE_C_IDENTIFIER "${HEADER}" probe_name)
set(probe ${WORK}/${probe_name}.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${CXX} ${flags} ${probe} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
string(REGEX MATCH "${HEADER}[:'].*(No such file|not found)" missing "${out}")
if(EXPECT STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" was found from this layer, which must not see it")
  elseif(NOT missing)
    message(FATAL_ERROR "the probe failed for another reason than a missing header:\n${out}")
  endif()
  message(STATUS "\"${HEADER}\" is out of this layer's reach")
elseif(EXPECT STREQUAL "builds")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" must build from this layer:\n${out}")
  endif()
  message(STATUS "\"${HEADER}\" builds from this layer")
else()
  message(FATAL_ERROR "EXPECT must be fails or builds, not \"${EXPECT}\"")
endif()
