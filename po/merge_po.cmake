# Brings every catalogue up to the template: new texts come in untranslated
# (or fuzzy, from a similar old text), texts gone from the program go.
string(REPLACE "," ";" LANGS "${LANGS}")
foreach(lang ${LANGS})
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --add-location=file
    ${PO}/${lang}.po ${PO}/tarvik.pot RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "msgmerge failed for ${lang}.po")
  endif()
  execute_process(COMMAND msgattrib --no-obsolete -o ${PO}/${lang}.po ${PO}/${lang}.po)
endforeach()
