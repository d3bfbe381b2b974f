#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "simulation/MundoEncuestado.h"
#include "simulation/ZonasConPunto.h"
#include "tests/ApoyoPruebas.h"

namespace {

// The field as the rule states it: every zone's Valor, +0.0 outside, added in zone order.
float CampoZonaPorZona(CMundo& oMundo, uint32_t x, uint32_t y) {
    float fSuma = +0.0f;
    for (uint32_t k = 0; k < oMundo.m_iNumAmbientes; ++k) {
        fSuma = oMundo.m_aAmbientes[k].Valor(x, y) + fSuma;
    }
    return fSuma;
}

// CampoEnPuntos at iVeces copies of (x, y), asked together so that the zones' texts are
// walked in lanes: every copy must be the same value.
float CampoEnCopias(CMundo& oMundo, uint32_t x, uint32_t y, uint32_t iVeces) {
    const std::vector<uint32_t> aiX(iVeces, x);
    const std::vector<uint32_t> aiY(iVeces, y);
    std::vector<float> afCampo(iVeces);
    CampoEnPuntos(oMundo, aiX.data(), aiY.data(), iVeces, afCampo.data());
    for (float fCampo : afCampo) {
        EXPECT_EQ(Bits(fCampo), Bits(afCampo[0]));
    }
    return afCampo[0];
}

// A world with only the zones a test puts in.
class CCampoHecho : public ::testing::Test {
  protected:
    CCampoHecho() : m_oMundo(CMundo::SinReloj()) { m_oMundo.m_iNumAmbientes = 0; }

    CAmbiente& PonerZona(uint32_t iXini, uint32_t iYini, uint32_t iXfin, uint32_t iYfin,
                         const char* sExpresion) {
        return ::PonerZona(m_oMundo, iXini, iYini, iXfin, iYfin, sExpresion);
    }

    CMundo m_oMundo;
};

// Texts that change when x and y trade places, taken at points where x != y: x is the
// first coordinate and y the second.
TEST_F(CCampoHecho, LaZonaTomaXEYEnSuOrden) {
    struct SCaso {
        const char* sExpresion;
        uint32_t x, y;
        float fValor;
    };
    const SCaso aCasos[] = {
        {"x-y", 9, 2, 7.0f},   {"x-y", 2, 9, -7.0f}, {"y-x", 9, 2, -7.0f}, {"x/y", 12, 3, 4.0f},
        {"y/x", 12, 3, 0.25f}, {"x", 17, 5, 17.0f},  {"y", 17, 5, 5.0f},   {"x-y-y", 30, 4, 22.0f},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sExpresion) + " at " + std::to_string(oCaso.x) + "," +
                     std::to_string(oCaso.y));
        m_oMundo.m_iNumAmbientes = 0;
        CAmbiente& oZona = PonerZona(0, 0, 40, 40, oCaso.sExpresion);
        EXPECT_EQ(oZona.Valor(oCaso.x, oCaso.y), oCaso.fValor);
        std::strcpy(oZona.m_sExpresion, oCaso.sExpresion);
        EXPECT_EQ(m_oMundo.Campo(oCaso.x, oCaso.y), oCaso.fValor);
    }
}

// A rectangle wider than high: the point is in it only with x and y as given.
TEST_F(CCampoHecho, ElRectanguloNoSeTraspone) {
    CAmbiente& oZona = PonerZona(10, 0, 50, 5, "x+1");
    EXPECT_EQ(oZona.Valor(20, 3), 21.0f);
    EXPECT_EQ(oZona.Valor(3, 20), 0.0f);
    EXPECT_EQ(m_oMundo.Campo(20, 3), 21.0f);
    EXPECT_EQ(m_oMundo.Campo(3, 20), 0.0f);
}

// In single precision 1e8 + 1 is 1e8, so the sum of 1e8, -1e8 and 1 depends on the order
// of addition: zone 0 first gives 1, zone 2 first gives 0.
TEST_F(CCampoHecho, LasZonasSeSumanEnSuOrden) {
    PonerZona(0, 0, 199, 199, "x*x*x*x");    // 1e8 at x = 100
    PonerZona(0, 0, 199, 199, "0-x*x*x*x");  // -1e8
    PonerZona(0, 0, 199, 199, "1");
    ASSERT_EQ(m_oMundo.m_aAmbientes[0].Valor(100, 7), 1e8f);
    ASSERT_EQ(m_oMundo.m_aAmbientes[1].Valor(100, 7), -1e8f);
    EXPECT_EQ(m_oMundo.Campo(100, 7), 1.0f);
    EXPECT_EQ(CampoEnCopias(m_oMundo, 100, 7, 5), 1.0f);

    // The small value first: it is lost in the large one.
    m_oMundo.m_iNumAmbientes = 0;
    PonerZona(0, 0, 199, 199, "1");
    PonerZona(0, 0, 199, 199, "x*x*x*x");
    PonerZona(0, 0, 199, 199, "0-x*x*x*x");
    EXPECT_EQ(m_oMundo.Campo(100, 7), 0.0f);
    EXPECT_EQ(CampoEnCopias(m_oMundo, 100, 7, 5), 0.0f);
}

