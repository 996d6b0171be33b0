# Installation and the Debian package. The game runs in the directory that holds data/ and writes its
# log and record there, so the binary stays off PATH and bin/quarnet is a launcher that starts it in
# the player's own game directory.
include(GNUInstallDirs)

set(QUARNET_INSTALL_GAMEDIR "${CMAKE_INSTALL_LIBEXECDIR}/quarnet")
set(QUARNET_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/quarnet/data")
set(QUARNET_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quarnet")
foreach(dir CMAKE_INSTALL_BINDIR QUARNET_INSTALL_GAMEDIR QUARNET_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix: the launcher finds the game from its own place")
  endif()
endforeach()

install(TARGETS quarnet RUNTIME DESTINATION "${QUARNET_INSTALL_GAMEDIR}")
install(DIRECTORY data/ DESTINATION "${QUARNET_INSTALL_DATADIR}")

file(RELATIVE_PATH QUARNET_BINDIR_TO_PREFIX "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix")
set(QUARNET_GAME_PATH "${QUARNET_INSTALL_GAMEDIR}/quarnet")
set(QUARNET_DATA_PATH "${QUARNET_INSTALL_DATADIR}")
configure_file(packaging/quarnet-launcher.sh.in packaging/quarnet-launcher.sh @ONLY)
install(PROGRAMS "${CMAKE_CURRENT_BINARY_DIR}/packaging/quarnet-launcher.sh"
        DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME quarnet)

install(FILES packaging/quarnet.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# Made from the player sprite by tools/app_icon.py.
foreach(size 16 32 48 64 128 256)
  install(FILES "packaging/icons/quarnet-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME quarnet.png)
endforeach()

install(FILES data/fonts/defaultfont.LICENSE data/fonts/ocratolvinrus_lat.LICENSE
              "${QUARNET_DEPS_PREFIX}/share/licenses/raylib.LICENSE"
              "${QUARNET_DEPS_PREFIX}/share/licenses/glfw.LICENSE.md"
        DESTINATION "${QUARNET_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnet)
set(CPACK_PACKAGE_VENDOR "Quarnet maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 2D arcade shooter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Steer along the bottom of the battlefield and shoot the enemies that fall\n"
       "from above, faster and faster; one that gets through ends the game. The\n"
       "best score is kept for each player.")
set(CPACK_PACKAGE_CONTACT "Quarnet maintainers <maintainers@users.noreply.c-seed-f2fd0e1a.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps adds what the binary links (libc6, libstdc++6, libgcc-s1, libx11-6). raylib and GLFW
# are linked in statically and open the rest at run time: GLFW needs libGL.so.1 and uses the X
# extension libraries when they are there; miniaudio plays through libpulse.so.0 or libasound.so.2.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libasound2 | libpulse0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxi6, libxinerama1, libxrandr2")
include(CPack)

# Builds the package, installs it with dpkg into a root of its own, starts the installed game and
# removes the package again. A sanitizer build is no build to package.
if(QUARNET_TESTS AND NOT QUARNET_SANITIZE)
  add_test(NAME package_install
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh"
                   "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  set_tests_properties(package_install PROPERTIES LABELS package TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
if(QUARNET_TESTS)
  add_test(NAME launcher
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/launcher_test.sh"
                   "${CMAKE_CURRENT_BINARY_DIR}/packaging/quarnet-launcher.sh" "${CMAKE_INSTALL_BINDIR}"
                   "${QUARNET_GAME_PATH}" "${QUARNET_DATA_PATH}")
  set_tests_properties(launcher PROPERTIES LABELS package)

  # The committed icons must still be the player sprite's; the tool needs Debian's python3-pil.
  execute_process(COMMAND /usr/bin/python3 -c "import PIL" RESULT_VARIABLE pil_missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT pil_missing)
    add_test(NAME icon_matches_sprite
             COMMAND /usr/bin/python3 -B "${CMAKE_CURRENT_SOURCE_DIR}/tools/app_icon.py" --check
                     "${CMAKE_CURRENT_SOURCE_DIR}/data/sprites/hivardek.png"
                     "${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons")
    set_tests_properties(icon_matches_sprite PROPERTIES LABELS package)
  else()
    message(STATUS "Debian's python3-pil is missing: icon_matches_sprite is not run")
  endif()
endif()
