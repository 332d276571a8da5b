# Holds the layer-boundary check to its rules: each case writes one small tree and expects
# the check to pass or to fail naming the file.
#   cmake -DCHECK=<CheckLayerBoundary.cmake> -DWORK=<scratch folder> -P CheckLayerBoundaryTest.cmake
cmake_minimum_required(VERSION 3.25)

# Case name | file in the tree | its include line | PENDING | expected: pass or fail
set(_cases
  "game code uses the engine and GLM|src/restaurant/Table.cpp|#include \"platform/Engine.h\"\n#include <glm/glm.hpp>||pass"
  "game code includes SDL|src/restaurant/Table.cpp|#include <SDL.h>||fail"
  "game code includes an SDL header by folder|src/player/Pad.cpp|#include <SDL2/SDL_events.h>||fail"
  "a spaced include of ImGui|src/dev/Console.cpp|#  include   <imgui.h>||fail"
  "the GL loader in a game header|src/camera/Post.h|#include <epoxy/gl.h>||fail"
  "a whole-game test includes Box2D|tests/e2e/Walk.cpp|#include <box2d/box2d.h>||fail"
  "a benchmark includes Detour|bench/bench_nav.cpp|#include <DetourAlloc.h>||fail"
  "the engine includes its libraries|src/platform/render/Gl.cpp|#include <epoxy/gl.h>\n#include <SDL.h>||pass"
  "an engine test feeds SDL events|tests/platform/input/Sdl.cpp|#include <SDL.h>||pass"
  "game code reaches an internal header|src/camera/Post.cpp|#include \"platform/render/internal/GlUtil.h\"||fail"
  "the engine reaches another folder's internal header|src/platform/devui/Ui.cpp|#include \"platform/render/internal/GlApi.h\"||pass"
  "JSON while its removal is under way|src/core/Bank.cpp|#include <nlohmann/json.hpp>|nlohmann|pass"
  "JSON once it is gone|src/core/Bank.cpp|#include <nlohmann/json.hpp>||fail"
  "an include in a comment|src/core/Bank.cpp|// #include <SDL.h>||pass"
  "a game header that only starts like a library|src/restaurant/Stats.cpp|#include \"restaurant/RecastStats.h\"||pass"
  "the engine includes game code|src/platform/Scene.cpp|#include \"restaurant/Table.h\"||fail"
  "shared game code includes the restaurant|src/core/Bank.cpp|#include \"restaurant/Table.h\"||fail"
  "the data below the economy includes it|src/catalog/Track.cpp|#include \"economy/MoneyManager.h\"||fail"
  "the cameras include the settings|src/camera/Post.cpp|#include \"settings/SettingsData.h\"||pass"
  "the restaurant and the avatar call each other|src/restaurant/Table.cpp|#include \"player/Player.h\"||pass"
  "a folder the table does not know|src/kitchen/Oven.cpp|#include \"platform/Engine.h\"||fail"
  "a test reaches any game folder|tests/core/Bank.cpp|#include \"restaurant/Table.h\"||pass")

set(_failed 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _file)
  list(GET _parts 2 _text)
  list(GET _parts 3 _pending)
  list(GET _parts 4 _expected)
  string(REPLACE "\\n" "\n" _text "${_text}")
  file(REMOVE_RECURSE "${WORK}/tree")
  file(MAKE_DIRECTORY "${WORK}/tree/src")
  file(WRITE "${WORK}/tree/${_file}" "// A file of the case.\n${_text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/tree "-DPENDING=${_pending}" -P ${CHECK}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_got pass)
  if(NOT _rc EQUAL 0)
    set(_got fail)
  endif()
  if(NOT _got STREQUAL _expected)
    message(SEND_ERROR "${_name}: expected ${_expected}, got ${_got}\n${_out}${_err}")
    math(EXPR _failed "${_failed} + 1")
  elseif(_got STREQUAL "fail" AND NOT _err MATCHES "${_file}")
    message(SEND_ERROR "${_name}: the failure does not name ${_file}\n${_err}")
    math(EXPR _failed "${_failed} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}/tree")
if(_failed)
  message(FATAL_ERROR "${_failed} boundary-check cases went wrong")
endif()
