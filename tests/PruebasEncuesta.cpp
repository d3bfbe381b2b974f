// The survey's engine and its shortcuts: the worlds it computes without printing, the texts
// written straight into the records, the symmetry of the seed space, the workers that
// deliver in order, and the platform seams they rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "apoyo/RelojDeSemilla.h"
#include "common/Azar.h"
#include "common/Plataforma.h"
#include "expressions/CGenerador.h"
#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/Reparto.h"
#include "tests/ApoyoPruebas.h"

namespace {

// Every record field a world's run depends on, as text, for comparing two worlds.
std::string Registros(const CMundo& oMundo) {
    std::string sTexto;
    for (const CAmbiente& oZona : oMundo.m_aAmbientes) {
        sTexto += std::to_string(oZona.m_iId) + " " + std::to_string(oZona.m_iXini) + " " +
                  std::to_string(oZona.m_iYini) + " " + std::to_string(oZona.m_iXfin) + " " +
                  std::to_string(oZona.m_iYfin) + " " + oZona.m_sExpresion + "\n";
    }
    for (const CMaterial& oMaterial : oMundo.m_aMateriales) {
        sTexto += std::to_string(oMaterial.m_iId) + " " + std::to_string(oMaterial.m_iPosX) + " " +
                  std::to_string(oMaterial.m_iPosY) + " " + oMaterial.m_sComportamiento + " " +
                  std::to_string(oMaterial.m_bAsignado) + "\n";
    }
    for (const COrganismo& oOrganismo : oMundo.m_aOrganismos) {
        sTexto += std::to_string(oOrganismo.m_iEnergia) + " " + std::to_string(oOrganismo.m_bVivo);
        for (uint32_t iMaterial : oOrganismo.m_iMateriales) {
            sTexto += " " + std::to_string(iMaterial);
        }
        sTexto += "\n";
    }
    return sTexto + std::to_string(oMundo.m_tSemilla);
}

TEST(MundoEnSilencio, EsElMundoQueSeImprimeYDejaElAzarIgual) {
    for (uint32_t i = 0; i < 300; ++i) {
        const uint32_t iSemilla = i * 2654435761u;
        SCOPED_TRACE(iSemilla);
        std::string sInforme;
        const CMundo oImpreso = MundoDeSemilla(iSemilla, &sInforme);
        const uint32_t iEstadoImpreso = LeerEstadoAzar();
        const CMundo oCallado = MundoEnSilencio(iSemilla);
        ASSERT_EQ(Registros(oCallado), Registros(oImpreso));
        ASSERT_EQ(LeerEstadoAzar(), iEstadoImpreso);  // the same number of draws
        ASSERT_EQ(SalidaDeSemilla(iSemilla).rfind(sInforme, 0), 0u);
    }
}

TEST(GenerarTexto, EscribeEnElRegistroLoQueEscribeUnGeneradorNuevo) {
    struct SCaso {
        const char* sNombre;
        const SMezcla& oMezcla;
        uint32_t (*pfGenerar)(char (&)[kiLongitudMaximaTexto + 1]);
    };
    const SCaso aCasos[] = {{"zona", kMezclaZona, GenerarTextoDeZona},
                            {"material", kMezclaMaterial, GenerarTextoDeMaterial}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        // One seed per text, and texts drawn one after another from one seed, whose long
        // texts reach the parenthesis limit now and then.
        for (uint32_t iSemilla = 0; iSemilla < 20000; ++iSemilla) {
            const bool bSeguidos = iSemilla >= 10000;
            if (!bSeguidos) {
                SembrarAzar(iSemilla * 2654435761u);
            } else if (iSemilla == 10000) {
                SembrarAzar(7);
            }
            const uint32_t iEstado = LeerEstadoAzar();
            CGenerador oGenerador;
            oGenerador.PrepararSimbolos(oCaso.oMezcla.iNumDigitos, oCaso.oMezcla.iNumX,
                                        oCaso.oMezcla.iNumY, oCaso.oMezcla.iNumParentesis);
            oGenerador.Generar(oCaso.oMezcla.iNumDigitos, oCaso.oMezcla.iNumX, oCaso.oMezcla.iNumY,
                               oCaso.oMezcla.iNumParentesis, kiLimiteDelMundo);
            const uint32_t iEstadoTras = LeerEstadoAzar();

            SembrarAzar(iEstado);
            char sTexto[kiLongitudMaximaTexto + 1];
            std::memset(sTexto, '#', sizeof sTexto);
            const uint32_t iLongitud = oCaso.pfGenerar(sTexto);
            ASSERT_STREQ(sTexto, oGenerador.m_sSalida) << iSemilla;
            ASSERT_EQ(iLongitud, std::strlen(oGenerador.m_sSalida));
            ASSERT_EQ(LeerEstadoAzar(), iEstadoTras) << iSemilla;
        }
    }
}

// The partner of a seed: the same seed with bit 31 flipped.
uint32_t Pareja(uint32_t iSemilla) {
    return iSemilla ^ static_cast<uint32_t>(kiMitadDeSemillas);
}

TEST(Simetria, UnaSemillaYSuParejaDanLaMismaSalida) {
    std::vector<uint32_t> aSemillas = {0, 1, 12345, 1797897306, 2147483647, 4294967295u};
    for (uint32_t i = 0; i < 60; ++i) {
        aSemillas.push_back(i * 2654435761u);
    }
    for (uint32_t iSemilla : aSemillas) {
        SCOPED_TRACE(iSemilla);
        ASSERT_EQ(SalidaDeSemilla(iSemilla), SalidaDeSemilla(Pareja(iSemilla)));
    }
    for (uint32_t i = 0; i < 20000; ++i) {
        const uint32_t iSemilla = i * 40503u * 65537u + i;
        ASSERT_TRUE(ResumirSemilla(iSemilla) == ResumirSemilla(Pareja(iSemilla))) << iSemilla;
    }
}

// Seeds surveyed together, eight worlds at once where the processor allows, are each
// surveyed as by itself: counts that are and are not a multiple of eight, a run across
// the end of the seed space, and the eight seeds around 25264, whose fifth material's
// text reaches the parenthesis limit, so that the lanes leave that world to be set up by
// itself.
TEST(ResumirSemillas, EsResumirSemillaDeCadaUna) {
    struct SCaso {
        uint32_t iPrimera;
        uint32_t iNum;
    };
    const SCaso aCasos[] = {{0, 0},
                            {0, 1},
                            {5, 7},
                            {100, 8},
                            {1000, 67},
                            {25261, 8},
                            {25257, 24},
                            {4294967291u, 16},
                            {3000000000u, 203}};
    for (const SCaso& oCaso : aCasos) {
        std::vector<SMundoResumido> aResumenes(oCaso.iNum);
        ResumirSemillas(oCaso.iPrimera, oCaso.iNum, aResumenes.data());
        for (uint32_t i = 0; i < oCaso.iNum; ++i) {
            ASSERT_TRUE(aResumenes[i] == ResumirSemilla(oCaso.iPrimera + i))
                << "seed " << oCaso.iPrimera + i << " of " << oCaso.iNum << " from "
                << oCaso.iPrimera;
        }
    }
}

TEST(Simetria, LosTramosCubrenCadaSemillaDelRangoUnaVez) {
    // With a half of 8, every range of [0, 15]: each seed of the range stands in exactly
    // one run, under a key with its world (seed mod 8), and each run names the lowest seed
    // it stands for.
    constexpr uint64_t kiMitad = 8;
    for (uint64_t iDesde = 0; iDesde < 2 * kiMitad; ++iDesde) {
        for (uint64_t iHasta = iDesde; iHasta < 2 * kiMitad; ++iHasta) {
            SCOPED_TRACE(std::to_string(iDesde) + " " + std::to_string(iHasta));
            std::multiset<uint64_t> aVistas;
            uint64_t iClaves = 0;
            for (const STramo& oTramo : TramosDeRango(iDesde, iHasta, kiMitad)) {
                ASSERT_LE(oTramo.iDesde, oTramo.iHasta);
                ASSERT_LT(oTramo.iHasta, kiMitad);
                for (uint64_t k = oTramo.iDesde; k <= oTramo.iHasta; ++k, ++iClaves) {
                    const uint64_t iPrimera = k + oTramo.iDesplazamiento;
                    ASSERT_EQ(iPrimera % kiMitad, k);
                    aVistas.insert(iPrimera);
                    if (oTramo.iVeces == 2) {
                        ASSERT_EQ(oTramo.iDesplazamiento, 0u);
                        aVistas.insert(k + kiMitad);
                    } else {
                        ASSERT_EQ(oTramo.iVeces, 1u);
                    }
                }
            }
            std::multiset<uint64_t> aRango;
            for (uint64_t s = iDesde; s <= iHasta; ++s) {
                aRango.insert(s);
            }
            EXPECT_EQ(aVistas, aRango);
            // Both seeds of a pair in the range: computed once.
            const uint64_t iParejas =
                iHasta >= kiMitad && iHasta - kiMitad >= iDesde ? iHasta - kiMitad - iDesde + 1 : 0;
            EXPECT_EQ(iClaves, iHasta - iDesde + 1 - iParejas);
        }
    }
    // The whole seed space is its lower half counted twice.
    const std::vector<STramo> aTodo = TramosDeRango(0, UINT32_MAX);
    ASSERT_EQ(aTodo.size(), 1u);
    EXPECT_EQ(aTodo[0].iDesde, 0u);
    EXPECT_EQ(aTodo[0].iHasta, kiMitadDeSemillas - 1);
    EXPECT_EQ(aTodo[0].iVeces, 2u);
}

// The summary of every seed of [iDesde, iHasta], each world computed from its own seed.
void AgregarDirecto(SResumen& oResumen, uint64_t iDesde, uint64_t iHasta) {
    for (uint64_t s = iDesde; s <= iHasta; ++s) {
        oResumen.Agregar(static_cast<uint32_t>(s), ResumirSemilla(static_cast<uint32_t>(s)));
    }
}

TEST(Simetria, LaEncuestaDeLasParejasEsLaDeLasDosMitades) {
    constexpr uint64_t kiDesde = 123456, kiHasta = kiDesde + 2500;
    constexpr uint64_t kiMitad = kiMitadDeSemillas;
    SResumen oAmbas, oArriba;
    AgregarDirecto(oAmbas, kiDesde, kiHasta);
    AgregarDirecto(oAmbas, kiDesde + kiMitad, kiHasta + kiMitad);
    AgregarDirecto(oArriba, kiDesde + kiMitad, kiHasta + kiMitad);
    for (uint32_t iHilos : {1u, 3u, 8u}) {
        SCOPED_TRACE(iHilos);
        uint64_t iAvance = 0;
        const SResumen oPares = ResumirTramos({{kiDesde, kiHasta, 0, 2}}, iHilos,
                                              [&](uint64_t iHechas) { iAvance = iHechas; });
        EXPECT_EQ(EscribirResumen(oPares), EscribirResumen(oAmbas));
        EXPECT_EQ(iAvance, 2 * (kiHasta - kiDesde + 1));
        // --parejas: the same counts, and a summary that says it covers both ranges.
        SResumen oParejas = ResumirParejas(kiDesde, kiHasta, iHilos, [](uint64_t) {});
        const std::vector<SRango> aEsperados = {
            {static_cast<uint32_t>(kiDesde), static_cast<uint32_t>(kiHasta)},
            {static_cast<uint32_t>(kiDesde + kiMitad), static_cast<uint32_t>(kiHasta + kiMitad)}};
        EXPECT_EQ(oParejas.aRangos, aEsperados);
        oParejas.aRangos.clear();
        EXPECT_EQ(EscribirResumen(oParejas), EscribirResumen(oAmbas));
        const SResumen oSoloArriba =
            ResumirTramos({{kiDesde, kiHasta, kiMitad, 1}}, iHilos, [](uint64_t) {});
        EXPECT_EQ(EscribirResumen(oSoloArriba), EscribirResumen(oArriba));
    }
}

TEST(Reparto, EntregaEnOrdenConPocaMemoriaYSeDetieneCuandoSeLePide) {
    constexpr uint64_t kiBloques = 600;
    for (uint32_t iHilos : {1u, 2u, 3u, 8u, 1024u}) {
        SCOPED_TRACE(iHilos);
        const uint64_t iVentana = uint64_t{std::min(iHilos, kiMaxHilos)} * kiBloquesEnVueloPorHilo;
        std::atomic<uint64_t> iEmpezados{0};
        std::vector<uint64_t> aEntregados;
        bool bDentroDeLaVentana = true;
        const bool bCompleto = RepartirBloques<uint64_t>(
            kiBloques, [](uint64_t i) { return i; }, iHilos,
            [&](uint64_t i) {
                ++iEmpezados;
                // Uneven work, so that blocks finish out of order.
                volatile uint64_t iSuma = 0;
                for (uint64_t k = 0; k < (i * 7919) % 5000; ++k) {
                    iSuma = iSuma + k;
                }
                return i;
            },
            [&](uint64_t&& i) {
                aEntregados.push_back(i);
                // Started and not yet delivered: the window, and the one in hand.
                bDentroDeLaVentana =
                    bDentroDeLaVentana && iEmpezados.load() <= aEntregados.size() + iVentana;
            });
        EXPECT_TRUE(bCompleto);
        ASSERT_EQ(aEntregados.size(), kiBloques);
        for (uint64_t i = 0; i < kiBloques; ++i) {
            ASSERT_EQ(aEntregados[i], i);
        }
        EXPECT_TRUE(bDentroDeLaVentana);

        // A delivery that says stop: nothing is delivered after it, and no block is started
        // beyond the window.
        iEmpezados = 0;
        uint64_t iEntregas = 0;
        const bool bParado = RepartirBloques<uint64_t>(
            kiBloques, [](uint64_t i) { return i; }, iHilos,
            [&](uint64_t i) {
                ++iEmpezados;
                return i;
            },
            [&](uint64_t&&) { return ++iEntregas < 10; });
        EXPECT_FALSE(bParado);
        EXPECT_EQ(iEntregas, 10u);
        EXPECT_LE(iEmpezados.load(), 10 + iVentana);
    }
}

TEST(Reparto, LosBloquesDeUnRangoLlegaHastaLaUltimaSemilla) {
    struct SCaso {
        uint64_t iDesde, iHasta;
    };
    const SCaso aCasos[] = {{0, 0},
                            {5, 5 + kiSemillasPorBloque - 1},
                            {5, 5 + kiSemillasPorBloque},
                            {UINT32_MAX - 3000, UINT32_MAX}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::to_string(oCaso.iDesde) + " " + std::to_string(oCaso.iHasta));
        uint64_t iSiguiente = oCaso.iDesde, iAvance = 0;
        const bool bCompleto = RepartirSemillas<SBloque>(
            oCaso.iDesde, oCaso.iHasta, 3, [](SBloque oBloque) { return oBloque; },
            [&](SBloque&& oBloque) {
                EXPECT_EQ(oBloque.iDesde, iSiguiente);
                EXPECT_LE(oBloque.iHasta - oBloque.iDesde + 1, kiSemillasPorBloque);
                iSiguiente = oBloque.iHasta + 1;
            },
            [&](uint64_t iHechas) { iAvance = iHechas; });
        EXPECT_TRUE(bCompleto);
        EXPECT_EQ(iSiguiente, oCaso.iHasta + 1);
        EXPECT_EQ(iAvance, oCaso.iHasta - oCaso.iDesde + 1);
    }
}

