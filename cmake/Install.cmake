# What `cmake --install` puts under the prefix, laid out by GNUInstallDirs: the
# program, the sample as the game reads it, the desktop entry, icons and metainfo
# under the id the desktop knows the game by, the manual page, and the licence with
# the Debian copyright and changelog (in doc/quillmere, named as the package is).
# The program finds the sample from its own folder (src/game/data_folder.cpp), so
# the prefix may be anything and the tree may move. Directories are made 0755
# whatever the umask, as a package wants them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The day this version was released, for the metainfo, the manual page and the changelog.
set(QUILLMERE_RELEASE_DATE "2026-12-12")
set(QUILLMERE_RELEASE_DATE_RFC2822 "Sat, 12 Dec 2026 00:00:00 +0000")

set(dist "${PROJECT_SOURCE_DIR}/dist")
set(staged "${PROJECT_BINARY_DIR}/dist")
configure_file("${dist}/${QUILLMERE_APP_ID}.metainfo.xml.in" "${staged}/${QUILLMERE_APP_ID}.metainfo.xml" @ONLY)
configure_file("${dist}/quillmere.6.in" "${staged}/quillmere.6" @ONLY)
configure_file("${dist}/debian/changelog.in" "${staged}/changelog" @ONLY)

# Compressed as Debian keeps manual pages and changelogs; -n leaves the time out, so
# the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
foreach(file quillmere.6 changelog)
  add_custom_command(
    OUTPUT "${staged}/${file}.gz"
    COMMAND "${GZIP}" -9n -c "${staged}/${file}" > "${staged}/${file}.gz"
    DEPENDS "${staged}/${file}"
    COMMENT "Compressing ${file}")
endforeach()
add_custom_target(install_pages ALL DEPENDS "${staged}/quillmere.6.gz" "${staged}/changelog.gz")

set(sample "${PROJECT_BINARY_DIR}/modules/sample")
install(TARGETS quillmere RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${sample}/module1.drav" "${sample}/module2.drav" "${sample}/uiwin32.drav"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/quillmere")
install(DIRECTORY "${sample}/manual" DESTINATION "${CMAKE_INSTALL_DATADIR}/quillmere")
install(FILES "${dist}/${QUILLMERE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${QUILLMERE_ICON_FOLDER}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${staged}/${QUILLMERE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${staged}/quillmere.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${dist}/debian/copyright" "${staged}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmere")
