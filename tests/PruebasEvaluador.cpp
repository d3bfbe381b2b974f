#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "apoyo/Flotantes.h"
#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "tests/ApoyoPruebas.h"

namespace {

// A modifiable, NUL-terminated copy of a text, which the evaluator rewrites in place.
std::vector<char> Modificable(const std::string& sTexto) {
    std::vector<char> aTexto(sTexto.begin(), sTexto.end());
    aTexto.push_back('\0');
    return aTexto;
}

// The value of sTexto on a fresh evaluator, which must leave m_bError at 0.
float Valor(const std::string& sTexto, float fX = 0.0f, float fY = 0.0f) {
    std::vector<char> aTexto = Modificable(sTexto);
    CEvaluador oEvaluador;
    const float fValor = oEvaluador.Evaluar(aTexto.data(), fX, fY);
    EXPECT_EQ(oEvaluador.m_bError, 0);
    return fValor;
}

// "(1+1+...+1)" with iUnos ones: 2 * iUnos + 1 characters, value iUnos.
std::string GrupoDeUnos(int iUnos) {
    return "(" + Repetir("1", iUnos, "+") + ")";
}

// ----------------------------------------------------------------------------------------
// Preparation

struct SPreparacion {
    const char* sTexto;
    const char* sDespues;  // the caller's text afterwards
    int iUltima;
    std::vector<std::string> aSlots;
};

TEST(Preparar, DejaLosSlotsDeCadaCaso) {
    const SPreparacion aCasos[] = {
        {"x+(y*2)", "x+(y*2)", 1, {"y*2", "x+@A"}},
        {"((x))", "((x))", 2, {"x", "@A", "@B"}},
        {"(x+1)*(y-2)", "(x+1)*(y-2)", 2, {"y-2", "x+1", "@B*@A"}},
        {"((x+1)*(y-(2/x)))", "((x+1)*(y-(2/x)))", 4, {"2/x", "y-@A", "x+1", "@C*@B", "@D"}},
        {" X + (Y*2) ", "x+(y*2)", 1, {"y*2", "x+@A"}},
        {"x*2", "x*2", 0, {"x*2"}},
        {"", "", 0, {""}},
        {"()", "()", 1, {"", "@A"}},
        {"-x*(-y)", "-x*(-y)", 1, {"0-y", "0-x*@A"}},
        {"--x", "--x", 0, {"0--x"}},
        {"(x+1", "(x+1", 0, {"<x+1"}},
        {"(x+(y)", "(x+(y)", 1, {"y", "<x+@A"}},
        {"x)+1", "x)+1", 0, {"x)+1"}},
        {"(x))(", "(x))(", 1, {"x", "@A)<"}},
        // '@' and '<' of the caller survive unchanged.
        {"@<x", "@<x", 0, {"@<x"}},
    };
    for (const SPreparacion& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        std::vector<char> aTexto = Modificable(oCaso.sTexto);
        CEvaluador oEvaluador;
        std::memset(&oEvaluador, 'Q', sizeof oEvaluador);  // nothing left over may show
        oEvaluador.Preparar(aTexto.data());
        EXPECT_STREQ(aTexto.data(), oCaso.sDespues);
        ASSERT_EQ(oEvaluador.m_cUltima, oCaso.iUltima);
        for (int k = 0; k < kiNumSlots; ++k) {
            const std::string sEsperado = k < static_cast<int>(oCaso.aSlots.size())
                                              ? oCaso.aSlots[static_cast<size_t>(k)]
                                              : "";
            EXPECT_EQ(oEvaluador.m_sSubexpresiones[k], sEsperado) << "slot " << k;
        }
    }
}

TEST(Preparar, ElMarcadorQuedaHastaCompletar) {
    CEvaluador oEvaluador;
    char sCopia[kiLongitudCopia] = "@(x+1)*(y-2)";
    oEvaluador.m_cUltima = 0;
    oEvaluador.m_bDesborde = 0;
    oEvaluador.Desanidar(sCopia);
    EXPECT_EQ(oEvaluador.m_cUltima, 2);
    EXPECT_STREQ(oEvaluador.m_sSubexpresiones[0], "y-2");
    EXPECT_STREQ(oEvaluador.m_sSubexpresiones[1], "x+1");
    EXPECT_STREQ(oEvaluador.m_sSubexpresiones[2], "@@B*@A");
    oEvaluador.Completar();
    EXPECT_STREQ(oEvaluador.m_sSubexpresiones[2], "@B*@A");
}

TEST(Limpiar, QuitaDel01Al1EElEspacioYDel80AlFFEnElTextoDelLlamador) {
    std::vector<char> aTexto = Modificable("x\x01y\x1Fx\x80y x");
    CEvaluador oEvaluador;
    oEvaluador.Preparar(aTexto.data());
    EXPECT_STREQ(aTexto.data(), "xy\x1Fxyx");
    EXPECT_STREQ(oEvaluador.m_sSubexpresiones[0], "xy\x1Fxyx");

    // Every byte value once: the kept ones stay in order, capitals lower-cased.
    std::string sTodos, sEsperado;
    for (int i = 1; i < 256; ++i) {
        const char c = static_cast<char>(i);
        sTodos += c;
        if ((i == 0x1F || (i >= 0x21 && i <= 0x7F))) {
            sEsperado += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    aTexto = Modificable(sTodos);
    oEvaluador.Preparar(aTexto.data());
    EXPECT_EQ(std::string(aTexto.data()), sEsperado);
}

TEST(Limpiar, LimpiaTextosDeCualquierLongitud) {
    // Far beyond what the evaluator computes, and still cleaned whole.
    std::string sTexto;
    for (int i = 0; i < 300; ++i) {
        sTexto += "X \x05\xE9";
    }
    std::vector<char> aTexto = Modificable(sTexto);
    CEvaluador oEvaluador;
    EXPECT_EQ(Bits(oEvaluador.Evaluar(aTexto.data(), 1.0f, 1.0f)), Bits(0.0f));
    EXPECT_EQ(std::string(aTexto.data()), std::string(300, 'x'));
}

TEST(PasarMinusculas, SoloCambiaLasMayusculas) {
    char sTexto[] = "AZaz@[`{\x80\xC1\xFF";
    CEvaluador::PasarMinusculas(sTexto);
    EXPECT_STREQ(sTexto, "azaz@[`{\x80\xC1\xFF");
}

// ----------------------------------------------------------------------------------------
// Tokens

std::string Operando(const CEvaluador& oEvaluador, int k, int g) {
    return std::string(1, oEvaluador.m_sOperandos[k][g][0]);
}

TEST(Tokenizar, SeparaOperandosYOperadores) {
    std::vector<char> aTexto = Modificable("x+3*(y-2)");
    CEvaluador oEvaluador;
    oEvaluador.Preparar(aTexto.data());
    oEvaluador.Tokenizar();
    // Slot 0 "y-2": y, 2 and the empty operand; "-", "F".
    EXPECT_EQ(Operando(oEvaluador, 0, 0), "y");
    EXPECT_STREQ(oEvaluador.m_sOperandos[0][1], "2");
    EXPECT_STREQ(oEvaluador.m_sOperandos[0][2], "");
    EXPECT_EQ(std::string(oEvaluador.m_cOperadores[0], 2), "-F");
    // Slot 1 "x+3*@A": x, 3, A and the empty operand; "+", "*", "F".
    EXPECT_EQ(Operando(oEvaluador, 1, 0), "x");
    EXPECT_STREQ(oEvaluador.m_sOperandos[1][1], "3");
    EXPECT_EQ(Operando(oEvaluador, 1, 2), "A");
    EXPECT_STREQ(oEvaluador.m_sOperandos[1][3], "");
    EXPECT_EQ(std::string(oEvaluador.m_cOperadores[1], 3), "+*F");
}

TEST(Tokenizar, UnaArrobaAlFinalNoPasaDelTerminador) {
    // Behind the terminator lies text that a scan past it would take.
    const char sTexto[] = "1+@\0*7*7";
    CEvaluador oEvaluador;
    std::memset(&oEvaluador, 'Q', sizeof oEvaluador);
    oEvaluador.TokenizarSubexpresion(sTexto, 0);
    EXPECT_STREQ(oEvaluador.m_sOperandos[0][0], "1");
    EXPECT_EQ(oEvaluador.m_sOperandos[0][1][0], '\0');  // the reference without a letter
    EXPECT_STREQ(oEvaluador.m_sOperandos[0][2], "");    // the terminator's empty operand
    EXPECT_EQ(oEvaluador.m_sOperandos[0][3][0], 'Q');   // nothing written behind it
    EXPECT_EQ(std::string(oEvaluador.m_cOperadores[0], 3), "+FQ");
}

TEST(Tokenizar, LosOperandosQueFaltanSeEscribenVacios) {
    CEvaluador oEvaluador;
    std::memset(&oEvaluador, '7', sizeof oEvaluador);  // leftovers that would read as 7
    oEvaluador.TokenizarSubexpresion("2*+", 0);
    EXPECT_STREQ(oEvaluador.m_sOperandos[0][0], "2");
    EXPECT_EQ(oEvaluador.m_sOperandos[0][1][0], '\0');
    EXPECT_EQ(oEvaluador.m_sOperandos[0][2][0], '\0');
    EXPECT_EQ(std::string(oEvaluador.m_cOperadores[0], 3), "*+F");
}

// ----------------------------------------------------------------------------------------
// Numbers

TEST(ValorNumerico, CoincideConLaConversionDecimalEstandar) {
    for (const char c : std::string("0123456789.")) {
        SCOPED_TRACE(std::string(1, c));
        const char sTexto[2] = {c, '\0'};
        const float fPropio = CEvaluador::ValorNumerico(c);

        char* pFin = nullptr;
        const double dStrtod = std::strtod(sTexto, &pFin);
        EXPECT_EQ(Bits(static_cast<float>(dStrtod)), Bits(fPropio));

        float fFromChars = -1.0f;
        const std::from_chars_result oResultado = std::from_chars(sTexto, sTexto + 1, fFromChars);
        if (c == '.') {
            // No digit: neither converts anything, and the standard conversion gives 0.
            EXPECT_EQ(pFin, sTexto);
            EXPECT_EQ(oResultado.ec, std::errc::invalid_argument);
            EXPECT_EQ(Bits(fPropio), Bits(0.0f));
        } else {
            EXPECT_EQ(pFin, sTexto + 1);
            ASSERT_EQ(oResultado.ec, std::errc());
            EXPECT_EQ(oResultado.ptr, sTexto + 1);
            EXPECT_EQ(Bits(fFromChars), Bits(fPropio));
        }
    }
}

// ----------------------------------------------------------------------------------------
// Values

struct SValor {
    const char* sTexto;
    float fX, fY;
    float fEsperado;
};

void ComprobarValores(const std::vector<SValor>& aCasos) {
    for (const SValor& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sTexto) + " at (" + std::to_string(oCaso.fX) + ", " +
                     std::to_string(oCaso.fY) + ")");
        const float fValor = Valor(oCaso.sTexto, oCaso.fX, oCaso.fY);
        if (std::isnan(oCaso.fEsperado)) {
            EXPECT_TRUE(std::isnan(fValor)) << fValor;
        } else {
            EXPECT_EQ(Bits(fValor), Bits(oCaso.fEsperado)) << fValor;
        }
    }
}

TEST(Evaluar, CalculaDivisionesProductosYSumasEnEseOrden) {
    const float f18 = 1.8f;
    ComprobarValores({
        {"x+3*(y-2)", 5, 4, 11},
        {"8/2/2", 0, 0, 2},
        {"8-3-2", 0, 0, 3},
        // 3 / 5 is rounded first, then multiplied by 3: one ulp above the float nearest 1.8.
        {"3*3/5", 0, 0, std::nextafter(f18, kfInf)},
        {"3/5*3", 0, 0, std::nextafter(f18, kfInf)},
        // The sum runs in double and is rounded once: the float nearest a third.
        {"1+1/3-1", 0, 0, 1.0f / 3.0f},
        {"7", 0, 0, 7},
        {"(x)", 2.5f, 0, 2.5f},
        {"((x))", -0.75f, 0, -0.75f},
        {"-x*2", 5, 0, -10},
        {"x*y", -3, 0.5f, -1.5f},
        {"X+Y", 1, 2, 3},
        // 2^24 + 1 - 2^24: exact in double, 0 if each step were rounded to float.
        {"x+1-x", 16777216.0f, 0, 1},
        // Products are rounded to float as formed: 1e20 * 1e20 overflows before * 1e-20.
        {"x*x*y", 1e20f, 1e-20f, kfInf},
        // The sum starts from the first value itself, so a negative zero keeps its sign.
        {"0*(0-1)", 0, 0, -0.0f},
        {"x", -0.0f, 0, -0.0f},
        // What the rules make of texts where operands and operators do not alternate.
        {"12+3", 0, 0, 3},
        {"2^3+1", 0, 0, 3},
        {"2*3^4*5", 0, 0, 6},
        {"3.5", 0, 0, 3},
    });
}

TEST(Evaluar, SigueIEEEConValoresNoFinitos) {
    ComprobarValores({
        {"x*x", 1e30f, 0, kfInf},
        {"0-x*x", 1e30f, 0, -kfInf},
        {"x+y", 3e38f, 3e38f, kfInf},  // finite in double, infinite once stored
        {"x*x-x*x", 1e30f, 0, kfNaN},
        {"x", kfInf, 0, kfInf},
        {"x", -kfInf, 0, -kfInf},
        {"x+1", kfNaN, 0, kfNaN},
        {"x-y", kfInf, kfInf, kfNaN},
        {"x*y", 0, kfInf, kfNaN},
        {"x/y", kfInf, 2, kfInf},
        {"x/y+1", 1, kfInf, 1},  // an infinite divisor is not zero
        {"(x*x)/x", 1e30f, 0, kfInf},
    });
}

TEST(Evaluar, UnaDivisionPorCeroDaCeroYDejaElErrorACero) {
    ComprobarValores({
        {"x/(y-y)", 5, 4, 0},
        {"x/(y-y)", -1, kfInf, 0},
        {"(x/0)+y", 5, 4, 0},
        {"1/(0*(0-1))", 0, 0, 0},  // negative zero
        {"x/y", 1, -0.0f, 0},
        {"x/y", 1, kfNaN, 0},  // not a number counts as zero
        {"0/0", 0, 0, 0},
        {"5+1/0", 0, 0, 0},
        {"1/0*5+3", 0, 0, 0},
        {"2^1/0", 0, 0, 0},  // also behind "^", where no value is used
        {"(1/0)*0+7", 0, 0, 0},
        {"x/@", 1, 0, 0},  // the reference without a letter reads 0
    });
}

TEST(Calcular, TrasUnaDivisionPorCeroSigueConLosSlotsSiguientes) {
    std::vector<char> aTexto = Modificable("(x/0)+y");
    CEvaluador oEvaluador;
    oEvaluador.Preparar(aTexto.data());
    oEvaluador.Tokenizar();
    EXPECT_EQ(Bits(oEvaluador.Calcular(5, 4)), Bits(0.0f));
    EXPECT_EQ(oEvaluador.m_bError, 1);
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[0]), Bits(0.0f));
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[1]), Bits(4.0f));  // "@A+y" reads the stored 0

    aTexto = Modificable("x+3*(y-2)");
    oEvaluador.Preparar(aTexto.data());
    oEvaluador.Tokenizar();
    EXPECT_EQ(Bits(oEvaluador.Calcular(5, 4)), Bits(11.0f));
    EXPECT_EQ(oEvaluador.m_bError, 0);
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[0]), Bits(2.0f));
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[1]), Bits(11.0f));
}

