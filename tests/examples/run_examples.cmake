# The host guide's example programs run the way a user runs them (under
# EMULATOR, when given), their output compared with the files in expected/.
#   cmake -DIMPORT=... -DEXPORT=... [-DEMULATOR=wine] -DSOURCE_DIR=... -DWORK_DIR=... -P run_examples.cmake
# -DUPDATE_EXPECTED=ON rewrites the expected files from what the programs print.
cmake_minimum_required(VERSION 3.18)

set(expected_dir ${CMAKE_CURRENT_LIST_DIR}/expected)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/../support/expected_files.cmake)

# Runs a program in the work folder, so that the file names it prints are
# the short ones; output goes through files, since a Wine server started
# by the run would hold a pipe open for seconds.
function(run prefix program)
  execute_process(COMMAND ${EMULATOR} ${program} ${ARGN}
    OUTPUT_FILE ${WORK_DIR}/stdout.txt ERROR_FILE ${WORK_DIR}/stderr.txt
    RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK_DIR})
  file(READ ${WORK_DIR}/stdout.txt out)
  file(READ ${WORK_DIR}/stderr.txt err)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
endfunction()

function(expect_output name program)
  string(JOIN " " args ${ARGN})
  run(r ${program} ${ARGN})
  if(NOT r_rc EQUAL 0)
    fail("${program} ${args}: exit ${r_rc}: ${r_err}")
    return()
  endif()
  expect_text(${name} "${r_out}" "${program} ${args}")
endfunction()

expect_output(host_import.txt ${IMPORT} ${SOURCE_DIR}/examples/host_import.css)
expect_output(host_import_utf16.txt ${IMPORT} ${SOURCE_DIR}/tests/examples/utf16.css)
# UTF-8, converted by the host to UTF-16, reads as the UTF-16 file does;
# handed over as it stands, its bytes are the code page's.
expect_output(host_import_utf16.txt ${IMPORT} --utf8 ${SOURCE_DIR}/tests/examples/utf8.css)
run(raw ${IMPORT} ${SOURCE_DIR}/tests/examples/utf8.css)
if(NOT raw_rc EQUAL 0 OR NOT raw_out MATCHES "p\\.cafÃ©: paragraph style")
  fail("host_import of UTF-8 without --utf8 does not read code page bytes: ${raw_out}${raw_err}")
endif()

# A refused text: the result code on standard error, nothing on standard output.
file(WRITE ${WORK_DIR}/empty.css "")
run(empty ${IMPORT} empty.css)
if(empty_rc EQUAL 0 OR NOT empty_out STREQUAL "" OR NOT empty_err MATCHES "empty.css: 1, no text")
  fail("host_import of an empty file: exit ${empty_rc}, output '${empty_out}', error '${empty_err}'")
endif()

# Memory output printed, then the same text written into a file.
expect_output(host_export.txt ${EXPORT} --dump host_export.css)
if(EXISTS ${WORK_DIR}/host_export.css)
  file(READ ${WORK_DIR}/host_export.css exported)
  expect_text(host_export.css "${exported}" "the file host_export wrote")
else()
  fail("host_export wrote no file")
endif()
