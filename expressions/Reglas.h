#pragma once

#include <cstdint>

#include "expressions/CEvaluador.h"

// The rules that the walk (expressions/CEvaluador.cpp) and the three operations of the
// reference form share: what cleaning makes of a byte, which bytes are operators, the
// value of an operand, and the arithmetic of one slot, which both run on the same
// operands and operators in the order of the text.

namespace evaluador {

constexpr char kcMarca = '@';    // marker of the working copy and prefix of a reference
constexpr char kcAbierto = '<';  // a '(' that found no ')' after it
constexpr char kcFin = 'F';      // end mark of an operator row

// What cleaning makes of a byte: '\0' when it is removed (its value as a signed 8-bit
// number is 30 or less, or it is the space), otherwise the byte itself, lower-cased.
constexpr char Limpio(char c) {
    if (static_cast<int8_t>(c) <= 30 || c == ' ') {
        return '\0';
    }
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters that the tokeniser files as operators.
constexpr bool EsOperador(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/' || c == '^';
}

// Zero of either sign, or not a number: both end the slot as a division by zero.
inline bool EsDivisorNulo(float fDivisor) {
    return !(fDivisor < 0.0f || fDivisor > 0.0f);
}

// The value of an operand whose first character is c, read in slot k: "x" and "y" the
// variables, the letter of a slot before k that slot's value in pValores, a digit or "."
// its number, anything else 0 (a letter of k or above, a stray character, the empty
// operand). The walk, whose texts hold no references, takes its table of values from here
// with k = 0.
constexpr float ValorOperando(char c, int32_t k, float fX, float fY, const float* pValores) {
    if (c == 'x') {
        return fX;
    }
    if (c == 'y') {
        return fY;
    }
    const uint32_t iSlot = static_cast<uint32_t>(static_cast<uint8_t>(c)) - uint32_t{'A'};
    if (iSlot < static_cast<uint32_t>(k)) {
        return pValores[iSlot];
    }
    return CEvaluador::ValorNumerico(c);
}

// One slot's value, by the rules of its operators, read through a TLector that gives
// the slot's operands and operators in the order of the text:
//   float Operando()  the value of the next operand, which it takes;
//   char Operador()   the character behind the last operand taken, without taking it;
//   void Tomar()      takes that operator;
//   bool bCero        set here when a divisor is zero; the value then means nothing.
// The three passes of the rules (every division, then every multiplication, then the
// sum from left to right) come to these three steps, each the one below it repeated.
// The first two are always inlined: with the reader's operands they make one loop.

// chain = operand {"/" operand}: divided out from left to right, each quotient rounded
// to single precision. A zero divisor of either sign or not a number is no divisor.
template <class TLector>
[[gnu::always_inline]] inline float Cadena(TLector& oLector) {
    float fCociente = oLector.Operando();
    while (oLector.Operador() == '/') {
        oLector.Tomar();
        const float fDivisor = oLector.Operando();
        if (EsDivisorNulo(fDivisor)) {
            oLector.bCero = true;
        } else {
            fCociente = fCociente / fDivisor;
        }
    }
    return fCociente;
}

// term = chain {"*" chain}: the product of its chains, each product rounded to single
// precision.
template <class TLector>
[[gnu::always_inline]] inline float Termino(TLector& oLector) {
    float fProducto = Cadena(oLector);
    while (oLector.Operador() == '*') {
        oLector.Tomar();
        fProducto = fProducto * Cadena(oLector);
    }
    return fProducto;
}

// sum = term {("+" | "-" | "^") term}: in double precision, starting exactly from the
// first term, or from 0 for a slot that begins with "-" (what its "0" comes to). The term
// behind "^" drops out.
template <class TLector>
double Suma(TLector& oLector, bool bCeroDelante) {
    double dSuma = bCeroDelante ? 0.0 : Termino(oLector);
    for (;;) {
        const char cOperador = oLector.Operador();
        if (cOperador != '+' && cOperador != '-' && cOperador != '^') {
            return dSuma;
        }
        oLector.Tomar();
        const float fTermino = Termino(oLector);
        if (cOperador == '+') {
            dSuma += fTermino;
        } else if (cOperador == '-') {
            dSuma -= fTermino;
        }
    }
}

// The same three steps on kiCarriles points at once, for the walk of EvaluarEnPuntos: a
// value is one float per lane and the zero flag one per lane, and every operation is the
// scalar one above, lane by lane, in loops over the whole array that the compiler turns
// into vector instructions. Lanes that carry no point compute too; nobody reads them.
struct SCarriles {
    float af[kiCarriles];
};

struct SCarrilesDobles {
    double ad[kiCarriles];
};

// What Cadena does, in every lane: a divisor that is no divisor leaves the lane's quotient
// as it was and sets the lane's flag in TLector::aiCero. EsDivisorNulo, the quotients and
// the choice are each a loop of their own, without a jump, which the compiler makes into
// vector instructions (one loop of them all it leaves lane by lane, with jumps).
template <class TLector>
[[gnu::always_inline]] inline SCarriles CadenaEnCarriles(TLector& oLector) {
    SCarriles oCociente = oLector.Operando();
    while (oLector.Operador() == '/') {
        oLector.Tomar();
        const SCarriles oDivisor = oLector.Operando();
        uint32_t aiDivide[kiCarriles];  // 1 where the divisor is one, as !EsDivisorNulo
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            aiDivide[c] = static_cast<uint32_t>(oDivisor.af[c] < 0.0f) |
                          static_cast<uint32_t>(oDivisor.af[c] > 0.0f);
        }
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oLector.aiCero[c] |= aiDivide[c] ^ 1u;
        }
        SCarriles oDividido;
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oDividido.af[c] = oCociente.af[c] / oDivisor.af[c];
        }
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oCociente.af[c] = aiDivide[c] != 0 ? oDividido.af[c] : oCociente.af[c];
        }
    }
    return oCociente;
}

// What Termino does, in every lane.
template <class TLector>
[[gnu::always_inline]] inline SCarriles TerminoEnCarriles(TLector& oLector) {
    SCarriles oProducto = CadenaEnCarriles(oLector);
    while (oLector.Operador() == '*') {
        oLector.Tomar();
        const SCarriles oFactor = CadenaEnCarriles(oLector);
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oProducto.af[c] = oProducto.af[c] * oFactor.af[c];
        }
    }
    return oProducto;
}

// What Suma does, in every lane.
template <class TLector>
SCarrilesDobles SumaEnCarriles(TLector& oLector, bool bCeroDelante) {
    SCarrilesDobles oSuma{};
    if (!bCeroDelante) {
        const SCarriles oPrimero = TerminoEnCarriles(oLector);
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oSuma.ad[c] = oPrimero.af[c];
        }
    }
    for (;;) {
        const char cOperador = oLector.Operador();
        if (cOperador != '+' && cOperador != '-' && cOperador != '^') {
            return oSuma;
        }
        oLector.Tomar();
        const SCarriles oTermino = TerminoEnCarriles(oLector);
        if (cOperador == '+') {
            for (uint32_t c = 0; c < kiCarriles; ++c) {
                oSuma.ad[c] += oTermino.af[c];
            }
        } else if (cOperador == '-') {
            for (uint32_t c = 0; c < kiCarriles; ++c) {
                oSuma.ad[c] -= oTermino.af[c];
            }
        }
    }
}

}  // namespace evaluador
