# SPDX-License-Identifier: GPL-3.0-or-later
# Copies SOURCE to TARGET unless TARGET exists: the player's own changes are never overwritten.
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