TEST(Evaluar, LeeCeroDondeNingunSlotCalculadoHay) {
    ComprobarValores({
        {"", 1, 1, 0},
        {"@", 1, 1, 0},
        {"1+@", 1, 1, 1},
        {"@a", 1, 1, 0},  // capitals are lower-cased: "@a" names no slot
        {"@@@@", 1, 1, 0},
        {"@+1", 1, 1, 0},  // the '+' is taken as the letter behind '@'
        // The character behind '@' is read by its own class.
        {"@x", 6, 1, 6},
        {"@5", 6, 1, 5},
        {"x+q", 2, 1, 2},
        {"2*q", 2, 1, 0},
        {"3+)", 2, 1, 3},
        {"x+<", 2, 1, 2},
        {"(", 2, 1, 0},
        {")", 2, 1, 0},
        {"+", 2, 1, 0},
        {"-", 2, 1, 0},
        {"*2", 2, 1, 0},
        {"2*", 2, 1, 0},
        {"2+", 2, 1, 2},
        {"--x", 3, 1, -3},  // "0--x": 0 - x - (empty)
        {"^", 2, 1, 0},
        {"x\x1F", 2, 1, 2},
        {"\x1F+x", 2, 1, 2},
        {"x*.", 2, 1, 0},
        {"()+x", 2, 1, 2},
        {"(())", 2, 1, 0},
        {"\x80\x81\xFE\xFF", 2, 1, 0},
    });
}

