# The test suites: mingw-w64's posix-thread-model compilers, which GoogleTest needs.
set(MINGW_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
