# Windows on x86-64 with Debian's mingw-w64 compilers, the posix thread model (std::thread and
# std::mutex need it). The libraries come from packaging/windows/libraries, built into
# QUORBINEX_WINDOWS_LIBRARIES; nothing is taken from the build machine's own /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(QUORBINEX_WINDOWS_LIBRARIES "${CMAKE_CURRENT_LIST_DIR}/../../build/windows-libraries"
    CACHE PATH "Where packaging/windows/libraries installed the Windows libraries")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${QUORBINEX_WINDOWS_LIBRARIES}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No pkg-config of the build machine's: it would offer Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORBINEX_WINDOWS_LIBRARIES}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# 64-bit file offsets (a long WAV passes 2 GiB) and the C runtime's gmtime_r and localtime_r.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_POSIX_THREAD_SAFE_FUNCTIONS")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_POSIX_THREAD_SAFE_FUNCTIONS")

# The programs the build runs (the icon) and the tests run under wine.
find_program(QUORBINEX_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORBINEX_WINE}")

# Linked statically, the C++ runtime and the thread library included, so that the programs need
# only Windows' own DLLs: one .exe each, nothing beside it to go missing or clash. No time of the
# build in the files (the PE header's timestamp): a commit gives the same bytes whenever it is
# built.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