TEST(CalcularSubexpresion, UnaReferenciaASuSlotOAUnoPosteriorLeeCero) {
    CEvaluador oEvaluador;
    std::memset(&oEvaluador, 0, sizeof oEvaluador);
    for (float& fResultado : oEvaluador.m_fResultados) {
        fResultado = 99.0f;  // stale values that a wrong read would show
    }
    oEvaluador.m_cUltima = 2;
    std::strcpy(oEvaluador.m_sSubexpresiones[0], "@B+@A+1");
    std::strcpy(oEvaluador.m_sSubexpresiones[1], "@A*2+@C");
    std::strcpy(oEvaluador.m_sSubexpresiones[2], "@B+@A+@Z");
    oEvaluador.Tokenizar();
    EXPECT_EQ(Bits(oEvaluador.Calcular(0, 0)), Bits(3.0f));
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[0]), Bits(1.0f));
    EXPECT_EQ(Bits(oEvaluador.m_fResultados[1]), Bits(2.0f));
}

// ----------------------------------------------------------------------------------------
// Capacities: at each one the text is computed, one past it the whole value is 0.

struct SCapacidad {
    const char* sNombre;
    std::string sTexto;
    size_t iLongitud;  // of the text as built, to make sure the case is what it says
    float fEnElLimite;
    std::string sPasado;
    size_t iLongitudPasado;
};

