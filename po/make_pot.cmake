# Writes the translation template: the texts xgettext finds at the call
# sites that show them (Tr, N_, Warn, Inform, Message, StartRing) and the table texts
# tarvik-strings lists (menus, hints, tool buttons, lessons and their
# molecules); chem/ marks with N_ the reasons the windows show translated.
#   cmake -DROOT=<tree> -DSTRINGS=<tarvik-strings> -DOUT=<file.pot> -P make_pot.cmake
foreach(var ROOT STRINGS OUT)
  if(NOT ${var})
    message(FATAL_ERROR "make_pot.cmake needs -D${var}=")
  endif()
endforeach()
set(sources "")
foreach(folder model builder shape practice shell resources files chem platform/qt)
  file(GLOB found RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
get_filename_component(work ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${work})
execute_process(
  COMMAND xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS:
          --add-location=file --keyword= --keyword=Tr --keyword=N_ --keyword=Warn
          --keyword=Inform --keyword=Message:1 --keyword=StartRing:2 --package-name=Tarvik -o ${OUT}.code ${sources}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${err}")
endif()
# xgettext leaves the charset open; the sources are UTF-8.
file(READ ${OUT}.code code)
string(REPLACE "charset=CHARSET" "charset=UTF-8" code "${code}")
file(WRITE ${OUT}.code "${code}")
execute_process(COMMAND ${STRINGS} OUTPUT_FILE ${OUT}.tables RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${STRINGS} failed")
endif()
execute_process(COMMAND msgcat --use-first -o ${OUT} ${OUT}.code ${OUT}.tables
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "msgcat failed: ${err}")
endif()
file(REMOVE ${OUT}.code ${OUT}.tables)
