# The shipped program: mingw-w64's win32-thread-model compilers (nothing newer than Windows 2000
# is imported by their runtime).
set(MINGW_THREAD_MODEL win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
