// The browser build's C library has the older mallinfo only; the benchmarks read the heap
// through mallinfo2, as on the desktop.
#pragma once
#include_next <malloc.h>

struct mallinfo2 {
    size_t uordblks;  // bytes in use
    size_t hblkhd;    // bytes in mapped regions
};

inline struct mallinfo2 mallinfo2() {
    const struct mallinfo m = mallinfo();
    return {size_t(m.uordblks), size_t(m.hblkhd)};
}
