# Types one transcript's keys through trallis-console and compares the console
# text with the expected one; a difference fails with a unified diff.
execute_process(
  COMMAND ${CONSOLE} --seed 1 --time 10:00:00 ${KEYS}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "trallis-console failed (${status}): ${errors}")
endif()
file(READ ${EXPECTED} expected)
file(READ ${ACTUAL} actual)
if(NOT expected STREQUAL actual)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${EXPECTED} ${ACTUAL})
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${ACTUAL})
  endif()
  message(FATAL_ERROR "console text differs from ${EXPECTED} (above: the difference)")
endif()
