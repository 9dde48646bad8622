# The real kit on SDL2.
add_library(kit_sdl STATIC
  platform/kit_sdl.cpp
  platform/kit_sdl_keys.cpp
  platform/kit_sdl_images.cpp
  platform/kit_sdl_text.cpp
  platform/kit_sdl_fonts.cpp
)
target_include_directories(kit_sdl PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kit_sdl PUBLIC PkgConfig::SDL2)
