// A coordinate's draw over a value type T (see MUNDO_REGLA in common/Azar.h): no include
// guard, as this file is read once for each target its rules are built for. It declares
// functions alone, over the random source's rules of the namespace it is read in.

// The remainder of a draw by iDivisor; where the divisor is kiComun, RestoDeSorteo's, a
// multiplication instead of a division, which takes far longer and which no lane has.
template <uint32_t kiComun, typename T>
MUNDO_REGLA T Resto(T iSorteo, uint32_t iDivisor) {
    return iDivisor == kiComun ? RestoDeSorteo<kiComun>(iSorteo) : iSorteo % iDivisor;
}

// A coordinate from its draw, reduced to [iMin, iMax): the world's bounds keep iMax above
// iMin, and make the side kiLadoCampo.
template <typename T>
MUNDO_REGLA T CoordenadaDeSorteo(T iSorteo, uint32_t iMin, uint32_t iMax) {
    return Resto<kiLadoCampo>(iSorteo, iMax - iMin) + iMin;
}
