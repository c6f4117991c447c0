# The catalogues cover the program: po/tarvik.pot holds exactly the texts
# the program shows (as po/make_pot.cmake finds them now), and every
# catalogue translates each of them (no empty or fuzzy entry) and no other.
#   cmake -DROOT=<tree> -DSTRINGS=<tarvik-strings> -DWORK=<dir> "-DLANGS=de,fr,es"
#         [-DDROP=1] -P check_catalogues.cmake
# With DROP the check runs on catalogues that each lost one translation,
# and has to fail.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DSTRINGS=${STRINGS}
  -DOUT=${WORK}/program.pot -P ${ROOT}/po/make_pot.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not extract the program's texts")
endif()

set(failures "")
function(compare def ref what)
  execute_process(COMMAND msgcmp ${ARGN} ${def} ${ref}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failures "${failures}${what}:\n${err}${out}\n" PARENT_SCOPE)
  endif()
endfunction()

compare(${ROOT}/po/tarvik.pot ${WORK}/program.pot
  "po/tarvik.pot lacks texts of the program (cmake --build build --target pot)" --use-untranslated)
compare(${WORK}/program.pot ${ROOT}/po/tarvik.pot
  "po/tarvik.pot holds texts the program no longer has (cmake --build build --target pot)"
  --use-untranslated)
string(REPLACE "," ";" LANGS "${LANGS}")
foreach(lang ${LANGS})
  set(po ${ROOT}/po/${lang}.po)
  if(DROP)
    # Every one-line translation is emptied.
    file(READ ${po} text)
    string(REGEX REPLACE "(\nmsgid \"[^\n]+\"\n)msgstr \"[^\n]+\"\n" "\\1msgstr \"\"\n" text "${text}")
    set(po ${WORK}/${lang}.po)
    file(WRITE ${po} "${text}")
  endif()
  execute_process(COMMAND msgfmt --check -o /dev/null ${po} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failures "${failures}${lang}.po does not compile:\n${err}\n")
  endif()
  compare(${po} ${WORK}/program.pot "${lang}.po leaves texts untranslated (empty or fuzzy)")
  compare(${WORK}/program.pot ${po} "${lang}.po translates texts the program does not have"
    --use-untranslated)
endforeach()
if(failures)
  message(FATAL_ERROR "Catalogues incomplete:\n${failures}")
endif()
message(STATUS "The catalogues cover every text of the program")
