/*
 * Sets up the zones of a batch of worlds with consecutive seeds, one world to a lane. Sembrar
 * first stores each world's seed and starting state; SortearZonasGenericas then draws rectangles
 * and texts from those states and leaves in their place the states that follow the zones. The same
 * generic code is read into two namespaces, one for each kind of lane, and the processor decides
 * at run time between AVX2 and world by world.
 */
#include "simulation/ZonasEnCarriles.h"

#include <cassert>
#include <cstring>

#include "common/Azar.h"
#include "expressions/CarrilesPortables.h"
#include "expressions/TextoDelMundo.h"
#include "expressions/TextosEnCarriles.h"
#include "simulation/Coordenadas.h"

namespace {

// The worlds' seeds, as the states their zones start from, and each world's seed kept as
// PoblarZonas keeps it.
void Sembrar(TSegundos tPrimera, SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
             uint32_t (&aiEstados)[kiMundosEnCarriles]) {
    assert(SalidaDescartada());
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        CMundo& oMundo = aMundos[k].oMundo;
        // The callers pass the first world's count for the whole batch, so a differing count would
        // go unnoticed in the other lanes.
        assert(oMundo.m_iNumAmbientes == aMundos[0].oMundo.m_iNumAmbientes);
        // SortearIntervalos draws from 0 to kiLadoCampo without looking at a world's own bounds.
        assert(oMundo.m_iXmin == 0 && oMundo.m_iYmin == 0 && oMundo.m_iXmax == kiLadoCampo &&
               oMundo.m_iYmax == kiLadoCampo);
        oMundo.m_tSemilla = tPrimera + k;
        // The state is the seed modulo 2^32: a seed of 4294967297 would start from state 1.
        aiEstados[k] = static_cast<uint32_t>(oMundo.m_tSemilla);
    }
}

}  // namespace

// The lane forms over the portable lanes, on any processor.
namespace portatiles {
namespace {
using generador::LeerTextosGenericos;
// The included functions carry this macro as their attributes, so it must be defined before the
// include and released before the AVX2 reading defines it anew.
#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "simulation/ZonasGenerico.h"
#undef MUNDO_REGLA
}  // namespace
}  // namespace portatiles

void PoblarZonasEnCarrilesPortables(TSegundos tPrimera,
                                    SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                    uint32_t (&aiEstados)[kiMundosEnCarriles]) {
    static_assert(portatiles::kiCarriles == kiMundosEnCarriles, "a lane a world");
    Sembrar(tPrimera, aMundos, aiEstados);
    portatiles::SortearZonasGenericas<portatiles::SCarrilesPortables>(
        aiEstados, aMundos, aMundos[0].oMundo.m_iNumAmbientes);
}

#if MUNDO_CARRILES_AVX2

// The lane forms over the AVX2 registers.
namespace carriles {
namespace {
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "simulation/CoordenadaGenerica.h"
#include "simulation/ZonasGenerico.h"
#undef MUNDO_REGLA
}  // namespace
}  // namespace carriles

namespace {

// Holds the AVX2 instructions in a function apart, so that its caller can run on a processor
// without them; call it only once HayCarriles has given true.
[[gnu::target("avx2")]] void SortearEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                               SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                               uint32_t iNumZonas) {
    carriles::SortearZonasGenericas<carriles::SCarrilesAVX2>(aiEstados, aMundos, iNumZonas);
}

}  // namespace

#endif

void PoblarZonasEnCarriles(TSegundos tPrimera, SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                           uint32_t (&aiEstados)[kiMundosEnCarriles]) {
#if MUNDO_CARRILES_AVX2
    // Asked once, at the first call, and kept for the later ones.
    static const bool kbCarriles = HayCarriles();
    if (kbCarriles) {
        Sembrar(tPrimera, aMundos, aiEstados);
        SortearEnCarriles(aiEstados, aMundos, aMundos[0].oMundo.m_iNumAmbientes);
        return;
    }
#endif
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        // PoblarZonas takes the seed itself, so Sembrar is not needed on this path.
        aiEstados[k] = aMundos[k].oMundo.PoblarZonas(tPrimera + k);
    }
}
