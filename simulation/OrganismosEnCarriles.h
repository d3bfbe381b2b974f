#pragma once

#include <cstdint>

#include "simulation/MaterialesEnCarriles.h"
#include "simulation/MundoEncuestado.h"

// The organisms of several worlds set up at once, one world in each lane of the vector
// registers, as the survey's materials and zones are: a world's picks are one chain of
// draws in which each pick of a taken material is drawn again, a jump the processor
// cannot foresee; eight worlds' chains run side by side, every lane drawing for the same
// pick, the lanes whose pick is taken drawing again while the others hold. The lanes'
// form is written once (simulation/OrganismosGenerico.h), for the AVX2 registers and for
// the portable lanes of expressions/CarrilesPortables.h.

// PoblarOrganismosConMascara of aMundos[k].oMundo from aiEstados[k], for every lane k
// whose bit is set in iCarriles: the organisms' materials in the order picked, each taken
// material's flag, each organism as COrganismo::Inicializar leaves it, and in aiEstados[k]
// the state left. The other lanes' worlds and states are not touched. The worlds have the
// same numbers of materials and organisms, all their materials free, as their set-up
// leaves them. In lanes where HayCarriles(), else each world by PoblarOrganismosConMascara.
void PoblarOrganismosEnCarriles(SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                uint32_t (&aiEstados)[kiMundosEnCarriles], uint32_t iCarriles);

// The same over eight plain values a lane (expressions/CarrilesPortables.h) instead of the
// AVX2 registers, on any processor: the lanes' code that the tests run where the
// processor lacks those registers too.
void PoblarOrganismosEnCarrilesPortables(SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                         uint32_t (&aiEstados)[kiMundosEnCarriles],
                                         uint32_t iCarriles);
