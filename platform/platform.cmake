# The two kits behind platform/kit.h. A program links exactly one, and
# links it whole: the kits are object libraries, so the game's calls find
# the kit wherever it stands on the link line.

# The real kit on SDL2: window and its settings, renderer choice, pacing,
# display list, keyboard and game pads, pictures, text.
add_library(kit_sdl OBJECT
  platform/kit_sdl.cpp
  platform/kit_sdl_display_list.cpp
  platform/kit_sdl_fonts.cpp
  platform/kit_sdl_frame_log.cpp
  platform/kit_sdl_gamepad.cpp
  platform/kit_sdl_icon.cpp
  platform/kit_sdl_images.cpp
  platform/kit_sdl_keys.cpp
  platform/kit_sdl_pacing.cpp
  platform/kit_sdl_png.cpp
  platform/kit_sdl_renderer.cpp
  platform/kit_sdl_settings.cpp
  platform/kit_sdl_sounds.cpp
  platform/kit_sdl_text.cpp
  platform/kit_sdl_window.cpp
)
target_link_libraries(kit_sdl PUBLIC kelvaran_kit PRIVATE PkgConfig::SDL2)

# The recording kit: no window, a scripted keyboard, every call logged.
add_library(kit_record OBJECT platform/kit_record.cpp)
target_link_libraries(kit_record PUBLIC kelvaran_kit)
