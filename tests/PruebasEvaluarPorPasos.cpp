// Evaluar takes most texts in two walks of its own and the others through Preparar,
// Tokenizar and Calcular; either way it must leave the object, byte for byte, and the
// caller's text as those three operations called in turn leave them, and return the same
// value. The texts: those of real worlds, the fuzz corpus, and a large set of texts made
// at random from the characters that matter to the evaluator, malformed ones included.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "expressions/CEvaluador.h"
#include "tests/ApoyoPruebas.h"

namespace {

constexpr float kfInf = std::numeric_limits<float>::infinity();
constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();

uint32_t Bits(float f) {
    uint32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// The first byte at which two evaluators differ, or -1.
long PrimeraDiferencia(const CEvaluador& oUno, const CEvaluador& oOtro) {
    const auto* pUno = reinterpret_cast<const unsigned char*>(&oUno);
    const auto* pOtro = reinterpret_cast<const unsigned char*>(&oOtro);
    for (size_t i = 0; i < sizeof(CEvaluador); ++i) {
        if (pUno[i] != pOtro[i]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// Evaluar against the three operations and the error rule, on two objects whose storage
// starts out filled with the same byte.
void Comparar(const std::string& sTexto, float fX, float fY, int iRelleno) {
    std::vector<char> aUno(sTexto.begin(), sTexto.end());
    aUno.push_back('\0');
    std::vector<char> aOtro = aUno;
    CEvaluador oUno;
    CEvaluador oOtro;
    std::memset(&oUno, iRelleno, sizeof oUno);
    std::memset(&oOtro, iRelleno, sizeof oOtro);

    const float fUno = oUno.Evaluar(aUno.data(), fX, fY);
    oOtro.Preparar(aOtro.data());
    oOtro.Tokenizar();
    float fOtro = oOtro.Calcular(fX, fY);
    if (oOtro.m_bError == 1) {
        oOtro.m_bError = 0;
        fOtro = 0.0f;
    }
    ASSERT_EQ(Bits(fUno), Bits(fOtro)) << "at (" << fX << ", " << fY << ")";
    ASSERT_EQ(aUno, aOtro) << "the caller's text, at (" << fX << ", " << fY << ")";
    ASSERT_EQ(PrimeraDiferencia(oUno, oOtro), -1)
        << "first differing byte of the object, at (" << fX << ", " << fY << "), filled with "
        << iRelleno;
}

struct SPunto {
    float fX, fY;
};
const SPunto kaPuntos[] = {{0, 0},          {5, 4},     {199, 37},      {-0.0f, 2.5f},
                           {1e30f, -1e30f}, {kfInf, 3}, {kfNaN, kfInf}, {3e38f, 1e-45f},
                           {-kfInf, kfNaN}, {1, -0.0f}};

void CompararEnTodosLosPuntos(const std::string& sTexto) {
    SCOPED_TRACE(sTexto);
    int iRelleno = 0;
    for (const SPunto& oPunto : kaPuntos) {
        Comparar(sTexto, oPunto.fX, oPunto.fY, iRelleno);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        iRelleno = (iRelleno * 37 + 101) % 256;  // leftovers of every kind
    }
}

TEST(EvaluarPorPasos, LosTextosDeMundosReales) {
    for (TSegundos tSemilla = 0; tSemilla < 30; ++tSemilla) {
        const CMundo oMundo = MundoDeSemilla(tSemilla);
        for (const CAmbiente& oZona : oMundo.m_aAmbientes) {
            CompararEnTodosLosPuntos(oZona.m_sExpresion);
            ASSERT_FALSE(HasFatalFailure());
        }
        for (const CMaterial& oMaterial : oMundo.m_aMateriales) {
            CompararEnTodosLosPuntos(oMaterial.m_sComportamiento);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

TEST(EvaluarPorPasos, ElCorpusDelFuzzer) {
    size_t iTextos = 0;
    for (const auto& oEntrada : std::filesystem::directory_iterator(MUNDO_CORPUS_EVALUADOR)) {
        std::ifstream oArchivo(oEntrada.path(), std::ios::binary);
        const std::string sTexto((std::istreambuf_iterator<char>(oArchivo)),
                                 std::istreambuf_iterator<char>());
        // Up to the first NUL, as the fuzz target passes it on.
        CompararEnTodosLosPuntos(sTexto.substr(0, sTexto.find('\0')));
        ASSERT_FALSE(HasFatalFailure());
        ++iTextos;
    }
    EXPECT_GT(iTextos, 0u);
}

// Texts of up to 40 characters drawn from what the evaluator tells apart: operands of
// every kind, the operators, parentheses, "@", the marks it writes itself, capitals,
// spaces and bytes that cleaning removes. Short ones take Evaluar's own walks unless they
// are malformed, long ones the three operations.
TEST(EvaluarPorPasos, TextosAlAzar) {
    const std::string sAlfabeto = "xy0123456789.+-*/^()((()))@<Fq XY\x01\x1F\xE9";
    uint32_t iEstado = 12345;
    auto Sacar = [&iEstado](uint32_t iTope) {
        iEstado = iEstado * 1664525u + 1013904223u;
        return (iEstado >> 8) % iTope;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string sTexto;
        const uint32_t iLongitud = Sacar(41);
        // Half of them alternate operands and operators, as generated texts do.
        const bool bAlternado = i % 2 == 0;
        for (uint32_t j = 0; j < iLongitud; ++j) {
            if (bAlternado && Sacar(4) != 0) {
                const std::string sParte = j % 2 == 0 ? "xy123456789(" : "+-*/)";
                sTexto += sParte[Sacar(static_cast<uint32_t>(sParte.size()))];
            } else {
                sTexto += sAlfabeto[Sacar(static_cast<uint32_t>(sAlfabeto.size()))];
            }
        }
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

}  // namespace
