# Runs playtest on one or more scripts in turn and checks each exit code and, when given, the
# output: a plain ctest run can tell pass from fail, not a failed check (1) from a script
# error (2).
#   -DPLAYTEST=exe -DSCRIPTS=a.play|b.play [-DOPTIONS=--window|1536x2048] [-DSTORE=file]
#   [-DSTDIN=ON] [-DEXPECTED_CODE=N] [-DEXPECTED_OUTPUT=regex]
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
if(NOT DEFINED EXPECTED_CODE)
  set(EXPECTED_CODE 0)
endif()
if(STORE)
  file(REMOVE ${STORE})
  list(APPEND OPTIONS --store ${STORE})
endif()
foreach(script IN LISTS SCRIPTS)
  if(STDIN)
    execute_process(COMMAND ${PLAYTEST} ${OPTIONS} - INPUT_FILE ${script}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  else()
    execute_process(COMMAND ${PLAYTEST} ${OPTIONS} ${script}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  message("${script}:\n${out}")
  if(NOT code STREQUAL EXPECTED_CODE)
    message(FATAL_ERROR "${script}: exit code ${code}, expected ${EXPECTED_CODE}")
  endif()
  if(DEFINED EXPECTED_OUTPUT AND NOT out MATCHES "${EXPECTED_OUTPUT}")
    message(FATAL_ERROR "${script}: output does not match: ${EXPECTED_OUTPUT}")
  endif()
endforeach()
if(STORE)
  file(REMOVE ${STORE})
endif()
