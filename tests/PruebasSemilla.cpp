/*
 * Checks the seed survey against slower reference results, then its summary format and its option
 * parsing. ResumirCorridaEntera plays a world to extinction through Generacion, and the first test
 * adds up such worlds one by one and demands the same totals, text and first table line from
 * ResumirRango at several thread counts. Death generations are checked apart, against plain
 * repeated addition. Summaries must also survive a round trip through text and merge into that of
 * the whole range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/Opciones.h"
#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"
#include "tests/ApoyoPruebas.h"

namespace {

// What a survey records of one world, taken from its real run: generation after
// generation until nobody is alive, each organism's first change and its death.
SMundoResumido ResumirCorridaEntera(TSegundos tSemilla) {
    CMundo oMundo = MundoDeSemilla(tSemilla);
    SMundoResumido oResumen;
    // The only way out is a generation that would start with nobody alive, so iGeneraciones ends
    // as the generation of the last death.
    for (uint32_t iGeneracion = 1;; ++iGeneracion) {
        std::vector<uint32_t> aVivos;
        uint32_t aAntes[kiMaxOrganismos];
        for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
            aAntes[i] = oMundo.m_aOrganismos[i].m_iEnergia;
            if (oMundo.m_aOrganismos[i].m_bVivo == 1) {
                aVivos.push_back(i);
            }
        }
        if (aVivos.empty()) {
            return oResumen;
        }
        oMundo.Generacion();
        oResumen.iGeneraciones = iGeneracion;
        for (uint32_t i : aVivos) {
            const COrganismo& oOrganismo = oMundo.m_aOrganismos[i];
            // The energies are unsigned, so a loss wraps and the cast makes it negative again: 47
            // - 50 gives 4294967293, read as -3.
            const auto iCambio = static_cast<int32_t>(oOrganismo.m_iEnergia - aAntes[i]);
            if (iGeneracion == 1) {
                oResumen.aCambio[i] = iCambio;
            }
            // A death can be computed from one change only if every generation repeats it. EXPECT
            // rather than ASSERT, which cannot be used in a function that returns a value.
            EXPECT_EQ(iCambio, oResumen.aCambio[i]) << "seed " << tSemilla << " organism " << i;
            if (oOrganismo.m_bVivo != 1) {
                oResumen.aMuerte[i] = iGeneracion;
            }
        }
    }
}

TEST(Resumen, ElCaminoRapidoCuentaLoMismoQueLasCorridasEnteras) {
    // Both ends count, which makes 1200 seeds, all above the largest signed 32-bit number.
    constexpr uint32_t kiDesde = 3000000000u, kiHasta = kiDesde + 1199;
    SResumen oEsperado;
    for (uint64_t s = kiDesde; s <= kiHasta; ++s) {
        oEsperado.Agregar(static_cast<uint32_t>(s), ResumirCorridaEntera(static_cast<uint32_t>(s)));
    }
    for (uint32_t iHilos : {1u, 3u, 8u}) {
        SCOPED_TRACE(iHilos);
        std::string sTabla;
        const SResumen oResumen = ResumirRango(
            kiDesde, kiHasta, iHilos, true,
            [&](const std::string& s) {
                sTabla += s;
                return true;
            },
            [](uint64_t) {});
        EXPECT_TRUE(oResumen == oEsperado);
        EXPECT_EQ(EscribirResumen(oResumen), EscribirResumen(oEsperado));
        // One line per seed and no header among them.
        EXPECT_EQ(std::count(sTabla.begin(), sTabla.end(), '\n'), 1200);
        // The lowest seed comes first, whichever thread finishes first.
        EXPECT_EQ(sTabla.substr(0, sTabla.find('\n') + 1),
                  LineaTabla(kiDesde, ResumirCorridaEntera(kiDesde)));
    }
}

TEST(Resumen, LaSemillaCeroDuraCincuentaYUnaGeneraciones) {
    const SMundoResumido oMundo = ResumirSemilla(0);
    EXPECT_EQ(oMundo.iGeneraciones, 51u);
    // Both tables fit a start of 50 and survival from 10 to 100: +3 gives 101 in generation 17, -1
    // gives 9 in generation 41, and +1 lasts until 51, the length of the world.
    const int32_t aCambios[] = {+3, -1, -3, +1, -3, -1, +5, -1, -1, +3};
    const uint32_t aMuertes[] = {17, 41, 14, 51, 14, 41, 11, 41, 41, 17};
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        EXPECT_EQ(oMundo.aCambio[i], aCambios[i]);
        EXPECT_EQ(oMundo.aMuerte[i], aMuertes[i]);
    }
}

TEST(Resumen, LaGeneracionDeMuerteEsLaDeLaSimulacion) {
    // Generation after generation as Generacion runs them, up to a horizon past which an
    // organism that has not died never will.
    constexpr uint32_t kiHorizonte = 1000;
    for (uint32_t iEnergia : {0u, 1u, 5u, 9u, 10u, 11u, 50u, 99u, 100u, 101u, 200u}) {
        for (int32_t iCambio : {-5, -4, -3, -1, 0, 1, 2, 3, 5, 91, -91}) {
            SCOPED_TRACE(std::to_string(iEnergia) + " " + std::to_string(iCambio));
            COrganismo oOrganismo;
            oOrganismo.Inicializar();
            oOrganismo.m_iEnergia = iEnergia;
            uint32_t iSimulada = iEnergia, iGeneracion = 0;
            // The starting energy itself is not judged, only each sum: 9 with +1 becomes 10, lives
            // on, and dies at 101 in generation 92. From 0, a change of -1 wraps to 4294967295,
            // far out of bounds.
            do {
                iSimulada += static_cast<uint32_t>(iCambio);
                ++iGeneracion;
            } while (oOrganismo.SobreviveCon(iSimulada) && iGeneracion < kiHorizonte);
            // Still alive here means the horizon was reached, as with energy 50 and change 0.
            const uint32_t iEsperada =
                oOrganismo.SobreviveCon(iSimulada) ? kiNuncaMuere : iGeneracion;
            EXPECT_EQ(oOrganismo.GeneracionDeMuerte(iCambio), iEsperada);
        }
    }
    // The bounds themselves survive.
    COrganismo oOrganismo;
    oOrganismo.Inicializar();
    EXPECT_TRUE(oOrganismo.SobreviveCon(10) && oOrganismo.SobreviveCon(100));
    EXPECT_FALSE(oOrganismo.SobreviveCon(9) || oOrganismo.SobreviveCon(101));
}

TEST(Resumen, SeEscribeYSeLeeParaUnirRangos) {
    const auto Resumir = [](uint32_t iDesde, uint32_t iHasta) {
        return ResumirRango(iDesde, iHasta, 2, false, nullptr, [](uint64_t) {});
    };
    SResumen oUnido;
    std::string sError;
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(0, 299)), oUnido, sError)) << sError;
    // Reading into the same summary adds to it, so 300 and 151 seeds must make the 451 of the
    // whole.
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(300, 450)), oUnido, sError)) << sError;
    EXPECT_EQ(EscribirResumen(oUnido), EscribirResumen(Resumir(0, 450)));

    const std::string sTexto = EscribirResumen(Resumir(0, 9));
    // The last four follow a valid summary, so the added line alone must cause the refusal.
    const std::string aMalos[] = {"",
                                  "medida\tvalor\n",
                                  sTexto + "cambio\tx\t1\t0\n",
                                  sTexto + "cambio\t1\t1\n",
                                  sTexto + "otra\t1\t1\t0\n",
                                  sTexto + "semillas\ttodas\t-1\t0\n"};
    for (const std::string& sMalo : aMalos) {
        SResumen oResumen;
        EXPECT_FALSE(LeerResumen(sMalo, oResumen, sError)) << sMalo;
    }
}

TEST(Opciones, LeerSemilla) {
    struct SCaso {
        const char* sTexto;
        bool bValida;
        uint32_t iSemilla;
    };
    const SCaso aCasos[] = {
        {"0", true, 0},           {"007", true, 7},  {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"-1", false, 0},  {"+1", false, 0},
        {" 1", false, 0},         {"1 ", false, 0},  {"", false, 0},
        {"0x10", false, 0},       {"1e3", false, 0}, {"99999999999999999999", false, 0}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        // No case expects 12345, so a valid text that leaves the number unset fails.
        uint32_t iSemilla = 12345;
        EXPECT_EQ(LeerSemilla(oCaso.sTexto, iSemilla), oCaso.bValida);
        if (oCaso.bValida) {
            EXPECT_EQ(iSemilla, oCaso.iSemilla);
        }
    }
}

TEST(Opciones, LeerOrden) {
    SOrden oOrden;
    std::string sError;
    ASSERT_TRUE(LeerOrden({"--buscar", "f", "--hasta", "9", "--desde", "3"}, oOrden, sError));
    EXPECT_EQ(oOrden.eModo, EModo::Buscar);
    EXPECT_EQ(oOrden.sFichero, "f");
    EXPECT_TRUE(oOrden.bDesde && oOrden.bHasta);
    EXPECT_EQ(oOrden.iDesde, 3u);
    EXPECT_EQ(oOrden.iHasta, 9u);

    // The order still holds the search read above, so its mode and first seed must be replaced. A
    // range of one seed is valid.
    ASSERT_TRUE(LeerOrden({"--resumen", "5", "5", "--tabla", "--hilos", "4"}, oOrden, sError));
    EXPECT_EQ(oOrden.eModo, EModo::Resumen);
    EXPECT_EQ(oOrden.iDesde, 5u);
    EXPECT_EQ(oOrden.iHilos, 4u);
    EXPECT_TRUE(oOrden.bTabla);
}

}  // namespace
