#include "heap_arenas.hpp"

#include <cstdlib>  // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::detail {

HeapArenas::HeapArenas() {
#if defined(__GLIBC__)
    // Applies to the arenas made from here on; at most this many, the process's main one included.
    constexpr int arenas = 2;
    mallopt(M_ARENA_MAX, arenas);
#endif
}

}  // namespace engine::detail
