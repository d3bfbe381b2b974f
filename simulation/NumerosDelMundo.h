#pragma once

#include <cstdint>

// The world's numbers, each named once: everything else that depends on one of them (the
// field's bounds, the parity of a change, the survey's tables, the page's drawing) is
// derived from it here or where it is used, never written again.

// The field's side: its points run from 0 to kiLadoCampo - 1 in x and in y.
constexpr uint32_t kiLadoCampo = 200;

constexpr uint32_t kiMaxAmbientes = 10;           // environment zones of a world
constexpr uint32_t kiMaxMateriales = 100;         // materials of a world
constexpr uint32_t kiMaxOrganismos = 10;          // organisms of a world
constexpr uint32_t kiMaterialesPorOrganismo = 5;  // materials an organism takes

constexpr uint32_t kiEnergiaInicial = 50;  // an organism's energy at the start
constexpr uint32_t kiEnergiaMinima = 10;   // the lowest energy an organism survives with
constexpr uint32_t kiEnergiaMaxima = 100;  // the highest energy an organism survives with

static_assert(kiMaterialesPorOrganismo * kiMaxOrganismos <= kiMaxMateriales,
              "every organism needs materials of its own");
static_assert(kiEnergiaMinima <= kiEnergiaInicial && kiEnergiaInicial <= kiEnergiaMaxima,
              "an organism starts alive");
