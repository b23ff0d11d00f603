# Cross-build of the 32-bit Windows DLL and its tests with mingw-w64. The
# posix thread model is the variant whose C++ runtime GoogleTest builds with.
# Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(RV12_WINE NAMES wine)
if(RV12_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RV12_WINE})
endif()
set(CMAKE_DLLTOOL i686-w64-mingw32-dlltool)
