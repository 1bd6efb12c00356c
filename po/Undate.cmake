# Drops the template's creation date, so building again does not change it.
file(READ ${IN} text)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
string(REPLACE "CHARSET" "UTF-8" text "${text}")
file(WRITE ${OUT} "${text}")