// A zone whose text gives -0.0 at the point, alone or among zones that leave the point out
// or give -0.0 too. Every sum of the field starts at +0.0, and +0.0 + -0.0 is +0.0: the
// field there is +0.0, whose sign a material's reaction may read.
TEST_F(CCampoHecho, UnCeroNegativoDeZonaDaCeroPositivo) {
    struct SZona {
        uint32_t iXini, iYini, iXfin, iYfin;
        const char* sExpresion;
    };
    const SZona oMenosCero = {0, 0, 10, 10, "x*(0-1)"};  // -0.0 at x = 0
    const SZona oFuera = {50, 50, 60, 60, "1"};
    const SZona oTres = {0, 0, 10, 10, "3"};
    struct SCaso {
        const char* sNombre;
        std::vector<SZona> aZonas;
        float fCampo;
    };
    const SCaso aCasos[] = {
        {"alone", {oMenosCero}, +0.0f},
        {"an outside zone after it", {oMenosCero, oFuera}, +0.0f},
        {"an outside zone before it", {oFuera, oMenosCero}, +0.0f},
        {"twice", {oMenosCero, oMenosCero}, +0.0f},
        {"twice among outside zones",
         {oFuera, oMenosCero, oFuera, oFuera, oMenosCero, oFuera},
         +0.0f},
        {"before a 3", {oMenosCero, oFuera, oTres}, 3.0f},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        m_oMundo.m_iNumAmbientes = 0;
        for (const SZona& oZona : oCaso.aZonas) {
            PonerZona(oZona.iXini, oZona.iYini, oZona.iXfin, oZona.iYfin, oZona.sExpresion);
        }
        for (uint32_t k = 0; k < m_oMundo.m_iNumAmbientes; ++k) {
            if (m_oMundo.m_aAmbientes[k].Contiene(0, 5) == 1 &&
                std::strcmp(m_oMundo.m_aAmbientes[k].m_sExpresion, oMenosCero.sExpresion) == 0) {
                ASSERT_EQ(Bits(m_oMundo.m_aAmbientes[k].Valor(0, 5)), Bits(-0.0f));
            }
        }
        EXPECT_EQ(Bits(m_oMundo.Campo(0, 5)), Bits(oCaso.fCampo));
        for (uint32_t iVeces : {1u, 2u, 3u, 8u, 9u}) {
            EXPECT_EQ(Bits(CampoEnCopias(m_oMundo, 0, 5, iVeces)), Bits(oCaso.fCampo)) << iVeces;
        }
        EXPECT_EQ(Bits(CampoZonaPorZona(m_oMundo, 0, 5)), Bits(oCaso.fCampo));
    }
}

