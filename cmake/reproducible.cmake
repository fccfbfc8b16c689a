# The same sources give the same executable wherever and whenever they are built: no time stamp
# in the PE header, and the source and build folders under fixed names wherever the compiler
# records a path (debug information, __FILE__).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=/orvanel
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=/orvanel-build)
add_link_options(-Wl,--no-insert-timestamp)
