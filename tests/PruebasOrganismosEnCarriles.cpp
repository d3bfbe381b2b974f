// The organisms of eight worlds set up in lanes against PoblarOrganismosConMascara world
// by world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "common/Azar.h"
#include "common/Plataforma.h"
#include "simulation/MundoEncuestado.h"
#include "simulation/OrganismosEnCarriles.h"

namespace {

using TPoblarOrganismos = void (*)(SMundoEncuestado (&)[kiMundosEnCarriles],
                                   uint32_t (&)[kiMundosEnCarriles], uint32_t);

constexpr uint32_t kiTodos = (1u << kiMundosEnCarriles) - 1;
constexpr uint32_t kiPicks = kiMaxOrganismos * kiMaterialesPorOrganismo;

struct SMundos {
    SMundoEncuestado ao[kiMundosEnCarriles];
};

// A world's zones and materials as its set-up leaves them, and the state after them.
std::pair<CMundo, uint32_t> MundoSinOrganismos(TSegundos tSemilla) {
    CSalidaDescartada oSilencio;
    CMundo oMundo = CMundo::SinReloj();
    const uint32_t iEstado = oMundo.PoblarMateriales(oMundo.PoblarZonas(tSemilla));
    return {oMundo, iEstado};
}

// The draws that PoblarOrganismosConMascara takes from iEstado beyond one a pick: its
// picks of a taken material.
uint32_t Redibujos(const CMundo& oBase, uint32_t iEstado) {
    CMundo oMundo = oBase;
    const uint32_t iFin = PoblarOrganismosConMascara(oMundo, iEstado);
    uint32_t iPasos = 0;
    for (; iEstado != iFin; ++iPasos) {
        iEstado = SiguienteEstadoAzar(iEstado);
    }
    return iPasos - kiPicks;
}

// Lane k of the batch: the world of aBases[k] with its organisms' picks from aiEstados[k].
// fPoblar sets up the lanes of iCarriles; each is held to PoblarOrganismosConMascara of
// the same world from the same state (every organism's materials and values, every
// material's flag, the state left), and every other lane left as it was.
void ProbarLote(TPoblarOrganismos fPoblar, SMundos& oMundos, const std::vector<CMundo>& aBases,
                const uint32_t (&aiInicios)[kiMundosEnCarriles], uint32_t iCarriles) {
    uint32_t aiEstados[kiMundosEnCarriles];
    std::memcpy(aiEstados, aiInicios, sizeof aiEstados);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        oMundos.ao[k].oMundo = aBases[k % aBases.size()];
        std::memset(static_cast<void*>(oMundos.ao[k].oMundo.m_aOrganismos), 0xA5,
                    sizeof oMundos.ao[k].oMundo.m_aOrganismos);
    }
    fPoblar(oMundos.ao, aiEstados, iCarriles);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        SCOPED_TRACE(testing::Message() << "lane " << k << ", state " << aiInicios[k]);
        const CMundo& oDado = oMundos.ao[k].oMundo;
        CMundo oEsperado = aBases[k % aBases.size()];
        std::memset(static_cast<void*>(oEsperado.m_aOrganismos), 0xA5,
                    sizeof oEsperado.m_aOrganismos);
        const bool bEnCarriles = (iCarriles >> k & 1u) != 0;
        const uint32_t iEstado =
            bEnCarriles ? PoblarOrganismosConMascara(oEsperado, aiInicios[k]) : aiInicios[k];
        ASSERT_EQ(aiEstados[k], iEstado);
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            const COrganismo& oOrganismo = oDado.m_aOrganismos[o];
            const COrganismo& oSuyo = oEsperado.m_aOrganismos[o];
            for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
                ASSERT_EQ(oOrganismo.m_iMateriales[j], oSuyo.m_iMateriales[j])
                    << "organism " << o << ", material " << j;
            }
            ASSERT_EQ(oOrganismo.m_iEnergia, oSuyo.m_iEnergia) << "organism " << o;
            ASSERT_EQ(oOrganismo.m_bVivo, oSuyo.m_bVivo) << "organism " << o;
            ASSERT_EQ(oOrganismo.m_iEnergiaMin, oSuyo.m_iEnergiaMin) << "organism " << o;
            ASSERT_EQ(oOrganismo.m_iEnergiaMax, oSuyo.m_iEnergiaMax) << "organism " << o;
        }
        for (uint32_t m = 0; m < kiMaxMateriales; ++m) {
            ASSERT_EQ(oDado.m_aMateriales[m].m_bAsignado, oEsperado.m_aMateriales[m].m_bAsignado)
                << "material " << m;
        }
    }
}

