# rv12css run the way a user runs it (under EMULATOR, when given), its
# output compared with the files in expected/.
#   cmake -DTOOL=... [-DEMULATOR=wine] -DSOURCE_DIR=... -DWORK_DIR=... -P run_commands.cmake
# -DUPDATE_EXPECTED=ON rewrites the expected files from what the tool prints.
cmake_minimum_required(VERSION 3.18)

set(here ${CMAKE_CURRENT_LIST_DIR})
set(expected_dir ${here}/expected)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Reports a failed check and goes on with the next; the script then fails.
function(fail)
  string(JOIN "" message ${ARGN})
  message(SEND_ERROR "${message}")
endfunction()

# Runs the tool from the source folder, so that file names in its output are
# the short ones the expected files hold. Output goes through files: a Wine
# server started by the run would hold a pipe open for seconds after it.
function(run_tool prefix)
  cmake_parse_arguments(R "" "INPUT;OUTPUT" "ARGS" ${ARGN})
  set(out_file ${WORK_DIR}/stdout.txt)
  if(R_OUTPUT)
    set(out_file ${R_OUTPUT})
  endif()
  set(io OUTPUT_FILE ${out_file} ERROR_FILE ${WORK_DIR}/stderr.txt)
  if(R_INPUT)
    list(APPEND io INPUT_FILE ${R_INPUT})
  endif()
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${R_ARGS} ${io} RESULT_VARIABLE rc WORKING_DIRECTORY ${SOURCE_DIR})
  file(READ ${out_file} out)
  file(READ ${WORK_DIR}/stderr.txt err)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
endfunction()

# The tool succeeds and prints exactly the expected file.
function(expect_output name)
  string(JOIN " " ARGN_TEXT ${ARGN})
  run_tool(r ARGS ${ARGN})
  if(NOT r_rc EQUAL 0)
    fail("rv12css ${ARGN_TEXT}: exit ${r_rc}: ${r_err}")
    return()
  endif()
  if(UPDATE_EXPECTED)
    file(WRITE ${expected_dir}/${name} "${r_out}")
    return()
  endif()
  file(READ ${expected_dir}/${name} wanted)
  if(NOT r_out STREQUAL wanted)
    file(WRITE ${WORK_DIR}/${name} "${r_out}")
    fail("rv12css ${ARGN_TEXT}: output differs from expected/${name} (got ${WORK_DIR}/${name})")
  endif()
endfunction()

# The tool fails with the exit code and one line on standard error matching
# the pattern, and prints nothing on standard output.
function(expect_failure exit_code pattern)
  string(JOIN " " ARGN_TEXT ${ARGN})
  run_tool(r ARGS ${ARGN})
  string(REGEX MATCHALL "\n" lines "${r_err}")
  list(LENGTH lines line_count)
  if(NOT r_rc EQUAL exit_code)
    fail("rv12css ${ARGN_TEXT}: exit ${r_rc}, not ${exit_code}: ${r_err}")
  elseif(NOT line_count EQUAL 1 OR NOT r_err MATCHES "^rv12css: ${pattern}\n$")
    fail("rv12css ${ARGN_TEXT}: standard error is not one line matching \"${pattern}\": ${r_err}")
  elseif(NOT r_out STREQUAL "")
    fail("rv12css ${ARGN_TEXT}: printed to standard output on failure: ${r_out}")
  endif()
endfunction()

# ---- what the commands print --------------------------------------------
expect_output(document.import.txt import examples/document.css)
expect_output(document.import.json import --json examples/document.css)
expect_output(document.roundtrip.css roundtrip examples/document.css)
expect_output(styles.export.css export examples/styles.json)
expect_output(explain.txt explain examples/explain.css)
expect_output(explain.json explain --json examples/explain.css)
expect_output(normalize.explain.txt explain tests/data/normalize.css)
expect_output(info.txt info)
# The preview page, byte for byte, of the example and of a sheet whose names
# and values try to leave their place in the page.
expect_output(document.preview.html preview examples/document.css)
expect_output(hostile.preview.html preview tests/tool/hostile.css)

