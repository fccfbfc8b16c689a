# orvanel_warnings: the compiler warnings of the project's own code, linked by every target it
# builds (cross and native, product, tests, fuzzers, benchmarks). With ORVANEL_WERROR, or when
# the environment says CI=true at configure time, every warning is an error.
option(ORVANEL_WERROR "Make compiler warnings errors (on by itself when CI=true)" OFF)
add_library(orvanel_warnings INTERFACE)
set(warning_flags -Wall -Wextra)
if(ORVANEL_WERROR OR "$ENV{CI}" STREQUAL "true")
    list(APPEND warning_flags -Werror)
endif()
# C and C++ only: the resource compiler takes no warning options.
target_compile_options(orvanel_warnings INTERFACE
    "$<$<COMPILE_LANGUAGE:C,CXX>:${warning_flags}>")
