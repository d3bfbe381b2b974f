#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "apoyo/Flotantes.h"
#include "expressions/CEvaluador.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"
#include "semilla/Corrida.h"
#include "simulation/MaterialesEnCarriles.h"
#include "tests/ApoyoCarriles.h"
#include "tests/ApoyoPruebas.h"
#include "tests/ApoyoTextos.h"

namespace {

// The stimuli a behaviour may meet: the field's sums can be any value, not a number
// and infinities among them.
constexpr float kaEstimulos[] = {0.0f,   -0.0f,       1.0f,         -1.0f,    0.5f,       3.0f,
                                 7.0f,   199.0f,      -199.0f,      1e-3f,    1e30f,      -1e30f,
                                 1e-30f, kfMaximo,    -kfMaximo,    kfInf,    -kfInf,     kfNaN,
                                 -kfNaN, kfSubnormal, -kfSubnormal, 123.456f, -0.0078125f};

// Reaccion's rule on the written text: Evaluar at (fX, 0) above zero.
int32_t ReaccionDelTexto(const char* sTexto, float fX) {
    char sCopia[kiLongitudMaximaTexto + 1];
    std::strcpy(sCopia, sTexto);  // Evaluar rewrites what it reads
    CEvaluador oEvaluador;
    return oEvaluador.Evaluar(sCopia, fX, 0.0f) > 0.0f ? +1 : -1;
}

// The world of tSemilla set up by PoblarConSemilla, or by PoblarSinTextos, printing
// discarded; *piEstado gets the random state the set-up leaves.
CMundo MundoConTextos(TSegundos tSemilla, uint32_t* piEstado) {
    CSalidaDescartada oSilencio;
    CMundo oMundo = CMundo::SinReloj();
    *piEstado = oMundo.PoblarConSemilla(tSemilla);
    return oMundo;
}
SMundoEncuestado MundoSinTextos(TSegundos tSemilla, uint32_t* piEstado) {
    CSalidaDescartada oSilencio;
    SMundoEncuestado oEncuestado;
    *piEstado = PoblarSinTextos(oEncuestado, tSemilla);
    return oEncuestado;
}

}  // namespace

// Some states whose texts are longer than the walk reads (six in 3,000,000 spread states),
// written and evaluated instead, as those at the parenthesis limit are.
constexpr uint32_t kaEstadosLargos[] = {509421146u,  109574668u,  515858405u,
                                        1867802171u, 3015186463u, 1778710446u};

// Behaviours drawn one after another from one seed, as a world draws them, from states
// spread over the whole space, and from the states above and those at the parenthesis
// limit or just within it: each takes the draws of its text, and reacts as its text at
// every stimulus above.
TEST(ReaccionSorteada, EsLaReaccionDelTextoQueEscribenLosMismosSorteos) {
    std::vector<uint32_t> aiEstados;
    SembrarAzar(7);
    for (uint32_t i = 0; i < 20000; ++i) {
        aiEstados.push_back(LeerEstadoAzar());
        char sTexto[kiLongitudMaximaTexto + 1];
        GenerarTextoDeMaterial(sTexto);
    }
    for (uint32_t i = 0; i < 20000; ++i) {
        aiEstados.push_back(i * 2654435761u + 0x9E3779B9u);
    }
    aiEstados.insert(aiEstados.end(), std::begin(kaEstadosAlLimite), std::end(kaEstadosAlLimite));
    aiEstados.insert(aiEstados.end(), std::begin(kaEstadosConVeinteAbiertos),
                     std::end(kaEstadosConVeinteAbiertos));
    aiEstados.insert(aiEstados.end(), std::begin(kaEstadosLargos), std::end(kaEstadosLargos));
    for (uint32_t iEstado : aiEstados) {
        SembrarAzar(iEstado);
        char sTexto[kiLongitudMaximaTexto + 1];
        GenerarTextoDeMaterial(sTexto);
        const uint32_t iEstadoTras = LeerEstadoAzar();
        SembrarAzar(iEstado);
        SComportamientoSorteado oSorteado;
        SortearComportamiento(oSorteado);
        ASSERT_EQ(LeerEstadoAzar(), iEstadoTras) << "the text's draws, state " << iEstado;
        const uint32_t iOtroEstado = ~iEstado;  // not one the text's draws reach
        SembrarAzar(iOtroEstado);
        for (float fEstimulo : kaEstimulos) {
            ASSERT_EQ(ReaccionSorteada(oSorteado, fEstimulo), ReaccionDelTexto(sTexto, fEstimulo))
                << sTexto << " at " << fEstimulo << ", state " << iEstado;
        }
        ASSERT_EQ(LeerEstadoAzar(), iOtroEstado) << "the thread's state left as it was";
    }
    for (uint32_t iEstado : kaEstadosAlLimite) {
        EXPECT_TRUE(SeDetieneSolo<kMezclaMaterial>(iEstado)) << iEstado;
    }
    for (uint32_t iEstado : kaEstadosConVeinteAbiertos) {
        EXPECT_FALSE(SeDetieneSolo<kMezclaMaterial>(iEstado)) << iEstado;
    }
    for (uint32_t iEstado : kaEstadosLargos) {
        SembrarAzar(iEstado);
        char sTexto[kiLongitudMaximaTexto + 1];
        EXPECT_GT(GenerarTextoDeMaterial(sTexto), static_cast<uint32_t>(kiMaxTextoRecorrido));
    }
}

