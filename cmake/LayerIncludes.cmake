# The build holds each layer of src/ to the layers it may include
# (CONTRIBUTING.md, Layout). An include names its file from src/
# ("platform/files.h"), so src/ itself, which would let any file include any
# other, is on no library's include path. Each library puts there a folder of
# its own that holds its layer's folder alone, under that folder's name, and
# sees those of the libraries it links: the include of any other layer's file
# is not found.
function(morvane_layer_includes library)
    get_filename_component(layer "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(view "${PROJECT_BINARY_DIR}/layers/${layer}")
    file(MAKE_DIRECTORY "${view}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${view}/${layer}" SYMBOLIC)
    target_include_directories(${library} PUBLIC "${view}")
endfunction()
