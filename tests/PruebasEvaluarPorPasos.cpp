// Evaluar takes most texts in one walk of its own and the others through Preparar,
// Tokenizar and Calcular; either way it must return the value of those three operations
// and the error rule, bit for bit, leave the caller's text (every byte of the buffer) as
// they leave it, and m_bError at 0. The texts: those of real worlds and of the generator,
// the fuzz corpus, texts at and one past every capacity, malformed ones, and a large set
// made at random from the characters that matter to the evaluator.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "expressions/Recorrido.h"
#include "expressions/Reglas.h"
#include "expressions/Vectores.h"
#include "tests/ApoyoPruebas.h"

namespace {

// Evaluar against the three operations and the error rule, on two objects whose storage
// starts out filled with the same byte. The buffers hold bytes behind the terminator too,
// which cleaning may rewrite.
void Comparar(const std::string& sTexto, float fX, float fY, int iRelleno) {
    std::vector<char> aUno(sTexto.begin(), sTexto.end());
    aUno.push_back('\0');
    aUno.insert(aUno.end(), {'Q', 'x', '\0'});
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
    ASSERT_TRUE(MismoNumero(fUno, fOtro)) << std::hex << Bits(fUno) << " and " << Bits(fOtro)
                                          << std::dec << " at (" << fX << ", " << fY << ")";
    ASSERT_EQ(aUno, aOtro) << "the caller's text, at (" << fX << ", " << fY << ")";
    ASSERT_EQ(oUno.m_bError, 0) << "at (" << fX << ", " << fY << "), filled with " << iRelleno;
}

struct SPunto {
    float fX, fY;
};
const SPunto kaPuntos[] = {{0, 0},
                           {5, 4},
                           {199, 37},
                           {-0.0f, 2.5f},
                           {1e30f, -1e30f},
                           {kfInf, 3},
                           {kfNaN, kfInf},
                           {3e38f, 1e-45f},
                           {-kfInf, kfNaN},
                           {1, -0.0f},
                           {kfMaximo, -kfMaximo},
                           {kfSubnormal, -kfSubnormal},
                           {kfMinimo, 0.5f},
                           {kfNaNSenal, -2},
                           {-7, kfNaNSenal}};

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

TEST(EvaluarPorPasos, LosTextosDeMundosRealesYDelGenerador) {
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
    for (const std::string& sTexto : TextosGenerados(3000)) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(EvaluarPorPasos, ElCorpusDelFuzzer) {
    const std::vector<std::string> aTextos = TextosDelCorpusDelEvaluador();
    ASSERT_FALSE(aTextos.empty());
    for (const std::string& sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Texts at and one past every capacity, and at and one past the walk's length, in the
// shape that the walk takes and in shapes that it does not.
TEST(EvaluarPorPasos, EnYMasAllaDeCadaCapacidad) {
    auto Mezcla = [](int iGrupos, int iUnos) {
        return Repetir("(1)", iGrupos, "+") + "+" + Repetir("1", iUnos, "+");
    };
    const std::string sUnos126 = Repetir("1", 63, "+") + "+";  // 126 characters, one dangling
    const std::vector<std::string> aTextos = {
        Repetir("x", 19, "+"),                              // 37: the walk's length
        Repetir("x", 19, "+") + "*2",                       // 39
        "-" + Repetir("x", 18, "*"),                        // 36, with the "0"
        "-" + Repetir("x", 18, "*") + "/y",                 // 38
        "(" + Repetir("y", 18, "/") + ")",                  // 37 in a group
        "(" + Repetir("y", 18, "/") + "-1)",                // 39 in a group
        std::string(18, '(') + "x" + std::string(18, ')'),  // 37
        std::string(19, '(') + "x" + std::string(19, ')'),  // 39
        std::string(26, '(') + "x" + std::string(26, ')'),  // 26 pairs
        std::string(27, '(') + "x" + std::string(27, ')'),  // 27 pairs
        Repetir("1", 19, "+"),
        Repetir("1", 20, "+"),  // 19 and 20 operands
        "1" + std::string(19, '+'),
        "1" + std::string(20, '+'),  // 19 and 20 operators
        std::string(19, '7'),
        std::string(20, '7'),
        "(" + Mezcla(14, 4) + ")",
        "(" + Mezcla(15, 3) + ")",  // slot of 49 and 51
        Mezcla(15, 2),
        Mezcla(16, 1),                             // top-level 48 and 50
        "(1)+(-" + Repetir("(1)", 16, "+") + ")",  // room for the "0"
        "(1)+(-" + Mezcla(15, 2) + ")",
        sUnos126 + "1",
        sUnos126 + "11",  // 127 and 128
        sUnos126.substr(1),
        sUnos126,  // 125 and 126
        std::string(300, 'X'),
    };
    for (const std::string& sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(EvaluarPorPasos, TextosMalFormados) {
    std::string sTodos;
    for (int i = 1; i < 256; ++i) {
        sTodos += static_cast<char>(i);
    }
    const std::vector<std::string> aTextos = {
        "",        "-",           "+",       "x+",    "+x",    "x++y",   "--x",  "-(-x)",
        "(-)",     "()",          "(())",    "x()",   "()x",   "(x)(y)", "x(y)", "(x)y",
        "xy",      "12+3",        "3.5",     "(",     ")",     "(x",     "x)",   ")x(",
        "(x))(",   "((x)",        "x))(((",  "@",     "@a",    "1+@",    "x/@",  "@@@@",
        "@x",      "(@A)",        "<x",      "x+<",   "2^3+1", "^",      "x^",   "2*3^4*5",
        "X+Y",     " x + y ",     "x\x01+y", "\x80x", "x\x1F", "\x1F+x", "q*2",  "x/(y-y)",
        "(x/0)+y", "1/(0*(0-1))", "0/0",     "2^1/0", "(1/0",  "1/0)",   sTodos,
    };
    for (const std::string& sTexto : aTextos) {
        CompararEnTodosLosPuntos(sTexto);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Texts of up to 40 characters drawn from what the evaluator tells apart: operands of
// every kind, the operators, parentheses, "@", the marks it writes itself, capitals,
// spaces and bytes that cleaning removes. Half of them alternate operands and operators,
// as generated texts do, and mostly take the walk; the others mostly do not.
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

// Which texts the walk takes: every generated text within its length, and no text that
// breaks its shape, holds an "@" or a byte to clean, or is longer.
bool LoToma(const std::string& sTexto) {
    float fValor = 0.0f;
    bool bCero = false;
    return evaluador::RecorrerEnPunto(sTexto.c_str(), 1.0f, 2.0f, fValor, bCero);
}

TEST(Recorrido, TomaLosTextosGeneradosDentroDeSuLongitud) {
    size_t iTomados = 0;
    for (const std::string& sTexto : TextosGenerados(3000)) {
        SCOPED_TRACE(sTexto);
        const bool bCabe = sTexto.size() <= static_cast<size_t>(kiMaxTextoRecorrido);
        EXPECT_EQ(LoToma(sTexto), bCabe);
        iTomados += bCabe ? 1 : 0;
    }
    EXPECT_GT(iTomados, 0u);
}

TEST(Recorrido, TomaSoloLaFormaQueCalcula) {
    struct SCaso {
        std::string sTexto;
        bool bToma;
    };
    const std::vector<SCaso> aCasos = {
        {"x", true},
        {"-x", true},
        {"(-x)*-y", false},  // a "-" opens only a slot
        {"((x))", true},
        {"7*x+y-x-((((6-y))))", true},
        {"q+.", true},    // stray characters and "." read 0, as in the reference form
        {"2^3+1", true},  // the term behind "^" drops out, as in the reference form
        {"x/(y-y)", true},
        {Repetir("x", 19, "+"), true},
        {Repetir("x", 19, "+") + "*", false},
        {Repetir("x", 19, "+") + "*x", false},
        {std::string(18, '(') + "x" + std::string(18, ')'), true},
        {std::string(19, '(') + "x" + std::string(19, ')'), false},
        {"", false},
        {"--x", false},
        {"()", false},
        {"x(y)", false},
        {"(x)y", false},
        {"xy", false},
        {"x+", false},
        {"(x", false},
        {"x)", false},
        {"(x))(", false},
        {"@A", false},
        {"x+@", false},
        {"X", false},
        {"x +y", false},
        {"x\x80", false},
        {"x+\x1F", true},  // cleaning keeps 0x1F: a stray character
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        EXPECT_EQ(LoToma(oCaso.sTexto), oCaso.bToma);
    }
}

// ----------------------------------------------------------------------------------------
// The slot's frame without jumps (expressions/Reglas.h), which the survey's reaction from
// a behaviour's draws runs, against Evaluar: the same value, bit for bit, up to the sign of
// a not-a-number, on texts of the shape it takes (no "^", no slot that begins with "-").

// The frame driven by the text as ReaccionSorteada drives it by the draws: a new frame at
// each "(", the group's value taken by the frame around it at its ")".
float ValorDelMarco(const std::string& sTexto, float fX, float fY) {
    using evaluador::VFlotante;
    std::vector<evaluador::SMarco> aPila;
    evaluador::SMarco oMarco = evaluador::kMarcoNuevo;
    evaluador::VMascara mCero{};
    for (const char c : sTexto) {
        if (c == '(') {
            aPila.push_back(oMarco);
            oMarco = evaluador::kMarcoNuevo;
        } else if (c == ')') {
            const float fGrupo = evaluador::ValorSinSalto(oMarco);
            oMarco = aPila.back();
            aPila.pop_back();
            evaluador::TomarSinSalto(oMarco, VFlotante{fGrupo}, mCero);
        } else if (evaluador::EsOperador(c)) {
            evaluador::OperarSinSalto(oMarco, evaluador::OperadorSinSalto(c));
        } else {
            const float fOperando = evaluador::ValorOperando(c, 0, fX, fY, nullptr);
            evaluador::TomarSinSalto(oMarco, VFlotante{fOperando}, mCero);
        }
    }
    return mCero[0] != 0 ? 0.0f : evaluador::ValorSinSalto(oMarco);
}

// A text of the frame's shape: operands x, y and the digits, the four operators, groups
// up to four deep, at most five operands a slot.
std::string TextoDelMarco(uint32_t& iEstado, int iProfundidad) {
    auto Sacar = [&iEstado](uint32_t iTope) {
        iEstado = iEstado * 1664525u + 1013904223u;
        return (iEstado >> 8) % iTope;
    };
    const std::string sOperandos = "xy0123456789";
    const std::string sOperadores = "+-*/";
    std::string sTexto;
    const uint32_t iOperandos = 1 + Sacar(5);
    for (uint32_t i = 0; i < iOperandos; ++i) {
        if (i > 0) {
            sTexto += sOperadores[Sacar(4)];
        }
        if (iProfundidad < 4 && Sacar(4) == 0) {
            sTexto += "(" + TextoDelMarco(iEstado, iProfundidad + 1) + ")";
        } else {
            sTexto += sOperandos[Sacar(static_cast<uint32_t>(sOperandos.size()))];
        }
    }
    return sTexto;
}

TEST(MarcoSinSalto, DaElValorDeEvaluar) {
    std::vector<std::string> aTextos = TextosGenerados(3000);
    uint32_t iEstado = 271828;
    while (aTextos.size() < 23000) {
        const std::string sTexto = TextoDelMarco(iEstado, 0);
        if (sTexto.size() <= 80) {  // within every capacity of the evaluator
            aTextos.push_back(sTexto);
        }
    }
    // Zero divisors of both signs, a not-a-number divisor, overflow, and the sign of a term
    // in front of the zeros and infinities it makes.
    const char* aCasos[] = {"x/0",   "x/(y-y)",     "1/(0*(0-1))", "x/y",
                            "1-x*0", "0-x*y",       "y-x*x*x",     "x*x-x*x",
                            "1-x/y", "(0-x)*(0-y)", "x-y-x/y",     "((x))/0*2"};
    aTextos.insert(aTextos.end(), std::begin(aCasos), std::end(aCasos));
    for (const std::string& sTexto : aTextos) {
        SCOPED_TRACE(sTexto);
        for (const SPunto& oPunto : kaPuntos) {
            std::vector<char> aTexto(sTexto.begin(), sTexto.end());
            aTexto.push_back('\0');
            CEvaluador oEvaluador;
            const float fEvaluar = oEvaluador.Evaluar(aTexto.data(), oPunto.fX, oPunto.fY);
            const float fMarco = ValorDelMarco(sTexto, oPunto.fX, oPunto.fY);
            ASSERT_TRUE(MismoNumero(fMarco, fEvaluar))
                << std::hex << Bits(fMarco) << " and " << Bits(fEvaluar) << std::dec << " at ("
                << oPunto.fX << ", " << oPunto.fY << ")";
        }
    }
}

}  // namespace
