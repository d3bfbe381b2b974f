#pragma once

#include <cstdint>

// The walk: the value of a cleaned text computed in one pass over its characters, with
// no slot, row or stored value. It takes the texts whose every slot is
//   slot    = ["-"] operand {operator operand}
//   operand = "(" slot ")" | any character but an operator, "(", ")", "@", the end and
//             the bytes that cleaning changes
// in at most kiMaxTextoRecorrido characters: those reach no capacity, so Desanidar pairs
// every '(' with the ')' that balances it and the tokeniser gives operand g and operator g
// of a slot in the order of the text. The walk reads them in the same order and runs the
// same steps on them (Suma, expressions/Reglas.h), so its value is the reference form's:
// Recorrer one operand or operator at a time, keeping for each slot open what each step
// has so far; RecorrerEnPuntos by Suma's own steps, lane by lane. Recorrer leaves the
// texts with a "^" (whose term drops out of the sum) to the three operations: no world
// writes one, and a third kind of term would cost every other text a choice more.
//
// The walk checks the text as it reads it, and gives up at the first character that
// breaks the rules above. Whether it takes a text depends on the text alone, never on the
// point: a text checked once, by one walk, can then be computed at any number of points.

namespace evaluador {

// The value of sTexto at (fX, fY) into fValor, and true when the walk takes the text;
// false for any other text, and fValor and bCero then mean nothing. bCero is set when a
// divisor is zero of either sign or not a number, and fValor then means nothing.
bool Recorrer(const char* sTexto, float fX, float fY, float& fValor, bool& bCero);

// The walk at iNumPuntos points (afX[i], afY[i]), kiCarriles of them per walk: true when
// it takes the text, with afValores[i] what Evaluar gives at point i (0 where a divisor
// is zero); false for any other text, and afValores then means nothing.
bool RecorrerEnPuntos(const char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                      float* afValores);

}  // namespace evaluador
