// The zones of eight worlds set up in lanes against PoblarZonas world by world.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/Plataforma.h"
#include "simulation/MundoEncuestado.h"
#include "simulation/ZonasEnCarriles.h"

namespace {

using TPoblarZonas = void (*)(TSegundos, SMundoEncuestado (&)[kiMundosEnCarriles],
                              uint32_t (&)[kiMundosEnCarriles]);

struct SMundos {
    SMundoEncuestado ao[kiMundosEnCarriles];
};

// The eight worlds from seed tPrimera, their zones set up by fPoblar, against each world's
// PoblarZonas: its seed, every zone's number, rectangle and text, and the state left.
void ProbarZonas(TPoblarZonas fPoblar, SMundos& oMundos, TSegundos tPrimera) {
    CSalidaDescartada oSilencio;
    uint32_t aiEstados[kiMundosEnCarriles];
    fPoblar(tPrimera, oMundos.ao, aiEstados);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        const TSegundos tSemilla = tPrimera + k;
        SCOPED_TRACE(testing::Message() << "seed " << tSemilla);
        const CMundo& oEnCarriles = oMundos.ao[k].oMundo;
        CMundo oMundo = CMundo::SinReloj();
        ASSERT_EQ(aiEstados[k], oMundo.PoblarZonas(tSemilla));
        ASSERT_EQ(oEnCarriles.m_tSemilla, tSemilla);
        for (uint32_t i = 0; i < kiMaxAmbientes; ++i) {
            const CAmbiente& oZona = oEnCarriles.m_aAmbientes[i];
            const CAmbiente& oEsperada = oMundo.m_aAmbientes[i];
            ASSERT_EQ(oZona.m_iId, oEsperada.m_iId) << "zone " << i;
            ASSERT_EQ(oZona.m_iXini, oEsperada.m_iXini) << "zone " << i;
            ASSERT_EQ(oZona.m_iYini, oEsperada.m_iYini) << "zone " << i;
            ASSERT_EQ(oZona.m_iXfin, oEsperada.m_iXfin) << "zone " << i;
            ASSERT_EQ(oZona.m_iYfin, oEsperada.m_iYfin) << "zone " << i;
            ASSERT_STREQ(oZona.m_sExpresion, oEsperada.m_sExpresion) << "zone " << i;
        }
    }
}

struct SForma {
    const char* sNombre;
    TPoblarZonas fPoblar;
};

// The lanes' portable form, and the form the survey calls: the AVX2 registers where the
// processor has them, else each world by PoblarZonas.
const SForma kaFormas[] = {{"portable lanes", PoblarZonasEnCarrilesPortables},
                           {"the survey's", PoblarZonasEnCarriles}};

// Batches of seeds from the first, from places along the range and from its end, whose
// rectangles are drawn again a different number of times in each lane and whose texts end
// after different passes. (No state of the random source starts a zone text that picks a
// parenthesis with kiMaxAbiertos open: every one was tried; the lanes would leave such a
// text to be written by itself.)
TEST(ZonasEnCarriles, SonLasDePoblarZonas) {
    auto pMundos = std::make_unique<SMundos>();
    std::vector<TSegundos> atPrimeras = {0, 8, 1000, 123456, 2000000000u, 4294967288u};
    for (TSegundos t = 5000; t < 5000 + 200 * kiMundosEnCarriles; t += kiMundosEnCarriles) {
        atPrimeras.push_back(t);
    }
    for (const SForma& oForma : kaFormas) {
        SCOPED_TRACE(oForma.sNombre);
        for (const TSegundos tPrimera : atPrimeras) {
            ASSERT_NO_FATAL_FAILURE(ProbarZonas(oForma.fPoblar, *pMundos, tPrimera));
        }
    }
}

}  // namespace
