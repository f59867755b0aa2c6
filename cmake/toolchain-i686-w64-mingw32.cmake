# Cross-building a 32-bit x86 Windows DLL with Debian's MinGW-w64 compiler
# (g++-mingw-w64-i686):
#
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
#         -DMARBEC_GTEST_SOURCE=/usr/src/googletest
#
# The programs run under wine (Debian wine and wine32) through
# cmake/wine-run, so ctest runs the test suite as on any other build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MARBEC_MINGW_TRIPLET i686-w64-mingw32)

# The POSIX thread model: GoogleTest needs std::mutex, which the win32
# model of this GCC lacks.
set(CMAKE_C_COMPILER ${MARBEC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARBEC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MARBEC_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MARBEC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic in single and double precision, as on i386 Linux: x87
# extended precision would round differently and change pictures.  (This
# compiler realigns the stack where SSE code needs it, since Windows callers
# keep only 4-byte alignment.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# The C and C++ runtimes (libgcc, libstdc++, winpthread) linked in
# statically: the DLL and the programs need only the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
# Libraries found for the programs (zlib) are the static ones too.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
