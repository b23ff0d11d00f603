# The native tool links internal archives beside the shared library: the
# memory-block functions must come from the library alone, or a block the
# tool allocates would be foreign to the filter.
#   cmake -DNM=nm -DTOOL=rv12css -DLIBRARY=librv12_css.so -P check_memory_functions.cmake
cmake_minimum_required(VERSION 3.18)

execute_process(COMMAND ${NM} --defined-only ${TOOL} OUTPUT_VARIABLE tool_defined RESULT_VARIABLE rc1)
execute_process(COMMAND ${NM} -D --undefined-only ${TOOL} OUTPUT_VARIABLE tool_imported RESULT_VARIABLE rc2)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE library_exported RESULT_VARIABLE rc3)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT rc3 EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${TOOL} or ${LIBRARY}")
endif()
foreach(function GlobalAlloc GlobalReAlloc GlobalLock GlobalUnlock GlobalFree GlobalSize)
  if(tool_defined MATCHES "[ \n]${function}\n")
    message(SEND_ERROR "${TOOL} has its own ${function}")
  endif()
  if(NOT library_exported MATCHES " T ${function}\n")
    message(SEND_ERROR "${LIBRARY} does not export ${function}")
  endif()
endforeach()
# The ones the tool calls come from the library.
foreach(function GlobalAlloc GlobalLock GlobalUnlock GlobalFree GlobalSize)
  if(NOT tool_imported MATCHES " U ${function}\n")
    message(SEND_ERROR "${TOOL} does not take ${function} from the library")
  endif()
endforeach()
