# orvanel_folder_library(<folder> [SOURCES <files>...] [WINDOWS_SOURCES <files>...]
#                        [LINKS <libraries>...]): the static library orvanel_<folder>.
# SOURCES have no operating-system calls and build natively too; WINDOWS_SOURCES build only for
# Windows. The library's include path shows the folder alone, as <folder>/..., through a link
# under the build tree, and hands it on to the libraries that link this one, together with the
# paths of the libraries it links itself: an include against the folders' order does not build.
function(orvanel_folder_library folder)
    cmake_parse_arguments(F "" "" "SOURCES;WINDOWS_SOURCES;LINKS" ${ARGN})
    set(view ${PROJECT_BINARY_DIR}/include-views/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    set(sources ${F_SOURCES})
    if(WIN32)
        list(APPEND sources ${F_WINDOWS_SOURCES})
    endif()
    set(target orvanel_${folder})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${view})
        target_compile_options(${target} PRIVATE ${ORVANEL_CHARSET_FLAGS})
        target_link_libraries(${target} PUBLIC ${F_LINKS} PRIVATE orvanel_warnings)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${view})
        target_link_libraries(${target} INTERFACE ${F_LINKS})
    endif()
endfunction()
