#pragma once

// GCC 12 warns of overflows and overlaps in std::string and std::vector code
// that it inlined, on paths that cannot be taken: a string joined to a
// literal before it (its bug 105329), bytes appended to a vector it has just
// grown. These silence the warning named for the statement between them,
// for GCC alone; each use says which false positive it is.
#if defined(__GNUC__) && !defined(__clang__)
#define GCC_FALSE_POSITIVE_PRAGMA(text) _Pragma(#text)
#define GCC_FALSE_POSITIVE_BEGIN(warning) \
    _Pragma("GCC diagnostic push") GCC_FALSE_POSITIVE_PRAGMA(GCC diagnostic ignored warning)
#define GCC_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define GCC_FALSE_POSITIVE_BEGIN(warning)
#define GCC_FALSE_POSITIVE_END
#endif
