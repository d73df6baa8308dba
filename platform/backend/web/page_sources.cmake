# Which platform sources the web page builds, one service folder at a time
# (`service`, `service_sources`): the web backend instead of SDL's, the glyph
# table instead of the TrueType renderer, the browser's storage instead of
# profile files on disk, and none of the headless backend's file writers.
if(service STREQUAL "backend/sdl")
  file(GLOB service_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backend/web/*.cpp)
endif()
list(FILTER service_sources EXCLUDE REGEX
  "/(gdi/(ttf_glyphs|font_library)|kernel/profile_storage|headless/(png_file|gif_file|gif_animation|headless_screenshot_file))\\.cpp$")
