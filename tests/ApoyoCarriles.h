#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/Plataforma.h"
#include "simulation/CMundo.h"
#include "simulation/MaterialesEnCarriles.h"
#include "simulation/MundoEncuestado.h"

// A form of the lanes: SortearMaterialesEnCarriles, or its portable instance.
using TSortear = uint32_t (*)(uint32_t (&)[kiMundosEnCarriles],
                              SMundoEncuestado (&)[kiMundosEnCarriles]);

// The worlds of the eight seeds from iPrimera as the survey sets them up with fSortear:
// their zones each by itself, their materials in lanes and their organisms after them, or
// a world the lanes leave set up again by itself. Each is held to the world set up with
// its texts: the state after set-up, the points and every organism's change. Returns the
// lanes left, a bit each.
inline uint32_t ProbarMundosEnCarriles(TSortear fSortear,
                                       SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                       uint32_t iPrimera) {
    CSalidaDescartada oSilencio;
    uint32_t aiEstados[kiMundosEnCarriles];
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        aiEstados[k] = aMundos[k].oMundo.PoblarZonas(iPrimera + k);
    }
    const uint32_t iSolos = fSortear(aiEstados, aMundos);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        const uint32_t iSemilla = iPrimera + k;
        SCOPED_TRACE(testing::Message() << "seed " << iSemilla);
        SMundoEncuestado& oEncuestado = aMundos[k];
        const uint32_t iEstado = (iSolos >> k & 1u) != 0
                                     ? PoblarSinTextos(oEncuestado, iSemilla)
                                     : oEncuestado.oMundo.PoblarOrganismos(aiEstados[k]);
        CMundo oMundo = CMundo::SinReloj();
        EXPECT_EQ(iEstado, oMundo.PoblarConSemilla(iSemilla));
        for (uint32_t m = 0; m < kiMaxMateriales; ++m) {
            EXPECT_EQ(oEncuestado.oMundo.m_aMateriales[m].m_iPosX, oMundo.m_aMateriales[m].m_iPosX);
            EXPECT_EQ(oEncuestado.oMundo.m_aMateriales[m].m_iPosY, oMundo.m_aMateriales[m].m_iPosY);
        }
        int32_t aiCambios[kiMaxOrganismos];
        int32_t aiSinTextos[kiMaxOrganismos];
        CambiosPorGeneracion(oMundo, aiCambios);
        CambiosPorGeneracionSinTextos(oEncuestado, aiSinTextos);
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            EXPECT_EQ(aiSinTextos[o], oMundo.CambioPorGeneracion(oMundo.m_aOrganismos[o]))
                << "organism " << o;
            EXPECT_EQ(aiCambios[o], aiSinTextos[o]) << "organism " << o;
        }
    }
    return iSolos;
}
