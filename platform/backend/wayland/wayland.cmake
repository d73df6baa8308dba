# The native Wayland backend, where libwayland-client, xkbcommon and the
# system's protocol descriptions are there to build it; the protocol code is
# made here by wayland-scanner.  The session lock is built only when
# wayland-protocols has it (its staging folder, from version 1.25 on).
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET GLOBAL wayland-client)
pkg_check_modules(XKBCOMMON IMPORTED_TARGET GLOBAL xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner)

set(xdg_shell_xml ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml)
set(session_lock_xml ${WAYLAND_PROTOCOLS_DIR}/staging/ext-session-lock/ext-session-lock-v1.xml)

if(NOT WAYLAND_CLIENT_FOUND OR NOT XKBCOMMON_FOUND OR NOT WAYLAND_SCANNER OR NOT EXISTS ${xdg_shell_xml})
  message(STATUS "Wayland backend: not built (needs libwayland-dev, libxkbcommon-dev, wayland-protocols)")
  target_sources(gourdlight_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wayland_unavailable.cpp)
  set(GOURDLIGHT_WAYLAND_BUILT OFF CACHE INTERNAL "")
else()
  set(GOURDLIGHT_WAYLAND_BUILT ON CACHE INTERNAL "")

set(generated ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${generated})
# The layer shell is no Debian package's: its description is ours.
set(protocols xdg-shell:${xdg_shell_xml}
              wlr-layer-shell-unstable-v1:${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-layer-shell-unstable-v1.xml)
set(session_lock 0)
if(EXISTS ${session_lock_xml})
  list(APPEND protocols ext-session-lock-v1:${session_lock_xml})
  set(session_lock 1)
else()
  message(STATUS "Wayland backend: no ext-session-lock-v1 in wayland-protocols; a protected saver refuses on Wayland")
endif()

# Made while configuring: the platform's target lives in another directory,
# and a build step's outputs are not seen across directories.  Each file is
# written aside and put in place only when it differs, so that configuring
# again (scripts/run does, every time) leaves the build nothing to redo.
foreach(entry ${protocols})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 xml)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
  foreach(kind client-header:${name}-client-protocol.h private-code:${name}-protocol.c)
    string(REPLACE ":" ";" kind_parts ${kind})
    list(GET kind_parts 0 mode)
    list(GET kind_parts 1 file)
    execute_process(COMMAND ${WAYLAND_SCANNER} ${mode} ${xml} ${generated}/${file}.new COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${generated}/${file}.new ${generated}/${file} ONLY_IF_DIFFERENT)
    file(REMOVE ${generated}/${file}.new)
  endforeach()
  target_sources(gourdlight_platform PRIVATE ${generated}/${name}-protocol.c)
endforeach()

file(GLOB wayland_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM wayland_sources ${CMAKE_CURRENT_LIST_DIR}/wayland_unavailable.cpp)
target_sources(gourdlight_platform PRIVATE ${wayland_sources})
target_include_directories(gourdlight_platform PRIVATE ${generated})
target_compile_definitions(gourdlight_platform PRIVATE GOURDLIGHT_SESSION_LOCK=${session_lock})
target_link_libraries(gourdlight_platform PUBLIC PkgConfig::WAYLAND_CLIENT PkgConfig::XKBCOMMON)

  # The listener tables name the events of the versions bound here; the ones a
  # newer libwayland adds for later versions are never sent to us and stay
  # null.
  set_source_files_properties(${wayland_sources} DIRECTORY ${PROJECT_SOURCE_DIR}
                              PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
endif()
