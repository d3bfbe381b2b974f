#pragma once

#include <cstdint>

#include "expressions/CEvaluador.h"
#include "expressions/Vectores.h"

// The rules that the walk (expressions/Recorrido.cpp) and the three operations of the
// reference form share: what cleaning makes of a byte, which bytes are operators, the
// value of an operand, and the arithmetic of one slot, which both run on the same
// operands and operators in the order of the text. The survey's reaction from a
// behaviour's draws computes the same arithmetic in a form of its own, without jumps:
// it stands at the end of this file.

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

// ----------------------------------------------------------------------------------------
// The arithmetic of a slot, once, over the value types its forms compute in: a float, for
// the reference form and the one-point walk, or SCarriles, kiCarriles points in lanes, for
// the walk of EvaluarEnPuntos. Each operation on lanes is the float one, lane by lane, in
// loops over the whole array that the compiler turns into vector instructions; lanes that
// carry no point compute too, and nobody reads them.

struct SCarriles {
    float af[kiCarriles];
};
struct SCarrilesDobles {
    double ad[kiCarriles];
};
// One flag per lane, 0 or 1.
struct SBanderas {
    uint32_t ai[kiCarriles];
};

// The same value in every lane.
inline void Rellenar(float& fValor, float f) {
    fValor = f;
}
inline void Rellenar(SCarriles& oValor, float f) {
    for (float& fCarril : oValor.af) {
        fCarril = f;
    }
}

// A chain's quotient by its next operand, rounded to single precision. A divisor that is
// zero of either sign or not a number is no divisor: it sets the flag, and the quotient
// then means nothing, as the value of the whole text does.
[[gnu::always_inline]] inline float Cociente(float fDividendo, float fDivisor, bool& bCero) {
    if (EsDivisorNulo(fDivisor)) {
        bCero = true;
        return fDividendo;
    }
    return fDividendo / fDivisor;
}
// The same in every lane, divided all the same where the divisor is none: EsDivisorNulo
// and the quotients are each a loop of their own, without a jump, which the compiler
// makes into vector instructions.
[[gnu::always_inline]] inline SCarriles Cociente(const SCarriles& oDividendo,
                                                 const SCarriles& oDivisor, SBanderas& oCero) {
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        const uint32_t iDivide = static_cast<uint32_t>(oDivisor.af[c] < 0.0f) |
                                 static_cast<uint32_t>(oDivisor.af[c] > 0.0f);
        oCero.ai[c] |= iDivide ^ 1u;
    }
    SCarriles oCociente;
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        oCociente.af[c] = oDividendo.af[c] / oDivisor.af[c];
    }
    return oCociente;
}

// A term's product by its next chain, rounded to single precision.
[[gnu::always_inline]] inline float Producto(float fProducto, float fFactor) {
    return fProducto * fFactor;
}
[[gnu::always_inline]] inline SCarriles Producto(SCarriles oProducto, const SCarriles& oFactor) {
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        oProducto.af[c] = oProducto.af[c] * oFactor.af[c];
    }
    return oProducto;
}

// A term in double precision, exactly: where a sum starts from its first term.
inline double Doble(float fTermino) {
    return fTermino;
}
inline SCarrilesDobles Doble(const SCarriles& oTermino) {
    SCarrilesDobles oDoble;
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        oDoble.ad[c] = oTermino.af[c];
    }
    return oDoble;
}

// A term added to the sum, or taken from it, by the operator in front of it: "+" adds,
// "-" subtracts, and "^", or any other, leaves the sum as it is. In double precision.
inline void Sumar(char cOperador, double& dSuma, float fTermino) {
    if (cOperador == '+') {
        dSuma += fTermino;
    } else if (cOperador == '-') {
        dSuma -= fTermino;
    }
}
inline void Sumar(char cOperador, SCarrilesDobles& oSuma, const SCarriles& oTermino) {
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

// A sum rounded to single precision, as a slot's value is stored.
inline float Redondear(double dSuma) {
    return static_cast<float>(dSuma);
}
inline SCarriles Redondear(const SCarrilesDobles& oSuma) {
    SCarriles oValor;
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        oValor.af[c] = static_cast<float>(oSuma.ad[c]);
    }
    return oValor;
}

// ----------------------------------------------------------------------------------------
// One slot's value, by the rules of its operators, read through a TLector that gives the
// slot's operands and operators in the order of the text, its values of one of the types
// above:
//   Operando()      the value of the next operand, which it takes;
//   char Operador() the character behind the last operand taken, without taking it;
//   void Tomar()    takes that operator;
//   bCero           the division-by-zero flag, a bool or SBanderas, set here when a
//                   divisor is zero; the value then means nothing.
// The three passes of the rules (every division, then every multiplication, then the sum
// from left to right) come to these three steps, each the one below it repeated. The
// first two are always inlined: with the reader's operands they make one loop. The
// reference form reads a slot's rows, the walk its text (expressions/Recorrido.cpp).

// chain = operand {"/" operand}: divided out from left to right, each quotient rounded
// to single precision. A zero divisor of either sign or not a number is no divisor.
template <class TLector>
[[gnu::always_inline]] inline auto Cadena(TLector& oLector) {
    auto vCociente = oLector.Operando();
    while (oLector.Operador() == '/') {
        oLector.Tomar();
        const auto vDivisor = oLector.Operando();
        vCociente = Cociente(vCociente, vDivisor, oLector.bCero);
    }
    return vCociente;
}

