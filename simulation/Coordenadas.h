#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/Azar.h"

// One draw reduced to [iMin, iMax): the world's bounds keep iMax above iMin.
inline uint32_t SortearCoordenada(uint32_t iMin, uint32_t iMax) {
    return iMin + static_cast<uint32_t>(SacarAzar()) % (iMax - iMin);
}

// Copies a generated text into a record's field, always terminated, never past the field.
template <size_t N>
void CopiarTexto(char (&sDestino)[N], const char* sOrigen) {
    const size_t iLongitud = strnlen(sOrigen, N - 1);
    std::memcpy(sDestino, sOrigen, iLongitud);
    sDestino[iLongitud] = '\0';
}
