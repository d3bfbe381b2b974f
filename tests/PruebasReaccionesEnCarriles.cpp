#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "apoyo/Flotantes.h"
#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/ReaccionesEnCarriles.h"

namespace {

using FReacciones = void (*)(const SComportamientoSorteado* const*, const float*, uint32_t,
                             int32_t*);

// The lanes of each type that this machine runs.
struct SForma {
    const char* sNombre;
    FReacciones pfReacciones;
};
std::vector<SForma> Formas() {
    std::vector<SForma> aFormas = {{"portables", ReaccionesEnCarrilesPortables},
                                   {"las del programa", ReaccionesEnCarriles}};
    if (HayReaccionesEnAVX2()) {
        aFormas.push_back({"AVX2", ReaccionesEnAVX2});
    }
    return aFormas;
}

// A behaviour and the text its draws write.
struct SConTexto {
    SComportamientoSorteado oSorteado;
    char sTexto[kiLongitudMaximaTexto + 1];
};
SConTexto ConTexto(uint32_t iEstado, uint8_t iRelleno = 0xFF) {
    SConTexto o;
    // What the draws do not set holds iRelleno in every byte, not what the stack held
    // before: a text whose draws stop at the parenthesis limit leaves its counts unset.
    std::memset(&o.oSorteado, iRelleno, sizeof o.oSorteado);
    uint32_t iEstadoTexto = iEstado;
    EscribirTextoDeMaterial(o.sTexto, iEstadoTexto);
    SortearComportamiento(o.oSorteado, iEstado);
    return o;
}

// Reaccion's rule on the written text: Evaluar at (fX, 0) above zero.
int32_t ReaccionDelTexto(const char* sTexto, float fX) {
    char sCopia[kiLongitudMaximaTexto + 1];
    std::strcpy(sCopia, sTexto);  // Evaluar rewrites what it reads
    CEvaluador oEvaluador;
    return oEvaluador.Evaluar(sCopia, fX, 0.0f) > 0.0f ? +1 : -1;
}

// The deepest the parentheses of a behaviour's passes go.
uint32_t Profundidad(const SComportamientoSorteado& o) {
    uint32_t iAbiertos = 0;
    uint32_t iMaximo = 0;
    for (uint32_t i = 0; i < o.iNumPasos; ++i) {
        iAbiertos += o.aiPasos[i] & ((1u << kiBitsRacha) - 1);
        iMaximo = iAbiertos > iMaximo ? iAbiertos : iMaximo;
        iAbiertos -= (o.aiPasos[i] >> kiDesplazaCierre) & 1u;
    }
    return iMaximo;
}

// Behaviours of every shape: drawn one after another as a world draws them, from spread
// states, and the first found of those computed as their text (past the parenthesis limit
// or longer than the walk reads) and of those whose parentheses go deeper than ten.
std::vector<SConTexto> Comportamientos() {
    std::vector<SConTexto> a;
    uint32_t iEstado = 12345;
    for (uint32_t i = 0; i < 3000; ++i) {
        const uint32_t iInicio = iEstado;
        SComportamientoSorteado oSorteado;
        SortearComportamiento(oSorteado, iEstado);
        a.push_back(ConTexto(iInicio));
    }
    // States whose texts pick a parenthesis with kiMaxAbiertos open, which the draws leave
    // without their counts (four of those PruebasSinTextos.cpp names), which hold all ones,
    // or zeros, which a lane would read as a text of x alone.
    for (uint32_t iAlLimite : {91517914u, 168552251u, 657646795u, 815051367u}) {
        a.push_back(ConTexto(iAlLimite));
        a.push_back(ConTexto(iAlLimite, 0));
    }
    uint32_t iComoTexto = 0;
    uint32_t iHondos = 0;
    for (uint32_t i = 0; iComoTexto < 16 || iHondos < 16; ++i) {
        const uint32_t iInicio = i * 2654435761u + 0x9E3779B9u;
        SConTexto o = ConTexto(iInicio);
        const bool bComoTexto = o.oSorteado.bComoTexto;
        const bool bHondo = !bComoTexto && Profundidad(o.oSorteado) > 10;
        if (i < 3000 || (bComoTexto && iComoTexto < 16) || (bHondo && iHondos < 16)) {
            a.push_back(o);
        }
        iComoTexto += bComoTexto ? 1 : 0;
        iHondos += bHondo ? 1 : 0;
    }
    return a;
}

// Stimuli that pick each rule: zero of either sign (a zero divisor when x divides), the
// digits (x - 3 divides by zero), not a number and infinities, values whose sums only double
// precision keeps (2^24 + 1), products that overflow or vanish, subnormals, and the field's
// ordinary values.
constexpr float kaEstimulos[] = {
    0.0f,         -0.0f,       1.0f,        -1.0f,         2.0f,        3.0f,        5.0f,
    7.0f,         9.0f,        0.5f,        -0.5f,         199.0f,      -199.0f,     16777216.0f,
    -16777216.0f, 16777217.0f, 1e-3f,       1e30f,         -1e30f,      1e-30f,      kfMaximo,
    -kfMaximo,    kfInf,       -kfInf,      kfNaN,         -kfNaN,      kfSubnormal, -kfSubnormal,
    kfMinimo,     123.456f,    -0.0078125f, 4294967296.0f, 1.0f / 3.0f, 8.999999f};

}  // namespace

