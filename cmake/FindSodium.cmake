# libsodium: Debian's libsodium-dev natively; for Windows the static build that
# scripts/build-libsodium-mingw leaves in the cache.
if(WIN32)
    if(DEFINED ENV{MORVANE_CACHE})
        set(_morvane_cache "$ENV{MORVANE_CACHE}")
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(_morvane_cache "$ENV{XDG_CACHE_HOME}/morvane")
    else()
        set(_morvane_cache "$ENV{HOME}/.cache/morvane")
    endif()
    # The recipe scripts/build-libsodium-mingw names its build by.
    file(GLOB _sodium_prefixes "${_morvane_cache}/libsodium-*-mingw-recipe2")
    find_path(Sodium_INCLUDE_DIR sodium.h PATHS ${_sodium_prefixes} PATH_SUFFIXES include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(Sodium_LIBRARY NAMES libsodium.a PATHS ${_sodium_prefixes} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    # The licence of the source it was built from, which the release ships.
    find_file(Sodium_LICENSE LICENSE PATHS ${_sodium_prefixes} PATH_SUFFIXES share/licenses/libsodium
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
    # pkg-config only as a hint: libsodium-dev in its standard place needs none.
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(PC_Sodium QUIET libsodium)
    endif()
    find_path(Sodium_INCLUDE_DIR sodium.h HINTS ${PC_Sodium_INCLUDE_DIRS})
    find_library(Sodium_LIBRARY NAMES sodium HINTS ${PC_Sodium_LIBRARY_DIRS})
    # Debian's statement of libsodium's copyright and licences, which the
    # Linux release ships, as it links the library into the program.
    find_file(Sodium_LICENSE copyright PATHS /usr/share/doc/libsodium-dev NO_DEFAULT_PATH)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Sodium REQUIRED_VARS Sodium_LIBRARY Sodium_INCLUDE_DIR)

if(Sodium_FOUND AND NOT TARGET Sodium::Sodium)
    add_library(Sodium::Sodium UNKNOWN IMPORTED)
    set_target_properties(Sodium::Sodium PROPERTIES
        IMPORTED_LOCATION "${Sodium_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Sodium_INCLUDE_DIR}")
    if(WIN32)
        set_property(TARGET Sodium::Sodium PROPERTY INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
    endif()
endif()
