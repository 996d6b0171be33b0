# Installation and the Debian package. The game runs in the directory that holds data/ and writes its
# log and record there, so the binary stays off PATH and the quarnet on PATH is a launcher that starts
# it in the player's own game directory.
#
# Two layouts of the same files: `cmake --install` puts the launcher in bin, the game in
# libexec/quarnet and the data in share/quarnet; the Debian package uses Debian's layout for games
# (usr/games, usr/lib/games/quarnet, usr/share/games/quarnet). The package's files are the install
# component "debian", which a plain install leaves out.
include(GNUInstallDirs)

set(QUARNET_APPSTREAM_ID example.c_seed_f2fd0e1a.quarnet)
set(CPACK_PACKAGE_CONTACT "Quarnet maintainers <maintainers@users.noreply.c-seed-f2fd0e1a.example>")
# From SOURCE_DATE_EPOCH when the build has one (cmake/reproducible.cmake).
string(TIMESTAMP QUARNET_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP QUARNET_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The copyright file, made from the sources of everything the game holds. setup keeps the sources of
# raylib and GLFW, with their Debian copyright files, beside the libraries it built from them.
set(QUARNET_RAYLIB_SOURCE "${QUARNET_DEPS_PREFIX}/src/raylib" CACHE PATH "raylib's Debian source tree")
set(QUARNET_GLFW_SOURCE "${QUARNET_DEPS_PREFIX}/src/glfw" CACHE PATH "GLFW's Debian source tree")
foreach(source QUARNET_RAYLIB_SOURCE QUARNET_GLFW_SOURCE)
  if(NOT EXISTS "${${source}}/debian/copyright")
    message(FATAL_ERROR "${source}: no Debian source tree at ${${source}}; run scripts/setup")
  endif()
endforeach()
# raylib's exported target records the platform and graphics it was built for; GLFW is built for X11.
file(STRINGS "${QUARNET_DEPS_PREFIX}/lib/cmake/raylib/raylib-targets.cmake" raylib_definitions
     REGEX "INTERFACE_COMPILE_DEFINITIONS")
string(REGEX REPLACE ".*INTERFACE_COMPILE_DEFINITIONS \"([^\"]*)\".*" "\\1" raylib_definitions
       "${raylib_definitions}")
string(REPLACE ";" "," raylib_definitions "${raylib_definitions}")
file(GLOB font_licences CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/data/fonts/*.LICENSE")
set(copyright "${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright")
add_custom_command(
  OUTPUT "${copyright}"
  COMMAND /usr/bin/python3 -B "${CMAKE_CURRENT_SOURCE_DIR}/packaging/make_copyright.py" "${copyright}"
          "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CXX_COMPILER}" "${RAYLIB_INCLUDE_DIR}"
          "raylib=${QUARNET_RAYLIB_SOURCE}:${RAYLIB_LIBRARY}:${raylib_definitions}"
          "glfw=${QUARNET_GLFW_SOURCE}:${GLFW_LIBRARY}:_GLFW_X11"
  DEPENDS packaging/make_copyright.py LICENSE ${font_licences} "${RAYLIB_LIBRARY}" "${GLFW_LIBRARY}"
          "${QUARNET_RAYLIB_SOURCE}/debian/copyright" "${QUARNET_GLFW_SOURCE}/debian/copyright"
  COMMENT "Writing the copyright file"
  VERBATIM)
add_custom_target(quarnet_copyright ALL DEPENDS "${copyright}")

# A text file compressed the way Debian wants it: at most, without a name or a time inside.
function(quarnet_gzip input output)
  execute_process(COMMAND gzip -9 -n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${input} failed")
  endif()
endfunction()

configure_file(packaging/changelog.in packaging/changelog @ONLY)
quarnet_gzip("${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog" "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz")
configure_file(packaging/quarnet.metainfo.xml.in "packaging/${QUARNET_APPSTREAM_ID}.metainfo.xml" @ONLY)

# One installed tree. BINDIR, GAMEDIR and DATADIR are relative to the prefix: the launcher finds the
# game from its own place. MAN_DATA and MAN_GAME say in the manual page where the data and the game are.
function(quarnet_install_tree component bindir gamedir datadir man_data man_game)
  foreach(dir bindir gamedir datadir)
    if(IS_ABSOLUTE "${${dir}}")
      message(FATAL_ERROR "${dir} must be relative to the prefix: the launcher finds the game from its own place")
    endif()
  endforeach()
  set(where COMPONENT ${component} ${ARGN})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/packaging/${component}")

  install(TARGETS quarnet RUNTIME DESTINATION "${gamedir}" ${where})
  install(DIRECTORY data/ DESTINATION "${datadir}" ${where})

  file(RELATIVE_PATH QUARNET_BINDIR_TO_PREFIX "/prefix/${bindir}" "/prefix")
  set(QUARNET_GAME_PATH "${gamedir}/quarnet")
  set(QUARNET_DATA_PATH "${datadir}")
  configure_file(packaging/quarnet-launcher.sh.in "${out}/quarnet-launcher.sh" @ONLY)
  install(PROGRAMS "${out}/quarnet-launcher.sh" DESTINATION "${bindir}" RENAME quarnet ${where})

  set(QUARNET_MAN_DATA "${man_data}")
  set(QUARNET_MAN_GAME "${man_game}")
  configure_file(packaging/quarnet.6.in "${out}/quarnet.6" @ONLY)
  quarnet_gzip("${out}/quarnet.6" "${out}/quarnet.6.gz")
  install(FILES "${out}/quarnet.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" ${where})

  install(FILES packaging/quarnet.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" ${where})
  # Made from the player sprite by tools/app_icon.py.
  foreach(size 16 32 48 64 128 256)
    install(FILES "packaging/icons/quarnet-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME quarnet.png
            ${where})
  endforeach()
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/packaging/${QUARNET_APPSTREAM_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" ${where})
  install(FILES "${copyright}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quarnet" ${where})

  # For the launcher test.
  set(QUARNET_${component}_PATHS "${bindir}" "${QUARNET_GAME_PATH}" "${QUARNET_DATA_PATH}" PARENT_SCOPE)
endfunction()

quarnet_install_tree(fhs "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_LIBEXECDIR}/quarnet"
                     "${CMAKE_INSTALL_DATADIR}/quarnet/data"
                     "\\fIshare/quarnet/data\\fP under the installation prefix"
                     ".IR libexec/quarnet/quarnet \" under the installation prefix\"")
quarnet_install_tree(debian games lib/games/quarnet share/games/quarnet/data
                     "\\fI/usr/share/games/quarnet/data\\fP"
                     ".I /usr/lib/games/quarnet/quarnet"
                     EXCLUDE_FROM_ALL)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz" DESTINATION share/doc/quarnet
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME quarnet
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnet)
set(CPACK_PACKAGE_VENDOR "Quarnet maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 2D arcade shooter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Steer along the bottom of the battlefield and shoot the enemies that fall\n"
       "from above, faster and faster; one that gets through ends the game. The\n"
       "best score is kept for each player.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_permissions.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_member_modes.cmake")
# cpack takes the package's file times from SOURCE_DATE_EPOCH in its own environment.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake"
       CONTENT "set(ENV{SOURCE_DATE_EPOCH} \"$ENV{SOURCE_DATE_EPOCH}\")\n")
  set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake")
endif()
# dpkg-shlibdeps adds what the binary links (libc6, libstdc++6, libgcc-s1, libx11-6). raylib and GLFW
# are linked in statically and open the rest at run time: GLFW needs libGL.so.1 and uses the X
# extension libraries when they are there; miniaudio plays through libpulse.so.0 or libasound.so.2.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libasound2 | libpulse0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxi6, libxinerama1, libxrandr2")
include(CPack)

# Builds the package, installs it with dpkg into a root of its own, starts the installed game and
# removes the package again; and checks the package as Debian's tools do. A sanitizer build is no
# build to package.
if(QUARNET_TESTS AND NOT QUARNET_SANITIZE)
  add_test(NAME package_install
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh"
                   "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  set_tests_properties(package_install PROPERTIES LABELS package TIMEOUT 600 SKIP_RETURN_CODE 77)
  add_test(NAME package_lint
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/lint_test.sh" "${CMAKE_BINARY_DIR}"
                   "${QUARNET_APPSTREAM_ID}")
  set_tests_properties(package_lint PROPERTIES LABELS package TIMEOUT 600)
endif()
if(QUARNET_TESTS)
  # The launcher in each layout.
  foreach(layout fhs debian)
    add_test(NAME launcher_${layout}
             COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/launcher_test.sh"
                     "${CMAKE_CURRENT_BINARY_DIR}/packaging/${layout}/quarnet-launcher.sh"
                     ${QUARNET_${layout}_PATHS})
    set_tests_properties(launcher_${layout} PROPERTIES LABELS package)
  endforeach()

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
