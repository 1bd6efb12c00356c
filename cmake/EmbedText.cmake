# Turns a text file into a header with one raw string constant named VAR (kSchemaSql unless
# given); written only when it changed.
if(NOT VAR)
  set(VAR kSchemaSql)
endif()
file(READ ${IN} CONTENT)
set(TEXT "// Generated from ${IN}; edit that file instead.\n#pragma once\n")
string(APPEND TEXT "inline constexpr const char* ${VAR} = R\"keelstone_text(${CONTENT})keelstone_text\";\n")
file(WRITE ${OUT}.tmp "${TEXT}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