TEST(Evaluar, MasAllaDeLasCapacidadesDaCero) {
    // Six groups and an empty one, 126 characters; "(0)" in place of "()" makes 127.
    const std::string sGrupos =
        Repetir(GrupoDeUnos(9), 4, "+") + "+" + GrupoDeUnos(10) + "+" + GrupoDeUnos(10) + "+";
    const std::string sAnidados26 = std::string(26, '(') + "x" + std::string(26, ')');
    const std::string sAnidados27 = std::string(27, '(') + "x" + std::string(27, ')');
    // Referenced groups "(1)" are two characters in the slot that holds them.
    auto Mezcla = [](int iGrupos, int iUnos) {
        return Repetir("(1)", iGrupos, "+") + "+" + Repetir("1", iUnos, "+");
    };
    const std::vector<SCapacidad> aCasos = {
        {"cleaned text of 126 characters", sGrupos + "()", 126, 56, sGrupos + "(0)", 127},
        {"cleaned text: removed bytes do not count", sGrupos + "()" + std::string(100, ' '), 226,
         56, sGrupos + "(0)" + std::string(100, '\x01'), 227},
        {"26 matched pairs", sAnidados26, 53, 1.5f, sAnidados27, 55},
        {"unmatched parentheses take no slot", sAnidados26 + ")))(((", 59, 1.5f,
         sAnidados27 + ")))(((", 61},
        {"slot text of 49 characters", "(" + Mezcla(14, 4) + ")", 65, 18, "(" + Mezcla(15, 3) + ")",
         67},
        {"top-level text of 48 characters", Mezcla(15, 2), 63, 17, Mezcla(16, 1), 65},
        // The group on the left takes the slot behind the one that would overflow.
        {"room for the 0 of a text that begins with -", "(1)+(-" + Repetir("(1)", 16, "+") + ")",
         70, 15, "(1)+(-" + Mezcla(15, 2) + ")", 70},
        {"19 operands", Repetir("1", 19, "+"), 37, 19, Repetir("1", 20, "+"), 39},
        {"19 operands side by side", std::string(19, '7'), 19, 7, std::string(20, '7'), 20},
        {"19 operators", "1" + std::string(19, '+'), 20, 1, "1" + std::string(20, '+'), 21},
    };
    for (const SCapacidad& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        ASSERT_EQ(oCaso.sTexto.size(), oCaso.iLongitud);
        ASSERT_EQ(oCaso.sPasado.size(), oCaso.iLongitudPasado);
        EXPECT_EQ(Bits(Valor(oCaso.sTexto, 1.5f, 0)), Bits(oCaso.fEnElLimite));
        EXPECT_EQ(Bits(Valor(oCaso.sPasado, 1.5f, 0)), Bits(0.0f));
    }
}

