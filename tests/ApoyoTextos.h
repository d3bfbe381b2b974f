#pragma once

#include <cstddef>
#include <cstdint>

#include "expressions/CGenerador.h"
#include "expressions/TextoDelMundo.h"

// The states whose material texts pick a parenthesis with kiMaxAbiertos open (an operand
// is then drawn in its place), in pairs that differ in bit 31: a text reaches the limit
// only through 13 parenthesis picks in a row or more (at most 8 are open after its first
// operator), and a search of every run of 12 in the stream, looking back 40 draws for
// where a text starts, found these and none for the zone pool.
constexpr uint32_t kaEstadosAlLimite[] = {91517914u,   168552251u,  657646795u,  815051367u,
                                          1009502270u, 1092588818u, 2239001562u, 2316035899u,
                                          2805130443u, 2962535015u, 3156985918u, 3240072466u};

// The states whose material texts, by the same search, open kiMaxAbiertos parentheses at
// once and pick no more while so many are open: the longest runs that stay within the
// limit.
constexpr uint32_t kaEstadosConVeinteAbiertos[] = {
    83944334u,   344698309u,  852202798u,  974990133u,  1035263074u, 1069017278u,
    1166917129u, 1545729188u, 1603708813u, 2231427982u, 2492181957u, 2999686446u,
    3122473781u, 3182746722u, 3216500926u, 3314400777u, 3693212836u, 3751192461u};

// Told of nothing: whether the walk of a text alone stops at the parenthesis limit.
struct SNadaDelTexto {
    void Abrir(size_t /*p*/, bool /*bAbre*/) {}
    void AbrirMas(size_t /*p*/, size_t /*iMas*/) {}
    void Operando(size_t /*p*/, uint32_t /*iEstado*/) {}
    void Cerrar(size_t /*p*/, size_t /*iCierra*/) {}
    void Operador(size_t /*p*/, uint32_t /*iIndice*/, uint32_t /*iPaso*/) {}
    void Fin(size_t /*p*/, uint32_t /*iEstado*/, size_t /*iAbiertos*/, size_t /*iPasos*/) {}
};
template <const SMezcla& kMezcla>
bool SeDetieneSolo(uint32_t iEstado) {
    SNadaDelTexto oNada;
    return !generador::LeerTextoDelMundo<kMezcla>(iEstado, oNada);
}
