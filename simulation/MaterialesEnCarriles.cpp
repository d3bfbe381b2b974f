#include "simulation/MaterialesEnCarriles.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CarrilesPortables.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"
#include "expressions/TextosEnCarriles.h"
#include "simulation/Coordenadas.h"

namespace {

// The operands' numbers of the lanes are the pool's own at every operand's position, a
// lane's reckoning one value at a time; the positions are the draws' remainders, which
// SDivisionSinDivision makes exact.
template <uint32_t (*fDigito)(uint32_t)>
constexpr bool CodigosDePosicion() {
    using TPool = generador::SPoolFijo<kMezclaMaterial>;
    constexpr const TPool& koPool = generador::koPoolFijo<kMezclaMaterial>;
    constexpr uint32_t kiNumX = kMezclaMaterial.iNumX;
    static_assert(kMezclaMaterial.iNumY == 0, "no y among a behaviour's operands");
    for (uint32_t k = 0; k < TPool::kiNumOperandos; ++k) {
        const uint32_t iCodigo = k < kiNumX ? 0 : fDigito(k);
        if (iCodigo != CodigoDeOperando(koPool.sSimbolos[k]) ||
            (k < kiNumX) != (koPool.sSimbolos[k] == 'x')) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The lane forms over the portable lanes, on any processor.
namespace portatiles {
namespace {
using generador::LeerTextosGenericos;

// Lane k of a, b, c and d, in that order, to the 16 bytes at fDestino(k).
template <class FDestino>
[[gnu::always_inline]] inline void EscribirFilas(const VPortable& a, const VPortable& b,
                                                 const VPortable& c, const VPortable& d,
                                                 FDestino fDestino) {
    for (uint32_t k = 0; k < kiCarriles; ++k) {
        const uint32_t aiFila[4] = {a[k], b[k], c[k], d[k]};
        std::memcpy(fDestino(k), aiFila, sizeof aiFila);
    }
}

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "simulation/MaterialesGenerico.h"
#undef MUNDO_REGLA
static_assert(CodigosDePosicion<DigitoDePosicion<uint32_t>>(),
              "the operand numbers of the material pool");
}  // namespace
}  // namespace portatiles

uint32_t SortearMaterialesEnCarrilesPortables(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                              SMundoEncuestado (&aMundos)[kiMundosEnCarriles]) {
    static_assert(portatiles::kiCarriles == kiMundosEnCarriles, "a lane a world");
    return portatiles::SortearMaterialesGenericos<portatiles::SCarrilesPortables>(
        aiEstados, aMundos, aMundos[0].oMundo.m_iNumMateriales);
}

#if MUNDO_CARRILES_AVX2

// The lane forms over the AVX2 registers.
namespace carriles {
namespace {

// Lane k of a, b, c and d, in that order, to the 16 bytes at fDestino(k): the four
// registers turned into eight rows of four words by two rounds of shuffles, each half of a
// register two rows.
template <class FDestino>
MUNDO_EN_CARRILES void EscribirFilas(VCarriles a, VCarriles b, VCarriles c, VCarriles d,
                                     FDestino fDestino) {
    const auto ia = reinterpret_cast<__m256i>(a);
    const auto ib = reinterpret_cast<__m256i>(b);
    const auto ic = reinterpret_cast<__m256i>(c);
    const auto id = reinterpret_cast<__m256i>(d);
    // a0 b0 a1 b1 | a4 b4 a5 b5, and the lanes after them.
    const __m256i ab01 = _mm256_unpacklo_epi32(ia, ib);
    const __m256i ab23 = _mm256_unpackhi_epi32(ia, ib);
    const __m256i cd01 = _mm256_unpacklo_epi32(ic, id);
    const __m256i cd23 = _mm256_unpackhi_epi32(ic, id);
    // Rows k and k + 4 in each.
    const __m256i aFilas[4] = {_mm256_unpacklo_epi64(ab01, cd01), _mm256_unpackhi_epi64(ab01, cd01),
                               _mm256_unpacklo_epi64(ab23, cd23),
                               _mm256_unpackhi_epi64(ab23, cd23)};
#pragma GCC unroll 4
    for (uint32_t k = 0; k < 4; ++k) {
        _mm_storeu_si128(static_cast<__m128i*>(fDestino(k)), _mm256_castsi256_si128(aFilas[k]));
        _mm_storeu_si128(static_cast<__m128i*>(fDestino(k + 4)),
                         _mm256_extracti128_si256(aFilas[k], 1));
    }
}

#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "simulation/CoordenadaGenerica.h"
#include "simulation/MaterialesGenerico.h"
#undef MUNDO_REGLA
}  // namespace
}  // namespace carriles

namespace {

static_assert(carriles::kiTextosEnCarriles == kiMundosEnCarriles, "a lane a world");

// Tuned as for a processor whose moves from the general registers to the vector ones are
// slow: the walk's constants, more than the registers left free hold, are then read from
// memory by the instructions that use them, instead of being moved and spread over a
// register's lanes again in every pass (three instructions each). The lanes' functions
// inlined here are made for this target.
[[gnu::target("avx2,tune=bdver4")]] uint32_t SortearEnCarriles(
    uint32_t (&aiEstados)[kiMundosEnCarriles], SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
    uint32_t iNumMateriales) {
    return carriles::SortearMaterialesGenericos<carriles::SCarrilesAVX2>(aiEstados, aMundos,
                                                                         iNumMateriales);
}

// Counted by each thread for itself: no thread waits for another to count.
thread_local uint64_t tiMundosEnCarriles = 0;

}  // namespace

bool HayCarriles() {
    return __builtin_cpu_supports("avx2") != 0;
}

uint64_t MundosSorteadosEnCarriles() {
    return tiMundosEnCarriles;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                     SMundoEncuestado (&aMundos)[kiMundosEnCarriles]) {
    for (const SMundoEncuestado& oEncuestado : aMundos) {
        const CMundo& oMundo = oEncuestado.oMundo;
        assert(oMundo.m_iNumMateriales == aMundos[0].oMundo.m_iNumMateriales);
        assert(oMundo.m_iXmin == 0 && oMundo.m_iYmin == 0 && oMundo.m_iXmax == kiLadoCampo &&
               oMundo.m_iYmax == kiLadoCampo);
        static_cast<void>(oMundo);
    }
    static const bool kbCarriles = HayCarriles();
    if (!kbCarriles) {
        return (1u << kiMundosEnCarriles) - 1;  // every world by itself
    }
    const uint32_t iSolos =
        SortearEnCarriles(aiEstados, aMundos, aMundos[0].oMundo.m_iNumMateriales);
    tiMundosEnCarriles += kiMundosEnCarriles - static_cast<uint32_t>(__builtin_popcount(iSolos));
    return iSolos;
}

#else

bool HayCarriles() {
    return false;
}

uint64_t MundosSorteadosEnCarriles() {
    return 0;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&/*aiEstados*/)[kiMundosEnCarriles],
                                     SMundoEncuestado (&/*aMundos*/)[kiMundosEnCarriles]) {
    return (1u << kiMundosEnCarriles) - 1;  // every world by itself
}

#endif
