# The Wayland backend's tests: its keyboard translation without a
# compositor, and the saver on a headless sway of each test's own (skipped
# where sway is missing, or too old for the session lock).  Each test has
# its own compositor, so they may run side by side; they are not "e2e", which
# runs again under an X window manager.
if(GOURDLIGHT_WAYLAND_BUILT)
  # The tests' own input devices, each a small client of a protocol whose
  # description is written down beside it.
  foreach(device keyboard:virtual-keyboard-unstable-v1 pointer:virtual-pointer-unstable-v1)
    string(REPLACE ":" ";" parts ${device})
    list(GET parts 0 kind)
    list(GET parts 1 protocol)
    set(xml ${CMAKE_CURRENT_LIST_DIR}/${kind}/${protocol}.xml)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/test-${kind}-protocol)
    file(MAKE_DIRECTORY ${generated})
    add_custom_command(
      OUTPUT ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${generated}/${protocol}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${generated}/${protocol}-protocol.c
      DEPENDS ${xml})
    add_executable(gourdlight_test_${kind} ${CMAKE_CURRENT_LIST_DIR}/${kind}/test_${kind}.cpp
                   ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c)
    target_include_directories(gourdlight_test_${kind} PRIVATE ${generated} ${PROJECT_SOURCE_DIR})
    target_link_libraries(gourdlight_test_${kind} PRIVATE PkgConfig::WAYLAND_CLIENT PkgConfig::XKBCOMMON)
  endforeach()

  file(GLOB wayland_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(test_wayland ${wayland_test_sources} ${CMAKE_CURRENT_LIST_DIR}/../e2e/xvfb_harness.cpp)
  target_link_libraries(test_wayland PRIVATE gourdlight_test_support)
  target_compile_definitions(test_wayland PRIVATE
    GOURDLIGHT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GOURDLIGHT_BINARY="$<TARGET_FILE:gourdlight>"
    GOURDLIGHT_TEST_KEYBOARD="$<TARGET_FILE:gourdlight_test_keyboard>"
    GOURDLIGHT_TEST_POINTER="$<TARGET_FILE:gourdlight_test_pointer>")
  add_dependencies(test_wayland gourdlight gourdlight_test_keyboard gourdlight_test_pointer)
  gtest_discover_tests(test_wayland DISCOVERY_TIMEOUT 60 PROPERTIES LABELS wayland TIMEOUT 300)
endif()
