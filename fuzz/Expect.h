#pragma once
#include <cstdio>
#include <cstdlib>

// A broken promise is a finding: say which one and abort, so libFuzzer keeps the input.
inline void Expect(bool ok, const char* promise) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}
