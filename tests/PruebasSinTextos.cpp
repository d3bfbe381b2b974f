#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "expressions/CEvaluador.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"
#include "tests/ApoyoPruebas.h"

namespace {

// The stimuli a behaviour may meet: the field's sums can be any value, not a number
// and infinities among them.
constexpr float kfInf = std::numeric_limits<float>::infinity();
constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kfMaximo = std::numeric_limits<float>::max();
constexpr float kfSubnormal = std::numeric_limits<float>::denorm_min();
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

// Told of nothing: whether the draws of a text reach the parenthesis limit.
struct SNada {
    void Abrir(size_t /*p*/, bool /*bAbre*/) {}
    void AbrirMas(size_t /*p*/, size_t /*iMas*/) {}
    void Operando(size_t /*p*/, uint32_t /*iEstado*/) {}
    void Cerrar(size_t /*p*/, size_t /*iCierra*/) {}
    void Operador(size_t /*p*/, uint32_t /*iIndice*/) {}
    void Fin(size_t /*p*/, uint32_t /*iEstado*/, size_t /*iAbiertos*/) {}
};
bool LlegaAlLimite(uint32_t iEstado) {
    SNada oNada;
    return !generador::LeerTextoDelMundo<kMezclaMaterial>(iEstado, oNada);
}

// MundoEnSilencio, set up by PoblarSinTextos.
CMundo MundoSinTextos(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CSalidaDescartada oSilencio;
    CMundo oMundo;
    oMundo.PoblarSinTextos();
    return oMundo;
}

}  // namespace

// The states whose material texts pick a parenthesis with kiMaxAbiertos open (all of
// them, as GenerarTexto's tests find), and some whose texts are longer than the walk
// reads (six in 3,000,000 spread states): both are written and evaluated instead.
constexpr uint32_t kaEstadosAlLimite[] = {91517914u,   168552251u,  657646795u,  815051367u,
                                          1009502270u, 1092588818u, 2239001562u, 2316035899u,
                                          2805130443u, 2962535015u, 3156985918u, 3240072466u};
constexpr uint32_t kaEstadosLargos[] = {509421146u,  109574668u,  515858405u,
                                        1867802171u, 3015186463u, 1778710446u};

// Behaviours drawn one after another from one seed, as a world draws them, from states
// spread over the whole space, and from the states above: each takes the draws of its
// text, and reacts as its text at every stimulus above.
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
        EXPECT_TRUE(LlegaAlLimite(iEstado)) << iEstado;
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
        CMundo oMundo = MundoEnSilencio(iSemilla);
        const uint32_t iEstadoTras = LeerEstadoAzar();
        CMundo oSinTextos = MundoSinTextos(iSemilla);
        ASSERT_EQ(LeerEstadoAzar(), iEstadoTras) << iSemilla;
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
        oMundo.CambiosPorGeneracion(aiCambios);
        oSinTextos.CambiosPorGeneracionSinTextos(aiSinTextos);
        for (uint32_t o = 0; o < kiMaxOrganismos; ++o) {
            ASSERT_EQ(std::memcmp(oSinTextos.m_aOrganismos[o].m_iMateriales,
                                  oMundo.m_aOrganismos[o].m_iMateriales,
                                  sizeof oMundo.m_aOrganismos[o].m_iMateriales),
                      0);
            ASSERT_EQ(aiSinTextos[o], aiCambios[o]) << iSemilla << ", organism " << o;
        }
    }
}
