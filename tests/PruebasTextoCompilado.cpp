// A text compiled once and computed at many points against a fresh Evaluar at each, and
// the survey's compiled field against the world's own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "expressions/CTextoCompilado.h"
#include "expressions/Recorrido.h"
#include "semilla/Corrida.h"
#include "simulation/CCampoCompilado.h"
#include "tests/ApoyoPruebas.h"

namespace {

// The same float, bit for bit; any two not-a-number values count as the same.
bool MismoValor(float fUno, float fOtro) {
    if (std::isnan(fUno) && std::isnan(fOtro)) {
        return true;
    }
    uint32_t iUno;
    uint32_t iOtro;
    std::memcpy(&iUno, &fUno, sizeof iUno);
    std::memcpy(&iOtro, &fOtro, sizeof iOtro);
    return iUno == iOtro;
}

float EvaluarFresco(const std::string& sTexto, float fX, float fY) {
    std::vector<char> aCopia(sTexto.begin(), sTexto.end());
    aCopia.resize(std::max<size_t>(aCopia.size() + 1, kiLongitudCopia), '\0');
    CEvaluador oEvaluador;
    return oEvaluador.Evaluar(aCopia.data(), fX, fY);
}

bool LoTomaElRecorrido(const std::string& sTexto) {
    float fValor;
    bool bCero;
    return evaluador::Recorrer(sTexto.c_str(), 0.0f, 0.0f, fValor, bCero);
}

// Points with x != y, zeros of either sign, fractions, negatives, large values, infinity
// and not a number, and the field's integer points that zones are asked at.
std::vector<std::pair<float, float>> Puntos() {
    const float aValores[] = {0.0f,  -0.0f, 1.0f,  2.0f,   3.0f,   7.0f,    0.5f,     -1.0f,
                              -2.5f, 37.0f, 99.0f, 199.0f, 1e-30f, 3.4e38f, INFINITY, NAN,
                              -7.0f, 12.0f, 0.1f,  150.0f, 1e20f,  -1e-20f, 65536.0f, 4.0f};
    std::vector<std::pair<float, float>> aPuntos;
    for (float fX : aValores) {
        for (float fY : aValores) {
            aPuntos.emplace_back(fX, fY);
        }
    }
    return aPuntos;
}

void CompararEnPuntos(const std::string& sTexto,
                      const std::vector<std::pair<float, float>>& aPuntos) {
    CTextoCompilado oTexto;
    ASSERT_EQ(oTexto.Compilar(sTexto.c_str()), LoTomaElRecorrido(sTexto));
    if (!LoTomaElRecorrido(sTexto)) {
        return;
    }
    for (const auto& [fX, fY] : aPuntos) {
        const float fEsperado = EvaluarFresco(sTexto, fX, fY);
        const float fCompilado = oTexto.Valor(fX, fY);
        ASSERT_TRUE(MismoValor(fCompilado, fEsperado))
            << "at (" << fX << ", " << fY << "): " << fCompilado << " instead of " << fEsperado;
    }
}

TEST(TextoCompilado, CasosDeCadaPasoComoEvaluar) {
    const char* aCasos[] = {
        "x", "y", "7", "x/y", "y/x", "x/0", "x/0*y", "3/.", "x-y", "-x", "-x+y*2", "-3-y", "2^x",
        "x^y/y", "x^3", "x^(y/x)", "3+x^2*y", "x*2^3+4", "(x)", "((((6-y))))",
        "7*x+y-x-((((6-y))))", "x/x/y/(((x*y)))", "y*y*3-7+(x/y)", "2*(y*1+x+y+x)", "x/(y-y)",
        "(x-y)/(y-x)", "(-x)*(-y)", "x/3/y*2", "9/x/x/x/x/x/x", "(1+x)*(2-y)/(x*y-3)",
        "x*y*x*y*x*y*x*y*x", "a+x", "x+.", "(x^2)-(3^y)", "((x+1)*(y-2))/((x-3)+(y^4))",
        // Texts the walk does not take: Compilar refuses them too.
        "", "X+y", "x y", "x+", "(x", "x)", "()", "x++y", "--x", "@A",
        "x*(y+(x-(y*(x+(y-(x*(y+1)))))))", "1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9+1+2"};
    const auto aPuntos = Puntos();
    for (const char* sCaso : aCasos) {
        SCOPED_TRACE(sCaso);
        CompararEnPuntos(sCaso, aPuntos);
    }
}

// Random texts over the characters the walk reads and some it refuses: Compilar takes
// exactly what the walk takes, and the values match at every point.
TEST(TextoCompilado, TextosAlAzarComoEvaluar) {
    const std::string sAlfabeto = "xyxyxy0123456789.+-*/^+-*/^((()))a@ X\x7f";
    std::mt19937 oAzar(12345);
    const auto aPuntos = Puntos();
    uint32_t iTomados = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string sTexto;
        const size_t iLongitud = oAzar() % 45;
        for (size_t j = 0; j < iLongitud; ++j) {
            // Operands and operators alternate most of the time, so that many texts are
            // taken; now and then any character of the alphabet.
            const char* sClase = j % 2 == 0 ? "xy1234(" : "+-*/^))";
            sTexto +=
                oAzar() % 8 != 0 ? sClase[oAzar() % 7] : sAlfabeto[oAzar() % sAlfabeto.size()];
        }
        SCOPED_TRACE(sTexto);
        iTomados += LoTomaElRecorrido(sTexto) ? 1u : 0u;
        CompararEnPuntos(sTexto, aPuntos);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(iTomados, 500u);  // the comparison of values ran on many texts
}

// The generator's zone and behaviour texts at the field's points, many of them with
// x != y.
TEST(TextoCompilado, TextosDelGeneradorComoEvaluar) {
    std::vector<std::pair<float, float>> aPuntos;
    for (uint32_t x = 0; x < kiLadoCampo; x += 13) {
        for (uint32_t y = 0; y < kiLadoCampo; y += 7) {
            aPuntos.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    SembrarAzar(2024);
    for (int i = 0; i < 3000; ++i) {
        char sTexto[kiLongitudMaximaTexto + 1];
        if (i % 2 == 0) {
            GenerarTextoDeZona(sTexto);
        } else {
            GenerarTextoDeMaterial(sTexto);
        }
        SCOPED_TRACE(sTexto);
        CompararEnPuntos(sTexto, aPuntos);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The survey's field is the world's field at every point of the field, and the world is
// left as it was: its zone texts unchanged.
TEST(CampoCompilado, EsElCampoDelMundo) {
    for (uint32_t iSemilla : {0u, 1u, 77u, 12345u, 1797897306u, 2147483647u, 4000000000u}) {
        SCOPED_TRACE(iSemilla);
        CMundo oMundo = MundoEnSilencio(iSemilla);
        CMundo oCopia = oMundo;
        CCampoCompilado oCampo(oCopia);
        for (uint32_t x = 0; x < kiLadoCampo; ++x) {
            for (uint32_t y = 0; y < kiLadoCampo; ++y) {
                const float fEsperado = oMundo.Campo(x, y);
                const float fCompilado = oCampo.Campo(x, y);
                ASSERT_TRUE(MismoValor(fCompilado, fEsperado)) << x << ", " << y;
            }
        }
        for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
            EXPECT_STREQ(oCopia.m_aAmbientes[k].m_sExpresion, oMundo.m_aAmbientes[k].m_sExpresion);
        }
    }
}

// The survey's results for many seeds, against the world's own change per generation
// and generation of death.
TEST(CampoCompilado, ResumirSemillaComoElCaminoDirecto) {
    for (uint32_t i = 0; i < 3000; ++i) {
        const uint32_t iSemilla = i * 2654435761u + 17u;
        SCOPED_TRACE(iSemilla);
        CMundo oMundo = MundoEnSilencio(iSemilla);
        const SMundoResumido oResumen = ResumirSemilla(iSemilla);
        uint32_t iGeneraciones = 0;
        for (uint32_t o = 0; o < oMundo.m_iNumOrganismos; ++o) {
            const COrganismo& oOrganismo = oMundo.m_aOrganismos[o];
            const int32_t iCambio = oMundo.CambioPorGeneracion(oOrganismo);
            ASSERT_EQ(oResumen.aCambio[o], iCambio) << "organism " << o;
            ASSERT_EQ(oResumen.aMuerte[o], oOrganismo.GeneracionDeMuerte(iCambio));
            iGeneraciones = std::max(iGeneraciones, oResumen.aMuerte[o]);
        }
        ASSERT_EQ(oResumen.iGeneraciones, iGeneraciones);
    }
}

}  // namespace
