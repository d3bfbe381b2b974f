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
// same rules on them: it is Suma (expressions/Reglas.h) with the text as its reader, each
// group one call, in a float for RecorrerEnPunto and in lanes of kiCarriles points for
// RecorrerEnPuntos (expressions/Recorrido.cpp). So its value is the reference form's.
//
// The walk checks the text as it reads it, and gives up at the first character that
// breaks the rules above. Whether it takes a text depends on the text alone, never on the
// point: a text checked once, by one walk, can then be computed at any number of points.

namespace evaluador {

// The value of sTexto at (fX, fY) into fValor, and true when the walk takes the text;
// false for any other text, and fValor and bCero then mean nothing. bCero is set when a
// divisor is zero of either sign or not a number, and fValor then means nothing.
bool RecorrerEnPunto(const char* sTexto, float fX, float fY, float& fValor, bool& bCero);

// The walk at iNumPuntos points (afX[i], afY[i]), kiCarriles of them per walk: true when
// it takes the text, with afValores[i] what Evaluar gives at point i (0 where a divisor
// is zero); false for any other text, and afValores then means nothing.
bool RecorrerEnPuntos(const char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                      float* afValores);

// RecorrerEnPuntos at points already in whole groups of kiCarriles: afX, afY and afValores
// hold iNumGrupos * kiCarriles floats each, and every lane is walked, a lane that carries
// no point at the coordinates it holds. The same walk on the same lanes, without copying
// each point into its lane and each value out of it.
bool RecorrerEnGrupos(const char* sTexto, const float* afX, const float* afY, uint32_t iNumGrupos,
                      float* afValores);

}  // namespace evaluador