// A delivery that says stop ends the walk of a range too, and it says so.
TEST(Reparto, UnRangoSeDetieneCuandoLaEntregaLoPide) {
    for (uint32_t iHilos : {1u, 4u}) {
        SCOPED_TRACE(iHilos);
        uint64_t iEntregas = 0;
        const bool bCompleto = RepartirSemillas<SBloque>(
            0, 100 * kiSemillasPorBloque, iHilos, [](SBloque oBloque) { return oBloque; },
            [&](SBloque&&) { return ++iEntregas < 3; }, [](uint64_t) {});
        EXPECT_FALSE(bCompleto);
        EXPECT_EQ(iEntregas, 3u);
    }
}

// A thread that cannot be started stops the walk: the threads started finish and are
// joined, what was delivered is the first blocks in order, and the caller is told how many
// threads there were.
TEST(Reparto, UnHiloQueNoArrancaDetieneElReparto) {
    for (const uint32_t iArrancables : {0u, 1u, 5u}) {
        SCOPED_TRACE(iArrancables);
        const CLimiteDeArranques oLimite(iArrancables);
        std::vector<uint64_t> aEntregados;
        bool bLanzado = false;
        try {
            RepartirBloques<uint64_t>(
                100000, [](uint64_t i) { return i; }, 8, [](uint64_t i) { return i; },
                [&](uint64_t&& i) { aEntregados.push_back(i); });
        } catch (const CHilosSinArrancar& oFallo) {
            bLanzado = true;
            EXPECT_EQ(oFallo.Arrancados(), iArrancables + 1);
            EXPECT_EQ(oFallo.Pedidos(), 8u);
            EXPECT_EQ(oFallo.code(), std::errc::resource_unavailable_try_again);
        }
        EXPECT_TRUE(bLanzado);  // even when the threads started had done every block
        for (uint64_t i = 0; i < aEntregados.size(); ++i) {
            ASSERT_EQ(aEntregados[i], i);
        }
    }
    // Enough room: the walk is whole. And the limits nest.
    const CLimiteDeArranques oFuera(7);
    {
        const CLimiteDeArranques oDentro(0);
        EXPECT_EQ(CLimiteDeArranques::Limite(), 0u);
    }
    EXPECT_EQ(CLimiteDeArranques::Limite(), 7u);
    uint64_t iEntregados = 0;
    EXPECT_TRUE(RepartirBloques<uint64_t>(
        1000, [](uint64_t i) { return i; }, 8, [](uint64_t i) { return i; },
        [&](uint64_t&&) { ++iEntregados; }));
    EXPECT_EQ(iEntregados, 1000u);
}

