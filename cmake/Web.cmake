# The browser build (Emscripten): the libraries come as imported targets from the prefix that
# scripts/web-deps.sh builds, under the names the desktop build finds them by.
set(RESTAURANT_WEB_DEPS "" CACHE PATH "Library prefix made by scripts/web-deps.sh")
if(NOT EXISTS "${RESTAURANT_WEB_DEPS}/.complete")
  message(FATAL_ERROR "RESTAURANT_WEB_DEPS must name a finished prefix of scripts/web-deps.sh (got '${RESTAURANT_WEB_DEPS}')")
endif()
set(_deps ${RESTAURANT_WEB_DEPS})

function(restaurant_web_import target library include_dir)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${_deps}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endfunction()
function(restaurant_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_deps}/include)
endfunction()

restaurant_web_import(SDL2::SDL2 libSDL2.a ${_deps}/include/SDL2)
restaurant_web_import(box2d::box2d libbox2d.a ${_deps}/include)
restaurant_web_headers(glm::glm)
restaurant_web_headers(nlohmann_json::nlohmann_json)
restaurant_web_import(GTest::gtest libgtest.a ${_deps}/include)
restaurant_web_import(GTest::gtest_main libgtest_main.a ${_deps}/include)
set_target_properties(GTest::gtest_main PROPERTIES INTERFACE_LINK_LIBRARIES GTest::gtest)
set(RECAST_INCLUDE_DIR ${_deps}/include)
set(RECAST_LIB ${_deps}/lib/libRecast.a)
set(DETOUR_LIB ${_deps}/lib/libDetour.a)
set(DETOUR_CROWD_LIB ${_deps}/lib/libDetourCrowd.a)
set(STB_INCLUDE_DIR ${_deps}/include)
set(STB_LIB ${_deps}/lib/libstb.a)
set(IMGUI_INCLUDE_DIR ${_deps}/include)
set(IMGUI_LIB ${_deps}/lib/libimgui.a)
# WebGL 2 comes with the compiler's runtime: no GL loader, no offscreen context library.
set(RESTAURANT_GL_LIBS)

# Data errors are exceptions that carry the game's message, so exceptions stay on. libc++ 13
# keeps the coroutine library under std::experimental (see platform/Coroutine.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Programs that run under node (tests, headless runs) read and write the real file system.
function(restaurant_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
endfunction()

# The page: index.html with its .js, .wasm and the .data package of content and fonts
# (RESTAURANT_WEB_FONTS: a folder holding the subset fonts, made by scripts/web.sh).
set(RESTAURANT_WEB_FONTS "" CACHE PATH "Folder of the page's subset fonts")
function(restaurant_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set(_font_dir /usr/share/fonts/truetype/dejavu)
  set(_fonts ${RESTAURANT_WEB_FONTS})
  if(NOT _fonts)
    set(_fonts ${_font_dir})  # whole fonts, for builds that only test (scripts/web.sh subsets them)
  endif()
  # SDL's browser audio calls two runtime helpers that the compiler leaves out unless named.
  set(_runtime_list ${CMAKE_BINARY_DIR}/web-runtime-functions.json)
  file(WRITE ${_runtime_list} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_runtime_list}"
    "-sEXPORTED_FUNCTIONS=['_main','_restaurant_flush_saves','_restaurant_page_state']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','UTF8ToString']"
    -lidbfs.js
    "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_font_dir}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/pre.js)
endfunction()