TEST(Calcular, MasAllaDeLasCapacidadesActuaComoUnaDivisionPorCero) {
    std::vector<char> aTexto = Modificable(std::string(27, '(') + "x" + std::string(27, ')'));
    CEvaluador oEvaluador;
    oEvaluador.Preparar(aTexto.data());
    EXPECT_EQ(oEvaluador.m_bDesborde, 1);
    EXPECT_EQ(oEvaluador.m_cUltima, 0);
    for (int k = 0; k < kiNumSlots; ++k) {
        EXPECT_EQ(oEvaluador.m_sSubexpresiones[k][0], '\0') << "slot " << k;
    }
    oEvaluador.Tokenizar();
    EXPECT_EQ(Bits(oEvaluador.Calcular(1, 1)), Bits(0.0f));
    EXPECT_EQ(oEvaluador.m_bError, 1);
}

// ----------------------------------------------------------------------------------------
// Texts of the generator, against the three passes as the rules state them, and reuse.

// The division, multiplication and additive passes with removal from the rows, on a
// well-formed text: one-character operands and operators alternating, balanced
// parentheses. Each group is computed where it closes, rounded to float like a slot.
class CReferencia {
  public:
    CReferencia(float fX, float fY) : m_fX(fX), m_fY(fY) {}

    float Evaluar(const std::string& sTexto) {
        size_t i = 0;
        const float fValor = Grupo(sTexto, i);
        return m_bError ? 0.0f : fValor;
    }

