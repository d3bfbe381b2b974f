#pragma once

#include <cstdint>

// The world's numbers, each named once: everything else that depends on one of them (the
// field's bounds, the parity of a change, the survey's tables, the page's drawing) is
// derived from it here or where it is used, never written again.

// The field's side and the energy's bounds may be given to a build as MUNDO_LADO_CAMPO,
// MUNDO_ENERGIA_MINIMA and MUNDO_ENERGIA_MAXIMA: the tests build the core once more so
// (tests/PruebasOtrosNumeros.cpp), to hold that everything that follows from them follows.
#ifndef MUNDO_LADO_CAMPO
#define MUNDO_LADO_CAMPO 200
#endif
#ifndef MUNDO_ENERGIA_MINIMA
#define MUNDO_ENERGIA_MINIMA 10
#endif
#ifndef MUNDO_ENERGIA_MAXIMA
#define MUNDO_ENERGIA_MAXIMA 100
#endif

// The field's side: its points run from 0 to kiLadoCampo - 1 in x and in y.
constexpr uint32_t kiLadoCampo = MUNDO_LADO_CAMPO;

constexpr uint32_t kiMaxAmbientes = 10;           // environment zones of a world
constexpr uint32_t kiMaxMateriales = 100;         // materials of a world
constexpr uint32_t kiMaxOrganismos = 10;          // organisms of a world
constexpr uint32_t kiMaterialesPorOrganismo = 5;  // materials an organism takes

constexpr uint32_t kiEnergiaInicial = 50;                   // an organism's energy at the start
constexpr uint32_t kiEnergiaMinima = MUNDO_ENERGIA_MINIMA;  // the lowest energy it survives with
constexpr uint32_t kiEnergiaMaxima = MUNDO_ENERGIA_MAXIMA;  // the highest energy it survives with

static_assert(kiMaterialesPorOrganismo * kiMaxOrganismos <= kiMaxMateriales,
              "every organism needs materials of its own");
static_assert(kiEnergiaMinima <= kiEnergiaInicial && kiEnergiaInicial <= kiEnergiaMaxima,
              "an organism starts alive");
