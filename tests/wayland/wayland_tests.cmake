# The Wayland backend's tests: its keyboard translation without a
# compositor, and the saver on a headless sway of each test's own (skipped
# where sway is missing, or too old for the session lock).  Each test has
# its own compositor, so they may run side by side; they are not "e2e", which
# runs again under an X window manager.
if(GOURDLIGHT_WAYLAND_BUILT)
  set(keyboard_xml ${CMAKE_CURRENT_LIST_DIR}/keyboard/virtual-keyboard-unstable-v1.xml)
  set(keyboard_generated ${CMAKE_CURRENT_BINARY_DIR}/test-keyboard-protocol)
  file(MAKE_DIRECTORY ${keyboard_generated})
  add_custom_command(
    OUTPUT ${keyboard_generated}/virtual-keyboard-unstable-v1-client-protocol.h
           ${keyboard_generated}/virtual-keyboard-unstable-v1-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${keyboard_xml}
            ${keyboard_generated}/virtual-keyboard-unstable-v1-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${keyboard_xml} ${keyboard_generated}/virtual-keyboard-unstable-v1-protocol.c
    DEPENDS ${keyboard_xml})
  add_executable(gourdlight_test_keyboard ${CMAKE_CURRENT_LIST_DIR}/keyboard/test_keyboard.cpp
                 ${keyboard_generated}/virtual-keyboard-unstable-v1-client-protocol.h
                 ${keyboard_generated}/virtual-keyboard-unstable-v1-protocol.c)
  target_include_directories(gourdlight_test_keyboard PRIVATE ${keyboard_generated})
  target_link_libraries(gourdlight_test_keyboard PRIVATE PkgConfig::WAYLAND_CLIENT PkgConfig::XKBCOMMON)

  file(GLOB wayland_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(test_wayland ${wayland_test_sources} ${CMAKE_CURRENT_LIST_DIR}/../e2e/xvfb_harness.cpp)
  target_link_libraries(test_wayland PRIVATE gourdlight_test_support)
  target_compile_definitions(test_wayland PRIVATE
    GOURDLIGHT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GOURDLIGHT_BINARY="$<TARGET_FILE:gourdlight>"
    GOURDLIGHT_TEST_KEYBOARD="$<TARGET_FILE:gourdlight_test_keyboard>")
  add_dependencies(test_wayland gourdlight gourdlight_test_keyboard)
  gtest_discover_tests(test_wayland DISCOVERY_TIMEOUT 60 PROPERTIES LABELS wayland TIMEOUT 300)
endif()
