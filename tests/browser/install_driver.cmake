# Installs the browser driver the preview's browser test uses (puppeteer-core,
# as package-lock.json pins it) into DEST, with `npm ci`, unless DEST already
# holds exactly that install. npm brings the driver only: the browser is the
# system's Chromium.
#   cmake -DNPM=npm -DSOURCE=tests/browser -DDEST=build/native/browser_driver -P install_driver.cmake
cmake_minimum_required(VERSION 3.18)

set(stamp ${DEST}/node_modules/.installed-lock.json)
if(EXISTS ${stamp})
  file(SHA256 ${SOURCE}/package-lock.json wanted)
  file(SHA256 ${stamp} installed)
  if(wanted STREQUAL installed)
    return()
  endif()
endif()

file(MAKE_DIRECTORY ${DEST})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${DEST})
execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${DEST} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "npm ci in ${DEST} failed (${rc})")
endif()
configure_file(${SOURCE}/package-lock.json ${stamp} COPYONLY)
