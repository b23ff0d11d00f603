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
  # The same warnings, whichever name the input has; roundtrip alone counts
  # what a write back loses.
  string(REGEX REPLACE "rv12css: [^\n]*: [0-9]+ things? the host keeps [^\n]*\n" "" rt_err "${rt_err}")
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
# A UTF-8 byte-order mark makes the filter itself read UTF-8, so the file's
# bytes handed over as they stand give the records of the converted text.
run_tool(marked ARGS import --encoding ansi tests/tool/utf8_mark.css)
run_tool(unmarked ARGS import tests/tool/utf8.css)
string(REGEX REPLACE "${guess_line}" "" unmarked_out "${unmarked_out}")
run_tool(marked_explain ARGS explain --encoding ansi tests/tool/utf8_mark.css)
if(NOT marked_rc EQUAL 0 OR NOT marked_out STREQUAL unmarked_out)
  fail("rv12css import --encoding ansi of UTF-8 after a mark differs from the UTF-8 text's: ${marked_err}${marked_out}")
elseif(NOT marked_explain_out MATCHES "^tests/tool/utf8_mark\\.css:1:1: UTF-8 byte-order mark: the filter reads the text as UTF-8 and drops the mark[^\n]*\\[utf8-mark\\]\n[^\n]*:1:32: \"日本語\"[^\n]*\\[lost-character\\]")
  fail("rv12css explain --encoding ansi of UTF-8 after a mark: ${marked_explain_out}${marked_explain_err}")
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
expect_failure(2 "[^\n]*missing\\.css: cannot open: [^\n]+" import ${w}/missing.css)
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

# ---- font families: a CSS-wide keyword names no font, a generic family is
# taken as a font's name; explain says both, the export writes no keyword
foreach(case "inherit;font-family: inherit" "Initial;font: bold 12pt Initial" "unset;font-family: unset, Arial"
             "REVERT;font-family: REVERT")
  list(GET case 0 keyword)
  list(GET case 1 declaration)
  file(WRITE ${WORK_DIR}/family.css "p { ${declaration} }\n")
  run_tool(family ARGS explain ${WORK_DIR}/family.css)
  run_tool(family_back ARGS roundtrip ${WORK_DIR}/family.css)
  if(NOT family_out MATCHES "family\\.css:1:[0-9]+: font-family: \"${keyword}\" is not converted: a CSS-wide keyword names no font: the style gets no face name[^\n]*\\[refused-in-conversion\\]")
    fail("rv12css explain of \"${declaration}\": no finding of the keyword: ${family_out}")
  elseif(NOT family_back_rc EQUAL 0 OR family_back_out MATCHES "font-family")
    fail("rv12css roundtrip of \"${declaration}\" writes a font family: ${family_back_out}${family_back_err}")
  endif()
endforeach()
file(WRITE ${WORK_DIR}/family.css "pre { font-family: monospace }\nh1 { font-family: Arial, serif }\n")
run_tool(family ARGS explain ${WORK_DIR}/family.css)
if(NOT family_out MATCHES "family\\.css:1:20: font-family: \"monospace\" is a generic family, stored as a font's name: the host will look for a font named \"monospace\"[^\n]*\\[generic-family\\]\n"
   OR family_out MATCHES "Arial[^\n]*generic-family")
  fail("rv12css explain of a generic family: ${family_out}")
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
foreach(case "examples/explain.css;1" "${w}/clean.css;0" "${w}/missing.css;2")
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