// The world without texts is the world: the same zones, points, picks and state after
// set-up, and the same change for every organism.
TEST(PoblarSinTextos, DaLosCambiosDelMundoConTextos) {
    for (uint32_t i = 0; i < 3000; ++i) {
        const uint32_t iSemilla = i < 2000 ? i : i * 1431655765u;
        uint32_t iEstadoTras = 0;
        uint32_t iEstadoSinTextos = 0;
        CMundo oMundo = MundoConTextos(iSemilla, &iEstadoTras);
        SMundoEncuestado oEncuestado = MundoSinTextos(iSemilla, &iEstadoSinTextos);
        const CMundo& oSinTextos = oEncuestado.oMundo;
        ASSERT_EQ(iEstadoSinTextos, iEstadoTras) << iSemilla;
        for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
            ASSERT_STREQ(oSinTextos.m_aAmbientes[k].m_sExpresion,
                         oMundo.m_aAmbientes[k].m_sExpresion);
        }
        for (uint32_t m = 0; m < kiMaxMateriales; ++m) {
            ASSERT_EQ(oSinTextos.m_aMateriales[m].m_iPosX, oMundo.m_aMateriales[m].m_iPosX);
            ASSERT_EQ(oSinTextos.m_aMateriales[m].m_iPosY, oMundo.m_aMateriales[m].m_iPosY);
        }
        int32_t aiCambios[kiMaxOrganismos];
        int32_t aiSinTextos[kiMaxOrganismos];
        CambiosPorGeneracion(oMundo, aiCambios);
        CambiosPorGeneracionSinTextos(oEncuestado, aiSinTextos);
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            ASSERT_EQ(std::memcmp(oSinTextos.m_aOrganismos[o].m_iMateriales,
                                  oMundo.m_aOrganismos[o].m_iMateriales,
                                  sizeof oMundo.m_aOrganismos[o].m_iMateriales),
                      0);
            ASSERT_EQ(aiSinTextos[o], aiCambios[o]) << iSemilla << ", organism " << o;
        }
    }
}

