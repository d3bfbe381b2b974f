#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/Azar.h"
#include "simulation/NumerosDelMundo.h"

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "simulation/CoordenadaGenerica.h"
#undef MUNDO_REGLA

// One draw of the thread's source reduced to [iMin, iMax). The survey's lanes draw eight
// worlds' points by the same rule (SortearPuntos, simulation/MaterialesEnCarriles.cpp).
inline uint32_t SortearCoordenada(uint32_t iMin, uint32_t iMax) {
    return CoordenadaDeSorteo(static_cast<uint32_t>(SacarAzar()), iMin, iMax);
}

// Copies a generated text into a record's field, always terminated, never past the field.
template <size_t N>
void CopiarTexto(char (&sDestino)[N], const char* sOrigen) {
    const size_t iLongitud = strnlen(sOrigen, N - 1);
    std::memcpy(sDestino, sOrigen, iLongitud);
    sDestino[iLongitud] = '\0';
}