# ---- -o never replaces an input: the same file through another path, a
# symbolic link or a hard link is refused, and the input stays as it was --
set(same ${WORK_DIR}/same)
file(REMOVE_RECURSE ${same})
file(MAKE_DIRECTORY ${same}/sub)
file(COPY_FILE ${SOURCE_DIR}/examples/document.css ${same}/s.css)
file(COPY_FILE ${SOURCE_DIR}/examples/styles.json ${same}/s.json)
file(CREATE_LINK ${same}/s.css ${same}/link.css SYMBOLIC)
file(CREATE_LINK ${same}/s.css ${same}/hard.css)
file(CREATE_LINK ${same}/s.json ${same}/hard.json)
file(READ ${same}/s.css css_before)
file(READ ${same}/s.json json_before)
foreach(run "roundtrip;${same}/s.css;${same}/s.css" "preview;${same}/s.css;${same}/sub/../s.css"
            "import;${same}/s.css;${same}/./s.css" "import;--json;${same}/s.css;${same}/link.css"
            "roundtrip;${same}/link.css;${same}/hard.css" "export;${same}/s.json;${same}/hard.json")
  list(POP_BACK run output)
  expect_failure(2 "[^\n]*: -o names the input [^\n]*, which the output would replace: choose another file"
                 ${run} -o ${output})
  file(READ ${same}/s.css css_after)
  file(READ ${same}/s.json json_after)
  file(GLOB left ${same}/*.rv12css-*)
  if(NOT css_after STREQUAL css_before OR NOT json_after STREQUAL json_before OR left)
    fail("rv12css ${run} -o ${output}: an input was touched, or a new file left behind: ${left}")
  endif()
endforeach()
# Standard input read from the file named by -o (natively: Wine does not
# tell what file a redirected standard input is).
if(NOT EMULATOR)
  run_tool(same_stdin ARGS roundtrip - -o ${same}/s.css INPUT ${same}/s.css)
  file(READ ${same}/s.css css_after)
  if(NOT same_stdin_rc EQUAL 2 OR NOT css_after STREQUAL css_before)
    fail("rv12css roundtrip - -o FILE < FILE: exit ${same_stdin_rc}, the input replaced: ${same_stdin_err}")
  endif()
endif()

# ---- exit codes as a linter's: 0 nothing found, 1 findings with
# --exit-code, 2 a wrong command line or an input that cannot be read ------
file(WRITE ${w}/empty.css "")
file(WRITE ${w}/no_rules.css "/* nothing but a comment */ @charset \"utf-8\";\n")
foreach(case "2;explain;${w}/missing.css" "2;explain;--exit-code;${w}/missing.css"
             "2;explain;--exit-code;examples/explain.css;${w}/missing.css" "2;explain;${w}"
             "1;explain;--exit-code;${w}/empty.css" "0;explain;${w}/empty.css"
             "1;explain;--exit-code;${w}/no_rules.css" "0;explain;--exit-code;${w}/clean.css"
             "2;explain;--exit-code" "2;explain;--frobnicate;${w}/clean.css"
             "2;roundtrip;${w}/missing.css" "2;preview;${w}/missing.css" "2;export;${w}/missing.json"
             "1;roundtrip;${w}/no_rules.css")
  list(POP_FRONT case code)
  run_tool(gate ARGS ${case})
  if(NOT gate_rc EQUAL code)
    fail("rv12css ${case}: exit ${gate_rc}, not ${code}: ${gate_err}")
  endif()
endforeach()
run_tool(gate ARGS explain ${w}/empty.css ${w}/no_rules.css)
if(NOT gate_out MATCHES "empty\\.css:1:1: [^\n]*\\[empty-text\\]" OR NOT gate_out MATCHES "no_rules\\.css:[^\n]*\\[no-rules\\]")
  fail("rv12css explain of an empty text and a text without rules: no finding: ${gate_out}")
endif()

# ---- --quiet: no notes; warnings stay -----------------------------------
foreach(command "roundtrip" "import" "explain" "preview")
  run_tool(quiet ARGS ${command} --quiet tests/tool/utf8.css)
  if(NOT quiet_rc EQUAL 0 OR quiet_err MATCHES "guessed" OR quiet_out MATCHES "read as UTF-8")
    fail("rv12css ${command} --quiet: the guess is still said: ${quiet_err}${quiet_out}")
  endif()
endforeach()
run_tool(quiet ARGS roundtrip -q tests/data/normalize.css)
if(NOT quiet_rc EQUAL 0 OR NOT quiet_err STREQUAL "")
  fail("rv12css roundtrip -q: notes on standard error: ${quiet_err}")
endif()
run_tool(quiet ARGS export --quiet tests/tool/controls.json)
if(NOT quiet_err MATCHES "holds \"'\"")
  fail("rv12css export --quiet drops a warning: ${quiet_err}")
endif()

