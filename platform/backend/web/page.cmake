# The web page: the whole program around the web backend, built with
# emscripten into index.html, index.js and index.wasm.  The tools that make
# its data (the resources, the glyph table) run on the host, so they are
# built first by a host configure of this same project, with the host's
# compiler, in host/ under the page's build directory.
include(ExternalProject)
set(host_dir ${CMAKE_BINARY_DIR}/host)
ExternalProject_Add(host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOURDLIGHT_BUILD_TESTS=OFF -DGOURDLIGHT_BUILD_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target embed_resources glyph_table
  BUILD_BYPRODUCTS ${host_dir}/tools/embed_resources ${host_dir}/tools/glyph_table
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
add_executable(embed_resources IMPORTED)
set_target_properties(embed_resources PROPERTIES IMPORTED_LOCATION ${host_dir}/tools/embed_resources)
add_dependencies(embed_resources host_tools)

add_library(gourdlight_platform STATIC)
target_include_directories(gourdlight_platform PUBLIC ${PROJECT_SOURCE_DIR})
add_subdirectory(platform)

# The dialog templates' 8 points are 11 pixels at 96 dots per inch: the
# regular face for the text, the bold one for captions.
set(glyph_faces ${CMAKE_BINARY_DIR}/glyph_faces.cpp)
add_custom_command(
  OUTPUT ${glyph_faces}
  COMMAND ${host_dir}/tools/glyph_table ${glyph_faces} 11 11b
  DEPENDS host_tools
  COMMENT "Rendering the dialog faces")
target_sources(gourdlight_platform PRIVATE ${glyph_faces})

add_library(gourdlight_core STATIC)
target_include_directories(gourdlight_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(gourdlight_core PUBLIC gourdlight_platform)
foreach(folder resources shell password settings scene render)
  add_subdirectory(${folder})
endforeach()

set(web_dir ${PROJECT_SOURCE_DIR}/platform/backend/web)
add_executable(gourdlight_page
  ${PROJECT_SOURCE_DIR}/app/web/page_main.cpp
  ${PROJECT_SOURCE_DIR}/app/web/page_options.cpp
  ${PROJECT_SOURCE_DIR}/app/recording_options.cpp
  ${PROJECT_SOURCE_DIR}/app/number_text.cpp)
target_link_libraries(gourdlight_page PRIVATE gourdlight_core)
set_target_properties(gourdlight_page PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${web_dir}/web_page.js;${web_dir}/index.html")
# ASYNCIFY lets the program's message loops wait the way they always did
# (GetMessage, the nested loops of DialogBox and MessageBox): a wait hands
# the page back to the browser and resumes where it stopped.  The only wait
# is gourdlight_wait.
target_link_options(gourdlight_page PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[gourdlight_wait]
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # The page is small already; minifying it would need a tool Debian lacks.
  -sMINIFY_HTML=0
  --js-library ${web_dir}/web_page.js
  --shell-file ${web_dir}/index.html)
