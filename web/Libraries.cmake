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

# GoogleTest for the unit tests under node, built by web/tests/googletest.sh.
if(SHOOTER_TESTS)
  set(SHOOTER_WEB_GTEST "" CACHE PATH "Where web/tests/googletest.sh installed GoogleTest for the browser build")
  if(NOT SHOOTER_WEB_GTEST)
    message(FATAL_ERROR "set SHOOTER_WEB_GTEST to the folder web/tests/googletest.sh prints")
  endif()
  add_library(GTest::gtest INTERFACE IMPORTED)
  target_include_directories(GTest::gtest SYSTEM INTERFACE ${SHOOTER_WEB_GTEST}/include)
  target_link_libraries(GTest::gtest INTERFACE ${SHOOTER_WEB_GTEST}/lib/libgtest.a)
  add_library(GTest::gtest_main INTERFACE IMPORTED)
  target_link_libraries(GTest::gtest_main INTERFACE ${SHOOTER_WEB_GTEST}/lib/libgtest_main.a GTest::gtest)
endif()

# The libc++ of Debian's emscripten lacks two C++20 pieces; web/include stands in for them.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
