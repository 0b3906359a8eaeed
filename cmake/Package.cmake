# Install rules and the Debian package of a workstation: `scripts/package` builds it.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(pkg ${PROJECT_SOURCE_DIR}/package)

# Draws the PNG icons; not part of the build, they are committed.
add_executable(tolvana-icon EXCLUDE_FROM_ALL ${pkg}/drawicon.cpp)
target_link_libraries(tolvana-icon PRIVATE Qt6::Gui)

install(TARGETS tolvana tolvana-report tolvana-publish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Started by the program only, from ../lib/tolvana beside its own folder (webupdate.cpp).
install(TARGETS tolvana-updater RUNTIME DESTINATION lib/tolvana)
# Loaded by the program on first use, from the same folder (programmodule.cpp): the camera
# with the first photo, the network with the update check's first request.
install(TARGETS tolvana_camera tolvana_network LIBRARY DESTINATION lib/tolvana)

install(FILES ${pkg}/tolvana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/br.com.tolvana.Tolvana.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/tolvana.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${pkg}/tolvana-${size}.png RENAME tolvana.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The shared settings of the workstation: an example, all commented, that the administrator
# fills in; postinst gives it to root and the group tolvana.
install(FILES ${pkg}/tolvana.conf DESTINATION /etc/tolvana
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)

configure_file(${pkg}/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog VERBATIM)
add_custom_target(tolvana_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${pkg}/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvana)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvana)
set(CPACK_PACKAGE_VERSION ${TOLVANA_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvana")
set(CPACK_PACKAGE_CONTACT "Tolvana developers <tolvana@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eye clinic registry, agenda and printing")
set(CPACK_PACKAGE_DESCRIPTION "Desktop program of a small eye clinic's front desk and\n\
professionals: patients, professionals, insurers and their price tables, the\n\
professionals' agenda, scheduling and attendance, and the printing of record\n\
sheets, labels and wristbands. Every workstation works on one shared MariaDB\n\
database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: translations of Qt's own dialogs, the fonts of the
# screens (Tahoma) and of the printouts (Arial's metrics), and the window system plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-translations-l10n, fonts-wine, fonts-liberation2, qt6-qpa-plugins, adduser")
# The camera of the photo window (V4L2 through GStreamer) and the printers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pkg}/postinst ${pkg}/postrm ${pkg}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
