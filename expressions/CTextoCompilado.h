#pragma once

#include <cstdint>

#include "expressions/CEvaluador.h"

// A text that the walk takes (expressions/Recorrido.h), checked once and turned into a
// list of steps that compute it at any point without reading the text again: for a text
// evaluated at many points, as a zone's is. Valor gives, bit for bit, the value that a
// fresh CEvaluador::Evaluar gives for the text at that point (save which of two
// not-a-number operands an operation carries on, as for Evaluar). Compilar takes exactly
// the texts that the walk takes, which depends on the text alone; any other has no steps
// and goes to Evaluar.
//
// The steps run on two small stacks: operands and terms in single precision, and the
// running sums of the slots still open in double precision, as Suma keeps them. Each step
// is an operation and where its operand comes from: a constant it carries, x, y, or the
// top of the stack, so that an operand read straight from the text takes no step of its
// own. A slot of one term has no sum of its own: its value is that term, which the
// rounding to single precision leaves as it is. A constant divisor that is zero or not a
// number makes the value 0 at every point, as that division does at every point.

// Steps of a compiled text: at most one for each operand and operator, two more for each
// group (in at least three characters), two more for the top-level slot and the end.
constexpr int32_t kiMaxPasos = kiMaxTextoRecorrido + 2 * (kiMaxTextoRecorrido / 3) + 3;
// Values held at once on either stack: every step pushes at most one.
constexpr int32_t kiMaxPila = kiMaxPasos;

class CTextoCompilado {
  public:
    // Compiles sTexto, which is only read; true when the walk takes it. After false the
    // object computes nothing: Valor must not be called.
    bool Compilar(const char* sTexto);

    // The value of the compiled text at (fX, fY), as CEvaluador::Evaluar gives it.
    float Valor(float fX, float fY) const;

    // Where an operation's operand comes from.
    enum EFuente : uint8_t { kDeConstante, kDeX, kDeY, kDePila, kNumFuentes };
    // Operations with an operand; a step's code is operation * kNumFuentes + source.
    enum EOperacion : uint8_t {
        kEmpujar,      // pushes the operand
        kDividir,      // divides the top by the operand, or marks a zero divisor
        kMultiplicar,  // multiplies the top by the operand
        kAbrirSuma,    // opens a sum from the operand
        kSumar,        // adds the operand to the open sum
        kRestar,       // subtracts it
        kNumOperaciones
    };
    // Steps without an operand, after the others.
    enum EPasoSolo : uint8_t {
        kDescartar = kNumOperaciones * kNumFuentes,  // drops the top (the term behind "^")
        kAbrirSumaEnCero,  // opens a sum from 0, for a slot that begins with "-"
        kCerrarSuma,       // closes the open sum and pushes it, rounded to single precision
        kFin               // the value is the top
    };
    static constexpr uint8_t Codigo(EOperacion eOperacion, EFuente eFuente) {
        return static_cast<uint8_t>(eOperacion * kNumFuentes + eFuente);
    }

    struct SPaso {
        uint8_t iCodigo;
        float f;  // the constant of kDeConstante
    };

    SPaso m_aPasos[kiMaxPasos];
    int32_t m_iNumPasos = 0;
    bool m_bSiempreCero = false;  // a constant divisor is zero: the value is 0 everywhere
};
