# The Debian package of the installed tree (scripts/package runs CPack). Its
# dependencies are worked out from the program's libraries by dpkg-shlibdeps, not
# kept by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR Velmarsh)
set(CPACK_PACKAGE_CONTACT "Velmarsh <support@quillmere.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmere.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The manual opens in whatever xdg-open finds.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "role-playing game of a party in real time, with pause
Quillmere is a single-player role-playing game. A hero and the party gathered
around it move and fight in real time, and the game pauses at any moment so
that each member can be given orders. The characters cast spells, trade, talk,
take quests, and save and load.
.
All content lives in modules of text files and Lua scripts. The package holds
the sample module, two chapters set in the marshes of Reedwater, and the
module check that tells an author each problem with its file and line.")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageGames.cmake")
include(CPack)