# ---- import --json: "-o -" is the JSON alone; -o FILE the block beside it
run_tool(json_plain ARGS import --json examples/document.css)
run_tool(json_dash ARGS import -o - --json examples/document.css)
run_tool(json_file ARGS import --json -o ${w}/document.block examples/document.css)
run_tool(json_block ARGS export ${w}/document.block)
file(READ ${expected_dir}/document.roundtrip.css wanted)
if(NOT json_dash_rc EQUAL 0 OR NOT json_dash_out STREQUAL json_plain_out)
  fail("rv12css import -o - --json: not the JSON: ${json_dash_err}")
elseif(NOT json_file_rc EQUAL 0 OR NOT json_file_out STREQUAL json_plain_out OR NOT json_block_out STREQUAL wanted)
  fail("rv12css import --json -o FILE: not the JSON beside the block: ${json_file_err}")
endif()

# ---- control characters from a sheet or a description are shown, never
# sent raw: ESC, the C1 controls, the bidi controls ---------------------
string(ASCII 27 esc)
string(ASCII 7 bel)
set(raw_controls "${esc}|${bel}|‮|⁦|")
foreach(run "explain;tests/tool/controls.css" "import;tests/tool/controls.css" "preview;tests/tool/controls.css"
            "export;tests/tool/controls.json" "roundtrip;tests/tool/controls.css")
  run_tool(shown ARGS ${run})
  # CSS that goes to no terminal is the filter's bytes exactly.
  if(run MATCHES "^(export|roundtrip);")
    set(shown_out "")
  endif()
  if(shown_out MATCHES "${raw_controls}" OR shown_err MATCHES "${raw_controls}")
    fail("rv12css ${run}: a control character written raw: ${shown_err}")
  endif()
endforeach()
run_tool(shown ARGS explain tests/tool/controls.css)
if(NOT shown_out MATCHES "controls\\.css:1:2: \"\\\\u202E\" \\(U\\+202E\\) cannot be carried")
  fail("rv12css explain: the bidi control is not shown as an escape: ${shown_out}")
endif()
run_tool(shown ARGS export tests/tool/controls.json)
if(NOT shown_err MATCHES "style 1 \"a\\\\x1B\\]0;x\\\\x07b\"" OR NOT shown_out MATCHES "^ a${esc}\\]0;x${bel}b {")
  fail("rv12css export: the warning shows no escapes, or the CSS (not a terminal) is not the filter's bytes: ${shown_err}")
endif()

# ---- a terminal: no binary block onto it, and CSS shows its controls.
# Natively, through script(1)'s terminal (Wine draws a terminal its own way).
find_program(SCRIPT_COMMAND script)
if(SCRIPT_COMMAND AND NOT EMULATOR)
  foreach(case "import -o - examples/document.css;standard output is a terminal: name a file \\(-o FILE\\), pipe it, or ask for JSON \\(--json\\)"
               "export tests/tool/controls.json;^[^\n]*\r?\n a\\\\x1B\\]0;x\\\\x07b {font-family: 'O\\\\x1B\\[2J'B';")
    list(GET case 0 command)
    list(GET case 1 wanted)
    execute_process(COMMAND ${SCRIPT_COMMAND} -qec "${TOOL} ${command}" /dev/null OUTPUT_VARIABLE seen
                    RESULT_VARIABLE seen_rc WORKING_DIRECTORY ${SOURCE_DIR})
    if(NOT seen MATCHES "${wanted}" OR seen MATCHES "${raw_controls}")
      fail("rv12css ${command} on a terminal: exit ${seen_rc}: ${seen}")
    endif()
  endforeach()
endif()

# ---- hostile descriptions: nesting and numbers are checked, with one line
# naming the place and the number as written ------------------------------
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE ${w}/deep.json "{\"styles\": ${open}${close}}")
file(WRITE ${w}/deep_style.json "{\"styles\": [{\"name\": \"a\", \"fields\": ${open}${close}}]}")
file(WRITE ${w}/wrapped_parent.json "{\"styles\": [{\"name\": \"a\", \"parentIndex\": 18446744073709551615}]}")
file(WRITE ${w}/wrapped_flags.json "{\"styles\": [{\"name\": \"a\", \"charFlags\": 18446744073709551615}]}")
file(WRITE ${w}/wrapped_hex.json "{\"styles\": [{\"name\": \"a\", \"fields\": {\"fontHeight\": \"0xFFFFFFFFFFFFFFFF\"}}]}")
file(WRITE ${w}/overflow.json "{\"styles\": [{\"name\": \"a\",\n  \"parentIndex\": 1e999}]}")
expect_failure(1 "[^\n]*deep\\.json: not a description: lists and objects nested more than 64 deep, at line 1, column 75"
               export ${w}/deep.json)
