# Checks the direction of the includes in every folder of a tree: each
# folder includes only headers of the folders below it, the core never a Qt
# header, and only the page's files the browser's.
#   cmake -DROOT=<tree> -P check_layers.cmake
# Fails with one line per wrong include, and on a file in a folder that has
# no rule below, so that a new folder is never left unchecked.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()

# A file's room is its top folder; below platform/ the seam is platform/
# itself and each backend (platform/qt, ...) is a room of its own.
# room -> the rooms its files may include (itself included). From the bottom:
set(allowed_model model)
set(allowed_files files model)
set(allowed_chem chem files model)
set(allowed_resources resources model)
set(allowed_platform platform resources)
set(allowed_shape shape model platform resources)
set(allowed_builder builder files model platform resources)
set(allowed_practice practice builder files model platform resources)
set(allowed_shell shell practice builder shape files chem model platform resources)
# The backends: each implements the seam and may use the recording half or
# the Qt painting another shares, never the program above the seam.
set(allowed_platform/record platform/record platform resources)
set(allowed_platform/paint platform/paint platform resources)
set(allowed_platform/headless platform/headless platform/record platform/paint platform resources)
set(allowed_platform/qt platform/qt platform/paint platform resources)
set(allowed_platform/web platform/web platform/record platform resources)
# The tools run the program on a backend; app/ starts it on one.
set(allowed_tools tools shell practice builder shape chem files model platform resources
    platform/record platform/headless platform/web)
set(allowed_app app shell practice builder shape chem files model platform resources
    platform/qt platform/web)
# The tests, benchmarks and fuzz targets stand on top of everything; no
# folder of the program includes them.
set(rooms model files chem resources platform shape builder practice shell platform/record
    platform/paint platform/headless platform/qt platform/web tools app tests bench fuzz)
foreach(top tests bench fuzz)
  set(allowed_${top} ${rooms})
endforeach()

# Rooms that may include Qt's headers, and the browser's.
set(qt_rooms platform/paint platform/headless platform/qt tools app tests bench fuzz)
set(browser_rooms platform/web tools app tests)

# The room of a path relative to the tree ("platform/qt/qt_dc.h" ->
# platform/qt); empty for a file at the top.
function(room_of path out)
  if(path MATCHES "^platform/([^/]+)/")
    set(${out} platform/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(errors "")
set(checked 0)

# Every source file of the tree, build folders and hidden ones left out.
file(GLOB tops RELATIVE ${ROOT} ${ROOT}/*)
set(sources "")
foreach(top ${tops})
  if(top MATCHES "^(build([-_].*)?|\\..*)$" OR NOT IS_DIRECTORY ${ROOT}/${top})
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${ROOT}
    ${ROOT}/${top}/*.h ${ROOT}/${top}/*.hpp ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.cc)
  list(APPEND sources ${found})
endforeach()

foreach(name ${sources})
  room_of(${name} room)
  if(room STREQUAL "" OR NOT DEFINED allowed_${room})
    string(APPEND errors "${name}: its folder has no rule here; give ${room}/ its place\n")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${name} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*)(/[^>]*)?>")
      if(NOT room IN_LIST qt_rooms)
        string(APPEND errors "${name}: includes the Qt header ${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(emscripten[^>]*)>")
      if(NOT room IN_LIST browser_rooms)
        string(APPEND errors "${name}: includes the browser's header ${CMAKE_MATCH_1}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*(\"[^\"]*\\.\\./[^\"]*\"|[\"<][a-z_]+/[^\">]+[\">])")
      string(REGEX REPLACE "^.*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
      if(header MATCHES "\\.\\./")
        # A path that climbs: the file it names, as seen from the tree.
        get_filename_component(dir ${name} DIRECTORY)
        get_filename_component(full ${header} ABSOLUTE BASE_DIR ${ROOT}/${dir})
        file(RELATIVE_PATH header ${ROOT} ${full})
        if(header MATCHES "^\\.\\./")
          string(APPEND errors "${name}: includes a file outside the tree: ${line}\n")
          continue()
        endif()
      endif()
      room_of(${header} target)
      # A folder of the tree, or a room of the table: <sys/stat.h> is
      # neither, and a folder of the tree that has no rule fails below.
      string(REGEX REPLACE "/.*" "" top ${header})
      if(NOT target IN_LIST rooms AND NOT top IN_LIST tops)
        continue()
      endif()
      if(NOT target IN_LIST allowed_${room})
        string(REPLACE ";" " " may "${allowed_${room}}")
        string(APPEND errors "${name}: includes ${header}; ${room}/ may use only ${may}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Wrong-way includes:\n${errors}")
endif()
message(STATUS "Layering holds in ${ROOT} (${checked} files)")