// Every lane of every form holds to ReaccionSorteada and to the written text's reaction, in
// calls of every size, each behaviour met in every lane at every stimulus beside behaviours
// of other shapes.
TEST(ReaccionesEnCarriles, SonLasDeReaccionSorteadaYLasDelTexto) {
    const std::vector<SConTexto> aComportamientos = Comportamientos();
    constexpr uint32_t kiNumEstimulos = sizeof kaEstimulos / sizeof kaEstimulos[0];
    const auto iNum = static_cast<uint32_t>(aComportamientos.size());
    for (const SForma& oForma : Formas()) {
        uint32_t iPares = 1;
        for (uint32_t b = 0; b < iNum; ++b) {
            for (uint32_t s = 0; s < kiNumEstimulos; ++s) {
                // Pair p: behaviour b + p * 7 and stimulus s + p, so that every behaviour
                // and stimulus comes to every lane; the calls take 1 to kiMaxReaccionesJuntas
                // pairs in turn.
                iPares = iPares % kiMaxReaccionesJuntas + 1;
                const SComportamientoSorteado* apComportamientos[kiMaxReaccionesJuntas];
                float afEstimulos[kiMaxReaccionesJuntas];
                uint32_t aiCual[kiMaxReaccionesJuntas];
                for (uint32_t p = 0; p < iPares; ++p) {
                    aiCual[p] = (b + p * 7) % iNum;
                    apComportamientos[p] = &aComportamientos[aiCual[p]].oSorteado;
                    afEstimulos[p] = kaEstimulos[(s + p) % kiNumEstimulos];
                }
                int32_t aiReacciones[kiMaxReaccionesJuntas + 1];
                aiReacciones[iPares] = 77;
                oForma.pfReacciones(apComportamientos, afEstimulos, iPares, aiReacciones);
                ASSERT_EQ(aiReacciones[iPares], 77) << "nothing written past the pairs";
                for (uint32_t p = 0; p < iPares; ++p) {
                    const SConTexto& o = aComportamientos[aiCual[p]];
                    ASSERT_EQ(aiReacciones[p], ReaccionSorteada(o.oSorteado, afEstimulos[p]))
                        << oForma.sNombre << ", pair " << p << " of " << iPares << ": " << o.sTexto
                        << " at " << afEstimulos[p];
                    if (b % 16 == 0 || o.oSorteado.bComoTexto || Profundidad(o.oSorteado) > 10) {
                        ASSERT_EQ(aiReacciones[p], ReaccionDelTexto(o.sTexto, afEstimulos[p]))
                            << oForma.sNombre << ", pair " << p << ": " << o.sTexto << " at "
                            << afEstimulos[p];
                    }
                }
            }
        }
    }
}
