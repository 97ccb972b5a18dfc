# Cross build for 32-bit Windows with MinGW-w64. The -posix compilers carry the
# winpthread threading model that std::thread and std::mutex need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(OV_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${OV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${OV_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${OV_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${OV_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Look for libraries and headers only in the MinGW sysroot (and in the prefixes of
# cross-built dependencies a project names in OV_FIND_ROOTS), never in the host's
# /usr/include or /usr/lib; programs (python3, wine) come from the host.
set(CMAKE_FIND_ROOT_PATH ${OV_FIND_ROOTS} /usr/${OV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
