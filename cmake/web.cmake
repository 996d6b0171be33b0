# The game for web browsers, built with Emscripten (emcmake, see scripts/web): the game's own sources,
# raylib built for the web by scripts/setup --web, a page of our own and the game data packed beside
# them. The site lands in <build>/site.
set(QUARNET_WEB_DEPS_PREFIX "${CMAKE_CURRENT_SOURCE_DIR}/.deps/prefix-web" CACHE PATH
    "Where scripts/setup --web installed raylib for the web")
find_path(RAYLIB_WEB_INCLUDE_DIR raylib.h PATHS "${QUARNET_WEB_DEPS_PREFIX}/include"
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(RAYLIB_WEB_LIBRARY libraylib.a PATHS "${QUARNET_WEB_DEPS_PREFIX}/lib"
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# nlohmann-json is a header-only Debian package. Only its own folder is put on the include path:
# the rest of /usr/include belongs to the host's C library, not Emscripten's.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_include "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${json_include}")
file(CREATE_LINK "${NLOHMANN_JSON_DIR}/nlohmann" "${json_include}/nlohmann" SYMBOLIC)

add_library(quarnet_game STATIC ${QUARNET_GAME_SOURCES} app/network_worker_web.cpp)
target_include_directories(quarnet_game PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${RAYLIB_WEB_INCLUDE_DIR}")
target_include_directories(quarnet_game SYSTEM PUBLIC "${json_include}")
quarnet_strict_warnings(quarnet_game)

set(site "${CMAKE_BINARY_DIR}/site")
add_executable(quarnet app/main_web.cpp app/web_platform.cpp app/web_sleep.cpp)
target_link_libraries(quarnet PRIVATE quarnet_game "${RAYLIB_WEB_LIBRARY}")
quarnet_strict_warnings(quarnet)
set_target_properties(quarnet PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}")

file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/data/*")
set(page_files "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html" "${CMAKE_CURRENT_SOURCE_DIR}/web/page.js"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.js")
# Asyncify lets raylib's web platform give the page back to the browser from inside a frame (its
# event polling and WaitTime); no threads, so the page needs no cross-origin isolation. raylib's web
# platform asks for explicit buffer swaps, which a plain canvas gets through an offscreen
# framebuffer.
target_link_options(quarnet PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sOFFSCREEN_FRAMEBUFFER=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=stringToNewUTF8
  -lidbfs.js
  "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web/shell.js"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/data@/data"
  "--exclude-file=*.LICENSE"
)
set_property(TARGET quarnet APPEND PROPERTY LINK_DEPENDS ${data_files} ${page_files})

# The page, with the sizes and checksums of what it loads, and the licences of what the site holds.
find_program(QUARNET_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET quarnet POST_BUILD
  COMMAND "${QUARNET_PYTHON}" -B "${CMAKE_CURRENT_SOURCE_DIR}/web/make_site.py"
          --source "${CMAKE_CURRENT_SOURCE_DIR}" --site "${site}"
          --raylib-licence "${QUARNET_WEB_DEPS_PREFIX}/share/licenses/raylib.LICENSE"
  VERBATIM)