namespace {

// The state one step of the random source before iEstado: a step multiplies by an odd
// number, which has an inverse modulo 2^32 (five Newton steps from itself give its 32 bits).
constexpr uint32_t EstadoAnterior(uint32_t iEstado) {
    constexpr uint32_t kiMultiplicador = SiguienteEstadoAzar(1u) - SiguienteEstadoAzar(0u);
    uint32_t iInverso = kiMultiplicador;
    for (int i = 0; i < 5; ++i) {
        iInverso *= 2u - kiMultiplicador * iInverso;
    }
    return (iEstado - SiguienteEstadoAzar(0u)) * iInverso;
}
static_assert(EstadoAnterior(SiguienteEstadoAzar(123456789u)) == 123456789u, "one step back");

// Whether this processor has AVX2, asked of it here rather than of HayCarriles: where it
// has, the lanes must be on, and a build that lost them fails instead of skipping.
bool ProcesadorConAVX2() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

// Room for eight worlds whose materials the lanes set up.
struct SMundos {
    SMundoEncuestado ao[kiMundosEnCarriles];
};

// The forms of the lanes: the AVX2 registers, where the processor has them, and the
// portable lanes, everywhere.
struct SForma {
    const char* sNombre;
    TSortear fSortear;
};
std::vector<SForma> FormasDeLosCarriles() {
    std::vector<SForma> aFormas = {{"portable lanes", SortearMaterialesEnCarrilesPortables}};
    if (ProcesadorConAVX2()) {
        aFormas.push_back({"AVX2 lanes", SortearMaterialesEnCarriles});
    }
    return aFormas;
}

// The lanes' materials against InicializarSinTexto, one material after another from each
// lane's state: every field the reaction or the picks read, and the state after them.
// Lanes in iSolos are the ones the lanes leave: not compared.
void CompararConInicializarSinTexto(const uint32_t (&aiInicio)[kiMundosEnCarriles],
                                    const SMundos& oMundos,
                                    const uint32_t (&aiEstados)[kiMundosEnCarriles],
                                    uint32_t iSolos) {
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        if ((iSolos >> k & 1u) != 0) {
            continue;
        }
        SembrarAzar(aiInicio[k]);
        for (uint32_t i = 0; i < kiMaxMateriales; ++i) {
            CMaterial oEsperado;
            SComportamientoSorteado oSorteadoEsperado;
            InicializarSinTexto(oEsperado, oSorteadoEsperado, i, 0, 0, kiLadoCampo, kiLadoCampo);
            const CMaterial& oMaterial = oMundos.ao[k].oMundo.m_aMateriales[i];
            const SComportamientoSorteado& oSorteado = oMundos.ao[k].aSorteados[i];
            SCOPED_TRACE(testing::Message()
                         << "lane " << k << " from " << aiInicio[k] << ", material " << i);
            ASSERT_EQ(oMaterial.m_iId, i);
            ASSERT_EQ(oMaterial.m_iPosX, oEsperado.m_iPosX);
            ASSERT_EQ(oMaterial.m_iPosY, oEsperado.m_iPosY);
            ASSERT_EQ(oMaterial.m_bAsignado, 0u);
            ASSERT_STREQ(oMaterial.m_sComportamiento, "");
            ASSERT_EQ(oSorteado.iEstado, oSorteadoEsperado.iEstado);
            ASSERT_EQ(oSorteado.bComoTexto, oSorteadoEsperado.bComoTexto);
            ASSERT_EQ(oSorteado.iNumPasos, oSorteadoEsperado.iNumPasos);
            ASSERT_EQ(oSorteado.iUltimo, oSorteadoEsperado.iUltimo);
            ASSERT_EQ(oSorteado.iCierres, oSorteadoEsperado.iCierres);
            for (uint32_t j = 0; j < oSorteado.iNumPasos; ++j) {
                ASSERT_EQ(oSorteado.aiPasos[j], oSorteadoEsperado.aiPasos[j]) << "pass " << j;
            }
        }
        ASSERT_EQ(aiEstados[k], LeerEstadoAzar()) << "the state after lane " << k;
    }
}

// The lanes set up the materials of eight worlds from the states aiInicio into oMundos,
// leave the lanes iSolosEsperados to the worlds by themselves, and set up the others as
// each world by itself does.
void ProbarCarriles(TSortear fSortear, SMundos& oMundos,
                    const uint32_t (&aiInicio)[kiMundosEnCarriles], uint32_t iSolosEsperados) {
    uint32_t aiEstados[kiMundosEnCarriles];
    std::copy(std::begin(aiInicio), std::end(aiInicio), std::begin(aiEstados));
    const uint32_t iSolos = fSortear(aiEstados, oMundos.ao);
    ASSERT_EQ(iSolos, iSolosEsperados);
    CompararConInicializarSinTexto(aiInicio, oMundos, aiEstados, iSolos);
}

// The first four seeds whose worlds the lanes leave to be set up by themselves, where a
// material's text picks a parenthesis with kiMaxAbiertos open: found by setting up every
// world of seeds 0 to 40,000,000 in the lanes (40 were left), each checked below against
// the world itself.
constexpr uint32_t kaSemillasAlLimite[] = {25264u, 1194382u, 1215766u, 1780497u};

// The worlds of the eight seeds from iPrimera, set up in lanes by fSortear, are each the
// world, and a world is left to be set up by itself where its seed is in
// kaSemillasAlLimite, and only there. Returns how many were left.
uint32_t ProbarMundos(TSortear fSortear, SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                      uint32_t iPrimera) {
    const uint32_t iSolos = ProbarMundosEnCarriles(fSortear, aMundos, iPrimera);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        const bool bAlLimite = std::count(std::begin(kaSemillasAlLimite),
                                          std::end(kaSemillasAlLimite), iPrimera + k) != 0;
        EXPECT_EQ((iSolos >> k & 1u) != 0, bAlLimite) << "seed " << iPrimera + k;
    }
    return static_cast<uint32_t>(__builtin_popcount(iSolos));
}

}  // namespace

