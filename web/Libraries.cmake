# The browser build's libraries, as the native build names them: SDL2, SDL2_ttf, freetype and
# SQLite built by web/libs.sh into SHOOTER_WEB_PREFIX, plus the header-only glm and JSON that
# web/build.sh links into its include/header-only.
set(SHOOTER_WEB_PREFIX "" CACHE PATH "Where web/libs.sh installed the browser build's libraries")
if(NOT SHOOTER_WEB_PREFIX)
  message(FATAL_ERROR "set SHOOTER_WEB_PREFIX to the folder web/libs.sh prints")
endif()
set(web_include ${SHOOTER_WEB_PREFIX}/include)
set(web_lib ${SHOOTER_WEB_PREFIX}/lib)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${web_include}/SDL2 ${CMAKE_SOURCE_DIR}/web/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2.a)
add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE SYSTEM INTERFACE ${web_include})
target_link_libraries(PkgConfig::SQLITE INTERFACE ${web_lib}/libsqlite3.a)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include}/header-only)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include}/header-only)
add_library(Threads::Threads INTERFACE IMPORTED)

# The libc++ of Debian's emscripten lacks two C++20 pieces; web/include stands in for them.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
