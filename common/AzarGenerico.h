// The random source's rules over a value type T (see MUNDO_REGLA in common/Azar.h): no
// include guard, as this file is read once for each target its rules are built for.

// One step of the source: state * 214013 + 2531011, modulo 2^32 (unsigned arithmetic wraps).
template <typename T>
MUNDO_REGLA constexpr T SiguienteEstadoAzar(T iEstado) {
    static_assert(kbValorDeAzar<T>, "32 unsigned bits, or lanes of them");
    return iEstado * 214013u + 2531011u;
}

// kiPasos steps of the source as one, by the constants of SSaltoAzar.
template <uint32_t kiPasos, typename T>
MUNDO_REGLA constexpr T SaltarEstadoAzar(T iEstado) {
    static_assert(kbValorDeAzar<T>, "32 unsigned bits, or lanes of them");
    return iEstado * SSaltoAzar<kiPasos>::kiMultiplicador + SSaltoAzar<kiPasos>::kiIncremento;
}

// The draw that a state just set gives, 0 to kiAzarMaximo, ready for an index or a
// remainder: its bits 16 to 30, with bit 31 shifted out rather than masked, which the
// compiler can fold with the step's addition.
template <typename T>
MUNDO_REGLA constexpr T SorteoDeEstado(T iEstado) {
    static_assert(kbValorDeAzar<T>, "32 unsigned bits, or lanes of them");
    return (iEstado << 1) >> 17;
}

// The quotient of a value from 0 to kiMaximo by kiDivisor, without a division, which no
// lane has: a multiplication and a shift, by the constants of SDivisionSinDivision.
template <uint32_t kiDivisor, uint32_t kiMaximo, typename T>
MUNDO_REGLA constexpr T CocienteSinDivision(T iValor) {
    using TDivision = SDivisionSinDivision<kiDivisor, kiMaximo>;
    return (iValor * TDivision::kiMultiplicador) >> TDivision::kiDesplaza;
}

// The remainder of a value from 0 to kiMaximo by kiDivisor, from that quotient.
template <uint32_t kiDivisor, uint32_t kiMaximo, typename T>
MUNDO_REGLA constexpr T RestoSinDivision(T iValor) {
    return iValor - CocienteSinDivision<kiDivisor, kiMaximo>(iValor) * kiDivisor;
}

// The remainder of a draw by kiDivisor.
template <uint32_t kiDivisor, typename T>
MUNDO_REGLA constexpr T RestoDeSorteo(T iSorteo) {
    return RestoSinDivision<kiDivisor, static_cast<uint32_t>(kiAzarMaximo)>(iSorteo);
}
