/*
 * Tests points against the rectangles of zones and answers in bit masks, in two layouts: a word
 * per point whose bit k stands for zone k, or a word per zone whose bit i stands for point i. The
 * plain forms ask Contiene pair by pair. PuntosEnZonas and MascarasDePuntos take many points at
 * once: where HayCarriles() holds they compare eight points at a time in AVX2 registers, otherwise
 * they go zone by zone or point by point. In lanes, coordinates and bounds both have their sign
 * bit flipped before DentroDelRectangulo compares them, and the lanes past the last point are
 * dropped at the end.
 */
#include "simulation/ZonasConPunto.h"

#include <cstddef>
#include <cstring>

#include "expressions/TextosEnCarriles.h"
#include "simulation/MaterialesEnCarriles.h"

uint32_t ZonasConPuntoLlano(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                            uint32_t x, uint32_t y) {
    uint32_t iMascara = 0;
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        // With zones 0 and 2 holding the point, the mask is 1 | 4 = 5.
        iMascara |= static_cast<uint32_t>(aZonas[k].Contiene(x, y)) << k;
    }
    return iMascara;
}

uint64_t PuntosEnZonaLlano(const CAmbiente& oZona, const uint32_t* aiX, const uint32_t* aiY,
                           uint32_t iNumPuntos) {
    uint64_t iDentro = 0;
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        // Widened before the shift, since a 32-bit value cannot be shifted by 32 or more; the
        // result has room for 64 points.
        iDentro |= static_cast<uint64_t>(oZona.Contiene(aiX[i], aiY[i])) << i;
    }
    return iDentro;
}

#ifdef __SSE2__

__attribute__((noinline)) uint32_t sse2::MascaraDeMenosZonas(
    const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas, uint32_t x, uint32_t y) {
    // Rows from iNumZonas on stay zero, so no entry of aZonas past the count is read.
    uint32_t aCopia[kiMaxAmbientes][4] = {};
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        aCopia[k][0] = aZonas[k].m_iXini;
        aCopia[k][1] = aZonas[k].m_iYini;
        aCopia[k][2] = aZonas[k].m_iXfin;
        aCopia[k][3] = aZonas[k].m_iYfin;
    }
    const uint32_t iTodas = MascaraDeZonas([&aCopia](uint32_t k) { return &aCopia[k][0]; }, x, y);
    // A zero row is the rectangle from (0, 0) to (0, 0), which holds the point (0, 0), so the bits
    // past the count are cleared: for 3 zones the mask is (1 << 3) - 1 = 7.
    return iTodas & ((1u << iNumZonas) - 1);
}

uint32_t ZonasConPuntoSSE2(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                           uint32_t x, uint32_t y) {
    return ZonasConPunto(aZonas, iNumZonas, x, y);
}

#endif

#if MUNDO_CARRILES_AVX2

namespace carriles {

// DentroDelRectangulo, for the lanes.
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "simulation/RectanguloGenerico.h"
#undef MUNDO_REGLA

}  // namespace carriles

namespace {

// Eight points' coordinates, or a bound eight times, each with its sign bit flipped, so
// that the signed compares of the lanes order them as Contiene's unsigned ones.
using VVolteados = int32_t __attribute__((vector_size(32)));
constexpr uint32_t kiPuntosPorGrupo = 8;
// Rounded up, so that a last group that is partly filled still counts: 20 points would need (20 +
// 7) / 8 = 3 groups.
constexpr uint32_t kiGrupos = (kiPuntosPorTanda + kiPuntosPorGrupo - 1) / kiPuntosPorGrupo;
// Flipping this bit keeps the unsigned order under a signed compare: 0 becomes the lowest int32_t
// and 0xFFFFFFFF the highest.
constexpr uint32_t kiSigno = 0x80000000u;

// The coordinates of the points, flipped, in whole groups of eight.
struct SVolteados {
    int32_t ai[kiGrupos * kiPuntosPorGrupo];

