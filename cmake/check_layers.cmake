# Checks the direction of the includes: a core folder includes only headers
# of the folders below it, and never a Qt header.
#   cmake -DROOT=<tree> -P check_layers.cmake
# Fails with one line per wrong include.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()

# folder -> the folders its files may include (itself included).
set(allowed_model model)
set(allowed_files files model)
set(allowed_chem chem files model)
set(allowed_shape shape model platform resources)
set(allowed_builder builder files model platform resources)
set(allowed_practice practice builder files model platform resources)
set(allowed_shell shell practice builder shape files chem model platform resources)
set(allowed_resources resources)
set(allowed_platform platform resources)
set(core model files chem shape builder practice shell resources platform)

set(errors "")

# Checks the includes of one folder's files. kind "core": the table above
# holds, only the seam of platform/ (its own headers, not a backend's) may
# be used (platform itself excepted)
# and no Qt header; kind "plain": only no Qt header and no Qt backend's.
function(check_folder folder kind)
  file(GLOB sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name ${ROOT} ${source})
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*)(/[^>]*)?>")
        string(APPEND errors "${name}: includes the Qt header ${CMAKE_MATCH_1}${CMAKE_MATCH_2}\n")
      elseif(kind STREQUAL "plain")
        if(line MATCHES "#[ \t]*include[ \t]*\"platform/(qt|headless|paint)/")
          string(APPEND errors "${name}: includes a Qt backend's header\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/([^\"]+)\"")
        set(target ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
        if(target STREQUAL "platform" AND NOT folder STREQUAL "platform" AND
           header MATCHES "^platform/[^/]+/")
          string(APPEND errors "${name}: includes ${header}, a backend; only the seam is allowed\n")
        elseif(NOT target IN_LIST allowed_${folder})
          string(APPEND errors "${name}: includes ${header}; ${folder}/ may use only ${allowed_${folder}}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# platform's own backends (qt/, headless/, paint/, web/) are the only code
# that may use Qt or the browser; the seam itself is plain C++.
foreach(folder ${core})
  check_folder(${folder} core)
endforeach()
# The scripted backends' recording half and the browser backend are plain
# C++ too: the web build compiles them without Qt.
foreach(folder platform/record platform/web)
  check_folder(${folder} plain)
endforeach()

if(errors)
  message(FATAL_ERROR "Wrong-way includes:\n${errors}")
endif()
message(STATUS "Layering holds in ${ROOT}")
