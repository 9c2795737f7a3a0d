# What `cmake --install` puts on a machine, and the Debian package made of it.
# Exactly: the app, its formats and digest modules, the helper daemon, its two systemd units, its polkit actions, the desktop entry,
# the icon, the leftovers corpus, the app's manual page, and the package's copyright file and changelog;
# and, where the layers link shared, their libraries.

include(GNUInstallDirs)

# systemd reads system units from lib/systemd/system under /usr and /usr/local.
set(VANTRY_SYSTEMD_UNIT_DIR lib/systemd/system)

set(_packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS vantry RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS com.vantry.bellows RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vantry)
# The formats, digest and archive modules, in the modules' folder where
# platform/linux/LoadableModule.cpp looks for them from the app's folder.
install(TARGETS vantry_formats vantry_digest vantry_archives LIBRARY DESTINATION lib/vantry
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RELATIVE_PATH _modules_from_program /prefix/${CMAKE_INSTALL_BINDIR} /prefix/lib/vantry)
target_compile_definitions(vantry_platform PRIVATE VANTRY_MODULES_FOLDER_FROM_PROGRAM="${_modules_from_program}")

# Shared layers (cmake/BuildTime.cmake) go in the same private folder, found
# through each program's RUNPATH from where it is installed; the package's
# own build links them static.
if(VANTRY_SHARED_LAYERS)
  set(_vantry_shipped_layers vantry_base vantry_platform vantry_privileged vantry_core vantry_platform_qt
                             vantry_services vantry_views vantry_daemon)
  install(TARGETS ${_vantry_shipped_layers} LIBRARY DESTINATION lib/vantry
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(RELATIVE_PATH _layers_from_daemon /prefix/${CMAKE_INSTALL_LIBEXECDIR}/vantry /prefix/lib/vantry)
  set_target_properties(vantry PROPERTIES INSTALL_RPATH "$ORIGIN/${_modules_from_program}")
  set_target_properties(com.vantry.bellows PROPERTIES INSTALL_RPATH "$ORIGIN/${_layers_from_daemon}")
  set_target_properties(${_vantry_shipped_layers} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# packaging/ holds the units as the package installs them, naming the daemon
# at its path under /usr. They are copied at install time, when the prefix is
# known (cmake --install --prefix, CPack), and rewritten to name the daemon and
# the app where this install puts them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VANTRY_SRC}/privileged/DaemonIdentity.h)
file(STRINGS ${VANTRY_SRC}/privileged/DaemonIdentity.h _identity REGEX "kInstalled(App|Daemon)Executable = ")
string(REGEX MATCH "kInstalledAppExecutable = \"([^\"]+)\"" _ "${_identity}")
set(_expected_app ${CMAKE_MATCH_1})
string(REGEX MATCH "kInstalledDaemonExecutable = \"([^\"]+)\"" _ "${_identity}")
set(_expected_daemon ${CMAKE_MATCH_1})
if(NOT _expected_app OR NOT _expected_daemon)
  message(FATAL_ERROR "DaemonIdentity.h no longer names the installed executables")
endif()

install(CODE "
set(VANTRY_UNIT_SOURCES \"${_packaging}/com.vantry.bellows.socket;${_packaging}/com.vantry.bellows.service\")
set(VANTRY_UNIT_DIR \"${VANTRY_SYSTEMD_UNIT_DIR}\")
set(VANTRY_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
set(VANTRY_DAEMON_DIR \"${CMAKE_INSTALL_LIBEXECDIR}/vantry\")
set(VANTRY_EXPECTED_APP \"${_expected_app}\")
set(VANTRY_EXPECTED_DAEMON \"${_expected_daemon}\")
set(VANTRY_UNIT_STAGING \"${CMAKE_CURRENT_BINARY_DIR}/units\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallUnits.cmake)

# polkit reads the helper's actions from here (the one place it looks).
install(FILES ${_packaging}/com.vantry.bellows.policy DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/actions)
install(FILES ${_packaging}/com.dunmarrow.vantry.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging}/com.dunmarrow.vantry.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The leftovers judge's hand-written list of common apps' folder names; a
# build tree keeps a copy beside the executables, where the app looks too.
install(FILES ${_packaging}/leftover-corpus.json DESTINATION ${CMAKE_INSTALL_DATADIR}/vantry)
configure_file(${_packaging}/leftover-corpus.json ${CMAKE_BINARY_DIR}/share/vantry/leftover-corpus.json COPYONLY)

# Who answers for the package: the Maintainer field, the copyright file's
# contact and the changelog's signature. A build for another maintainer sets
# -DVANTRY_PACKAGE_MAINTAINER="Name <address>".
set(VANTRY_PACKAGE_MAINTAINER "Vantry developers <vantry@dunmarrow.com>" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")
if(NOT VANTRY_PACKAGE_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ .]+>$")
  message(FATAL_ERROR "VANTRY_PACKAGE_MAINTAINER must read \"Name <address>\", not \"${VANTRY_PACKAGE_MAINTAINER}\"")
endif()

# Debian policy's documents: the copyright file in the machine-readable
# format, the changelog and the app's manual page, the last two compressed
# the way dpkg-deb expects (gzip -9n: no name, no time stamp).
set(_docs ${CMAKE_CURRENT_BINARY_DIR}/package-docs)
configure_file(${_packaging}/debian/copyright.in ${_docs}/copyright @ONLY)
configure_file(${_packaging}/debian/changelog.in ${_docs}/changelog @ONLY)
configure_file(${_packaging}/vantry.1.in ${_docs}/vantry.1 @ONLY)
foreach(_doc changelog vantry.1)
  add_custom_command(OUTPUT ${_docs}/${_doc}.gz
    COMMAND gzip -9nkf ${_docs}/${_doc}
    DEPENDS ${_docs}/${_doc}
    COMMENT "Compressing ${_doc} for the package")
endforeach()
add_custom_target(vantry_package_docs ALL DEPENDS ${_docs}/changelog.gz ${_docs}/vantry.1.gz)
install(FILES ${_docs}/copyright ${_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantry)
install(FILES ${_docs}/vantry.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_packaging}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vantry)

# --- the Debian package (scripts/package)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTRY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTRY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "system utility that keeps the machine from clogging
Vantry watches memory pressure, processor load, temperatures, fans,
battery, disk space and per-app traffic, names the processes behind a
problem, and finds what can be removed and removes it safely. Its root
helper com.vantry.bellows is started on demand by a systemd socket.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The app turns the helper on through the administrator prompt; its symbols
# fall back to breeze's icons and its figures and monospaced text are set in
# DejaVu; the checkup's drive-health reading asks smartctl through the helper;
# the network page lists sockets and their processes with lsof.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, breeze-icon-theme, fonts-dejavu-core, smartmontools, lsof")
# The maintainer scripts turn the socket on and off with deb-systemd-helper
# and deb-systemd-invoke; the System page reads and writes the desktop's
# settings with dconf and gsettings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~), dconf-cli, libglib2.0-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${_packaging}/debian/postinst ${_packaging}/debian/prerm ${_packaging}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageFolderModes.cmake)
include(CPack)

# --- checks of the installed tree and of the package
if(VANTRY_BUILD_TESTS)
  set(_check ${_packaging}/check-install)
  set(_stage ${CMAKE_CURRENT_BINARY_DIR}/install-check)
  add_test(NAME install.stage COMMAND bash ${_check} stage ${CMAKE_BINARY_DIR} ${_stage})
  set_tests_properties(install.stage PROPERTIES FIXTURES_SETUP vantry_install)
  foreach(check tree desktop-entry icon units security polkit-actions maintainer-scripts)
    add_test(NAME install.${check} COMMAND bash ${_check} ${check} ${CMAKE_BINARY_DIR} ${_stage})
    set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED vantry_install SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
  # The package is what scripts/package makes: a release build, stripped. A
  # build of another kind (sanitizers and assertions keep its folders in the
  # programs) has a release build made beside it for the package checks.
  string(STRIP "${CMAKE_CXX_FLAGS}" _extra_flags)
  set(_package_fixtures vantry_install)
  set(_package_build "")
  if(NOT CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR _extra_flags)
    set(_package_build ${CMAKE_CURRENT_BINARY_DIR}/package-release)
    add_test(NAME install.release-build
             COMMAND bash ${_check} release-build ${CMAKE_BINARY_DIR} ${_stage} ${_package_build})
    set_tests_properties(install.release-build PROPERTIES FIXTURES_SETUP vantry_package_build TIMEOUT 3600)
    list(APPEND _package_fixtures vantry_package_build)
  endif()
  # Both run cpack in the same build folder, whose staging tree cpack
  # rewrites: run side by side, one packed the other's half-written files.
  # Their cost (about their seconds) starts the pair early, not last.
  foreach(check package lintian)
    add_test(NAME install.${check} COMMAND bash ${_check} ${check} ${CMAKE_BINARY_DIR} ${_stage} ${_package_build})
    set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED "${_package_fixtures}" SKIP_RETURN_CODE 77
                                                     TIMEOUT 300 RESOURCE_LOCK vantry_cpack COST 20)
  endforeach()
endif()
