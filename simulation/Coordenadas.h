#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/Azar.h"

constexpr uint32_t kiLadoCampo = 200;  // the field's points run from 0 to 199 in x and y

// The remainder of iValor by iDivisor, by a constant where the divisor is kiComun: the
// compiler makes that one with a multiplication, not a division, which takes far longer.
template <uint32_t kiComun>
inline uint32_t Resto(uint32_t iValor, uint32_t iDivisor) {
    return iDivisor == kiComun ? iValor % kiComun : iValor % iDivisor;
}

// One draw reduced to [iMin, iMax): the world's bounds keep iMax above iMin, and make the
// side kiLadoCampo, whose remainder is RestoDeSorteo's, as the survey's lanes take it
// (simulation/MaterialesEnCarriles.cpp).
inline uint32_t SortearCoordenada(uint32_t iMin, uint32_t iMax) {
    const auto iSorteo = static_cast<uint32_t>(SacarAzar());
    const uint32_t iLado = iMax - iMin;
    return iMin + (iLado == kiLadoCampo ? RestoDeSorteo<kiLadoCampo>(iSorteo) : iSorteo % iLado);
}

// Copies a generated text into a record's field, always terminated, never past the field.
template <size_t N>
void CopiarTexto(char (&sDestino)[N], const char* sOrigen) {
    const size_t iLongitud = strnlen(sOrigen, N - 1);
    std::memcpy(sDestino, sOrigen, iLongitud);
    sDestino[iLongitud] = '\0';
}
