#pragma once

#include <cstdlib>

// What a libFuzzer target does with a broken promise: abort, which the
// fuzzer reports with the input that caused it.
namespace fuzzing {

inline void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzzing
