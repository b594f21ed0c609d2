# The browser build (emscripten): the libraries built for it by scripts/deps-web, as the same
# target names the desktop build gets from find_package, and the settings every file shares.

set(IRON_WEB_LIBS "${PROJECT_SOURCE_DIR}/build-web/libs" CACHE PATH "Bullet, SDL2 and SQLite built for the browser")
if(NOT EXISTS "${IRON_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${IRON_WEB_LIBS}: run scripts/deps-web (make web does)")
endif()
set(IRON_TESTS OFF CACHE BOOL "" FORCE)
set(IRON_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(IRON_FUZZ OFF CACHE BOOL "" FORCE)

# C++ exceptions are off by default in emscripten; the game reports bad data with them.
add_compile_options(-fexceptions)
# Its C++ library has coroutines only as <experimental/coroutine>, which clang calls deprecated.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)

set(web_include "${IRON_WEB_LIBS}/include")

# No threads in the browser build: it runs from any static host, without cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${IRON_WEB_LIBS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}")

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${IRON_WEB_LIBS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2")

set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_LIBRARIES "${IRON_WEB_LIBS}/lib/libBulletDynamics.a" "${IRON_WEB_LIBS}/lib/libBulletCollision.a"
  "${IRON_WEB_LIBS}/lib/libLinearMath.a")

# Header-only libraries: the Debian -dev packages' headers, copied beside the others so the
# compiler never looks into the desktop's /usr/include.
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(stb STATIC "${PROJECT_SOURCE_DIR}/src/platform/web/stb_implementation.c")
target_include_directories(stb SYSTEM PUBLIC "${web_include}")

# WebGL 2 is OpenGL ES 3.0: the renderer's one code path, with the ES shader version line.
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_OPTIONS
  "-sUSE_WEBGL2=1;-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# iron_web_program(TARGET): links TARGET as the page's .js and .wasm, with the assets and the
# interface font packed beside them, and the page's script (pre.js) in front.
function(iron_web_program target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(pre ${PROJECT_SOURCE_DIR}/src/platform/web/pre.js)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString']"
    # SDL's browser sound calls page functions the link must keep (named in a file: a '$' on
    # the command line would meet the shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/src/platform/web/library_funcs.json"
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@/assets/fonts/DejaVuSans.ttf")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${pre}")
endfunction()
