# The browser build, configured by scripts/web.sh with emcmake: the same sources as the desktop
# build, with the browser's own frame loop and settings store (src/platform/web) in place of the
# desktop's. It makes two programs from one library:
#   convoy.js/.wasm/.data  the game for the page in web/ (WebGL 2, WebAudio, IndexedDB)
#   convoy-node.js/.wasm   the same game under node, for headless runs on the real files
set(CONVOY_WEB_DEPS "" CACHE PATH "The prefix holding SDL2 and Bullet built with emscripten")
set(CONVOY_WEB_INCLUDE "" CACHE PATH "A folder holding the nlohmann/ and stb/ headers")
if(NOT EXISTS "${CONVOY_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${CONVOY_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "CONVOY_WEB_DEPS (${CONVOY_WEB_DEPS}) holds no SDL2 and Bullet for the browser; scripts/web.sh builds them")
endif()
set(CONVOY_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/*.cpp)
# main() goes into each program; the desktop's frame loop and font lookup give way to the
# browser's.
list(FILTER WEB_SOURCES EXCLUDE REGEX
  "src/app/main\\.cpp$|src/platform/render/FrameLoop\\.cpp$|src/platform/sdl/FontLookup\\.cpp$")
add_library(convoy_web_game STATIC ${WEB_SOURCES})
# The game's data files: read from the checkout under node; embedded at the same path in the page.
set(CONVOY_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data)
set_source_files_properties(src/platform/services/DataFiles.cpp PROPERTIES
  COMPILE_DEFINITIONS "CONVOY_SOURCE_DATA_DIR=\"${CONVOY_DATA_DIR}\"")
# libc++ 13 has the coroutine types only under std::experimental, which clang 14 warns of.
target_compile_options(convoy_web_game PUBLIC -Wno-deprecated-experimental-coroutine)
target_include_directories(convoy_web_game PUBLIC src)
target_compile_definitions(convoy_web_game PRIVATE CONVOY_VERSION="${PROJECT_VERSION}")
target_include_directories(convoy_web_game SYSTEM PUBLIC
  ${CONVOY_WEB_DEPS}/include/SDL2 ${CONVOY_WEB_DEPS}/include/bullet ${CONVOY_WEB_INCLUDE})
target_link_libraries(convoy_web_game PUBLIC
  ${CONVOY_WEB_DEPS}/lib/libSDL2.a
  ${CONVOY_WEB_DEPS}/lib/libBulletDynamics.a ${CONVOY_WEB_DEPS}/lib/libBulletCollision.a
  ${CONVOY_WEB_DEPS}/lib/libLinearMath.a)
target_link_options(convoy_web_game PUBLIC
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lopenal)

add_executable(convoy_web src/app/main.cpp)
set_target_properties(convoy_web PROPERTIES OUTPUT_NAME convoy SUFFIX .js)
target_link_libraries(convoy_web PRIVATE convoy_web_game)
target_link_options(convoy_web PRIVATE
  -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CONVOY_FONT}@${CONVOY_FONT}" "--preload-file=${CONVOY_DATA_DIR}@${CONVOY_DATA_DIR}")
file(GLOB CONVOY_DATA_FILES CONFIGURE_DEPENDS ${CONVOY_DATA_DIR}/*)
set_property(TARGET convoy_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js ${CONVOY_DATA_FILES})

add_executable(convoy_node src/app/main.cpp)
set_target_properties(convoy_node PROPERTIES OUTPUT_NAME convoy-node SUFFIX .js)
target_link_libraries(convoy_node PRIVATE convoy_web_game)
target_link_options(convoy_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
