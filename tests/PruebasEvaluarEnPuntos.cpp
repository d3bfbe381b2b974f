// EvaluarEnPuntos against Evaluar at each point in turn, on fresh evaluators: the same
// value bits at every point and the same rewritten text, for generated texts, malformed
// ones, the fuzzer's corpus, texts past the walk's length and past the capacities, at
// points of every kind of float and in numbers around the lanes of one walk. The walk at
// points in whole groups of lanes is held to the walk at the points as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "expressions/CEvaluador.h"
#include "expressions/Recorrido.h"
#include "tests/ApoyoPruebas.h"

namespace {

// The coordinates the points are drawn from: zeros of both signs, infinities, not-a-numbers
// (the processor's own, where the bits are promised, and others: two payloads, both signs,
// a signalling one), subnormals, the largest floats, 1e30 and ordinary values.
const float kaCoordenadas[] = {
    0.0f,         -0.0f,
    kfInf,        -kfInf,
    kfNaN,        kfSubnormal,
    -kfSubnormal, 1e-40f,
    FLT_MAX,      -FLT_MAX,
    1e30f,        -1e30f,
    1.0f,         5.0f,
    199.0f,       -7.5f,
    0.5f,         3.0f,
    2.0f,         37.0f,
    161.0f,       1e-3f,
    kfNaNOtro,    -kfNaNOtro,
    kfNaNSenal,   NaNDelProcesador(),
};
const uint32_t kiNumCoordenadas = std::size(kaCoordenadas);

// Below, at and above one walk's lanes, and the most points a world has.
constexpr uint32_t kaNumPuntos[] = {0, 1, 2, 7, 8, 9, 50};

struct SPuntos {
    std::vector<float> afX;
    std::vector<float> afY;
};

// iNumPuntos points that start at coordinate iDesde and walk the table at two strides,
// so that every coordinate meets several others across the sets.
SPuntos Puntos(uint32_t iNumPuntos, uint32_t iDesde) {
    SPuntos oPuntos;
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        oPuntos.afX.push_back(kaCoordenadas[(iDesde + i) % kiNumCoordenadas]);
        oPuntos.afY.push_back(kaCoordenadas[(iDesde + 3 * i + 7) % kiNumCoordenadas]);
    }
    return oPuntos;
}

std::vector<char> Modificable(const std::string& sTexto) {
    std::vector<char> aTexto(sTexto.begin(), sTexto.end());
    aTexto.push_back('\0');
    return aTexto;
}

// The lane form and Evaluar at each point in turn, each on its own copy of the text and
// a fresh evaluator.
void Comparar(const std::string& sTexto, const SPuntos& oPuntos) {
    const auto iNumPuntos = static_cast<uint32_t>(oPuntos.afX.size());
    std::vector<char> aEnPuntos = Modificable(sTexto);
    std::vector<float> afEnPuntos(iNumPuntos, -12345.0f);
    CEvaluador oEvaluador;
    oEvaluador.EvaluarEnPuntos(aEnPuntos.data(), oPuntos.afX.data(), oPuntos.afY.data(), iNumPuntos,
                               afEnPuntos.data());
    EXPECT_EQ(oEvaluador.m_bError, 0);

    std::vector<char> aUnoAUno = Modificable(sTexto);
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        CEvaluador oNuevo;
        const float fValor = oNuevo.Evaluar(aUnoAUno.data(), oPuntos.afX[i], oPuntos.afY[i]);
        ASSERT_TRUE(MismoValorEnElPunto(afEnPuntos[i], fValor, oPuntos.afX[i], oPuntos.afY[i]))
            << "point " << i << " of " << iNumPuntos << " at (" << oPuntos.afX[i] << ", "
            << oPuntos.afY[i] << "): " << afEnPuntos[i] << " (bits " << Bits(afEnPuntos[i])
            << ") against " << fValor << " (bits " << Bits(fValor) << ")";
    }
    ASSERT_EQ(aEnPuntos, aUnoAUno) << "the rewritten text, at " << iNumPuntos << " points";
}

// RecorrerEnGrupos at the points put in whole groups, the lanes after the last at (0, 0),
// against RecorrerEnPuntos at the points as they are: the same texts taken and, where
// taken, the same bits at every point.
void CompararEnGrupos(const std::string& sTexto, const SPuntos& oPuntos) {
    const auto iNumPuntos = static_cast<uint32_t>(oPuntos.afX.size());
    const uint32_t iGrupos = (iNumPuntos + kiCarriles - 1) / kiCarriles;
    std::vector<float> afX(size_t{iGrupos} * kiCarriles, 0.0f);
    std::vector<float> afY(afX.size(), 0.0f);
    std::copy(oPuntos.afX.begin(), oPuntos.afX.end(), afX.begin());
    std::copy(oPuntos.afY.begin(), oPuntos.afY.end(), afY.begin());
    std::vector<float> afEnGrupos(afX.size(), -12345.0f);
    std::vector<float> afEnPuntos(iNumPuntos, -12345.0f);
    const bool bEnGrupos = evaluador::RecorrerEnGrupos(sTexto.c_str(), afX.data(), afY.data(),
                                                       iGrupos, afEnGrupos.data());
    const bool bEnPuntos = evaluador::RecorrerEnPuntos(
        sTexto.c_str(), oPuntos.afX.data(), oPuntos.afY.data(), iNumPuntos, afEnPuntos.data());
    ASSERT_EQ(bEnGrupos, bEnPuntos) << "at " << iNumPuntos << " points";
    for (uint32_t i = 0; bEnPuntos && i < iNumPuntos; ++i) {
        ASSERT_EQ(Bits(afEnGrupos[i]), Bits(afEnPuntos[i]))
            << "point " << i << " of " << iNumPuntos << " at (" << oPuntos.afX[i] << ", "
            << oPuntos.afY[i] << "): " << afEnGrupos[i] << " against " << afEnPuntos[i];
    }
}

