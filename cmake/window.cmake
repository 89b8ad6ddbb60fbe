# The game window: SDL2 with OpenGL ES 3 (desktop GL 3.3 core as the fallback). GL entry
# points are loaded through SDL at run time, so nothing links against a GL library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdl/*.cpp)
if(SDL_SOURCES)
  add_library(barong_sdl STATIC ${SDL_SOURCES})
  target_link_libraries(barong_sdl PUBLIC barong_engine PkgConfig::SDL2 PkgConfig::FONTCONFIG)
  target_include_directories(barong_sdl SYSTEM PUBLIC /usr/include/stb)
  if(EXISTS ${CMAKE_SOURCE_DIR}/apps/barong/main.cpp)
    add_executable(barong ${CMAKE_SOURCE_DIR}/apps/barong/main.cpp)
    # The shared start-up (command line, preferences, input scripts) comes from app.
    target_link_libraries(barong PRIVATE barong_sdl barong_app barong_autopilot barong_content)
  endif()
endif()
