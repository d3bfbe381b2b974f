#pragma once

#include <cstdint>

#include "common/Azar.h"
#include "expressions/CGenerador.h"

// A material's behaviour as the symbols its draws pick, for the survey, which asks each
// behaviour once at one stimulus and never shows it: writing the text and reading it back
// character by character would only repeat what the draws have decided. The draws are read
// once, when the world is set up; the reaction is computed from what they picked.

// A text of the world makes one pass for every operand but the last, each starting where
// the one before it ended, at least two characters further on, until the bound is passed.
constexpr uint32_t kiMaxPasos = kiLimiteDelMundo / 2 + 1;

// A pass's entry: the run of "(" in its low bits, then the operand, the ")" and the
// operator.
constexpr uint32_t kiBitsRacha = 5;
constexpr uint32_t kiBitsOperando = 4;
constexpr uint32_t kiDesplazaOperando = kiBitsRacha;
constexpr uint32_t kiDesplazaCierre = kiDesplazaOperando + kiBitsOperando;
constexpr uint32_t kiDesplazaOperador = kiDesplazaCierre + 1;
static_assert(kiMaxAbiertos < (1u << kiBitsRacha), "a run of \"(\" in its bits");
static_assert(kiDesplazaOperador + 2 <= 16, "an entry in 16 bits");

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "expressions/PasoGenerico.h"
#undef MUNDO_REGLA

// An operand symbol's number in an entry: 0 for x, a digit's value for a digit.
constexpr uint32_t CodigoDeOperando(char c) {
    return c >= '1' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0;
}
constexpr uint32_t kiNumCodigos = 10;
static_assert(kiNumCodigos <= (1u << kiBitsOperando), "an operand in its bits");

struct SComportamientoSorteado {
    uint32_t iEstado;  // the thread's random state the behaviour's draws start from
    // One entry for each pass: the "(" opened before its operand, the operand (0 for x,
    // else its digit), whether a ")" follows it, and the operator after them.
    uint16_t aiPasos[kiMaxPasos];
    uint8_t iNumPasos;
    uint8_t iUltimo;   // the last operand, as in a pass
    uint8_t iCierres;  // the ")" after it
    bool bComoTexto;   // a text that only its written form gives: see ReaccionSorteada
};

// Takes the draws of GenerarTextoDeMaterial from the thread's state, as that does, without
// writing the text: oComportamiento keeps what they pick.
void SortearComportamiento(SComportamientoSorteado& oComportamiento);
// The same from the state iEstado, which it leaves after the draws.
void SortearComportamiento(SComportamientoSorteado& oComportamiento, uint32_t& iEstado);

// +1 when CEvaluador::Evaluar, at x = fX and y = 0, of the text that GenerarTextoDeMaterial
// writes from oComportamiento.iEstado is above zero, and -1 otherwise, as
// CMaterial::Reaccion gives it. A text that the evaluator's walk does not read (longer
// than it reads), or whose draws pick a parenthesis with kiMaxAbiertos open, is written and
// evaluated; the thread's state is not touched.
int32_t ReaccionSorteada(const SComportamientoSorteado& oComportamiento, float fX);
