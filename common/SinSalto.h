#pragma once

#include <cstdint>
#include <type_traits>

// Choices made without a jump, for the hot loops whose conditions come from random draws
// or random texts: a jump on such a condition goes the wrong way a good part of the time,
// and the compiler, left to itself, often jumps.

// b as a number the compiler cannot see through, so that b & c stays one operation on two
// numbers instead of a jump on b and another on c.
inline uint32_t SinSalto(bool b) {
    uint32_t i = b;
#if defined(__GNUC__)
    asm("" : "+r"(i));
#endif
    return i;
}

// a when bSi, else b: a conditional move where the target has one.
template <typename T>
inline T ElegirSinSalto(bool bSi, T a, T b) {
    static_assert(std::is_integral_v<T> && (sizeof(T) == 4 || sizeof(T) == 8),
                  "an integer a conditional move can carry");
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm("testb %1, %1\n\tcmovnz %2, %0" : "+r"(b) : "q"(bSi), "rm"(a) : "cc");
    return b;
#else
    return bSi ? a : b;
#endif
}
