# Installation and release packages. Included at the end of the top-level
# CMakeLists, once every target exists.
#   cmake --install BUILD --prefix P   the library, its headers, the tool, a
#                                      CMake package and a pkg-config file
#   cpack (Windows build)              the release ZIP of the same tree
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The project's version is the one source; the header states it to hosts.
file(READ ${PROJECT_SOURCE_DIR}/include/rv12_css.h rv12_header)
foreach(part "" _MAJOR _MINOR _PATCH)
  string(REGEX MATCH "#define RV12_CSS_VERSION${part} +([^\n]*)" _ "${rv12_header}")
  string(STRIP "${CMAKE_MATCH_1}" rv12_header_value)
  if(part STREQUAL "")
    set(rv12_project_value "\"${PROJECT_VERSION}\"")
  else()
    set(rv12_project_value "${PROJECT_VERSION${part}}")
  endif()
  if(NOT rv12_header_value STREQUAL rv12_project_value)
    message(FATAL_ERROR "include/rv12_css.h: RV12_CSS_VERSION${part} is '${rv12_header_value}', "
      "the project's version says ${rv12_project_value}")
  endif()
endforeach()

if(WIN32)
  # The DLL keeps its one name; the version goes into its image header.
  set_target_properties(rv12_css PROPERTIES VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  # librv12_css.so -> librv12_css.so.1 (the SONAME) -> librv12_css.so.1.0.0
  set_target_properties(rv12_css PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

set(rv12_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/rv12_css)
set(rv12_package_files ${PROJECT_BINARY_DIR}/package)
set(rv12_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(WIN32)
  # The release ZIP: README and LICENSE at the top of it.
  set(rv12_doc_dir .)
else()
  set(rv12_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS rv12_css EXPORT rv12_css_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Every public header of include/, whichever there are.
file(GLOB rv12_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${rv12_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # With the ordinals, for linkers that make their import library from it
  # (lib /def:rv12_css.def /machine:x86).
  install(FILES ${PROJECT_SOURCE_DIR}/src/filter/rv12_css.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/host-guide.md
  DESTINATION ${rv12_doc_dir})
# The example hosts and the files the guide and the tool's help name, so
# that both work from an installed tree.
file(GLOB rv12_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)
install(FILES ${rv12_examples} DESTINATION ${rv12_doc_dir}/examples)

if(TARGET rv12css)
  if(NOT WIN32)
    # The installed tool finds the installed library, wherever the tree is.
    file(RELATIVE_PATH rv12_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(rv12css PROPERTIES INSTALL_RPATH "$ORIGIN/${rv12_bin_to_lib}")
  endif()
  install(TARGETS rv12css RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT rv12_css_targets NAMESPACE rv12:: FILE rv12_css-targets.cmake DESTINATION ${rv12_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/rv12_css-config.cmake.in
  ${rv12_package_files}/rv12_css-config.cmake INSTALL_DESTINATION ${rv12_cmake_dir})
# A new major version is a new SONAME: only the same major one matches.
write_basic_package_version_file(${rv12_package_files}/rv12_css-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${rv12_package_files}/rv12_css-config.cmake
  ${rv12_package_files}/rv12_css-config-version.cmake DESTINATION ${rv12_cmake_dir})

file(RELATIVE_PATH rv12_pc_prefix /prefix/${rv12_pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" rv12_pc_prefix "${rv12_pc_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/rv12_css.pc.in ${rv12_package_files}/rv12_css.pc @ONLY)
install(FILES ${rv12_package_files}/rv12_css.pc DESTINATION ${rv12_pkgconfig_dir})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME rv12_css)
  set(CPACK_PACKAGE_VENDOR "The rv12_css developers")
  set(CPACK_PACKAGE_FILE_NAME rv12_css-${PROJECT_VERSION}-win32)
  # A release carries no debug information.
  set(CPACK_STRIP_FILES ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
  include(CPack)
endif()

# ---- tests: the packages as a host outside the project meets them --------
# A sanitized build needs its runtimes in the host program: no package.
if(NOT RV12_FUZZ)
  set(rv12_check_package ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh)
  set(rv12_package_work ${PROJECT_BINARY_DIR}/package-tests)
  set(rv12_packed_tool "")
  if(TARGET rv12css)
    set(rv12_packed_tool $<TARGET_FILE_NAME:rv12css>)
  endif()
  if(WIN32)
    add_test(NAME package_zip COMMAND ${rv12_check_package} zip ${PROJECT_BINARY_DIR} ${rv12_package_work}/zip
      ${PROJECT_VERSION} ${CMAKE_C_COMPILER} ${CMAKE_DLLTOOL} "${CMAKE_CROSSCOMPILING_EMULATOR}" ${CMAKE_GENERATOR}
      ${CMAKE_TOOLCHAIN_FILE} "${rv12_packed_tool}")
    set_tests_properties(package_zip PROPERTIES ENVIRONMENT "${rv12_test_environment}")
    # The guide's recipes for a Windows host, against the ZIP package_zip unpacked.
    set_tests_properties(package_zip PROPERTIES FIXTURES_SETUP rv12_zip)
    foreach(recipe mingw-def cmake-cross)
      add_test(NAME guide_recipe_${recipe} COMMAND ${PROJECT_SOURCE_DIR}/tests/package/run_recipe.sh
        ${PROJECT_SOURCE_DIR}/docs/host-guide.md ${recipe} ${rv12_package_work}/recipe-${recipe}
        ZIP=${rv12_package_work}/zip/rv12_css-${PROJECT_VERSION}-win32)
      set_tests_properties(guide_recipe_${recipe} PROPERTIES FIXTURES_REQUIRED rv12_zip
        ENVIRONMENT "${rv12_test_environment}")
    endforeach()
  else()
    set(rv12_prefix ${rv12_package_work}/prefix)
    add_test(NAME package_install COMMAND ${rv12_check_package} install ${PROJECT_BINARY_DIR} ${rv12_prefix}
      ${CMAKE_INSTALL_LIBDIR} ${PROJECT_VERSION} "${rv12_packed_tool}")
    add_test(NAME package_find_package COMMAND ${rv12_check_package} find-package ${rv12_prefix}
      ${rv12_package_work}/find-package ${PROJECT_VERSION} ${CMAKE_C_COMPILER} ${CMAKE_GENERATOR})
    add_test(NAME package_pkg_config COMMAND ${rv12_check_package} pkg-config ${rv12_prefix}
      ${rv12_package_work}/pkg-config ${CMAKE_INSTALL_LIBDIR} ${PROJECT_VERSION} ${CMAKE_C_COMPILER})
    set_tests_properties(package_install PROPERTIES FIXTURES_SETUP rv12_installed)
    set_tests_properties(package_find_package package_pkg_config PROPERTIES FIXTURES_REQUIRED rv12_installed)
    # The guide's recipe for a native host, against the installed tree.
    add_test(NAME guide_recipe_pkg-config COMMAND ${PROJECT_SOURCE_DIR}/tests/package/run_recipe.sh
      ${PROJECT_SOURCE_DIR}/docs/host-guide.md pkg-config ${rv12_package_work}/recipe-pkg-config PREFIX=${rv12_prefix})
    set_tests_properties(guide_recipe_pkg-config PROPERTIES FIXTURES_REQUIRED rv12_installed)
  endif()
endif()
