#pragma once

#include <cstdint>
#include <iterator>

#include "common/Azar.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"

// The draws of several texts of the world at once, a text in each lane of the vector
// registers, for the survey (simulation/MaterialesEnCarriles.cpp): a text's draws are a
// chain in which every state waits for the one before, and a processor runs eight such
// chains side by side in the time of one. The rules that decide each pick, and the walk
// over a text's passes (expressions/TextoGenerico.h), are those of the plain forms, read
// again here for the lanes' target (see MUNDO_REGLA in common/Azar.h); the lane policy
// says how the lanes choose without the jumps a text alone takes.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MUNDO_CARRILES_AVX2 1
// The lanes' code, made of AVX2 instructions whatever the rest of the program targets:
// it runs only where the processor has them (HayCarriles, simulation/MaterialesEnCarriles.h).
#define MUNDO_EN_CARRILES [[gnu::target("avx2"), gnu::always_inline]] inline
#else
#define MUNDO_CARRILES_AVX2 0
#endif

#if MUNDO_CARRILES_AVX2

namespace carriles {

// Eight lanes of 32 bits: a lane is a text. A mask lane is all ones or zero.
constexpr uint32_t kiTextosEnCarriles = 8;
using VCarriles = uint32_t __attribute__((vector_size(32)));
using VMascaraCarriles = int32_t __attribute__((vector_size(32)));
static_assert(sizeof(VCarriles) == kiTextosEnCarriles * sizeof(uint32_t), "a lane a text");

// The rules, for the lanes: SiguienteEstadoAzar, SaltarEstadoAzar, SorteoDeEstado and the
// remainders without a division; AbreParentesis and EsCierre; EmpaquetarPaso.
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "common/AzarGenerico.h"
#include "expressions/PasoGenerico.h"
#include "expressions/PoolGenerico.h"
#undef MUNDO_REGLA

// The lane policy of eight texts in the AVX2 registers (see expressions/TextoGenerico.h).
struct SCarrilesAVX2 {
    using V = VCarriles;
    using M = VMascaraCarriles;
    using L = V;

    // evaluador::Elegir (expressions/Vectores.h) for the lanes, which must carry their
    // target: the lanes' choice, which the compiler makes a blend by the mask.
    MUNDO_EN_CARRILES static V Elegir(M m, V a, V b) { return m != 0 ? a : b; }
    MUNDO_EN_CARRILES static V Uno(M m) { return reinterpret_cast<V>(m) & 1u; }
    MUNDO_EN_CARRILES static bool Alguno(M m) {
        const auto i = reinterpret_cast<__m256i>(m);
        return _mm256_testz_si256(i, i) == 0;
    }
    MUNDO_EN_CARRILES static M Ambas(M a, M b) { return a & b; }
    MUNDO_EN_CARRILES static M Sin(M a, M b) { return a & ~b; }
    MUNDO_EN_CARRILES static M No(M m) { return ~m; }
    MUNDO_EN_CARRILES static V Sostener(M mSigue, V a, V b) { return Elegir(mSigue, a, b); }
    MUNDO_EN_CARRILES static bool Sale(M /*mLimite*/) { return false; }
    // A bit for each lane of the mask, lane k's at bit k.
    MUNDO_EN_CARRILES static uint32_t Bits(M m) {
        return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(m)));
    }
};

// The walk over a text's draws, for the lanes.
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "expressions/TextoGenerico.h"
#undef MUNDO_REGLA

// The draws of a text of the world in every lane not in mRepetir, from the states vEstado,
// as LeerTextoDelMundo<kMezcla> takes them, eight at once: the walk of
// expressions/TextoGenerico.h over the AVX2 registers, where oTextos is told of each symbol
// in every lane (its places and picks in VCarriles, its masks in VMascaraCarriles) and
// reads them in the lanes whose text has them. A lane whose draws pick a parenthesis with
// kiMaxAbiertos open is added to mRepetir and left, where LeerTextoDelMundo returns false;
// the others' states become the states after their texts.
template <const SMezcla& kMezcla, class TTextos>
MUNDO_EN_CARRILES void LeerTextosDelMundo(VCarriles& vEstado, VMascaraCarriles& mRepetir,
                                          TTextos& oTextos) {
    LeerTextosGenericos<SCarrilesAVX2, kMezcla>(vEstado, mRepetir, oTextos);
}

}  // namespace carriles

#endif  // MUNDO_CARRILES_AVX2
