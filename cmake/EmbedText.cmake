# Turns a text file into a header with one raw string constant; written only when it changed.
file(READ ${IN} CONTENT)
get_filename_component(NAME ${IN} NAME_WE)
set(TEXT "// Generated from ${IN}; edit that file instead.\n#pragma once\n")
string(APPEND TEXT "inline constexpr const char* kSchemaSql = R\"keelstone_schema(${CONTENT})keelstone_schema\";\n")
file(WRITE ${OUT}.tmp "${TEXT}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
