# Runs `ironshift play --scene Sandbox --frames 10 --screenshot OUT` under Xvfb and checks the PNG.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${PROGRAM} play --scene Sandbox --frames 10 --screenshot ${OUT} --prefs ${PREFS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play exited with ${status}\n${out}\n${err}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot at ${OUT}\n${out}")
endif()
file(READ ${OUT} head LIMIT 24 HEX)
# A PNG starts with its signature; width and height stand in the IHDR chunk after it.
string(SUBSTRING ${head} 0 16 signature)
string(SUBSTRING ${head} 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "00000500000002d0")
  message(FATAL_ERROR "not a 1280x720 PNG: ${head}")
endif()
message(STATUS "screenshot ok: ${OUT}")
