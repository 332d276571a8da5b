# The layer boundary, checked over the source tree:
#   cmake -DROOT=<source folder> [-DPENDING="<library> ..."] -P cmake/CheckLayerBoundary.cmake
# Fails, naming each file and include, when
#  - a file of src/, tests/ or bench/ outside the engine layer includes a header of a library
#    the engine layer wraps (SDL, OpenGL/GLES/EGL/epoxy, Box2D, Recast/Detour, Dear ImGui,
#    nlohmann-json, stb). The engine layer is src/platform/ and its own tests, tests/platform/,
#    which may reach the library they test (to feed SDL events, say).
#  - a file outside the engine layer includes a header of an internal/ folder.
#  - a file of a src/ folder includes a header of a src/ folder its library does not depend on
#    (the table below: the picture of docs/architecture.md). The engine includes no game code.
# PENDING lists library names (as in the table below) whose includes are reported as notes
# without failing, while their removal is under way.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "CheckLayerBoundary: ROOT must name the source folder (got '${ROOT}')")
endif()

# Library name, then the regular expression its header paths match.
set(_libraries
  SDL "^SDL(2/|[_.A-Za-z0-9]*\\.h$)"
  OpenGL "^(GL|GLES[0-9]*|EGL|KHR|epoxy)/"
  Box2D "^box2d/"
  Recast "^(recastnavigation/|Recast|Detour|DebugDraw)"
  ImGui "^(imgui[/_.]|backends/imgui|imgui/)"
  nlohmann "^nlohmann/"
  stb "^(stb/|stb_)")

# Each src/ folder, then the src/ folders its files may include.
set(_world "restaurant player economy guidance catalog camera flow settings core platform")
set(_folders
  platform "platform"
  core "core platform"
  settings "settings core platform"
  flow "flow core platform"
  camera "camera settings core platform"
  catalog "catalog core platform"
  restaurant "${_world}"
  player "${_world}"
  economy "${_world}"
  guidance "${_world}"
  dev "dev ${_world}"
  app "app dev ${_world}")
set(_known "")
set(_rest ${_folders})
while(_rest)
  list(POP_FRONT _rest _name _allowed)
  list(APPEND _known ${_name})
  string(REPLACE " " ";" _allowed_${_name} "${_allowed}")
endwhile()

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${ROOT}"
  "${ROOT}/src/*" "${ROOT}/tests/*" "${ROOT}/bench/*")
list(FILTER _files INCLUDE REGEX "\\.(h|hpp|hh|inl|c|cc|cpp|cxx)$")
list(SORT _files)

set(_faults "")
set(_notes "")
foreach(_file IN LISTS _files)
  set(_engine FALSE)
  if(_file MATCHES "^(src|tests)/platform/")
    set(_engine TRUE)
  endif()
  set(_folder "")
  if(_file MATCHES "^src/([^/]+)/")
    set(_folder "${CMAKE_MATCH_1}")
    if(NOT _folder IN_LIST _known)
      string(APPEND _faults "  ${_file}: src/${_folder} is not in the folder table of cmake/CheckLayerBoundary.cmake\n")
      continue()
    endif()
  endif()
  file(STRINGS "${ROOT}/${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line IN LISTS _lines)
    if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(_header "${CMAKE_MATCH_1}")
    if(_folder AND _header MATCHES "^([a-z]+)/" AND CMAKE_MATCH_1 IN_LIST _known
       AND NOT CMAKE_MATCH_1 IN_LIST _allowed_${_folder})
      string(REPLACE ";" ", " _may "${_allowed_${_folder}}")
      string(APPEND _faults "  ${_file}: includes ${_header}; files of src/${_folder} include only ${_may}\n")
      continue()
    endif()
    if(NOT _engine AND _header MATCHES "(^|/)internal/")
      string(APPEND _faults "  ${_file}: includes the engine's internal header ${_header}\n")
      continue()
    endif()
    if(_engine)
      continue()
    endif()
    set(_rest ${_libraries})
    while(_rest)
      list(POP_FRONT _rest _name _pattern)
      if(_header MATCHES "${_pattern}")
        if(_name IN_LIST PENDING)
          string(APPEND _notes "  ${_file}: ${_header} (${_name}, still allowed)\n")
        else()
          string(APPEND _faults "  ${_file}: includes ${_header} (${_name})\n")
        endif()
        break()
      endif()
    endwhile()
  endforeach()
endforeach()

list(LENGTH _files _count)
if(_notes)
  message(STATUS "Library includes outside the engine layer, still allowed:\n${_notes}")
endif()
if(_faults)
  message(FATAL_ERROR "The layer boundary is crossed:\n${_faults}"
    "Reach these libraries through a header of src/platform instead.")
endif()
message(STATUS "Layer boundary: ${_count} files checked, none crosses it")