expect_failure(1 "[^\n]*deep_style\\.json: not a description: lists and objects nested more than 64 deep, at line 1, column [0-9]+"
               export ${w}/deep_style.json)
expect_failure(1 "[^\n]*wrapped_parent\\.json: style 1 \"a\": parentIndex: 18446744073709551615 is out of range"
               export ${w}/wrapped_parent.json)
expect_failure(1 "[^\n]*wrapped_flags\\.json: style 1 \"a\": charFlags: 18446744073709551615 is out of range"
               export ${w}/wrapped_flags.json)
expect_failure(1 "[^\n]*wrapped_hex\\.json: style 1 \"a\": fontHeight: 0xFFFFFFFFFFFFFFFF is out of range"
               export ${w}/wrapped_hex.json)
expect_failure(1 "[^\n]*overflow\\.json: not valid JSON: number overflow parsing '1e999' at line 2, column 18"
               export ${w}/overflow.json)

# ---- -o through a symbolic link that leads nowhere yet makes the file it
# names; a file of several names is written in place, so that each name
# reads the new text --------------------------------------------------------
set(links ${WORK_DIR}/links)
file(REMOVE_RECURSE ${links})
file(MAKE_DIRECTORY ${links}/target)
file(CREATE_LINK target/made.css ${links}/dangling.css SYMBOLIC)
run_tool(dangling ARGS roundtrip examples/document.css -o ${links}/dangling.css)
file(READ ${expected_dir}/document.roundtrip.css wanted)
# Natively: Windows programs under Wine do not see the links of the file system.
if(EMULATOR)
elseif(NOT dangling_rc EQUAL 0 OR NOT EXISTS ${links}/target/made.css OR NOT IS_SYMLINK ${links}/dangling.css)
  fail("rv12css -o onto a dangling link: exit ${dangling_rc}; the link is replaced or its file not made: ${dangling_err}")
else()
  file(READ ${links}/target/made.css made)
  if(NOT made STREQUAL wanted)
    fail("rv12css -o onto a dangling link: the file made is not the CSS")
  endif()
