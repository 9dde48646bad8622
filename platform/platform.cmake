# SPDX-License-Identifier: GPL-3.0-or-later
# The two kits behind platform/kit.h. A program links exactly one, and
# links it whole: the kits are object libraries, so the game's calls find
# the kit wherever it stands on the link line.

# Files read from outside, checked before they are read: plain POSIX work
# that the kits and every folder of the game use alike.
add_library(readable_file STATIC platform/readable_file.cpp)
kelvaran_include_root(readable_file PUBLIC platform)
target_link_libraries(kelvaran_kit INTERFACE readable_file)

# Kit calls as lines of text, shared by the recording kit's log and the
# SDL2 kit's trace.
add_library(kit_trace STATIC platform/kit_trace.cpp)
target_link_libraries(kit_trace PUBLIC kelvaran_kit)

# The real kit on SDL2: window and its choices, renderer choice, pacing,
# display list, showing the picture, keyboard, game pads and mouse,
# pictures, text, sound, and what it has to tell the program: notes, its
# trace and frame log when asked.
add_library(kit_sdl OBJECT
  platform/kit_sdl.cpp
  platform/kit_sdl_audio.cpp
  platform/kit_sdl_display_list.cpp
  platform/kit_sdl_endings.cpp
  platform/kit_sdl_fonts.cpp
  platform/kit_sdl_frame_log.cpp
  platform/kit_sdl_gamepad.cpp
  platform/kit_sdl_icon.cpp
  platform/kit_sdl_images.cpp
  platform/kit_sdl_keys.cpp
  platform/kit_sdl_mixer.cpp
  platform/kit_sdl_news.cpp
  platform/kit_sdl_pacing.cpp
  platform/kit_sdl_png.cpp
  platform/kit_sdl_pointer.cpp
  platform/kit_sdl_renderer.cpp
  platform/kit_sdl_scaler.cpp
  platform/kit_sdl_show.cpp
  platform/kit_sdl_sounds.cpp
  platform/kit_sdl_stderr.cpp
  platform/kit_sdl_text.cpp
  platform/kit_sdl_trace.cpp
  platform/kit_sdl_window.cpp
  # Last, so that its Xlib macros reach no file after it in a unity batch.
  platform/kit_sdl_x11.cpp
)
# Xlib for what the kit asks the X server itself (kit_sdl_x11.cpp).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(kit_sdl PUBLIC kelvaran_kit kit_trace PRIVATE PkgConfig::SDL2 PkgConfig::X11
                      ${CMAKE_DL_LIBS})
target_include_directories(kit_sdl PRIVATE ${SDL2_MIXER_INCLUDE_DIRS})

# The recording kit: no window, a scripted keyboard and mouse, every call logged.
add_library(kit_record OBJECT platform/kit_record.cpp)
target_link_libraries(kit_record PUBLIC kelvaran_kit kit_trace)