  private:
    float Grupo(const std::string& sTexto, size_t& i) {
        std::vector<float> aValores;
        std::vector<char> aOperadores;
        while (i < sTexto.size() && sTexto[i] != ')') {
            const char c = sTexto[i++];
            if (c == '(') {
                aValores.push_back(Grupo(sTexto, i));
                ++i;  // its ')'
            } else if (c == 'x' || c == 'y') {
                aValores.push_back(c == 'x' ? m_fX : m_fY);
            } else if (c >= '0' && c <= '9') {
                aValores.push_back(static_cast<float>(c - '0'));
            } else {
                if (aValores.empty()) {
                    aValores.push_back(0.0f);  // a leading "-"
                }
                aOperadores.push_back(c);
            }
        }
        for (size_t j = 0; j < aOperadores.size();) {
            if (aOperadores[j] != '/') {
                ++j;
                continue;
            }
            if (aValores[j + 1] == 0.0f || std::isnan(aValores[j + 1])) {
                m_bError = true;
                return 0.0f;
            }
            aValores[j] = aValores[j] / aValores[j + 1];
            Quitar(aValores, aOperadores, j);
        }
        for (size_t j = 0; j < aOperadores.size();) {
            if (aOperadores[j] != '*') {
                ++j;
                continue;
            }
            aValores[j] = aValores[j] * aValores[j + 1];
            Quitar(aValores, aOperadores, j);
        }
        double dSuma = aValores[0];
        for (size_t t = 0; t < aOperadores.size(); ++t) {
            if (aOperadores[t] == '+') {
                dSuma += aValores[t + 1];
            } else {
                dSuma -= aValores[t + 1];
            }
        }
        return static_cast<float>(dSuma);
    }