void CompararEnTodosLosPuntos(const std::string& sTexto) {
    SCOPED_TRACE(sTexto);
    for (const uint32_t iNumPuntos : kaNumPuntos) {
        for (uint32_t iDesde = 0; iDesde < kiNumCoordenadas; ++iDesde) {
            Comparar(sTexto, Puntos(iNumPuntos, iDesde));
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            CompararEnGrupos(sTexto, Puntos(iNumPuntos, iDesde));
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
        }
    }
}

TEST(EvaluarEnPuntos, LosTextosGeneradosDanLoQueEvaluarEnCadaPunto) {
    for (const std::string& sTexto : TextosGenerados(1500)) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(EvaluarEnPuntos, LosTextosMalFormadosYLosQueHayQueLimpiar) {
    const char* aTextos[] = {
        "x/y",          "y/x",         "1/(x-x)",     "x/(y*0)+y", "x*y-y*x",   "-x/y",
        "x^y+1",        "x-y^x/0",     "(x/y)/(y/x)", "--x",       "-",         "",
        "()",           "(x",          "x)",          "(x))(",     "x)+1(",     "2*+",
        "x+",           "+x",          "x//y",        "x**y",      "1+@",       "@5",
        "@@",           "x/@",         "2*q",         "x*.",       "12+3",      "((x))",
        "(((y)))*(-x)", " X + (Y*2) ", "X/Y",         "x\t/\ny",   "\x1F\x7F~", "x\x80+\xFFy",
        "<x+1",         "x<y",
    };
    for (const char* sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(EvaluarEnPuntos, MasAllaDelRecorridoYDeLasCapacidades) {
    const std::string sUnos18 = "(" + Repetir("x", 18, "/") + ")";  // 37 characters
    const std::string aTextos[] = {
        sUnos18,
        sUnos18 + "+y",         // past the walk's length
        Repetir("y", 19, "/"),  // 37 characters, no group
        Repetir("y", 20, "/"),  // 39: past the walk, 20 operands
        Repetir("x", 64, "+"),  // 127 characters
        std::string(26, '(') + "x" + std::string(26, ')'),
        std::string(27, '(') + "x" + std::string(27, ')'),  // 27 pairs
        std::string(20, '7'),
        "-" + Repetir("y", 24, "*"),
        std::string(200, ' ') + "x/y",  // long before cleaning, short after
    };
    for (const std::string& sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(EvaluarEnPuntos, ElCorpusDelFuzzer) {
    const std::vector<std::string> aTextos = TextosDelCorpusDelEvaluador();
    ASSERT_FALSE(aTextos.empty());
    for (const std::string& sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Without points nothing is evaluated, so nothing is cleaned either.
TEST(EvaluarEnPuntos, SinPuntosNoTocaElTexto) {
    std::vector<char> aTexto = Modificable(" X + y ");
    const std::vector<char> aAntes = aTexto;
    CEvaluador oEvaluador;
    oEvaluador.EvaluarEnPuntos(aTexto.data(), nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(aTexto, aAntes);
}

// Values worked out by hand, lane by lane: a zero or NaN divisor gives 0 in its lane
// alone, and the sum is in double precision.
TEST(EvaluarEnPuntos, CadaCarrilSeCalculaPorSuCuenta) {
    const float afX[] = {1.0f, 6.0f, 1.0f, 16777216.0f, kfNaN};
    const float afY[] = {2.0f, 0.0f, -0.0f, 1.0f, 1.0f};
    char sTexto[] = "x/y+y-x";
    const float afEsperados[] = {1.5f, 0.0f, 0.0f, 1.0f, kfNaN};
    float afValores[std::size(afX)];
    CEvaluador oEvaluador;
    oEvaluador.EvaluarEnPuntos(sTexto, afX, afY, std::size(afX), afValores);
    for (size_t i = 0; i < std::size(afX); ++i) {
        EXPECT_TRUE(MismoValor(afValores[i], afEsperados[i])) << i << ": " << afValores[i];
    }
    // 2^24 + 1 - 1 in float would lose the 1 first; in double it comes back exact.
    char sSuma[] = "x+y-y";
    oEvaluador.EvaluarEnPuntos(sSuma, afX + 3, afY + 3, 1, afValores);
    EXPECT_EQ(afValores[0], 16777216.0f);
}

}  // namespace
