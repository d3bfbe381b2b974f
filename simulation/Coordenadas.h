#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/Azar.h"
#include "simulation/NumerosDelMundo.h"

// The remainder of a draw by iDivisor; where the divisor is kiComun, RestoDeSorteo's, a
// multiplication instead of a division (which takes far longer), as the survey's lanes
// take it (simulation/MaterialesEnCarriles.cpp).
template <uint32_t kiComun>
inline uint32_t Resto(uint32_t iSorteo, uint32_t iDivisor) {
    return iDivisor == kiComun ? RestoDeSorteo<kiComun>(iSorteo) : iSorteo % iDivisor;
}

// One draw reduced to [iMin, iMax): the world's bounds keep iMax above iMin, and make the
// side kiLadoCampo.
inline uint32_t SortearCoordenada(uint32_t iMin, uint32_t iMax) {
    return iMin + Resto<kiLadoCampo>(static_cast<uint32_t>(SacarAzar()), iMax - iMin);
}

// Copies a generated text into a record's field, always terminated, never past the field.
template <size_t N>
void CopiarTexto(char (&sDestino)[N], const char* sOrigen) {
    const size_t iLongitud = strnlen(sOrigen, N - 1);
    std::memcpy(sDestino, sOrigen, iLongitud);
    sDestino[iLongitud] = '\0';
}