    // iNumPuntos must not exceed the size of ai. The entries past it stay 0 without the flip, so
    // their lanes' results mean nothing and must not be used.
    SVolteados(const uint32_t* aiCoordenadas, uint32_t iNumPuntos) : ai{} {
        for (uint32_t i = 0; i < iNumPuntos; ++i) {
            ai[i] = static_cast<int32_t>(aiCoordenadas[i] ^ kiSigno);
        }
    }
};

MUNDO_EN_CARRILES VVolteados Volteado(uint32_t iLimite) {
    return VVolteados{} + static_cast<int32_t>(iLimite ^ kiSigno);
}

// Every zone's four bounds, each flipped, in every lane.
struct SLimitesVolteados {
    VVolteados avXini[kiMaxAmbientes];
    VVolteados avYini[kiMaxAmbientes];
    VVolteados avXfin[kiMaxAmbientes];
    VVolteados avYfin[kiMaxAmbientes];
};

// Contiene's rule for every zone at eight points a compare, each zone's bit set in the
// lanes of the points it holds.
[[gnu::target("avx2")]] void MascarasEnCarriles(const CAmbiente (&aZonas)[kiMaxAmbientes],
                                                const uint32_t* aiX, const uint32_t* aiY,
                                                uint32_t iNumPuntos, uint32_t* aiMascaras) {
    const SVolteados oX(aiX, iNumPuntos);
    const SVolteados oY(aiY, iNumPuntos);
    SLimitesVolteados oLimites;
    // No count of zones is taken: all kiMaxAmbientes entries are read, so each needs defined
    // bounds.
    for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
        oLimites.avXini[k] = Volteado(aZonas[k].m_iXini);
        oLimites.avYini[k] = Volteado(aZonas[k].m_iYini);
        oLimites.avXfin[k] = Volteado(aZonas[k].m_iXfin);
        oLimites.avYfin[k] = Volteado(aZonas[k].m_iYfin);
    }
    VVolteados avMascaras[kiGrupos] = {};
    for (uint32_t g = 0; g < (iNumPuntos + kiPuntosPorGrupo - 1) / kiPuntosPorGrupo; ++g) {
        VVolteados vX{};
        VVolteados vY{};
        // Copied rather than read through a vector pointer, as ai has just the alignment of an
        // int32_t.
        std::memcpy(&vX, &oX.ai[size_t{g} * kiPuntosPorGrupo], sizeof vX);
        std::memcpy(&vY, &oY.ai[size_t{g} * kiPuntosPorGrupo], sizeof vY);
        VVolteados vMascaras{};
#pragma GCC unroll 10
        for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
            const VVolteados vDentro =
                carriles::DentroDelRectangulo(oLimites.avXini[k], oLimites.avYini[k],
                                              oLimites.avXfin[k], oLimites.avYfin[k], vX, vY);
            // A lane of vDentro is all ones or zero, so the AND leaves bit k or nothing: for zone
            // 3, 8 or 0.
            vMascaras |= vDentro & static_cast<int32_t>(1u << k);
        }
        avMascaras[g] = vMascaras;
    }
    // Copies one mask per point, which drops the filler lanes of the last group and writes nothing
    // past the caller's iNumPuntos entries.
    std::memcpy(aiMascaras, avMascaras, iNumPuntos * sizeof(uint32_t));
}

// Group g of the coordinates of iNumPuntos points, flipped, eight a load; the lanes past
// the last point, and the groups after it, hold 0 flipped, which the masks leave out.
[[gnu::target("avx2")]] inline VVolteados GrupoVolteado(const uint32_t* aiCoordenadas, uint32_t g,
                                                        uint32_t iNumPuntos) {
    const uint32_t iPrimero = g * kiPuntosPorGrupo;
    if (iPrimero >= iNumPuntos) {
        return Volteado(0);
    }
    const VVolteados vIndices = VVolteados{0, 1, 2, 3, 4, 5, 6, 7} + static_cast<int32_t>(iPrimero);
    // Lanes whose mask is zero are not read from memory and load as 0, so the arrays may end at
    // the last point. With 10 points, group 1 has indices 8 to 15 and loads its first two lanes.
    const VVolteados mCarga = vIndices < static_cast<int32_t>(iNumPuntos);
    const __m256i vCargados = _mm256_maskload_epi32(
        reinterpret_cast<const int*>(aiCoordenadas + iPrimero), reinterpret_cast<__m256i>(mCarga));
    return reinterpret_cast<VVolteados>(vCargados) ^ static_cast<int32_t>(kiSigno);
}