# -o writes the same page as standard output.
run_tool(page_out ARGS preview examples/document.css -o ${WORK_DIR}/document.html)
file(READ ${WORK_DIR}/document.html page_file)
file(READ ${expected_dir}/document.preview.html page_wanted)
if(NOT page_out_rc EQUAL 0 OR NOT page_out_out STREQUAL "" OR NOT page_file STREQUAL page_wanted)
  fail("rv12css preview -o: exit ${page_out_rc}, or the file differs from expected/document.preview.html: ${page_out_err}")
endif()

# ---- import --json, then export, gives what roundtrip gives ---------------
# Through a pipe into memory output, through a style block, and into a file
# that already holds more than the CSS (the filter cuts it at the start).
foreach(css examples/document.css tests/data/normalize.css tests/data/purecss.css)
  get_filename_component(stem ${css} NAME_WE)
  set(json ${WORK_DIR}/${stem}.json)
  set(block ${WORK_DIR}/${stem}.block)
  set(css_file ${WORK_DIR}/${stem}.css)
  run_tool(rt ARGS roundtrip ${css})
  execute_process(COMMAND ${EMULATOR} ${TOOL} import --json ${css}
                  COMMAND ${EMULATOR} ${TOOL} export -
                  OUTPUT_FILE ${WORK_DIR}/piped.css RESULTS_VARIABLE piped_rc WORKING_DIRECTORY ${SOURCE_DIR})
  file(READ ${WORK_DIR}/piped.css piped)
  run_tool(to_json ARGS import --json ${css} OUTPUT ${json})
  run_tool(to_block ARGS import -o ${block} ${css})
  run_tool(from_block ARGS export ${block})
  string(REPEAT "stale text that the export must cut away\n" 2000 stale)
  file(WRITE ${css_file} "${stale}")
  run_tool(to_file ARGS export ${json} -o ${css_file})
  file(READ ${css_file} filed)
  if(NOT rt_rc EQUAL 0 OR rt_out STREQUAL "")
    fail("rv12css roundtrip ${css}: exit ${rt_rc}, no CSS: ${rt_err}")
  elseif(NOT piped_rc STREQUAL "0;0" OR NOT piped STREQUAL rt_out)
    fail("${css}: import --json | export - (exit ${piped_rc}) differs from roundtrip")
  elseif(NOT from_block_rc EQUAL 0 OR NOT from_block_out STREQUAL rt_out)
    fail("${css}: export of the style block differs from roundtrip: ${from_block_err}")
  elseif(NOT to_file_rc EQUAL 0 OR NOT filed STREQUAL rt_out)
    fail("${css}: export -o (file output) differs from roundtrip: ${to_file_err}")
  endif()
endforeach()

# The raw block alone on standard output feeds an export as well.
execute_process(COMMAND ${EMULATOR} ${TOOL} import -o - examples/document.css
                COMMAND ${EMULATOR} ${TOOL} export -
                OUTPUT_FILE ${WORK_DIR}/piped.css RESULTS_VARIABLE piped_rc WORKING_DIRECTORY ${SOURCE_DIR})
file(READ ${WORK_DIR}/piped.css piped)
file(READ ${expected_dir}/document.roundtrip.css wanted)
if(NOT piped_rc STREQUAL "0;0" OR NOT piped STREQUAL wanted)
  fail("import -o - examples/document.css | export - (exit ${piped_rc}) differs from roundtrip")
endif()

# ---- standard input; UTF-16 either way round reads as the ANSI text does --
run_tool(ansi ARGS import - INPUT ${here}/utf16_source.css)
run_tool(ansi_explain ARGS explain - INPUT ${here}/utf16_source.css)
if(NOT ansi_rc EQUAL 0 OR NOT ansi_out MATCHES "\"p\\.l.+gende\"")
  fail("rv12css import - (ANSI): exit ${ansi_rc}: ${ansi_err}${ansi_out}")
