# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the bridge BRIDGE in its folder as fmsx-dos.exe, the program the launcher starts, unless a
# program of that name in any letter case is there that is not ours: a player's own emulator is
# never overwritten. Ours answers --version with a line beginning "fern-bridge ".
get_filename_component(folder "${BRIDGE}" DIRECTORY)
file(GLOB entries RELATIVE "${folder}" "${folder}/*")
set(target "${folder}/fmsx-dos.exe")
foreach(entry IN LISTS entries)
  string(TOLOWER "${entry}" lower)
  if(lower STREQUAL "fmsx-dos.exe")
    set(target "${folder}/${entry}")
    file(READ "${target}" mark LIMIT 2)
    set(answer "")
    # A DOS program is never run here; anything else is asked who it is.
    if(NOT mark STREQUAL "MZ" AND NOT IS_DIRECTORY "${target}")
      execute_process(COMMAND "${target}" --version OUTPUT_VARIABLE answer ERROR_QUIET TIMEOUT 5
                      RESULT_VARIABLE ignored INPUT_FILE /dev/null)
    endif()
    if(NOT answer MATCHES "^fern-bridge ")
      message(STATUS "Keeping the player's own ${target}")
      return()
    endif()
  endif()
endforeach()
file(COPY_FILE "${BRIDGE}" "${target}" ONLY_IF_DIFFERENT)
