#include "simulation/ZonasConPunto.h"

uint32_t ZonasConPuntoLlano(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                            uint32_t x, uint32_t y) {
    uint32_t iMascara = 0;
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        iMascara |= static_cast<uint32_t>(aZonas[k].Contiene(x, y)) << k;
    }
    return iMascara;
}

uint64_t PuntosEnZonaLlano(const CAmbiente& oZona, const uint32_t* aiX, const uint32_t* aiY,
                           uint32_t iNumPuntos) {
    uint64_t iDentro = 0;
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        iDentro |= static_cast<uint64_t>(oZona.Contiene(aiX[i], aiY[i])) << i;
    }
    return iDentro;
}

#ifdef __SSE2__

__attribute__((noinline)) uint32_t sse2::MascaraDeMenosZonas(
    const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas, uint32_t x, uint32_t y) {
    uint32_t aCopia[kiMaxAmbientes][4] = {};
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        aCopia[k][0] = aZonas[k].m_iXini;
        aCopia[k][1] = aZonas[k].m_iYini;
        aCopia[k][2] = aZonas[k].m_iXfin;
        aCopia[k][3] = aZonas[k].m_iYfin;
    }
    const uint32_t iTodas = MascaraDeZonas([&aCopia](uint32_t k) { return &aCopia[k][0]; }, x, y);
    return iTodas & ((1u << iNumZonas) - 1);
}

uint32_t ZonasConPuntoSSE2(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                           uint32_t x, uint32_t y) {
    return ZonasConPunto(aZonas, iNumZonas, x, y);
}

#endif
