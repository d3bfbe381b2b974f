#include "simulation/OrganismosEnCarriles.h"

#include <cassert>
#include <cstring>

#include "common/Azar.h"
#include "expressions/CarrilesPortables.h"
#include "expressions/TextosEnCarriles.h"
#include "simulation/Coordenadas.h"

namespace {

constexpr uint32_t kiMaxPicks = kiMaxOrganismos * kiMaterialesPorOrganismo;

// Pick i of lane k at aaiPicks[i][k]; the lanes' states.
struct SPicks {
    uint32_t aaiPicks[kiMaxPicks][kiMundosEnCarriles];
    uint32_t aiEstados[kiMundosEnCarriles];
};

// The lanes' picks written to each world in iCarriles as PoblarOrganismosConMascara writes
// them: each organism set up, then its materials' ids in the order picked and their flags.
void EscribirPicks(const SPicks& oPicks, SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                   uint32_t (&aiEstados)[kiMundosEnCarriles], uint32_t iCarriles) {
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        if ((iCarriles >> k & 1u) == 0) {
            continue;
        }
        CMundo& oMundo = aMundos[k].oMundo;
        const uint32_t(*pPick)[kiMundosEnCarriles] = oPicks.aaiPicks;
        for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
            COrganismo& oOrganismo = oMundo.m_aOrganismos[i];
            oOrganismo.Inicializar();
#pragma GCC unroll 5
            for (uint32_t& iMaterial : oOrganismo.m_iMateriales) {
                CMaterial& oTomado = oMundo.m_aMateriales[(*pPick++)[k]];
                oTomado.m_bAsignado = 1;
                iMaterial = oTomado.m_iId;
            }
        }
        aiEstados[k] = oPicks.aiEstados[k];
    }
}

// The worlds' numbers of materials and picks, the same in every world.
void Comprobar(const SMundoEncuestado (&aMundos)[kiMundosEnCarriles]) {
    for (const SMundoEncuestado& oEncuestado : aMundos) {
        assert(oEncuestado.oMundo.m_iNumMateriales == aMundos[0].oMundo.m_iNumMateriales);
        assert(oEncuestado.oMundo.m_iNumOrganismos == aMundos[0].oMundo.m_iNumOrganismos);
        assert(oEncuestado.oMundo.m_iNumOrganismos <= kiMaxOrganismos);
        static_cast<void>(oEncuestado);
    }
}

}  // namespace

// The lane forms over the portable lanes, on any processor.
namespace portatiles {
namespace {
#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "simulation/OrganismosGenerico.h"
#undef MUNDO_REGLA
}  // namespace
}  // namespace portatiles

void PoblarOrganismosEnCarrilesPortables(SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                         uint32_t (&aiEstados)[kiMundosEnCarriles],
                                         uint32_t iCarriles) {
    using portatiles::VPortable;
    static_assert(sizeof(VPortable) == sizeof aiEstados, "a lane a world");
    Comprobar(aMundos);
    const CMundo& oPrimero = aMundos[0].oMundo;
    SPicks oPicks{};  // every row defined, the picks' and any past
    VPortable vEstado;
    std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    const uint32_t iNumPicks = oPrimero.m_iNumOrganismos * kiMaterialesPorOrganismo;
    VPortable avPicks[kiMaxPicks];
    portatiles::SortearPicks<portatiles::SCarrilesPortables>(vEstado, oPrimero.m_iNumMateriales,
                                                             iNumPicks, avPicks);
    std::memcpy(oPicks.aaiPicks, avPicks, iNumPicks * sizeof avPicks[0]);
    std::memcpy(oPicks.aiEstados, &vEstado, sizeof vEstado);
    EscribirPicks(oPicks, aMundos, aiEstados, iCarriles);
}

#if MUNDO_CARRILES_AVX2

// The lane forms over the AVX2 registers.
namespace carriles {
namespace {
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "simulation/CoordenadaGenerica.h"
#include "simulation/OrganismosGenerico.h"
#undef MUNDO_REGLA
}  // namespace
}  // namespace carriles

namespace {

// Tuned as for a processor whose multiplications in lanes are quick: the remainder of a
// draw by the materials is then two multiplications and a subtraction, not the chain of
// shifts and additions that a multiplication by a constant becomes by default.
[[gnu::target("avx2,tune=znver2")]] void SortearEnCarriles(
    const uint32_t (&aiEstados)[kiMundosEnCarriles], uint32_t iNumMateriales, uint32_t iNumPicks,
    SPicks& oPicks) {
    static_assert(sizeof(carriles::VCarriles) == sizeof aiEstados, "a lane a world");
    carriles::VCarriles vEstado;
    std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    carriles::VCarriles avPicks[kiMaxPicks] = {};  // every row defined, the picks' and any past
    carriles::SortearPicks<carriles::SCarrilesAVX2>(vEstado, iNumMateriales, iNumPicks, avPicks);
    static_assert(sizeof avPicks == sizeof oPicks.aaiPicks, "a pick's lanes a row");
    std::memcpy(oPicks.aaiPicks, avPicks, sizeof avPicks);
    std::memcpy(oPicks.aiEstados, &vEstado, sizeof vEstado);
}

}  // namespace

#endif

void PoblarOrganismosEnCarriles(SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                uint32_t (&aiEstados)[kiMundosEnCarriles], uint32_t iCarriles) {
#if MUNDO_CARRILES_AVX2
    static const bool kbCarriles = HayCarriles();
    if (kbCarriles) {
        Comprobar(aMundos);
        const CMundo& oPrimero = aMundos[0].oMundo;
        SPicks oPicks;
        SortearEnCarriles(aiEstados, oPrimero.m_iNumMateriales,
                          oPrimero.m_iNumOrganismos * kiMaterialesPorOrganismo, oPicks);
        EscribirPicks(oPicks, aMundos, aiEstados, iCarriles);
        return;
    }
#endif
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        if ((iCarriles >> k & 1u) != 0) {
            aiEstados[k] = PoblarOrganismosConMascara(aMundos[k].oMundo, aiEstados[k]);
        }
    }
}
