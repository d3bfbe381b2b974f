#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

// Eight lanes as eight plain values in an array, with the operations of their scalars done
// lane by lane: the lane forms instantiated over them run on any processor, the same code
// that the survey runs over the AVX2 registers. The walk over the texts' draws and the
// materials (expressions/TextoGenerico.h, simulation/MaterialesGenerico.h) take them for
// the tests, where those registers are missing too; the reactions in lanes
// (expressions/ReaccionesEnCarriles.cpp) take them wherever the processor lacks AVX2, as
// in the WebAssembly build. Every operation is inlined, as the registers' are: a call
// for each lane's step would cost more than the step.

namespace portatiles {

constexpr size_t kiCarriles = 8;

template <typename E>
struct SOcho {
    E a[kiCarriles];

    constexpr E operator[](size_t k) const { return a[k]; }
    constexpr E& operator[](size_t k) { return a[k]; }
};

#define MUNDO_PORTABLE [[gnu::always_inline]] constexpr

// Values, 32 unsigned bits a lane; masks, a lane all ones or zero, as vector compares give.
using VPortable = SOcho<uint32_t>;
using MPortable = SOcho<int32_t>;

template <typename T>
constexpr bool kbEsOcho = false;
template <typename E>
constexpr bool kbEsOcho<SOcho<E>> = true;

// The lane type of an operation: that of its lanes; a plain value takes it, as a vector
// register's operation takes a plain value into every lane.
template <typename A, typename B>
using TElemento =
    std::remove_reference_t<decltype(std::declval<std::conditional_t<kbEsOcho<A>, A, B>>()[0])>;

template <typename E, typename T>
MUNDO_PORTABLE E Carril(const T& v, size_t k) {
    if constexpr (kbEsOcho<T>) {
        return v.a[k];
    } else {
        return static_cast<E>(v);
    }
}

// f of the two operands' lanes k in every lane k, the result made in one piece: a loop
// would first set it to zero, as a constant expression must, and the compiler keeps those
// stores.
template <class F, typename A, typename B, size_t... k>
MUNDO_PORTABLE auto EnLosCarriles(F f, const A& a, const B& b, std::index_sequence<k...>) {
    using E = TElemento<A, B>;
    return SOcho<decltype(f(E{}, E{}))>{{f(Carril<E>(a, k), Carril<E>(b, k))...}};
}
template <class F, typename A, typename B>
MUNDO_PORTABLE auto EnCadaCarril(F f, const A& a, const B& b) {
    return EnLosCarriles(f, a, b, std::make_index_sequence<kiCarriles>{});
}

// All ones where the comparison holds, as vector compares give.
template <class F>
struct SMascaraDe {
    template <typename E>
    MUNDO_PORTABLE int32_t operator()(E a, E b) const {
        return F{}(a, b) ? -1 : 0;
    }
};

// Shifts, by a count the same in every lane or each lane's own.
struct SIzquierda {
    template <typename E>
    MUNDO_PORTABLE auto operator()(E a, E b) const {
        return a << b;
    }
};
struct SDerecha {
    template <typename E>
    MUNDO_PORTABLE auto operator()(E a, E b) const {
        return a >> b;
    }
};

// Each lane's value as an R.
template <typename R, typename E>
MUNDO_PORTABLE SOcho<R> Convertir(const SOcho<E>& v) {
    return EnCadaCarril([](E a, E /*b*/) { return static_cast<R>(a); }, v, E{});
}

// a's lane where m's is set, b's elsewhere.
template <typename M, typename E, size_t... k>
MUNDO_PORTABLE SOcho<E> ElegirEnLosCarriles(const SOcho<M>& m, const SOcho<E>& a, const SOcho<E>& b,
                                            std::index_sequence<k...>) {
    return {{(m.a[k] != 0 ? a.a[k] : b.a[k])...}};
}
template <typename M, typename E>
MUNDO_PORTABLE SOcho<E> ElegirPorCarril(const SOcho<M>& m, const SOcho<E>& a, const SOcho<E>& b) {
    return ElegirEnLosCarriles(m, a, b, std::make_index_sequence<kiCarriles>{});
}

template <typename A, typename B>
constexpr bool kbAlgunoOcho = kbEsOcho<A> || kbEsOcho<B>;

// FUNCION is a type, which parentheses would not leave one.
#define MUNDO_OPERACION_PORTABLE(OPERADOR, FUNCION)                                    \
    template <typename A, typename B, typename = std::enable_if_t<kbAlgunoOcho<A, B>>> \
    MUNDO_PORTABLE auto operator OPERADOR(const A& a, const B& b) {                    \
        using TFuncion = FUNCION; /* NOLINT(bugprone-macro-parentheses) */             \
        return EnCadaCarril(TFuncion{}, a, b);                                         \
    }
MUNDO_OPERACION_PORTABLE(+, std::plus<>)
MUNDO_OPERACION_PORTABLE(-, std::minus<>)
MUNDO_OPERACION_PORTABLE(*, std::multiplies<>)
MUNDO_OPERACION_PORTABLE(/, std::divides<>)
MUNDO_OPERACION_PORTABLE(%, std::modulus<>)
MUNDO_OPERACION_PORTABLE(&, std::bit_and<>)
MUNDO_OPERACION_PORTABLE(|, std::bit_or<>)
MUNDO_OPERACION_PORTABLE(^, std::bit_xor<>)
MUNDO_OPERACION_PORTABLE(<<, SIzquierda)
MUNDO_OPERACION_PORTABLE(>>, SDerecha)
MUNDO_OPERACION_PORTABLE(==, SMascaraDe<std::equal_to<>>)
MUNDO_OPERACION_PORTABLE(!=, SMascaraDe<std::not_equal_to<>>)
MUNDO_OPERACION_PORTABLE(<, SMascaraDe<std::less<>>)
MUNDO_OPERACION_PORTABLE(<=, SMascaraDe<std::less_equal<>>)
MUNDO_OPERACION_PORTABLE(>, SMascaraDe<std::greater<>>)
MUNDO_OPERACION_PORTABLE(>=, SMascaraDe<std::greater_equal<>>)
#undef MUNDO_OPERACION_PORTABLE

template <typename E>
MUNDO_PORTABLE SOcho<E> operator~(const SOcho<E>& v) {
    return EnCadaCarril([](E a, E /*b*/) { return static_cast<E>(~a); }, v, E{});
}
template <typename E, typename B>
MUNDO_PORTABLE SOcho<E>& operator+=(SOcho<E>& v, const B& b) {
    return v = v + b;
}
template <typename E, typename B>
MUNDO_PORTABLE SOcho<E>& operator&=(SOcho<E>& v, const B& b) {
    return v = v & b;
}
template <typename E, typename B>
MUNDO_PORTABLE SOcho<E>& operator|=(SOcho<E>& v, const B& b) {
    return v = v | b;
}

// The lane policy of eight texts in these lanes (see expressions/TextoGenerico.h), choice
// for choice that of the AVX2 registers (expressions/TextosEnCarriles.h); the lanes, an
// array here rather than a register, go by reference.
struct SCarrilesPortables {
    using V = VPortable;
    using M = MPortable;
    using L = V;