endif()
file(WRITE ${links}/one.css "stale\n")
file(CREATE_LINK ${links}/one.css ${links}/other.css)
run_tool(hard ARGS roundtrip examples/document.css -o ${links}/one.css)
file(READ ${links}/other.css other)
file(GLOB left ${links}/*.rv12css-*)
if(NOT hard_rc EQUAL 0 OR NOT other STREQUAL wanted OR left)
  fail("rv12css -o onto a file with two names: exit ${hard_rc}; the other name does not read the new CSS: ${hard_err}")
endif()

# ---- explain says what became of each rule inside an at-rule's block, as
# roundtrip shows it: the first lost, the others applied, the "}" stray ----
file(WRITE ${w}/media.css "h1 { font-size: 20pt }\n@media print {\n  p { color: red }\n  h1 { font-size: 8pt }\n}\nbody { color: blue }\n")
run_tool(media ARGS explain ${w}/media.css)
run_tool(media_back ARGS roundtrip ${w}/media.css)
if(NOT media_out MATCHES "media\\.css:2:1: at-rule \"@media print\" read as a rule for the selector \"@mediaprint\": its block ends at the first \"}\" \\(3:18\\), so the rule \"p\" \\(3:3\\) inside it is lost[^\n]*; the block's own \"}\" \\(5:1\\) is read outside any block and joins the next selector, \"}body\" \\[at-rule-block\\]\n"
   OR NOT media_out MATCHES "media\\.css:4:3: rule \"h1\" stands inside the block of \"@media print\" \\(2:1\\) and is applied as if it stood outside it \\[outside-at-rule\\]\n")
  fail("rv12css explain of an @media block: not what the scanner does: ${media_out}")
elseif(NOT media_back_out MATCHES "^ h1 {font-size: 8pt;" OR media_back_out MATCHES "body")
  fail("rv12css roundtrip of an @media block: ${media_back_out}")
endif()

# ---- a refused last declaration takes an earlier one with it: explain
# names both --------------------------------------------------------------
file(WRITE ${w}/fallback.css "p { color: red; color: rgba(1,2,3,.5) }\n")
run_tool(fallback ARGS explain ${w}/fallback.css)
if(NOT fallback_out MATCHES "fallback\\.css:1:24: color: \"rgba\\(1,2,3,\\.5\\)\" is not converted: [^\n]*; the earlier color: \"red\" \\(1:12\\) is lost because of it[^\n]*\\[refused-in-conversion\\]")
  fail("rv12css explain of a refused value after a fallback: ${fallback_out}")
endif()

# ---- what the host keeps and the export does not write back: named by
# explain (each field and entry), counted by roundtrip ---------------------
file(WRITE ${w}/lost.css "td { display: table-cell; padding: 2pt; vertical-align: middle }\nspan { display: inline; text-decoration: none }\np { text-indent: 12pt; white-space: pre }\nh1 { color: red; margin: 1pt }\n")
run_tool(lost ARGS explain ${w}/lost.css)
run_tool(lost_back ARGS roundtrip ${w}/lost.css)
foreach(wanted "lost\\.css:1:1: style \"td\": the display entry \"table-cell \\(code 19\\), with a table payload; [^\n]*paddings left 2pt, top 2pt, right 2pt, bottom 2pt; [^\n]*vertical alignment middle[^\n]* is kept by the host, but the export does not write it back: a round trip loses it \\[not-written-back\\]"
               "lost\\.css:2:1: style \"span\": the style's type \"character style\" is kept by the host, but the export writes it back otherwise: a round trip gives \"paragraph style\" \\[not-written-back\\]"
               "lost\\.css:2:1: style \"span\": underline \\(underline\\) \"not underlined\" is kept by the host, but the export does not write it back"
               "lost\\.css:3:1: style \"p\": first line indent \\(firstLineIndent\\) \"12pt\" is kept by the host"
               "lost\\.css:3:1: style \"p\": the white-space entry \"pre \\(code 26\\)\" is kept by the host")
  if(NOT lost_out MATCHES "${wanted}")
    fail("rv12css explain does not name a loss of the round trip (${wanted}): ${lost_out}")
  endif()
endforeach()
if(lost_out MATCHES "style \"h1\"[^\n]*not-written-back")
  fail("rv12css explain names a loss of a style that comes back whole: ${lost_out}")
endif()
string(REGEX MATCHALL "\\[not-written-back\\]" named "${lost_out}")
list(LENGTH named named_count)
if(NOT lost_back_err MATCHES "lost\\.css: ${named_count} things the host keeps of the styles the export does not write back as kept")
  fail("rv12css roundtrip does not count the ${named_count} losses explain names: ${lost_back_err}")
endif()

# ---- a sheet of more styles than a page can usefully hold: the page says
# so and draws the first ones; --styles sets how many ---------------------
set(many_css "")
foreach(i RANGE 1 30)
  string(APPEND many_css "s${i} { color: red }\n")
endforeach()
file(WRITE ${w}/many.css "${many_css}")
run_tool(capped ARGS preview --styles 10 ${w}/many.css)
string(REGEX MATCHALL "<article " drawn "${capped_out}")
list(LENGTH drawn drawn_count)
if(NOT capped_rc EQUAL 0 OR NOT drawn_count EQUAL 10
   OR NOT capped_out MATCHES "The sheet makes 30 styles, more than a page can usefully hold: the first 10 are drawn, the other 20 are not")
  fail("rv12css preview --styles 10 of 30 styles: exit ${capped_rc}, ${drawn_count} drawn: ${capped_err}")
endif()
run_tool(uncapped ARGS preview ${w}/many.css)
string(REGEX MATCHALL "<article " drawn "${uncapped_out}")
list(LENGTH drawn drawn_count)
if(NOT drawn_count EQUAL 30 OR uncapped_out MATCHES "more than a page can usefully hold")
  fail("rv12css preview of 30 styles: ${drawn_count} drawn")
endif()
