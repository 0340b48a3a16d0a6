# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM on INPUT (the aborting target on its two inputs) and passes only when the run
# failed on the second input, after replaying the first.
execute_process(COMMAND ${PROGRAM} ${INPUT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the replay of an aborting input succeeded:\n${output}")
endif()
if(NOT output MATCHES "a-fine-input\\.txt\n[^\n]*b-aborting-input\\.txt\n$")
  message(FATAL_ERROR "the replay did not stop at the aborting input:\n${output}${errors}")
endif()
message("the replay failed at the aborting input, as it must")
