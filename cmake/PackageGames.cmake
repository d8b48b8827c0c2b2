# Run by CPack on the staged tree before it is packed: Debian keeps the programs of
# its games section in /usr/games. The data stays in /usr/share/quillmere, which
# the program finds from /usr/games as it does from /usr/bin, one folder up.
file(GLOB staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
if(NOT staged)
  message(FATAL_ERROR "no usr/bin in the staged tree ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(RENAME "${staged}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
