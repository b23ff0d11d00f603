# The WebAssembly build with Debian's emscripten: the library, the tool's
# core and the module the npm package and the playground load. C++
# exceptions are WebAssembly's own (-fwasm-exceptions), so a failing call
# returns its result code instead of trapping. The parser's scanner takes
# its plain loop (no SSE2 here). Tests run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# em++ runs its JavaScript helpers with node, which needs Debian's acorn.
set(ENV{NODE_PATH} /usr/share/nodejs)

# Link-time optimisation: a module about a tenth faster and smaller.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions -flto")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -flto")

find_program(RV12_NODE_EMULATOR NAMES node nodejs)
if(RV12_NODE_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RV12_NODE_EMULATOR})
endif()
