#pragma once

#include <cstdint>

// The vector registers that the evaluator's walks and the survey's computation hold their
// values in, and the few operations on them that both use: choosing by a mask without a
// jump, and the divisor rule of EsDivisorNulo (expressions/Reglas.h) in that form.

namespace evaluador {

using VFlotante = float __attribute__((vector_size(16)));
using VMascara = int32_t __attribute__((vector_size(16)));
using VDoble = double __attribute__((vector_size(16)));
using VMascaraDoble = int64_t __attribute__((vector_size(16)));

// a where mElige is set, b elsewhere, bit for bit.
template <typename TMascara, typename TValor>
[[gnu::always_inline]] inline TValor Elegir(TMascara mElige, TValor a, TValor b) {
    return reinterpret_cast<TValor>((mElige & reinterpret_cast<TMascara>(a)) |
                                    (~mElige & reinterpret_cast<TMascara>(b)));
}

// All ones in every lane where b, else zero.
constexpr VMascara Mascara(bool b) {
    return VMascara{} - VMascara{b, b, b, b};
}
constexpr VMascaraDoble MascaraDoble(bool b) {
    return VMascaraDoble{} - VMascaraDoble{b, b};
}

// Set in the lanes whose value divides: its magnitude above +0.0, which leaves out zero of
// either sign and not a number, the divisors that EsDivisorNulo says are none.
[[gnu::always_inline]] inline VMascara EsDivisorValido(VFlotante v) {
    constexpr VMascara kmMagnitud = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    return VFlotante{} < reinterpret_cast<VFlotante>(reinterpret_cast<VMascara>(v) & kmMagnitud);
}

}  // namespace evaluador