// A survey whose threads cannot all be started ends with that failure, not with a summary.
TEST(Reparto, UnaEncuestaSinHilosTerminaConElFallo) {
    const CLimiteDeArranques oLimite(2);
    EXPECT_THROW(ResumirRango(0, 99999, 8, false, nullptr, [](uint64_t) {}), CHilosSinArrancar);
    EXPECT_THROW(ResumirParejas(0, 99999, 8, [](uint64_t) {}), CHilosSinArrancar);
    // One thread, the calling one, needs none started.
    const SResumen oUno = ResumirRango(0, 2999, 1, false, nullptr, [](uint64_t) {});
    EXPECT_EQ(oUno.oSemillas.iCantidad, 3000u);
}

// A failure in the work or in the delivery, on any thread, stops the walk and reaches the
// caller once every thread has finished; nothing is delivered after it.
TEST(Reparto, UnFalloEnUnHiloLlegaAlQueLlama) {
    for (const bool bEnLaEntrega : {false, true}) {
        for (uint32_t iHilos : {1u, 3u, 8u}) {
            SCOPED_TRACE(std::to_string(bEnLaEntrega) + " " + std::to_string(iHilos));
            std::vector<uint64_t> aEntregados;
            const auto Trabajar = [&](uint64_t i) {
                if (!bEnLaEntrega && i == 37) {
                    throw std::runtime_error("block 37");
                }
                return i;
            };
            const auto Entregar = [&](uint64_t&& i) {
                if (bEnLaEntrega && i == 37) {
                    throw std::runtime_error("block 37");
                }
                aEntregados.push_back(i);
            };
            try {
                RepartirBloques<uint64_t>(
                    1000, [](uint64_t i) { return i; }, iHilos, Trabajar, Entregar);
                ADD_FAILURE() << "no failure reached the caller";
            } catch (const std::runtime_error& oFallo) {
                EXPECT_STREQ(oFallo.what(), "block 37");
            }
            EXPECT_LE(aEntregados.size(), 37u);
            for (uint64_t i = 0; i < aEntregados.size(); ++i) {
                ASSERT_EQ(aEntregados[i], i);
            }
        }
    }
}

