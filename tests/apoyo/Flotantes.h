#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The single-precision values at the edges that the tests, the fuzz targets and the
// benchmarks hold the evaluator to.
constexpr float kfInf = std::numeric_limits<float>::infinity();
constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();
// A quiet not-a-number with another payload than kfNaN's (bits 0x7fc12345), to tell which
// of two a result carries on.
constexpr float kfNaNOtro = __builtin_nanf("0x12345");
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

// The same value: the same bits, a not-a-number's sign and payload included.
inline bool MismoValor(float fUno, float fOtro) {
    return Bits(fUno) == Bits(fOtro);
}

// The same bits, or both not a number: for the forms whose not-a-number bits are not
// promised (where both operands of an operation are not numbers with different bits; the
// slot's frame without jumps, whose not-a-number may differ in its sign).
inline bool MismoNumero(float fUno, float fOtro) {
    return Bits(fUno) == Bits(fOtro) || (std::isnan(fUno) && std::isnan(fOtro));
}

// The not-a-number that this processor makes of an invalid operation (inf - inf), made
// here at run time: the compiler's own may differ.
inline float NaNDelProcesador() {
    volatile float fInf = kfInf;
    return fInf - fInf;
}

// EvaluarEnPuntos against Evaluar at (fX, fY): the same bits where every not-a-number
// that can arise there has the same bits (neither coordinate is one, or each that is one
// is the processor's own: an operation on them gives them back, or the processor's), the
// same number elsewhere.
inline bool MismoValorEnElPunto(float fUno, float fOtro, float fX, float fY) {
    const uint32_t iPropio = Bits(NaNDelProcesador());
    const bool bPrometido =
        (!std::isnan(fX) || Bits(fX) == iPropio) && (!std::isnan(fY) || Bits(fY) == iPropio);
    return bPrometido ? MismoValor(fUno, fOtro) : MismoNumero(fUno, fOtro);
}
