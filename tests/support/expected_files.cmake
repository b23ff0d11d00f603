# What the command tests share: a failed check reported without stopping the
# script, and a text compared with its file in the caller's expected_dir
# (rewritten instead with -DUPDATE_EXPECTED=ON). The caller sets
# expected_dir and WORK_DIR.

# Reports a failed check and goes on with the next; the script then fails.
function(fail)
  string(JOIN "" message ${ARGN})
  message(SEND_ERROR "${message}")
endfunction()

# The text equals the expected file byte for byte (line ends included); a
# text that differs is kept in WORK_DIR for a look.
function(expect_text name text what)
  if(UPDATE_EXPECTED)
    file(WRITE ${expected_dir}/${name} "${text}")
    return()
  endif()
  file(READ ${expected_dir}/${name} wanted)
  if(NOT text STREQUAL wanted)
    file(WRITE ${WORK_DIR}/${name} "${text}")
    fail("${what}: differs from expected/${name} (got ${WORK_DIR}/${name})")
  endif()
endfunction()