TEST(Plataforma, LasCosturasSeAnidanYDevuelvenLoQueHabia) {
    CSalidaCapturada oFuera;
    Imprimir("a");
    {
        CSalidaDescartada oSilencio;
        EXPECT_TRUE(SalidaDescartada());
        Imprimir("b");
        {
            CSalidaCapturada oDentro;
            EXPECT_FALSE(SalidaDescartada());
            Imprimir("c");
            {
                CSalidaDescartada oOtroSilencio;
                Imprimir("d");
            }
            Imprimir("e");
            EXPECT_EQ(oDentro.m_sTexto, "ce");
        }
        EXPECT_TRUE(SalidaDescartada());
        Imprimir("f");
    }
    EXPECT_FALSE(SalidaDescartada());
    Imprimir("g");
    EXPECT_EQ(oFuera.m_sTexto, "ag");

    CRelojDeSemilla oReloj(100);
    EXPECT_EQ(LeerReloj(), 99u);
    {
        CRelojDeSemilla oOtro(500, 1);
        EXPECT_EQ(LeerReloj(), 499u);
        EXPECT_EQ(LeerReloj(), 499u);
        EXPECT_EQ(LeerReloj(), 500u);
    }
    EXPECT_EQ(LeerReloj(), 100u);  // the outer clock's second reading
    EXPECT_EQ(oReloj.Lecturas(), 2u);
}

}  // namespace
