#pragma once

#include <cstdint>

#include "simulation/CAmbiente.h"
#include "simulation/NumerosDelMundo.h"

// Which zones contain which points: the rule is Contiene's (DentroDelRectangulo). The
// plain forms come first; the field uses the SSE2 ones below wherever the compiler
// targets SSE2, and tests/PruebasCampo.cpp holds each to Contiene.

// Which of the first iNumZonas zones contain (x, y): bit k is 1 when zone k's Contiene
// gives 1. Every zone is tested, without a jump on any.
uint32_t ZonasConPuntoLlano(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                            uint32_t x, uint32_t y);

// The most points asked of the zones at once: those of a world's organisms' materials.
constexpr uint32_t kiPuntosPorTanda = kiMaxOrganismos * kiMaterialesPorOrganismo;
static_assert(kiPuntosPorTanda <= 64, "a zone's points in 64 bits");

// Which of iNumPuntos points (aiX[i], aiY[i]) zone oZona contains: bit i is 1 when its
// Contiene gives 1 at point i.
uint64_t PuntosEnZonaLlano(const CAmbiente& oZona, const uint32_t* aiX, const uint32_t* aiY,
                           uint32_t iNumPuntos);

// ZonasConPunto of the world's ten zones at iNumPuntos points (aiX[i], aiY[i]), at most
// kiPuntosPorTanda, into aiMascaras[i]: eight points at a time, zone by zone, in lanes
// where the processor has them (HayCarriles), else point by point.
void MascarasDePuntos(const CAmbiente (&aZonas)[kiMaxAmbientes], const uint32_t* aiX,
                      const uint32_t* aiY, uint32_t iNumPuntos, uint32_t* aiMascaras);

// PuntosEnZonaLlano of each of the first iNumZonas zones at the same iNumPuntos points,
// at most kiPuntosPorTanda, into aiDentro[k]: in lanes, eight points a compare, where the
// processor has them (HayCarriles), else zone by zone by PuntosEnZona.
void PuntosEnZonas(const CAmbiente* aZonas, uint32_t iNumZonas, const uint32_t* aiX,
                   const uint32_t* aiY, uint32_t iNumPuntos, uint64_t* aiDentro);

// The forms the field uses: ZonasConPunto gives ZonasConPuntoLlano's mask; PuntosEnZona
// gives PuntosEnZonaLlano's for the points an SPuntosDeTanda was made of.
#ifdef __SSE2__
#include <emmintrin.h>

#include <cstddef>
#include <cstring>

namespace sse2 {

static_assert(offsetof(CAmbiente, m_iYini) == offsetof(CAmbiente, m_iXini) + 4 &&
                  offsetof(CAmbiente, m_iXfin) == offsetof(CAmbiente, m_iXini) + 8 &&
                  offsetof(CAmbiente, m_iYfin) == offsetof(CAmbiente, m_iXini) + 12,
              "a zone's four bounds are read as one vector");

// SSE2 compares signed lanes only. Flipping the sign bit orders unsigned values as signed
// ones; flipping every other bit as well reverses that order. So with the lanes
// (xini, yini, xfin, yfin) of a zone and (x, y, x, y) of the point, both flipped by this,
// one "greater than" finds xini > x, yini > y, x > xfin and y > yfin at once.
[[gnu::always_inline]] inline __m128i Volteo() {
    return _mm_set_epi32(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
}

// All ones in every lane whose bound leaves the point out of the zone.
[[gnu::always_inline]] inline __m128i Fuera(const uint32_t* pLimites, __m128i vPunto) {
    const __m128i vLimites = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pLimites));
    return _mm_cmpgt_epi32(_mm_xor_si128(vLimites, Volteo()), vPunto);
}

// Two zones' lanes narrowed to 16 bits each, side by side.
[[gnu::always_inline]] inline __m128i Palabras(__m128i vA, __m128i vB) {
    return _mm_packs_epi32(vA, vB);
}

// Bit i is 1 when no lane of the i-th zone of the two narrowed pairs is set: each lane
// narrows once more, to a byte, and each zone's four bytes then make up one 32-bit lane.
[[gnu::always_inline]] inline uint32_t Dentro(__m128i vPalabrasAB, __m128i vPalabrasCD) {
    const __m128i vBytes = _mm_packs_epi16(vPalabrasAB, vPalabrasCD);
    const __m128i vVacias = _mm_cmpeq_epi32(vBytes, _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(vVacias)));
}

// The mask of all kiMaxAmbientes zones, the bounds of zone k at pLimites(k). The two places
// past the last zone are filled as outside. Contiene's rule with a zone's four bounds in
// the lanes of one register, where PuntosEnZona puts four points: written apart, as its
// lanes compare two ways at once.
template <typename FLimites>
[[gnu::always_inline]] inline uint32_t MascaraDeZonas(FLimites pLimites, uint32_t x, uint32_t y) {
    static_assert(kiMaxAmbientes == 10, "three groups of four zones, the last of two");
    const __m128i vPunto =
        _mm_xor_si128(_mm_set_epi32(static_cast<int32_t>(y), static_cast<int32_t>(x),
                                    static_cast<int32_t>(y), static_cast<int32_t>(x)),
                      Volteo());
    const auto fFuera = [&pLimites, vPunto](uint32_t k) { return Fuera(pLimites(k), vPunto); };
    const uint32_t iPrimeras =
        Dentro(Palabras(fFuera(0), fFuera(1)), Palabras(fFuera(2), fFuera(3)));
    const uint32_t iMedias = Dentro(Palabras(fFuera(4), fFuera(5)), Palabras(fFuera(6), fFuera(7)));
    const uint32_t iUltimas = Dentro(Palabras(fFuera(8), fFuera(9)), _mm_set1_epi32(-1));
    return iPrimeras | iMedias << 4 | iUltimas << 8;
}

