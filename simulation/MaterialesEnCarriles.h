#pragma once

#include <cstdint>

#include "simulation/MundoEncuestado.h"

// The materials of several worlds set up at once, one world in each lane of the vector
// registers: a world's draws are a chain in which every state waits for the one before,
// and a processor runs eight such chains side by side in the time of one, with one
// instruction for all eight wherever they do the same thing. The worlds' texts end after
// different draws: a lane whose text has ended waits, its values held, until all have.
// The survey, which sets up worlds by the million, uses it; every other set-up is
// CMaterial's own. A behaviour's draws are read by the walk of the plain forms
// (expressions/TextoGenerico.h) over the lanes of expressions/TextosEnCarriles.h; the
// lanes' forms here are written once (simulation/MaterialesGenerico.h), for the AVX2
// registers and for the portable lanes of expressions/CarrilesPortables.h.

constexpr uint32_t kiMundosEnCarriles = 8;

// Whether this processor has the vector instructions the lanes are made of (AVX2). Where
// not, the survey sets every world up by itself.
bool HayCarriles();

// The worlds whose materials this thread's calls of SortearMaterialesEnCarriles have set
// up in lanes, those not left to be set up by themselves: by it the tests tell that the
// survey uses the lanes wherever the processor has them. Nothing else reads it.
uint64_t MundosSorteadosEnCarriles();

// The materials of kiMundosEnCarriles worlds, as PoblarSinTextos sets them up by
// InicializarSinTexto: lane k draws from aiEstados[k], the state the zones of
// aMundos[k] leave, writes its materials and leaves in aiEstados[k] the state after them.
// The worlds have the same number of materials and the field's bounds from 0 to
// kiLadoCampo, as every CMundo has. Returns the lanes, a bit each, where a behaviour's
// draws pick a parenthesis with kiMaxAbiertos open (see SortearComportamiento): their
// materials and states are not set, and those worlds are to be set up by themselves; every
// lane where !HayCarriles().
uint32_t SortearMaterialesEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                     SMundoEncuestado (&aMundos)[kiMundosEnCarriles]);

// The same, over eight plain values a lane (expressions/CarrilesPortables.h) instead of the
// AVX2 registers, on any processor: the lanes' code that the tests run where the
// processor lacks those registers too. It counts in no MundosSorteadosEnCarriles.
uint32_t SortearMaterialesEnCarrilesPortables(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                              SMundoEncuestado (&aMundos)[kiMundosEnCarriles]);
