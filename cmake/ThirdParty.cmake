# Lua and libresample are compiled into the module from Debian's source packages
# (fetched by tools/setup.sh): position-independent, hidden, so no host can capture them.
set(KORVANE_THIRD_PARTY ${CMAKE_SOURCE_DIR}/third_party)
if(NOT EXISTS ${KORVANE_THIRD_PARTY}/lua/src/lapi.c OR NOT EXISTS ${KORVANE_THIRD_PARTY}/libresample/src/resample.c)
  message(FATAL_ERROR "Lua or libresample sources missing: run tools/setup.sh first")
endif()

set(LUA_DIR ${KORVANE_THIRD_PARTY}/lua/src)
set(LUA_SOURCES
  lapi.c lcode.c lctype.c ldebug.c ldo.c ldump.c lfunc.c lgc.c llex.c lmem.c lobject.c
  lopcodes.c lparser.c lstate.c lstring.c ltable.c ltm.c lundump.c lvm.c lzio.c
  lauxlib.c lbaselib.c lbitlib.c lcorolib.c ldblib.c liolib.c lmathlib.c loslib.c
  lstrlib.c ltablib.c lutf8lib.c loadlib.c linit.c)
list(TRANSFORM LUA_SOURCES PREPEND ${LUA_DIR}/)
# Compiled as C++ so that a Lua error unwinds as an exception through C++ frames.
set_source_files_properties(${LUA_SOURCES} PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-w")
add_library(korvane_lua STATIC ${LUA_SOURCES})
target_include_directories(korvane_lua SYSTEM PUBLIC ${LUA_DIR})
target_compile_definitions(korvane_lua PRIVATE LUA_COMPAT_5_2 LUA_USE_LINUX)
set_target_properties(korvane_lua PROPERTIES
  LINKER_LANGUAGE CXX POSITION_INDEPENDENT_CODE ON
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(korvane_lua PUBLIC m ${CMAKE_DL_LIBS})

set(RESAMPLE_DIR ${KORVANE_THIRD_PARTY}/libresample)
add_library(korvane_resample STATIC
  ${RESAMPLE_DIR}/src/resample.c ${RESAMPLE_DIR}/src/resamplesubs.c ${RESAMPLE_DIR}/src/filterkit.c)
target_include_directories(korvane_resample SYSTEM PUBLIC ${RESAMPLE_DIR}/include)
# What its configure script would find on this platform. Written only when its content changes,
# so a configure run does not recompile libresample and relink the module.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/resample-config/config.h CONTENT "#define HAVE_INTTYPES_H 1\n")
target_include_directories(korvane_resample PRIVATE ${CMAKE_BINARY_DIR}/resample-config)
target_compile_options(korvane_resample PRIVATE -w)
set_target_properties(korvane_resample PROPERTIES
  POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden)
target_link_libraries(korvane_resample PUBLIC m)
