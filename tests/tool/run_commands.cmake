# rv12css run the way a user runs it (under EMULATOR, when given), its
# output compared with the files in expected/.
#   cmake -DTOOL=... [-DEMULATOR=wine] -DSOURCE_DIR=... -DWORK_DIR=... -P run_commands.cmake
# -DUPDATE_EXPECTED=ON rewrites the expected files from what the tool prints.
cmake_minimum_required(VERSION 3.19)

set(here ${CMAKE_CURRENT_LIST_DIR})
set(expected_dir ${here}/expected)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${here}/../support/expected_files.cmake)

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
  set(out "")
  if(EXISTS ${out_file} AND NOT IS_DIRECTORY ${out_file} AND NOT out_file MATCHES "^/dev/")
    file(READ ${out_file} out)
  endif()
  file(READ ${WORK_DIR}/stderr.txt err)
  # One line ending on every stream, the Windows tool's included.
  if(err MATCHES "\r")
    fail("rv12css ${R_ARGS}: standard error holds a CR: ${err}")
  endif()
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
  expect_text(${name} "${r_out}" "rv12css ${ARGN_TEXT}: output")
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
expect_output(document.roundtrip.pretty.css roundtrip --pretty examples/document.css)
expect_output(styles.export.css export examples/styles.json)
expect_output(explain.txt explain examples/explain.css)
expect_output(explain.json explain --json examples/explain.css)
expect_output(normalize.explain.txt explain tests/data/normalize.css)
expect_output(info.txt info)
expect_output(utf8.import.txt import tests/tool/utf8.css)
expect_output(utf8.explain.txt explain tests/tool/utf8.css)

# prepare: its report, the sheet it writes, and what the import makes of it;
# the same bytes from both builds.
expect_output(prepare.txt prepare tests/tool/prepare.css)
expect_output(prepare.json prepare --json tests/tool/prepare.css)
expect_output(prepare.prepared.css prepare tests/tool/prepare.css -o -)
expect_output(prepare.import.txt import --prepare tests/tool/prepare.css)
expect_output(prepare.explain.txt explain --prepare tests/tool/prepare.css)
expect_output(prepare.preview.html preview --prepare tests/tool/prepare.css)
expect_output(prepare.print.css prepare --media print --root-font-size 20 tests/tool/prepare.css -o -)
# -o writes the sheet that "-o -" prints, and the report still goes to standard output.
run_tool(prepared_file ARGS prepare tests/tool/prepare.css -o ${WORK_DIR}/prepared.css)
file(READ ${WORK_DIR}/prepared.css prepared_sheet)
file(READ ${expected_dir}/prepare.prepared.css prepared_wanted)
file(READ ${expected_dir}/prepare.txt report_wanted)
if(NOT prepared_file_rc EQUAL 0 OR NOT prepared_sheet STREQUAL prepared_wanted OR
   NOT prepared_file_out STREQUAL report_wanted)
  fail("rv12css prepare -o: exit ${prepared_file_rc}, or the sheet or the report differ: ${prepared_file_err}")
endif()
# --prepare runs it in memory: importing the sheet it writes gives the same.
run_tool(prepared_import ARGS import ${WORK_DIR}/prepared.css)
file(READ ${expected_dir}/prepare.import.txt import_wanted)
string(REPLACE "${WORK_DIR}/prepared.css" "tests/tool/prepare.css" prepared_import_out "${prepared_import_out}")
if(NOT prepared_import_out STREQUAL import_wanted)
  fail("rv12css import of the prepared sheet differs from import --prepare")
endif()

# --pretty lays out the filter's rules, LF only; the default is its bytes.
run_tool(pretty ARGS export --pretty examples/styles.json)
run_tool(exact ARGS export examples/styles.json)
string(REGEX REPLACE "[ \r\n]" "" pretty_bare "${pretty_out}")
string(REGEX REPLACE "[ \r\n]" "" exact_bare "${exact_out}")
if(NOT pretty_rc EQUAL 0 OR pretty_out MATCHES "\r" OR NOT pretty_out MATCHES "^Normal {\n  line-height: 14pt;\n"
   OR NOT pretty_bare STREQUAL exact_bare)
  fail("rv12css export --pretty: not the export's rules, one declaration per line: ${pretty_out}${pretty_err}")