    static constexpr V ComoValores(const M& m) { return Convertir<uint32_t>(m); }
    static constexpr V Elegir(const M& m, const V& a, const V& b) {
        return (ComoValores(m) & a) | (~ComoValores(m) & b);
    }
    static constexpr V Uno(const M& m) { return ComoValores(m) & 1u; }
    static constexpr bool Alguno(const M& m) {
        int32_t iAlguno = 0;
        for (const int32_t i : m.a) {
            iAlguno |= i;
        }
        return iAlguno != 0;
    }
    static constexpr M Ambas(const M& a, const M& b) { return a & b; }
    static constexpr M Sin(const M& a, const M& b) { return a & ~b; }
    static constexpr M No(const M& m) { return ~m; }
    static constexpr V Sostener(const M& mSigue, const V& a, const V& b) {
        return Elegir(mSigue, a, b);
    }
    static constexpr bool Sale(const M& /*mLimite*/) { return false; }
    // A bit for each lane of the mask, lane k's at bit k, as the sign bits of the lanes.
    static constexpr uint32_t Bits(const M& m) {
        uint32_t iBits = 0;
        for (size_t k = 0; k < kiCarriles; ++k) {
            iBits |= (static_cast<uint32_t>(m.a[k]) >> 31) << k;
        }
        return iBits;
    }
};

}  // namespace portatiles

#undef MUNDO_PORTABLE