// The materials of eight worlds set up at once are those each world sets up by itself, in
// either form of the lanes: from states spread over the whole space and in a row, and with
// a text at the parenthesis limit, one just within it or one longer than the walk reads in
// one lane (its first material's text starts there): the limit's lane alone is left to the
// world by itself, the others are set all the same.
TEST(MaterialesEnCarriles, SonLosDeInicializarSinTexto) {
    if (ProcesadorConAVX2()) {
        ASSERT_TRUE(HayCarriles()) << "the processor has AVX2, and the lanes are off";
    }
    auto pMundos = std::make_unique<SMundos>();
    // A material's text starts after the two draws of its point.
    const auto fAntesDelPunto = [](uint32_t iEstado) {
        return EstadoAnterior(EstadoAnterior(iEstado));
    };
    for (const SForma& oForma : FormasDeLosCarriles()) {
        SCOPED_TRACE(oForma.sNombre);
        uint32_t iAzar = 2463534242u;  // a fixed sequence of states, the same on every run
        const auto fSiguiente = [&iAzar]() {
            iAzar ^= iAzar << 13;
            iAzar ^= iAzar >> 17;
            iAzar ^= iAzar << 5;
            return iAzar;
        };
        for (uint32_t iJuego = 0; iJuego < 300; ++iJuego) {
            uint32_t aiInicio[kiMundosEnCarriles];
            for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
                aiInicio[k] = iJuego < 200 ? fSiguiente() : iJuego * kiMundosEnCarriles + k;
            }
            ASSERT_NO_FATAL_FAILURE(ProbarCarriles(oForma.fSortear, *pMundos, aiInicio, 0));
        }
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            const auto fProbar = [&](uint32_t iEstado, uint32_t iSolos) {
                uint32_t aiInicio[kiMundosEnCarriles];
                for (uint32_t& iInicio : aiInicio) {
                    iInicio = fSiguiente();
                }
                aiInicio[k] = fAntesDelPunto(iEstado);
                ProbarCarriles(oForma.fSortear, *pMundos, aiInicio, iSolos);
            };
            for (uint32_t iEstado : kaEstadosAlLimite) {
                ASSERT_NO_FATAL_FAILURE(fProbar(iEstado, 1u << k));
            }
            for (uint32_t iEstado : kaEstadosConVeinteAbiertos) {
                ASSERT_NO_FATAL_FAILURE(fProbar(iEstado, 0));
            }
            for (uint32_t iEstado : kaEstadosLargos) {
                ASSERT_NO_FATAL_FAILURE(fProbar(iEstado, 0));
                ASSERT_TRUE(pMundos->ao[k].aSorteados[0].bComoTexto);
            }
        }
    }
}

// Whole worlds as the survey sets them up in either form of the lanes, eight seeds in a
// row: their zones each by itself, their materials in lanes, and a world the lanes leave
// set up again by itself, give each world's points, state after set-up and changes. The
// groups hold every seed of the table above, in different lanes: the only lanes left.
TEST(MaterialesEnCarriles, LosMundosQueDejanSonLosDelMundo) {
    auto pMundos = std::make_unique<SMundos>();
    for (const SForma& oForma : FormasDeLosCarriles()) {
        SCOPED_TRACE(oForma.sNombre);
        std::vector<uint32_t> aiPrimeras = {0, 8, 1000, 2000000};
        for (uint32_t iSemilla : kaSemillasAlLimite) {
            aiPrimeras.push_back(iSemilla - iSemilla % kiMundosEnCarriles);
            aiPrimeras.push_back(iSemilla - 3);
        }
        uint32_t iDejados = 0;
        for (uint32_t iPrimera : aiPrimeras) {
            iDejados += ProbarMundos(oForma.fSortear, pMundos->ao, iPrimera);
        }
        EXPECT_EQ(iDejados, 2 * std::size(kaSemillasAlLimite));
    }
}

// The survey sets up its worlds' materials in lanes wherever the processor has AVX2: in
// groups of eight, the rest by themselves, and a world whose text reaches the parenthesis
// limit (seed 25264's, the last of its group) by itself.
TEST(MaterialesEnCarriles, LaEncuestaLosUsaDondeHayAVX2) {
    struct SCaso {
        uint32_t iPrimera;
        uint32_t iNum;
        uint64_t iEnCarriles;
    };
    const SCaso aCasos[] = {{1000, 67, 64}, {25257, 24, 23}, {7, 5, 0}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(testing::Message() << oCaso.iNum << " seeds from " << oCaso.iPrimera);
        const uint64_t iAntes = MundosSorteadosEnCarriles();
        std::vector<SMundoResumido> aResumenes(oCaso.iNum);
        ResumirSemillas(oCaso.iPrimera, oCaso.iNum, aResumenes.data());
        const uint64_t iEnCarriles = MundosSorteadosEnCarriles() - iAntes;
        if (!ProcesadorConAVX2()) {
            ASSERT_EQ(iEnCarriles, 0u);
            GTEST_SKIP() << "this processor has no AVX2: the survey sets every world up by "
                            "itself";
        }
        EXPECT_EQ(iEnCarriles, oCaso.iEnCarriles);
    }
}
