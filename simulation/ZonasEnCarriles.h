#pragma once

#include <cstdint>

#include "common/Plataforma.h"
#include "simulation/MaterialesEnCarriles.h"
#include "simulation/MundoEncuestado.h"

// The zones of several worlds set up at once, one world in each lane of the vector
// registers, as the survey's materials are (simulation/MaterialesEnCarriles.h): each
// zone's rectangle, whose ends are drawn again until the first lies below the second, in
// every lane until all have theirs, and its text by the walk of the plain forms
// (expressions/TextoGenerico.h) over the lanes, written lane by lane. The lanes' forms are
// written once (simulation/ZonasGenerico.h), for the AVX2 registers and for the portable
// lanes of expressions/CarrilesPortables.h.

// What PoblarZonas sets up in aMundos[k].oMundo, and returns into aiEstados[k], for seed
// iPrimera + k, with printing discarded: its seed, its zones (numbers, rectangles and
// texts) and the state they leave, the state its materials start from. The worlds have
// the same number of zones and the field's bounds from 0 to kiLadoCampo, as every CMundo
// has. In lanes where HayCarriles(), else each world by PoblarZonas.
void PoblarZonasEnCarriles(TSegundos tPrimera, SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                           uint32_t (&aiEstados)[kiMundosEnCarriles]);

// The same over eight plain values a lane (expressions/CarrilesPortables.h) instead of the
// AVX2 registers, on any processor: the lanes' code that the tests run where the
// processor lacks those registers too.
void PoblarZonasEnCarrilesPortables(TSegundos tPrimera,
                                    SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                    uint32_t (&aiEstados)[kiMundosEnCarriles]);