// The field of whole worlds at every point of the field, and at the material points of
// more of them, against every zone's Valor added in order: the same bits (or both not a
// number: which of two not-a-number terms a sum carries on may differ between two
// separately compiled additions).
TEST(CampoDeMundos, DaLaSumaDeTodasLasZonasEnOrden) {
    for (TSegundos tSemilla : {0u, 4u, 5877u, 4000000000u}) {
        SCOPED_TRACE(tSemilla);
        CMundo oMundo = MundoDeSemilla(tSemilla);
        ASSERT_EQ(oMundo.m_iNumAmbientes, kiMaxAmbientes);
        // Every point, and every point again in one call of CampoEnPuntos.
        std::vector<uint32_t> aiX;
        std::vector<uint32_t> aiY;
        for (uint32_t y = 0; y < kiLadoCampo; ++y) {
            for (uint32_t x = 0; x < kiLadoCampo; ++x) {
                const float fCampo = oMundo.Campo(x, y);
                const float fEsperado = CampoZonaPorZona(oMundo, x, y);
                ASSERT_TRUE(MismoValor(fCampo, fEsperado))
                    << x << "," << y << ": " << std::hex << Bits(fCampo) << " and "
                    << Bits(fEsperado);
                aiX.push_back(x);
                aiY.push_back(y);
            }
        }
        std::vector<float> afCampo(aiX.size());
        CampoEnPuntos(oMundo, aiX.data(), aiY.data(), static_cast<uint32_t>(aiX.size()),
                      afCampo.data());
        for (size_t i = 0; i < aiX.size(); ++i) {
            const float fEsperado = CampoZonaPorZona(oMundo, aiX[i], aiY[i]);
            ASSERT_TRUE(MismoValor(afCampo[i], fEsperado))
                << "CampoEnPuntos at " << aiX[i] << "," << aiY[i] << ": " << std::hex
                << Bits(afCampo[i]) << " and " << Bits(fEsperado);
        }
    }
    for (TSegundos tSemilla = 100; tSemilla < 400; ++tSemilla) {
        SCOPED_TRACE(tSemilla);
        CMundo oMundo = MundoDeSemilla(tSemilla);
        for (uint32_t i = 0; i < oMundo.m_iNumMateriales; ++i) {
            const CMaterial& oMaterial = oMundo.m_aMateriales[i];
            const float fCampo = oMundo.Campo(oMaterial.m_iPosX, oMaterial.m_iPosY);
            const float fEsperado = CampoZonaPorZona(oMundo, oMaterial.m_iPosX, oMaterial.m_iPosY);
            ASSERT_TRUE(MismoValor(fCampo, fEsperado)) << "material " << i;
        }
    }
}

// The survey's changes, with the field at all fifty material points of a world asked at
// once, are each organism's CambioPorGeneracion.
TEST(CampoDeMundos, LosCambiosJuntosSonLosDeCadaOrganismo) {
    for (TSegundos tSemilla = 0; tSemilla < 600; ++tSemilla) {
        SCOPED_TRACE(tSemilla);
        CMundo oMundo = MundoDeSemilla(tSemilla);
        int32_t aiCambios[kiMaxOrganismos];
        CambiosPorGeneracion(oMundo, aiCambios);
        for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
            ASSERT_EQ(aiCambios[i], oMundo.CambioPorGeneracion(oMundo.m_aOrganismos[i]))
                << "organism " << i;
        }
    }
}

