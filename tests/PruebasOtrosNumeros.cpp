#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/Plataforma.h"
#include "simulation/CMundo.h"
#include "simulation/MaterialesEnCarriles.h"
#include "simulation/MundoEncuestado.h"
#include "tests/ApoyoCarriles.h"

// This file is built on the core built with MUNDO_LADO_CAMPO, MUNDO_ENERGIA_MINIMA and
// MUNDO_ENERGIA_MAXIMA given (tests/CMakeLists.txt): every test here fails where a rule
// writes one of those numbers again instead of deriving it.
static_assert(kiLadoCampo != 200 && kiEnergiaMinima != 10 && kiEnergiaMaxima != 100,
              "the core of this test is built with other numbers");

namespace {

constexpr uint32_t kiSemillas = 2000;

std::unique_ptr<CMundo> MundoDeSemilla(uint32_t iSemilla) {
    CSalidaDescartada oSilencio;
    auto pMundo = std::make_unique<CMundo>(CMundo::SinReloj());
    pMundo->PoblarConSemilla(iSemilla);
    return pMundo;
}

}  // namespace

// Every zone and every material lies in the field of the side built in, and the field's
// last row and column are reached.
TEST(OtrosNumeros, LosPuntosLlenanElCampoDeSuLado) {
    uint32_t iMayor = 0;
    for (uint32_t iSemilla = 0; iSemilla < kiSemillas; ++iSemilla) {
        const auto pMundo = MundoDeSemilla(iSemilla);
        for (const CAmbiente& oZona : pMundo->m_aAmbientes) {
            ASSERT_LT(oZona.m_iXini, oZona.m_iXfin) << iSemilla;
            ASSERT_LT(oZona.m_iYini, oZona.m_iYfin) << iSemilla;
            ASSERT_LT(oZona.m_iXfin, kiLadoCampo) << iSemilla;
            ASSERT_LT(oZona.m_iYfin, kiLadoCampo) << iSemilla;
            iMayor = std::max({iMayor, oZona.m_iXfin, oZona.m_iYfin});
        }
        for (const CMaterial& oMaterial : pMundo->m_aMateriales) {
            ASSERT_LT(oMaterial.m_iPosX, kiLadoCampo) << iSemilla;
            ASSERT_LT(oMaterial.m_iPosY, kiLadoCampo) << iSemilla;
            iMayor = std::max({iMayor, oMaterial.m_iPosX, oMaterial.m_iPosY});
        }
    }
    EXPECT_EQ(iMayor, kiLadoCampo - 1);
}

// The survey's worlds, by themselves and eight at once in lanes, in the AVX2 registers
// (where the processor has none, every world by itself) and in the portable lanes, are
// the world's: the same points, the same state after set-up and the same changes.
TEST(OtrosNumeros, LaEncuestaDaLosMundosDelPrograma) {
    struct SMundos {
        SMundoEncuestado ao[kiMundosEnCarriles];
    };
    const auto pMundos = std::make_unique<SMundos>();
    for (const TSortear fSortear :
         {SortearMaterialesEnCarriles, SortearMaterialesEnCarrilesPortables}) {
        for (uint32_t iPrimera = 0; iPrimera < kiSemillas; iPrimera += kiMundosEnCarriles) {
            ProbarMundosEnCarriles(fSortear, pMundos->ao, iPrimera);
            ASSERT_FALSE(HasFailure()) << "seeds from " << iPrimera;
        }
    }
}

// Run generation by generation, an organism lives while its energy lies within the bounds
// built in and dies in the generation GeneracionDeMuerte gives; the latest death of all is
// one unit a generation toward the farther bound.
TEST(OtrosNumeros, LosOrganismosVivenEntreSusCotas) {
    uint32_t iUltima = 0;
    for (uint32_t iSemilla = 0; iSemilla < kiSemillas; ++iSemilla) {
        const auto pMundo = MundoDeSemilla(iSemilla);
        uint32_t aiMuerte[kiMaxOrganismos];
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            const COrganismo& oOrganismo = pMundo->m_aOrganismos[o];
            ASSERT_EQ(oOrganismo.m_iEnergia, kiEnergiaInicial);
            aiMuerte[o] = oOrganismo.GeneracionDeMuerte(pMundo->CambioPorGeneracion(oOrganismo));
        }
        for (uint32_t iGeneracion = 1; iGeneracion <= kiEnergiaMaxima + 1; ++iGeneracion) {
            pMundo->Generacion();
            for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
                const COrganismo& oOrganismo = pMundo->m_aOrganismos[o];
                const bool bDentro = oOrganismo.m_iEnergia >= kiEnergiaMinima &&
                                     oOrganismo.m_iEnergia <= kiEnergiaMaxima;
                ASSERT_EQ(oOrganismo.m_bVivo == 1, iGeneracion < aiMuerte[o])
                    << iSemilla << ", organism " << o << ", generation " << iGeneracion;
                if (iGeneracion <= aiMuerte[o]) {
                    ASSERT_EQ(bDentro, iGeneracion < aiMuerte[o])
                        << iSemilla << ", organism " << o << ", energy " << oOrganismo.m_iEnergia;
                }
            }
        }
        iUltima = std::max(iUltima, *std::max_element(std::begin(aiMuerte), std::end(aiMuerte)));
    }
    EXPECT_EQ(iUltima,
              std::max(kiEnergiaMaxima - kiEnergiaInicial, kiEnergiaInicial - kiEnergiaMinima) + 1);
}
