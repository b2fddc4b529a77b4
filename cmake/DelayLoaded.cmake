# A system DLL that the programs link to be loaded at the first call into it
# instead of before they start: target NAME, whose calls are those that the
# .def file DEF lists. Wine's shell32, comdlg32 and comctl32 call into
# user32 as they start, which loads uxtheme by name from beside the
# program; loaded later, they find the one the program loaded from System32
# at its start (src/platform/system_libraries_win32.h).
function(morvane_delay_loaded name def)
    set(library "${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a")
    # dlltool names the library's symbols after the output's path as it is
    # given: a bare name, so that the build's folder is not in the programs.
    add_custom_command(
        OUTPUT "${library}"
        COMMAND "${CMAKE_DLLTOOL}" --input-def "${def}" --output-delaylib "lib${name}.a"
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DEPENDS "${def}"
        COMMENT "Making the delay-load library of ${def}"
        VERBATIM)
    add_custom_target(${name}_import DEPENDS "${library}")
    add_library(${name} INTERFACE)
    add_dependencies(${name} ${name}_import)
    target_link_libraries(${name} INTERFACE "${library}")
endfunction()