// The field at many points at once against every zone's Valor, with bounds and points at
// both ends of the unsigned range and on either side of its sign bit, rectangles whose end
// comes before their start, and every count of zones in use: each zone's points are found
// four at a time, and more than one call's worth of points are asked.
TEST_F(CCampoHecho, EnPuntosConLimitesExtremos) {
    const uint32_t aValores[] = {0u,          1u,          2u,          199u,
                                 200u,        0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    constexpr uint32_t kiValores = sizeof aValores / sizeof aValores[0];
    const char* const asTextos[kiMaxAmbientes] = {"1", "2", "3", "4", "5",
                                                  "6", "7", "8", "9", "x+y"};
    std::vector<uint32_t> aiX;
    std::vector<uint32_t> aiY;
    for (uint32_t x : aValores) {
        for (uint32_t y : aValores) {
            aiX.push_back(x);
            aiY.push_back(y);
        }
    }
    uint32_t iAzar = 54321;  // a fixed sequence of bounds, the same on every run
    const auto fSiguiente = [&iAzar, &aValores]() {
        iAzar = iAzar * 1103515245u + 12345u;
        return aValores[(iAzar >> 16) % kiValores];
    };
    uint32_t iDentro = 0;
    for (uint32_t iJuego = 0; iJuego < 60; ++iJuego) {
        m_oMundo.m_iNumAmbientes = 0;
        const uint32_t iNumZonas = iJuego % (kiMaxAmbientes + 1);
        for (uint32_t k = 0; k < iNumZonas; ++k) {
            const uint32_t iXini = fSiguiente();
            const uint32_t iYini = fSiguiente();
            const uint32_t iXfin = fSiguiente();
            PonerZona(iXini, iYini, iXfin, fSiguiente(), asTextos[k]);
        }
        // Places past the points asked, which nothing may write.
        constexpr float kfIntacto = -12345.0f;
        std::vector<float> afCampo(aiX.size() + 4, kfIntacto);
        CampoEnPuntos(m_oMundo, aiX.data(), aiY.data(), static_cast<uint32_t>(aiX.size()),
                      afCampo.data());
        for (size_t i = aiX.size(); i < afCampo.size(); ++i) {
            ASSERT_EQ(Bits(afCampo[i]), Bits(kfIntacto)) << "set " << iJuego << ", place " << i;
        }
        for (size_t i = 0; i < aiX.size(); ++i) {
            const float fEsperado = CampoZonaPorZona(m_oMundo, aiX[i], aiY[i]);
            iDentro += fEsperado != 0.0f;
            ASSERT_TRUE(MismoValor(afCampo[i], fEsperado))
                << "set " << iJuego << ", " << iNumZonas << " zones at " << aiX[i] << "," << aiY[i]
                << ": " << std::hex << Bits(afCampo[i]) << " and " << Bits(fEsperado);
        }
    }
    EXPECT_GT(iDentro, 500u);  // points inside zones come up, not only the +0.0 outside
}

// The field at many points at once where zones hold texts that the walk does not take as
// they stand (one to clean, one past the walk's length), one with a divisor that is zero
// at some points, and plain ones, for every count of points a zone may hold: one (evaluated
// by itself), two and a few (in one group of lanes, or by themselves below the evaluator's
// lanes), a group of lanes and more.
TEST_F(CCampoHecho, EnPuntosConTextosDeCadaCamino) {
    const std::string sLargo = "(" + Repetir("x", 18, "/") + ")+y";  // 39 characters
    const char* const asTextos[] = {" X / Y ", sLargo.c_str(), "1/(x-y)", "x*y+3", "(y-2)*x"};
    for (const uint32_t iNum : {1u, 2u, 3u, 7u, 8u, 9u, kiPuntosPorTanda}) {
        SCOPED_TRACE(iNum);
        m_oMundo.m_iNumAmbientes = 0;
        uint32_t iLado = 30;
        for (const char* sTexto : asTextos) {
            PonerZona(0, 0, iLado, iLado, sTexto);  // each inside the one after it
            iLado += 5;
        }
        std::vector<uint32_t> aiX;
        std::vector<uint32_t> aiY;
        for (uint32_t i = 0; i < iNum; ++i) {
            aiX.push_back(i * 7 % 50);
            aiY.push_back(i * 3 % 45);
        }
        std::vector<float> afCampo(iNum);
        CampoEnPuntos(m_oMundo, aiX.data(), aiY.data(), iNum, afCampo.data());
        for (uint32_t i = 0; i < iNum; ++i) {
            const float fEsperado = CampoZonaPorZona(m_oMundo, aiX[i], aiY[i]);
            ASSERT_TRUE(MismoValor(afCampo[i], fEsperado))
                << "at " << aiX[i] << "," << aiY[i] << ": " << std::hex << Bits(afCampo[i])
                << " and " << Bits(fEsperado);
        }
    }
}

// Bounds and coordinates at both ends of the unsigned range, on either side of its sign
// bit and at the field's edges, drawn in a fixed sequence, the same on every run.
class CValoresExtremos {
  public:
    explicit CValoresExtremos(uint32_t iSemilla) : m_iAzar(iSemilla) {}
    uint32_t operator()() {
        m_iAzar = m_iAzar * 1103515245u + 12345u;
        return kaValores[(m_iAzar >> 16) % std::size(kaValores)];
    }

    static constexpr uint32_t kaValores[] = {0u,          1u,          2u,          199u,
                                             200u,        0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                             0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};

  private:
    uint32_t m_iAzar;
};

// The mask of the zones containing a point, in both forms, against each zone's Contiene:
// bounds and points at both ends of the unsigned range and on either side of its sign
// bit (where a signed compare alone would order them wrongly), rectangles whose end comes
// before their start, and every count of zones in use.
TEST(ZonasConPunto, LasFormasDanLaMascaraDeContiene) {
    const auto& aValores = CValoresExtremos::kaValores;
    CAmbiente aZonas[kiMaxAmbientes];
    CValoresExtremos fSiguiente(12345);
    uint32_t iDentro = 0;
    uint32_t iFuera = 0;
    for (uint32_t iJuego = 0; iJuego < 300; ++iJuego) {
        for (CAmbiente& oZona : aZonas) {
            oZona.m_iXini = fSiguiente();
            oZona.m_iYini = fSiguiente();
            oZona.m_iXfin = fSiguiente();
            oZona.m_iYfin = fSiguiente();
        }
        for (uint32_t x : aValores) {
            for (uint32_t y : aValores) {
                for (uint32_t iNum = 0; iNum <= kiMaxAmbientes; ++iNum) {
                    uint32_t iEsperada = 0;
                    for (uint32_t k = 0; k < iNum; ++k) {
                        iEsperada |= static_cast<uint32_t>(aZonas[k].Contiene(x, y)) << k;
                    }
                    iDentro += static_cast<uint32_t>(__builtin_popcount(iEsperada));
                    iFuera += iNum - static_cast<uint32_t>(__builtin_popcount(iEsperada));
                    ASSERT_EQ(ZonasConPuntoLlano(aZonas, iNum, x, y), iEsperada)
                        << "set " << iJuego << ", " << iNum << " zones at " << x << "," << y;
#ifdef __SSE2__
                    ASSERT_EQ(ZonasConPuntoSSE2(aZonas, iNum, x, y), iEsperada)
                        << "set " << iJuego << ", " << iNum << " zones at " << x << "," << y;
#endif
                }
            }
        }
    }
    // Both answers come up often, so neither form passes by always giving one of them.
    EXPECT_GT(iDentro, 10000u);
    EXPECT_GT(iFuera, 10000u);
}

// The masks of many points at once, in lanes where the processor has them, are the plain
// form's at each point: the same bounds and points as above, every count of points up to
// a world's fifty (a last group of eight partly filled), each point's coordinates drawn
// from the values.
TEST(ZonasConPunto, LasMascarasDeMuchosPuntosSonLasDeCadaUno) {
    CAmbiente aZonas[kiMaxAmbientes];
    CValoresExtremos fSiguiente(777);
    for (uint32_t iJuego = 0; iJuego < 200; ++iJuego) {
        for (CAmbiente& oZona : aZonas) {
            oZona.m_iXini = fSiguiente();
            oZona.m_iYini = fSiguiente();
            oZona.m_iXfin = fSiguiente();
            oZona.m_iYfin = fSiguiente();
        }
        const uint32_t iNum = iJuego % (kiPuntosPorTanda + 1);
        uint32_t aiX[kiPuntosPorTanda];
        uint32_t aiY[kiPuntosPorTanda];
        for (uint32_t i = 0; i < iNum; ++i) {
            aiX[i] = fSiguiente();
            aiY[i] = fSiguiente();
        }
        uint32_t aiMascaras[kiPuntosPorTanda + 1];
        aiMascaras[iNum] = 0xDEADu;  // past the points: left as it is
        MascarasDePuntos(aZonas, aiX, aiY, iNum, aiMascaras);
        for (uint32_t i = 0; i < iNum; ++i) {
            ASSERT_EQ(aiMascaras[i], ZonasConPuntoLlano(aZonas, kiMaxAmbientes, aiX[i], aiY[i]))
                << "set " << iJuego << ", point " << i << " of " << iNum;
        }
        EXPECT_EQ(aiMascaras[iNum], 0xDEADu);
    }
}

}  // namespace