// A world with fewer zones, as the tests make: zones past iNumZonas hold nothing defined,
// so their bounds are not read; copies of the others, with zeros after them, go through
// the same compares. Kept out of line, off the survey's path.
uint32_t MascaraDeMenosZonas(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                             uint32_t x, uint32_t y);

constexpr uint32_t kiBitDeSigno = 0x80000000u;

// Four points' coordinates, or a bound four times, with the sign bit flipped.
using VVolteados = int32_t __attribute__((vector_size(16)));

}  // namespace sse2

// The mask for the field: a world's ten zones straight from their records, inline in
// the field at a point; fewer zones through the copy.
[[gnu::always_inline]] inline uint32_t ZonasConPunto(const CAmbiente (&aZonas)[kiMaxAmbientes],
                                                     uint32_t iNumZonas, uint32_t x, uint32_t y) {
    if (iNumZonas == kiMaxAmbientes) {  // every world that Poblar sets up
        return sse2::MascaraDeZonas([&aZonas](uint32_t k) { return &aZonas[k].m_iXini; }, x, y);
    }
    return sse2::MascaraDeMenosZonas(aZonas, iNumZonas, x, y);
}

// ZonasConPunto out of line, for the tests.
uint32_t ZonasConPuntoSSE2(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                           uint32_t x, uint32_t y);

// The points of a call of PuntosEnZona, each coordinate with its sign bit flipped, so
// that SSE2's signed compares order them as unsigned values (see sse2::Volteo), padded to
// whole groups of four for the compares that take four at a time.
struct SPuntosDeTanda {
    static constexpr uint32_t kiGrupos = (kiPuntosPorTanda + 3) / 4;
    alignas(16) uint32_t aiX[4 * kiGrupos];
    alignas(16) uint32_t aiY[4 * kiGrupos];

    SPuntosDeTanda(const uint32_t* aiXPuntos, const uint32_t* aiYPuntos, uint32_t iNumPuntos)
        : aiX{}, aiY{} {
        for (uint32_t i = 0; i < iNumPuntos; ++i) {
            aiX[i] = aiXPuntos[i] ^ sse2::kiBitDeSigno;
            aiY[i] = aiYPuntos[i] ^ sse2::kiBitDeSigno;
        }
    }
};

// Bit i set when the zone contains point i, of 1 to kiPuntosPorTanda points:
// DentroDelRectangulo over four points at a time, as signed lanes of the flipped
// coordinates and bounds, which order as the unsigned ones do. Its compares are made
// together without a jump.
[[gnu::always_inline]] inline uint64_t PuntosEnZona(const CAmbiente& oZona,
                                                    const SPuntosDeTanda& oPuntos,
                                                    uint32_t iNumPuntos) {
    using sse2::VVolteados;
    const auto fVolteado = [](uint32_t i) {
        return VVolteados{} + static_cast<int32_t>(i ^ sse2::kiBitDeSigno);
    };
    const VVolteados vXini = fVolteado(oZona.m_iXini);
    const VVolteados vYini = fVolteado(oZona.m_iYini);
    const VVolteados vXfin = fVolteado(oZona.m_iXfin);
    const VVolteados vYfin = fVolteado(oZona.m_iYfin);
    uint64_t iDentro = 0;
    for (uint32_t g = 0; g < (iNumPuntos + 3) / 4; ++g) {
        const size_t iPrimero = size_t{4} * g;
        VVolteados vX;
        VVolteados vY;
        std::memcpy(&vX, &oPuntos.aiX[iPrimero], sizeof vX);
        std::memcpy(&vY, &oPuntos.aiY[iPrimero], sizeof vY);
        const VVolteados vDentro = DentroDelRectangulo(vXini, vYini, vXfin, vYfin, vX, vY);
        const auto iGrupo = static_cast<uint32_t>(
            _mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(vDentro))));
        iDentro |= static_cast<uint64_t>(iGrupo) << (4 * g);
    }
    return iDentro & (~0ull >> (64 - iNumPuntos));
}

#else  // without SSE2 the plain forms are the field's

inline uint32_t ZonasConPunto(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                              uint32_t x, uint32_t y) {
    return ZonasConPuntoLlano(aZonas, iNumZonas, x, y);
}

struct SPuntosDeTanda {
    const uint32_t* aiX;
    const uint32_t* aiY;

    SPuntosDeTanda(const uint32_t* aiXPuntos, const uint32_t* aiYPuntos, uint32_t /*iNum*/)
        : aiX(aiXPuntos), aiY(aiYPuntos) {}
};

inline uint64_t PuntosEnZona(const CAmbiente& oZona, const SPuntosDeTanda& oPuntos,
                             uint32_t iNumPuntos) {
    return PuntosEnZonaLlano(oZona, oPuntos.aiX, oPuntos.aiY, iNumPuntos);
}

#endif
