#pragma once

#include <cstdint>

#include "expressions/ComportamientoSorteado.h"

// The reactions of eight (behaviour, stimulus) pairs at once, a pair in each lane, as
// ReaccionSorteada gives each: the survey asks for them by the dozen, and one lane of the
// frame without jumps leaves the rest of the processor's vector registers idle. The lanes'
// arithmetic is one file read for each lane type (expressions/ReaccionGenerica.h): the
// portable lanes of expressions/CarrilesPortables.h, eight scalars in an array, which any
// processor runs, and AVX2's eight-wide registers. A pair
// that the frame does not take (a text computed as written, parentheses deeper than the
// lanes' stacks hold) is computed by ReaccionSorteada in its lane's place.

// The lanes of a group, and the pairs of one call: up to eight groups, a world's fifty
// reactions in one call, which orders them by their behaviours' depths into the groups.
constexpr uint32_t kiReaccionesEnCarriles = 8;
constexpr uint32_t kiMaxReaccionesJuntas = 8 * kiReaccionesEnCarriles;

// aiReacciones[p] = ReaccionSorteada(*apComportamientos[p], afEstimulos[p]) for every p
// below iNum, at most kiMaxReaccionesJuntas, in AVX2's lanes where the processor has them,
// and by ReaccionSorteada itself where it has not: there the portable lanes are slower.
void ReaccionesEnCarriles(const SComportamientoSorteado* const* apComportamientos,
                          const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones);

// The same in the lanes of each type, for the tests: the portable ones anywhere, AVX2's only
// where HayReaccionesEnAVX2().
void ReaccionesEnCarrilesPortables(const SComportamientoSorteado* const* apComportamientos,
                                   const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones);
bool HayReaccionesEnAVX2();
void ReaccionesEnAVX2(const SComportamientoSorteado* const* apComportamientos,
                      const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones);