// The picks by a mask are PoblarOrganismos's: from the states that the materials of real
// worlds leave and from spread states, the same materials for every organism, the same
// flags on every material and the same state left.
TEST(PoblarOrganismosConMascara, EsPoblarOrganismos) {
    for (uint32_t i = 0; i < 4000; ++i) {
        CSalidaDescartada oSilencio;
        CMundo oPlano = CMundo::SinReloj();
        uint32_t iEstado = oPlano.PoblarMateriales(oPlano.PoblarZonas(i));
        if (i % 2 == 1) {
            iEstado = i * 2654435761u;
        }
        CMundo oConMascara = oPlano;
        const uint32_t iTrasPlano = oPlano.PoblarOrganismos(iEstado);
        ASSERT_EQ(PoblarOrganismosConMascara(oConMascara, iEstado), iTrasPlano) << iEstado;
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            const COrganismo& oEsperado = oPlano.m_aOrganismos[o];
            const COrganismo& oDado = oConMascara.m_aOrganismos[o];
            for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
                ASSERT_EQ(oDado.m_iMateriales[j], oEsperado.m_iMateriales[j])
                    << "state " << iEstado << ", organism " << o;
            }
            ASSERT_EQ(oDado.m_iEnergia, oEsperado.m_iEnergia);
            ASSERT_EQ(oDado.m_bVivo, oEsperado.m_bVivo);
        }
        for (uint32_t m = 0; m < kiMaxMateriales; ++m) {
            ASSERT_EQ(oConMascara.m_aMateriales[m].m_bAsignado, oPlano.m_aMateriales[m].m_bAsignado)
                << "state " << iEstado << ", material " << m;
        }
    }
}
