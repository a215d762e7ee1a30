# SPDX-License-Identifier: GPL-3.0-or-later
# Assembles one 128 KB test cartridge bank by bank with pasmo and joins the banks:
#   cmake -DPASMO=… -DSOURCE=mapper_cartridge.asm -DMAPPER=1..4 -DOUTPUT=… -P mapper_cartridge.cmake
# A 64 KB address space holds no 128 KB image, so each bank is its own assembly; the start code
# shared with the other test cartridges is included from the source's folder.
if(MAPPER EQUAL 4)
  set(banks 8)
else()
  set(banks 16)
endif()
set(parts)
get_filename_component(includes ${SOURCE} DIRECTORY)
math(EXPR last "${banks} - 1")
foreach(bank RANGE ${last})
  set(part ${OUTPUT}.bank${bank})
  execute_process(COMMAND ${PASMO} --bin -I ${includes} --equ MAPPER=${MAPPER} --equ BANK=${bank} ${SOURCE} ${part}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "pasmo could not assemble bank ${bank} of mapper ${MAPPER}")
  endif()
  list(APPEND parts ${part})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
file(REMOVE ${parts})
if(failed)
  message(FATAL_ERROR "The banks of ${OUTPUT} could not be joined")
endif()
