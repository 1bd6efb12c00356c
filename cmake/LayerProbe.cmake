# Run by the layers.* tests: compiles a file that includes HEADER with LAYER's include view and
# passes only when the compiler cannot find it. GCC says "No such file", clang "file not found".
#   cmake -DCXX=... -DVIEW=... -DPROBE=... -DHEADER=... -DLAYER=... -DALLOWED=a;b -P LayerProbe.cmake
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${VIEW} ${PROBE}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE "," ", " allowed "${ALLOWED}")
if(NOT failed)
  message(FATAL_ERROR "${LAYER} includes ${HEADER}, which lies above it: ${LAYER} may use only ${allowed}")
endif()
string(REPLACE "." "\\." pattern "${HEADER}")
if(NOT out MATCHES "${pattern}['\"]?:? (No such file|file not found)")
  message(FATAL_ERROR "The probe of ${LAYER} failed for another reason than the missing ${HEADER}:\n${out}")
endif()
message(STATUS "${LAYER} cannot include ${HEADER}: it may use only ${allowed}")