endif()
foreach(utf16 utf16le.css utf16be.css)
  run_tool(wide ARGS import - INPUT ${here}/${utf16})
  run_tool(wide_explain ARGS explain - INPUT ${here}/${utf16})
  if(NOT wide_out STREQUAL ansi_out OR NOT wide_explain_out STREQUAL ansi_explain_out)
    fail("rv12css import/explain of ${utf16} differ from the ANSI text's: ${wide_err}${wide_explain_err}")
  endif()
endforeach()

# ---- failures: one line naming the file and what went wrong -------------
file(WRITE ${WORK_DIR}/no_rules.css "/* nothing but a comment */ @charset \"utf-8\";\n")
file(WRITE ${WORK_DIR}/empty.css "")
file(WRITE ${WORK_DIR}/slash.json "{\"styles\": [{\"name\": \"Body\"}, {\"name\": \"Notes/Comments\"}]}")
file(WRITE ${WORK_DIR}/too_new.json "{\"formatVersion\": 1202, \"styles\": [{\"name\": \"Body\"}]}")
file(WRITE ${WORK_DIR}/broken.json "{\"styles\": [\n  {\"name\": \"Body\"\n")
file(WRITE ${WORK_DIR}/typo.json "{\"styles\": [{\"name\": \"Body\", \"fields\": {\"fontHieght\": \"12pt\"}}]}")
set(w ${WORK_DIR})
expect_failure(1 "[^\n]*missing\\.css: cannot open: [^\n]+" import ${w}/missing.css)
expect_failure(1 "[^\n]*no_rules\\.css: import failed with result 9: the CSS text holds no rules"
               import ${w}/no_rules.css)
expect_failure(1 "[^\n]*no_rules\\.css: import failed with result 9: the CSS text holds no rules"
               roundtrip ${w}/no_rules.css)
expect_failure(1 "[^\n]*no_rules\\.css: import failed with result 9: the CSS text holds no rules"
               preview ${w}/no_rules.css)
expect_failure(1 "[^\n]*empty\\.css: import failed with result 1: invalid input[^\n]*" import ${w}/empty.css)
expect_failure(1 "[^\n]*slash\\.json: export failed with result 11: style name contains a character that CSS selectors cannot carry \\(\"Notes/Comments\"\\)"
               export ${w}/slash.json)
expect_failure(1 "[^\n]*too_new\\.json: export failed with result 10: the document's format version is too new"
               export ${w}/too_new.json -o ${w}/too_new.css)
expect_failure(1 "tests/tool/old_version\\.block: export failed with result 1: invalid input[^\n]*"
               export tests/tool/old_version.block)
expect_failure(1 "[^\n]*broken\\.json: not valid JSON: [^\n]*line 3[^\n]*" export ${w}/broken.json)
expect_failure(1 "[^\n]*typo\\.json: style 1 \"Body\": fields: unknown field \"fontHieght\"" export ${w}/typo.json)
expect_failure(1 "[^\n]*no_such_folder/out\\.css: cannot open for writing[^\n]*"
               export examples/styles.json -o ${w}/no_such_folder/out.css)
expect_failure(2 "[^\n]+" frobnicate)
expect_failure(2 "[^\n]+" import)
expect_failure(2 "[^\n]+")

# ---- help for the tool and for each command, with examples --------------
run_tool(help ARGS --help)
if(NOT help_rc EQUAL 0 OR NOT help_out MATCHES "Examples:")
  fail("rv12css --help: exit ${help_rc}, no examples: ${help_out}")
endif()
foreach(command import export roundtrip explain preview info)
  run_tool(help ARGS ${command} --help)
  if(NOT help_rc EQUAL 0 OR NOT help_out MATCHES "Examples:\n  rv12css ${command}" OR
     NOT help_out MATCHES "Usage: rv12css ${command}")
    fail("rv12css ${command} --help: exit ${help_rc}, no usage or examples: ${help_out}")
  endif()
endforeach()
