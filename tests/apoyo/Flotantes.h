#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The single-precision values at the edges that the tests, the fuzz targets and the
// benchmarks hold the evaluator to.
constexpr float kfInf = std::numeric_limits<float>::infinity();
constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kfNaNSenal = std::numeric_limits<float>::signaling_NaN();
constexpr float kfMaximo = std::numeric_limits<float>::max();
constexpr float kfMinimo = std::numeric_limits<float>::min();  // the least normal value
constexpr float kfSubnormal = std::numeric_limits<float>::denorm_min();

// The bits of a single-precision value, to compare results exactly (0.0f and -0.0f differ,
// a NaN equals itself).
inline uint32_t Bits(float f) {
    uint32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// The same value: the same bits, or both not a number. Where both operands of an addition
// or a product are not numbers, which one the result carries on (its sign and payload)
// depends on the order in which the compiler puts the operands, which it may swap; the
// evaluator's two forms are compiled separately and may differ there, and only there.
inline bool MismoValor(float fUno, float fOtro) {
    return Bits(fUno) == Bits(fOtro) || (std::isnan(fUno) && std::isnan(fOtro));
}