// Batches of eight states: those that real worlds' materials leave; the states of the
// most redraws eight together, and each alone with states of the fewest (its lane draws
// again long after the others hold); and states spread over aRedibujos, which runs from the
// most redraws to the fewest.
std::vector<std::vector<uint32_t>> Lotes(
    const std::vector<uint32_t>& aiReales,
    const std::vector<std::pair<uint32_t, uint32_t>>& aRedibujos) {
    std::vector<std::vector<uint32_t>> aaiLotes;
    for (uint32_t i = 0; i < aiReales.size(); i += kiMundosEnCarriles) {
        aaiLotes.emplace_back(aiReales.begin() + i, aiReales.begin() + i + kiMundosEnCarriles);
    }
    for (uint32_t l = 0; l < 2; ++l) {
        std::vector<uint32_t> aiMuchos;
        std::vector<uint32_t> aiUnoSolo;
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            aiMuchos.push_back(aRedibujos[l * kiMundosEnCarriles + k].second);
            aiUnoSolo.push_back(k == 3 * l + 2 ? aRedibujos[l].second
                                               : aRedibujos[aRedibujos.size() - 1 - k].second);
        }
        aaiLotes.push_back(aiMuchos);
        aaiLotes.push_back(aiUnoSolo);
    }
    for (uint32_t l = 0; l < 200; ++l) {
        std::vector<uint32_t> aiEsparcidos;
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            aiEsparcidos.push_back(
                aRedibujos[(l * kiMundosEnCarriles + k) * 11 % aRedibujos.size()].second);
        }
        aaiLotes.push_back(aiEsparcidos);
    }
    return aaiLotes;
}

struct SForma {
    const char* sNombre;
    TPoblarOrganismos fPoblar;
};

// The lanes' portable form, and the form the survey calls: the AVX2 registers where the
// processor has them, else each world by PoblarOrganismosConMascara.
const SForma kaFormas[] = {{"portable lanes", PoblarOrganismosEnCarrilesPortables},
                           {"the survey's", PoblarOrganismosEnCarriles}};

// The batches of Lotes, from many real worlds' materials and spread states, by each form:
// every lane set up, and some lanes alone, the others to be left as they were.
TEST(OrganismosEnCarriles, SonLosDePoblarOrganismosConMascara) {
    std::vector<CMundo> aBases;
    std::vector<uint32_t> aiReales;
    for (TSegundos t = 0; t < 3 * kiMundosEnCarriles; ++t) {
        std::pair<CMundo, uint32_t> oBase = MundoSinOrganismos(t * 7919u);
        aBases.push_back(oBase.first);
        aiReales.push_back(oBase.second);
    }
    std::vector<std::pair<uint32_t, uint32_t>> aRedibujos;  // (redraws, state)
    for (uint32_t i = 0; i < 20000; ++i) {
        const uint32_t iEstado = i * 2654435761u + 12345u;
        aRedibujos.emplace_back(Redibujos(aBases[0], iEstado), iEstado);
    }
    std::sort(aRedibujos.rbegin(), aRedibujos.rend());
    // The states chosen draw again about twice as often as a world does, some 19 times.
    ASSERT_GE(aRedibujos[2 * kiMundosEnCarriles - 1].first, 36u);

    const std::vector<std::vector<uint32_t>> aaiLotes = Lotes(aiReales, aRedibujos);
    const uint32_t kaCarriles[] = {kiTodos, 0x5Au, 0x01u, 0x80u, 0x00u};
    auto pMundos = std::make_unique<SMundos>();
    for (const SForma& oForma : kaFormas) {
        SCOPED_TRACE(oForma.sNombre);
        for (uint32_t l = 0; l < aaiLotes.size(); ++l) {
            SCOPED_TRACE(testing::Message() << "batch " << l);
            uint32_t aiInicios[kiMundosEnCarriles];
            std::copy(aaiLotes[l].begin(), aaiLotes[l].end(), aiInicios);
            const uint32_t iCarriles = kaCarriles[l % std::size(kaCarriles)];
            ASSERT_NO_FATAL_FAILURE(ProbarLote(oForma.fPoblar, *pMundos, aBases, aiInicios,
                                               l < 3 ? kiTodos : iCarriles));
        }
    }
}

}  // namespace
