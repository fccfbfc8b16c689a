# orvanel_warnings: the compiler warnings of the project's own code, linked by every target it
# builds (cross and native, product, tests, fuzzers, benchmarks). Every warning is an error, in
# every tree, unless one is configured with -DORVANEL_WARNINGS_AS_ERRORS=OFF.
option(ORVANEL_WARNINGS_AS_ERRORS "Make compiler warnings errors" ON)
add_library(orvanel_warnings INTERFACE)
set(warning_flags -Wall -Wextra -Wshadow)
if(ORVANEL_WARNINGS_AS_ERRORS)
    list(APPEND warning_flags -Werror)
endif()
# C and C++ only: the resource compiler takes no warning options.
target_compile_options(orvanel_warnings INTERFACE
    "$<$<COMPILE_LANGUAGE:C,CXX>:${warning_flags}>" "$<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>")