endif()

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
# that already holds more than the CSS (it is replaced).
foreach(css examples/document.css tests/data/normalize.css tests/data/purecss.css)
  get_filename_component(stem ${css} NAME_WE)
  set(json ${WORK_DIR}/${stem}.json)
  set(block ${WORK_DIR}/${stem}.block)
  set(css_file ${WORK_DIR}/${stem}.css)
  run_tool(rt ARGS roundtrip ${css})
  execute_process(COMMAND ${EMULATOR} ${TOOL} import --json ${css}
                  COMMAND ${EMULATOR} ${TOOL} export -
                  OUTPUT_FILE ${WORK_DIR}/piped.css ERROR_FILE ${WORK_DIR}/piped.err
                  RESULTS_VARIABLE piped_rc WORKING_DIRECTORY ${SOURCE_DIR})
  file(READ ${WORK_DIR}/piped.css piped)
  file(READ ${WORK_DIR}/piped.err piped_err)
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
    fail("${css}: import --json | export - (exit ${piped_rc}) differs from roundtrip: ${piped_err}")
  endif()
  # The same warnings, whichever name the input has.
  string(REGEX REPLACE "rv12css: [^\n]*: " "" piped_err "${piped_err}")
  string(REGEX REPLACE "rv12css: [^\n]*: " "" rt_err "${rt_err}")
  if(NOT piped_err STREQUAL rt_err)
    fail("${css}: import --json | export - warns otherwise than roundtrip: ${piped_err} / ${rt_err}")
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

# ---- encodings: standard input; UTF-16 either way round, with a mark or
# without, reads as the ANSI text does ------------------------------------
run_tool(ansi ARGS import - INPUT ${here}/utf16_source.css)
run_tool(ansi_explain ARGS explain - INPUT ${here}/utf16_source.css)
if(NOT ansi_rc EQUAL 0 OR NOT ansi_out MATCHES "\"p\\.l.+gende\"")
  fail("rv12css import - (ANSI): exit ${ansi_rc}: ${ansi_err}${ansi_out}")
endif()
# When the encoding is guessed (ANSI that is no UTF-8, UTF-16 without a
# mark), the reports say so first.
set(guess_line "^(text|<stdin>:) read as [^\n]*\\(guessed[^\n]*\n")
if(NOT ansi_out MATCHES "^text read as ANSI \\(guessed: not UTF-8")
  fail("rv12css import - (ANSI): the guess is not named: ${ansi_out}")
endif()
string(REGEX REPLACE "${guess_line}" "" ansi_out "${ansi_out}")
string(REGEX REPLACE "${guess_line}" "" ansi_explain_out "${ansi_explain_out}")
foreach(utf16 utf16le.css utf16be.css utf16le_nobom.css)
  run_tool(wide ARGS import - INPUT ${here}/${utf16})
  run_tool(wide_explain ARGS explain - INPUT ${here}/${utf16})
  string(REGEX REPLACE "${guess_line}" "" wide_out "${wide_out}")
  string(REGEX REPLACE "${guess_line}" "" wide_explain_out "${wide_explain_out}")
  if(NOT wide_out STREQUAL ansi_out OR NOT wide_explain_out STREQUAL ansi_explain_out)
    fail("rv12css import/explain of ${utf16} differ from the ANSI text's: ${wide_err}${wide_explain_err}")
  endif()
endforeach()
run_tool(forced ARGS import --encoding utf-16le tests/tool/utf16le_nobom.css)
if(NOT forced_out STREQUAL ansi_out)
  fail("rv12css import --encoding utf-16le of UTF-16 without a mark differs from the ANSI text's: ${forced_err}")
endif()
# UTF-8 is read as such, as the code page's characters; --encoding ansi
# takes its bytes one by one.
run_tool(as_ansi ARGS import --encoding ansi tests/tool/utf8.css)
if(NOT as_ansi_out MATCHES "font face +MÃ¼ller" OR as_ansi_out MATCHES "guessed")
  fail("rv12css import --encoding ansi of UTF-8 text: ${as_ansi_out}${as_ansi_err}")
endif()
run_tool(roundtrip_utf8 ARGS roundtrip tests/tool/utf8.css)
if(NOT roundtrip_utf8_rc EQUAL 0 OR NOT roundtrip_utf8_err MATCHES "^rv12css: tests/tool/utf8.css: read as UTF-8 \\(guessed")
  fail("rv12css roundtrip of UTF-8 text says nothing of the guess: ${roundtrip_utf8_err}")