    static void Quitar(std::vector<float>& aValores, std::vector<char>& aOperadores, size_t j) {
        aValores.erase(aValores.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        aOperadores.erase(aOperadores.begin() + static_cast<std::ptrdiff_t>(j));
    }

    float m_fX, m_fY;
    bool m_bError = false;
};

struct SPunto {
    float fX, fY;
};
const SPunto kaPuntos[] = {{0, 0},     {5, 4},         {199, 0},
                           {37, 161},  {-2.5f, 1e-3f}, {1e30f, -1e30f},
                           {kfInf, 3}, {-0.0f, kfNaN}, {3e38f, 1e-45f}};

TEST(Evaluar, LosTextosGeneradosDanLoQueDanLasTresPasadas) {
    for (const std::string& sTexto : TextosGenerados(1500)) {
        SCOPED_TRACE(sTexto);
        for (const SPunto& oPunto : kaPuntos) {
            CReferencia oReferencia(oPunto.fX, oPunto.fY);
            const float fValor = Valor(sTexto, oPunto.fX, oPunto.fY);
            const float fReferencia = oReferencia.Evaluar(sTexto);
            // Which of two not-a-numbers an operation carries on follows the compiler's
            // order of operands in each form: not promised.
            EXPECT_TRUE(MismoNumero(fValor, fReferencia))
                << std::hex << Bits(fValor) << " and " << Bits(fReferencia) << std::dec << " at ("
                << oPunto.fX << ", " << oPunto.fY << ")";
        }
    }
}

TEST(Evaluar, UnEvaluadorReutilizadoDaLoMismoQueUnoNuevo) {
    std::vector<std::string> aTextos = TextosGenerados(1500);
    const char* aOtros[] = {"x/(y-y)", "(x/0)+y", "1+@",   "@5",    "((x))", "2^3+1",
                            "12+3",    "--x",     "x)+1(", "(x))(", "x*.",   "@@",
                            "()",      "2*+",     "-",     "x/@",   "2*q",   "\x1F\x7F~"};
    aTextos.insert(aTextos.end(), std::begin(aOtros), std::end(aOtros));
    aTextos.push_back(std::string(27, '(') + "x" + std::string(27, ')'));
    aTextos.push_back(std::string(20, '7'));

    // Leftovers of every kind: zeros, reference letters, digits, end marks, operators.
    const int aPatrones[] = {0x00, 0xFF, 'A', '7', 'F', '/', '@'};
    CEvaluador oReutilizado;
    for (const std::string& sTexto : aTextos) {
        SCOPED_TRACE(sTexto);
        for (const SPunto& oPunto : kaPuntos) {
            std::vector<char> aTexto = Modificable(sTexto);
            const uint32_t iReutilizado =
                Bits(oReutilizado.Evaluar(aTexto.data(), oPunto.fX, oPunto.fY));
            for (const int iPatron : aPatrones) {
                CEvaluador oNuevo;
                std::memset(&oNuevo, iPatron, sizeof oNuevo);
                aTexto = Modificable(sTexto);
                ASSERT_EQ(Bits(oNuevo.Evaluar(aTexto.data(), oPunto.fX, oPunto.fY)), iReutilizado)
                    << "pattern " << iPatron << " at (" << oPunto.fX << ", " << oPunto.fY << ")";
            }
        }
    }
}

}  // namespace