// term = chain {"*" chain}: the product of its chains, each product rounded to single
// precision.
template <class TLector>
[[gnu::always_inline]] inline auto Termino(TLector& oLector) {
    auto vProducto = Cadena(oLector);
    while (oLector.Operador() == '*') {
        oLector.Tomar();
        const auto vFactor = Cadena(oLector);
        vProducto = Producto(vProducto, vFactor);
    }
    return vProducto;
}

// sum = term {("+" | "-" | "^") term}: in double precision, starting exactly from the
// first term, or from +0 for a slot that begins with "-" (what its "0" comes to). The term
// behind "^" drops out.
template <class TLector>
auto Suma(TLector& oLector, bool bCeroDelante) {
    using TSuma = decltype(Doble(oLector.Operando()));
    TSuma vSuma = bCeroDelante ? TSuma{} : Doble(Termino(oLector));
    for (;;) {
        const char cOperador = oLector.Operador();
        if (cOperador != '+' && cOperador != '-' && cOperador != '^') {
            return vSuma;
        }
        oLector.Tomar();
        const auto vTermino = Termino(oLector);
        Sumar(cOperador, vSuma, vTermino);
    }
}

// ----------------------------------------------------------------------------------------
// The same arithmetic without a jump where the operators decide, for the survey's reaction
// from a behaviour's draws (ReaccionSorteada, expressions/ComportamientoSorteado.cpp),
// whose operators come from draws that no predictor could learn. It mirrors Cadena,
// Termino and Suma: a slot's frame holds what each of the three has so far, takes the
// operands and operators in the order of the text, and chooses each step's values by
// masks. Values are in the first lane of vector registers (expressions/Vectores.h), so
// that a choice is three bit operations; the other lanes carry values nobody reads. It
// takes the four operators a world's texts are drawn from, and texts that do not begin
// with "-". Suma itself, reading the draws, made the survey about a quarter slower: its
// jumps on the operators go the wrong way too often. Two tests hold the frame to the
// reference, on every machine: MarcoSinSalto to Evaluar's value, bit for bit, on texts of
// its shape, and ReaccionSorteada to the written text's reaction, draw for draw.
//
// The term's product starts at the sign of the operator in front of the term, +1 or -1,
// instead of 1 with the sign kept apart: multiplying by -1 is exact and rounding is
// symmetric, so the term comes out negated bit for bit, and adding it is subtracting it.
// Only not-a-number values can differ, in their sign, and a reaction is the same for
// every not-a-number: a value that is one stays one, and as a divisor it is none.
struct SMarco {
    VDoble vSuma;         // Suma's, from -0.0, to which adding the first term gives the term
    VFlotante vProducto;  // Termino's so far, with its sign
    VFlotante vCociente;  // Cadena's, once the chain has an operand
    VMascara mDivide;     // set when the next operand divides the chain
};

constexpr SMarco kMarcoNuevo = {VDoble{-0.0, -0.0}, Repetir(1.0f), VFlotante{}, VMascara{}};

// What an operator does to a frame, as masks and the values it brings in: "+" and "-" add
// the term to the sum and start the next from +1 or -1; "*" multiplies the chain into the
// term; "/" keeps the term and goes on with the chain. The sum of the others takes -0.0,
// which leaves every sum as it is.
struct SOperador {
    VMascara mSuma;
    VFlotante vNoSuma;
    VMascara mMultiplica;
    VFlotante vProductoNuevo;
    VMascara mDivide;
};
constexpr SOperador OperadorSinSalto(char c) {
    const bool bSuma = c == '+' || c == '-';
    const float fNuevo = c == '+' ? 1.0f : c == '-' ? -1.0f : 0.0f;
    return {Mascara(bSuma), Repetir(bSuma ? 0.0f : -0.0f), Mascara(c == '*'), Repetir(fNuevo),
            Mascara(c == '/')};
}

// The operand taken by the frame: the first of a chain, or its next divisor. A divisor of
// zero, of either sign, or not a number sets mCero, and the quotient then means nothing,
// as the value does.
[[gnu::always_inline]] inline void TomarSinSalto(SMarco& oMarco, VFlotante vOperando,
                                                 VMascara& mCero) {
    mCero |= oMarco.mDivide & ~EsDivisorValido(vOperando);
    oMarco.vCociente = Elegir(oMarco.mDivide, oMarco.vCociente / vOperando, vOperando);
}

// An operator after an operand, as SOperador says.
[[gnu::always_inline]] inline void OperarSinSalto(SMarco& oMarco, const SOperador& oOperador) {
    const VFlotante vTermino = oMarco.vProducto * oMarco.vCociente;
    const VFlotante vSumando =
        Flotante((Bits(vTermino) & oOperador.mSuma) | Bits(oOperador.vNoSuma));
    oMarco.vSuma[0] += static_cast<double>(vSumando[0]);
    oMarco.vProducto =
        Flotante((Bits(vTermino) & oOperador.mMultiplica) |
                 (Bits(oMarco.vProducto) & oOperador.mDivide) | Bits(oOperador.vProductoNuevo));
    oMarco.mDivide = oOperador.mDivide;
}

// The value of a frame's slot at its end, rounded to single precision as a stored slot is.
[[gnu::always_inline]] inline float ValorSinSalto(const SMarco& oMarco) {
    const VFlotante vTermino = oMarco.vProducto * oMarco.vCociente;
    return static_cast<float>(oMarco.vSuma[0] + static_cast<double>(vTermino[0]));
}

}  // namespace evaluador