endif()
# Every JSON output carries bytes 0x80 to 0xFF as the code page's characters.
foreach(command "explain;--json" "import;--json")
  run_tool(latin ARGS ${command} tests/tool/latin1.css)
  string(JSON first_kind ERROR_VARIABLE json_error GET "${latin_out}" "findings" 0 "kind")
  string(JSON style_name ERROR_VARIABLE json_error2 GET "${latin_out}" "styles" 0 "name")
  if(NOT latin_rc EQUAL 0 OR (json_error AND json_error2) OR NOT latin_out MATCHES "p\\.légende")
    fail("rv12css ${command} of code page bytes: exit ${latin_rc}, no valid JSON with \"p.légende\": "
         "${latin_err}${latin_out}")
  endif()
endforeach()

# ---- a failed run leaves the output file as it was ----------------------
file(WRITE ${WORK_DIR}/no_rules.css "/* nothing but a comment */ @charset \"utf-8\";\n")
file(WRITE ${WORK_DIR}/empty.css "")
file(WRITE ${WORK_DIR}/slash.json "{\"styles\": [{\"name\": \"Body\"}, {\"name\": \"Notes/Comments\"}]}")
file(WRITE ${WORK_DIR}/too_new.json "{\"formatVersion\": 1202, \"styles\": [{\"name\": \"Body\"}]}")
set(w ${WORK_DIR})
file(MAKE_DIRECTORY ${w}/kept)
foreach(run "export;${w}/slash.json" "export;${w}/too_new.json" "roundtrip;${w}/no_rules.css"
            "import;${w}/empty.css" "export;examples/explain.css")
  file(REMOVE_RECURSE ${w}/kept)
  file(MAKE_DIRECTORY ${w}/kept)
  file(WRITE ${w}/kept/out "what stood here before\n")
  run_tool(r ARGS ${run} -o ${w}/kept/out)
  file(READ ${w}/kept/out kept)
  file(GLOB left ${w}/kept/*)
  if(r_rc EQUAL 0 OR NOT kept STREQUAL "what stood here before\n" OR NOT left STREQUAL "${w}/kept/out")
    fail("rv12css ${run} -o: exit ${r_rc}; the output file holds \"${kept}\", the folder ${left}")
  endif()
endforeach()

# ---- failures: one line naming the file and what went wrong -------------
file(WRITE ${WORK_DIR}/broken.json "{\"styles\": [\n  {\"name\": \"Body\"\n")
file(WRITE ${WORK_DIR}/typo.json "{\"styles\": [{\"name\": \"Body\", \"fields\": {\"fontHieght\": \"12pt\"}}]}")
string(REPEAT "{\"name\": \"s\"}, " 65535 many)
file(WRITE ${WORK_DIR}/many.json "{\"styles\": [${many}{\"name\": \"last\"}]}")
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
expect_failure(1 "examples/explain\\.css: text, not a JSON description of styles or a host block \\(for CSS, \"rv12css roundtrip examples/explain\\.css\" shows [^\n]*"
               export examples/explain.css)
expect_failure(1 "tests/tool/random\\.bin: neither a JSON description of styles nor a style or document block[^\n]*"
               export tests/tool/random.bin)
expect_failure(1 "[^\n]*many\\.json: cannot lay out the styles: 65536 styles, more than a document holds \\(65,535 styles\\)"
               export ${w}/many.json)
expect_failure(1 "[^\n]*broken\\.json: not valid JSON: [^\n]*line 3[^\n]*" export ${w}/broken.json)
expect_failure(1 "[^\n]*typo\\.json: style 1 \"Body\": fields: unknown field \"fontHieght\"[^\n]*" export ${w}/typo.json)
expect_failure(1 "[^\n]*no_such_folder/out\\.css: cannot open for writing[^\n]*"
               export examples/styles.json -o ${w}/no_such_folder/out.css)
expect_failure(1 "[^\n]*latin1\\.css: not valid UTF-8: byte 0xe9 at line 1, column 4"
               import --encoding utf-8 tests/tool/latin1.css)
expect_failure(1 "<stdout>: cannot write: [^\n]+" info OUTPUT /dev/full)
expect_failure(2 "unknown command \"frobnicate\"; the commands are import, export, roundtrip, explain, preview, prepare, info, help \\(see --help\\)"
               frobnicate)
expect_failure(2 "unknown command \"frobnicate\"[^\n]*" help frobnicate)
expect_failure(2 "[^\n]+" import)
expect_failure(2 "[^\n]+" import --encoding latin1 examples/document.css)
expect_failure(2 "[^\n]+")

# A description the export will not write as it says: a warning per thing on
# standard error, and the CSS all the same.
file(WRITE ${w}/edited.json "{\"source\": \"style block\", \"styles\": [{\"name\": \"p\", \"parentIndex\": 9, "
           "\"fields\": {\"textColor\": \"#ff0000\"}, \"charFlags\": [\"backColor\"]}]}")
run_tool(edited ARGS export ${w}/edited.json)
if(NOT edited_rc EQUAL 0 OR NOT edited_out MATCHES "^ p {" OR NOT edited_err MATCHES
   "^rv12css: [^\n]*edited\\.json: style 1 \"p\": parentIndex 9 is beyond the 1 styles[^\n]*\nrv12css: [^\n]*edited\\.json: style 1 \"p\": \"textColor\" has no effect: its charFlags bit is clear[^\n]*\n$")
  fail("rv12css export of an edited description: exit ${edited_rc}: ${edited_err}${edited_out}")
endif()
# UTF-16 JSON reads as UTF-8 JSON does.
run_tool(utf16_json ARGS export tests/tool/styles_utf16.json)
file(READ ${expected_dir}/styles.export.css wanted)
if(NOT utf16_json_out STREQUAL wanted)
  fail("rv12css export of a UTF-16 description: exit ${utf16_json_rc}: ${utf16_json_err}")
endif()

# ---- explain: several files, a summary each, and --exit-code -------------
file(WRITE ${w}/clean.css "h1 { color: red; margin: 1pt }\n")
run_tool(several ARGS explain examples/explain.css ${w}/clean.css)
if(NOT several_rc EQUAL 0 OR NOT several_out MATCHES "\nexamples/explain\\.css: 28 findings: 11 refused-value, [^\n]*\n[^\n]*clean\\.css: nothing is dropped\n2 files: 28 findings: [^\n]+\n$")
  fail("rv12css explain of two files: exit ${several_rc}: ${several_out}${several_err}")
endif()
run_tool(several_json ARGS explain --json ${w}/clean.css examples/explain.css)
string(JSON second_file ERROR_VARIABLE json_error GET "${several_json_out}" 1 "file")
string(JSON refused ERROR_VARIABLE json_error GET "${several_json_out}" 1 "summary" "refused-value")
if(NOT second_file STREQUAL "examples/explain.css" OR NOT refused EQUAL 11)
  fail("rv12css explain --json of two files: not a list of both: ${json_error} ${several_json_out}")
endif()
foreach(case "examples/explain.css;1" "${w}/clean.css;0" "${w}/missing.css;1")
  list(GET case 0 file)
  list(GET case 1 code)
  run_tool(gate ARGS explain --exit-code ${file})
  if(NOT gate_rc EQUAL code)
    fail("rv12css explain --exit-code ${file}: exit ${gate_rc}, not ${code}")
  endif()
endforeach()

# ---- conventions: version, help for each command, with examples ---------
run_tool(version ARGS --version)
if(NOT version_rc EQUAL 0 OR NOT version_out MATCHES "^rv12css [0-9][^ \n]*; filter description record: 56 bytes, format versions 900 to 1201, interface 1 and 15\n$")
  fail("rv12css --version: exit ${version_rc}: ${version_out}")
endif()
run_tool(help ARGS --help)
if(NOT help_rc EQUAL 0 OR NOT help_out MATCHES "Examples:")
  fail("rv12css --help: exit ${help_rc}, no examples: ${help_out}")
endif()
foreach(command import export roundtrip explain preview info)
  run_tool(help ARGS ${command} --help)
  run_tool(help_command ARGS help ${command})
  if(NOT help_rc EQUAL 0 OR NOT help_out MATCHES "Examples:\n  rv12css ${command}" OR
     NOT help_out MATCHES "Usage: rv12css ${command}")
    fail("rv12css ${command} --help: exit ${help_rc}, no usage or examples: ${help_out}")
  elseif(NOT help_command_rc EQUAL 0 OR NOT help_command_out STREQUAL help_out)
    fail("rv12css help ${command} differs from rv12css ${command} --help: ${help_command_out}")
  endif()
endforeach()

# ---- the JSON example of both READMEs is what import --json prints -------
run_tool(readme ARGS import --json tests/tool/readme_example.css)
foreach(readme README.md tools/README.md)
  file(READ ${SOURCE_DIR}/${readme} text)
  string(FIND "${text}" "```json\n" start)
  string(FIND "${text}" "\n```\n" end REVERSE)
  if(start EQUAL -1)
    fail("${readme}: no JSON example")
    continue()
  endif()
  math(EXPR start "${start} + 8")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "```" stop)
  string(SUBSTRING "${rest}" 0 ${stop} example)
  if(NOT example STREQUAL readme_out)
    fail("${readme}: the JSON example is not what import --json tests/tool/readme_example.css prints")
  endif()
endforeach()
