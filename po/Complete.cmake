# Fails when the catalogue leaves a text of the template untranslated, or keeps a fuzzy one.
execute_process(COMMAND ${MSGFMT} --check --statistics --output-file=/dev/null ${PO}
                ERROR_VARIABLE stats RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PO} does not compile:\n${stats}")
endif()
find_program(MSGCMP msgcmp REQUIRED)
execute_process(COMMAND ${MSGCMP} ${PO} ${POT} ERROR_VARIABLE missing RESULT_VARIABLE differs)
if(differs OR stats MATCHES "fuzzy|untranslated")
  message(FATAL_ERROR "${PO} is not complete: ${stats}\n${missing}")
endif()
