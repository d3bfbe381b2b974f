#pragma once

#include <cstdint>

// The vector registers that the slot's frame without jumps (expressions/Reglas.h) holds
// its values in, in their first lane, and the few operations on them it uses: choosing by
// a mask without a jump, and the divisor rule of EsDivisorNulo in that form.

namespace evaluador {

using VFlotante = float __attribute__((vector_size(16)));
using VMascara = int32_t __attribute__((vector_size(16)));
using VDoble = double __attribute__((vector_size(16)));

// a where mElige is set, b elsewhere, bit for bit.
template <typename TMascara, typename TValor>
[[gnu::always_inline]] inline TValor Elegir(TMascara mElige, TValor a, TValor b) {
    return reinterpret_cast<TValor>((mElige & reinterpret_cast<TMascara>(a)) |
                                    (~mElige & reinterpret_cast<TMascara>(b)));
}

// The bits of a value's lanes, and a float's lanes from bits.
template <typename T>
[[gnu::always_inline]] inline VMascara Bits(T v) {
    return reinterpret_cast<VMascara>(v);
}
[[gnu::always_inline]] inline VFlotante Flotante(VMascara m) {
    return reinterpret_cast<VFlotante>(m);
}

// The same value in every lane.
constexpr VFlotante Repetir(float f) {
    return VFlotante{f, f, f, f};
}

// All ones in every lane where b, else zero.
constexpr VMascara Mascara(bool b) {
    return VMascara{} - VMascara{b, b, b, b};
}

// Set in the lanes whose value divides: its magnitude above +0.0, which leaves out zero of
// either sign and not a number, the divisors that EsDivisorNulo says are none.
[[gnu::always_inline]] inline VMascara EsDivisorValido(VFlotante v) {
    constexpr VMascara kmMagnitud = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    return VFlotante{} < reinterpret_cast<VFlotante>(reinterpret_cast<VMascara>(v) & kmMagnitud);
}

}  // namespace evaluador