// PuntosEnZonas in lanes: each zone's bounds against eight points a compare, the bits of
// a group of eight side by side in the zone's mask.
[[gnu::target("avx2")]] void PuntosEnZonasEnCarriles(const CAmbiente* aZonas, uint32_t iNumZonas,
                                                     const uint32_t* aiX, const uint32_t* aiY,
                                                     uint32_t iNumPuntos, uint64_t* aiDentro) {
    VVolteados avX[kiGrupos];
    VVolteados avY[kiGrupos];
#pragma GCC unroll 8
    for (uint32_t g = 0; g < kiGrupos; ++g) {
        avX[g] = GrupoVolteado(aiX, g, iNumPuntos);
        avY[g] = GrupoVolteado(aiY, g, iNumPuntos);
    }
    // Needs 1 to 64 points, since a shift by 64 is undefined; PuntosEnZonas answers 0 points
    // beforehand. For 10 points the shift by 54 leaves 0x3FF. Without this mask, a zone holding
    // (0, 0) would also claim the filler lanes.
    const uint64_t iPedidos = ~0ull >> (64 - iNumPuntos);
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        const VVolteados vXini = Volteado(aZonas[k].m_iXini);
        const VVolteados vYini = Volteado(aZonas[k].m_iYini);
        const VVolteados vXfin = Volteado(aZonas[k].m_iXfin);
        const VVolteados vYfin = Volteado(aZonas[k].m_iYfin);
        uint64_t iDentro = 0;
#pragma GCC unroll 8
        for (uint32_t g = 0; g < kiGrupos; ++g) {
            const VVolteados vDentro =
                carriles::DentroDelRectangulo(vXini, vYini, vXfin, vYfin, avX[g], avY[g]);
            // Gathers the sign bit of each lane, lane 0 lowest; the cast to floats changes no
            // bits.
            const auto iGrupo = static_cast<uint32_t>(
                _mm256_movemask_ps(_mm256_castsi256_ps(reinterpret_cast<__m256i>(vDentro))));
            // Point 19 is lane 3 of group 2, so its bit lands at 3 + 16 = 19.
            iDentro |= static_cast<uint64_t>(iGrupo) << (kiPuntosPorGrupo * g);
        }
        aiDentro[k] = iDentro & iPedidos;
    }
}

}  // namespace

#endif

void PuntosEnZonas(const CAmbiente* aZonas, uint32_t iNumZonas, const uint32_t* aiX,
                   const uint32_t* aiY, uint32_t iNumPuntos, uint64_t* aiDentro) {
    if (iNumPuntos == 0) {  // no zone holds a point of none
        std::memset(aiDentro, 0, iNumZonas * sizeof aiDentro[0]);
        return;
    }
#if MUNDO_CARRILES_AVX2
    // Asked once, at the first call, and kept for the later ones.
    static const bool kbCarriles = HayCarriles();
    if (kbCarriles) {
        PuntosEnZonasEnCarriles(aZonas, iNumZonas, aiX, aiY, iNumPuntos, aiDentro);
        return;
    }
#endif
    const SPuntosDeTanda oPuntos(aiX, aiY, iNumPuntos);
    for (uint32_t k = 0; k < iNumZonas; ++k) {
        aiDentro[k] = PuntosEnZona(aZonas[k], oPuntos, iNumPuntos);
    }
}

void MascarasDePuntos(const CAmbiente (&aZonas)[kiMaxAmbientes], const uint32_t* aiX,
                      const uint32_t* aiY, uint32_t iNumPuntos, uint32_t* aiMascaras) {
#if MUNDO_CARRILES_AVX2
    static const bool kbCarriles = HayCarriles();
    if (kbCarriles) {
        MascarasEnCarriles(aZonas, aiX, aiY, iNumPuntos, aiMascaras);
        return;
    }
#endif
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        // Asks all kiMaxAmbientes zones, as the lanes do, so both paths cover the same entries.
        aiMascaras[i] = ZonasConPunto(aZonas, kiMaxAmbientes, aiX[i], aiY[i]);
    }
}
