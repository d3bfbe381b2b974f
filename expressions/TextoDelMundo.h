#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/Azar.h"
#include "common/SinSalto.h"
#include "expressions/CGenerador.h"

// The world's texts as draws: the two pools of a world built in, and the reading of the
// draws that write one text, with what is done at each symbol left to the caller. The
// generator writes the text from them; the survey keeps what a behaviour's draws pick,
// without a text, and computes its reaction from that.

namespace generador {

constexpr char kcOperadores[] = {'+', '-', '*', '/'};

// The digit block cycles through "1" to "9" and the parenthesis block alternates from "(":
// each block is the start of its cycle.
constexpr char kCicloDigitos[] =
    "1234567891234567891234567891234567891234567891234567891234567891234567891234567891"
    "234567891234567891";
constexpr char kCicloParentesis[] =
    "()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()()"
    "()()()()()()()()()";
static_assert(sizeof kCicloDigitos > kiNumSimbolos && sizeof kCicloParentesis > kiNumSimbolos,
              "a block may fill the whole pool");

constexpr bool EsParentesis(char cSimbolo) {
    return cSimbolo == '(' || cSimbolo == ')';
}

// Fills sSimbolos by the rule of PrepararSimbolos for counts that add up to 100. Position k
// holds "x" below iNumX, else "y" below iNumX + iNumY, else a digit below iNumX + iNumY +
// iNumDigitos, else a parenthesis (sums taken modulo 2^32, as the counts are). A block at a
// time, and usable at compile time, so that the world's fixed pools are tables built in.
constexpr void LlenarSimbolos(const SMezcla& oMezcla, char (&sSimbolos)[kiNumSimbolos + 1]) {
    const uint32_t iFinX = std::min(oMezcla.iNumX, kiNumSimbolos);
    const uint32_t iFinY = std::max(iFinX, std::min(oMezcla.iNumX + oMezcla.iNumY, kiNumSimbolos));
    const uint32_t iFinDigitos = std::max(
        iFinY, std::min(oMezcla.iNumX + oMezcla.iNumY + oMezcla.iNumDigitos, kiNumSimbolos));
    for (uint32_t k = 0; k < iFinX; ++k) {
        sSimbolos[k] = 'x';
    }
    for (uint32_t k = iFinX; k < iFinY; ++k) {
        sSimbolos[k] = 'y';
    }
    for (uint32_t k = iFinY; k < iFinDigitos; ++k) {
        sSimbolos[k] = kCicloDigitos[k - iFinY];
    }
    for (uint32_t k = iFinDigitos; k < kiNumSimbolos; ++k) {
        sSimbolos[k] = kCicloParentesis[k - iFinDigitos];
    }
    sSimbolos[kiNumSimbolos] = '\0';
}

// A pool of the world, as LlenarSimbolos fills it for kMezcla, with a table from a draw to
// the symbol it picks (one load instead of a remainder by 100) and one from a draw to the
// operand it picks, for the last operand of a text.
template <const SMezcla& kMezcla>
struct SPoolFijo {
    static constexpr uint32_t kiNumOperandos = kMezcla.iNumDigitos + kMezcla.iNumX + kMezcla.iNumY;
    static_assert(kiNumOperandos > 0 && kiNumOperandos <= kiNumSimbolos, "a pool with operands");

    char aSimboloDeSorteo[kiAzarMaximo + 1];
    char aOperandoDeSorteo[kiAzarMaximo + 1];
    char sSimbolos[kiNumSimbolos + 1];

    constexpr SPoolFijo() : aSimboloDeSorteo{}, aOperandoDeSorteo{}, sSimbolos{} {
        LlenarSimbolos(kMezcla, sSimbolos);
        for (uint32_t iSorteo = 0; iSorteo <= static_cast<uint32_t>(kiAzarMaximo); ++iSorteo) {
            aSimboloDeSorteo[iSorteo] = sSimbolos[iSorteo % kiNumSimbolos];
            aOperandoDeSorteo[iSorteo] = sSimbolos[iSorteo % kiNumOperandos];
        }
    }

    constexpr char SimboloDeSorteo(uint32_t iSorteo) const { return aSimboloDeSorteo[iSorteo]; }
    constexpr char Operando(uint32_t iEstado) const {
        return aOperandoDeSorteo[SorteoDeEstado(iEstado)];
    }

    // ceil(2^32 / 100): a draw times it is, modulo 2^32, (draw mod 100) times it plus 4 *
    // (draw / 100), which stays below it for any draw, and so compares as (draw mod 100)
    // does (see AbreParentesis).
    static constexpr uint32_t kiCentesimo = 42949673u;
    static_assert(kiCentesimo * 100ull - (1ull << 32) == 4 &&
                      4 * (static_cast<uint32_t>(kiAzarMaximo) / 100) < kiCentesimo,
                  "the fraction of draw / 100");
};

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "expressions/PoolGenerico.h"
#undef MUNDO_REGLA

// Constant, so that reaching them needs no initialisation check.
template <const SMezcla& kMezcla>
inline constexpr SPoolFijo<kMezcla> koPoolFijo{};

// Every position from S on holds a parenthesis and none before it, as AbreParentesis takes.
template <const SMezcla& kMezcla>
constexpr bool ParentesisDesdeLosOperandos() {
    for (uint32_t k = 0; k < kiNumSimbolos; ++k) {
        if (EsParentesis(koPoolFijo<kMezcla>.sSimbolos[k]) !=
            (k >= SPoolFijo<kMezcla>::kiNumOperandos)) {
            return false;
        }
    }
    return true;
}
static_assert(ParentesisDesdeLosOperandos<kMezclaZona>() &&
                  ParentesisDesdeLosOperandos<kMezclaMaterial>(),
              "the operands first, then the parentheses");

// AbreParentesis and EsCierre are the table's parenthesis and ")" for every draw.
template <const SMezcla& kMezcla>
constexpr bool ParentesisComoLaTabla() {
    using TPool = SPoolFijo<kMezcla>;
    for (uint32_t iSorteo = 0; iSorteo <= static_cast<uint32_t>(kiAzarMaximo); ++iSorteo) {
        const char cSimbolo = koPoolFijo<kMezcla>.SimboloDeSorteo(iSorteo);
        if (AbreParentesis<TPool>(iSorteo) != EsParentesis(cSimbolo) ||
            EsCierre<TPool>(iSorteo) != (cSimbolo == ')')) {
            return false;
        }
    }
    return true;
}
// One assertion each: a compiler bounds the steps of one.
static_assert(ParentesisComoLaTabla<kMezclaZona>(), "a parenthesis where the pool holds one");
static_assert(ParentesisComoLaTabla<kMezclaMaterial>(), "a parenthesis where the pool holds one");

// The lane policy of a text alone (see expressions/TextoGenerico.h): a lane of its own, a
// bool for a mask, and the choice without a jump a conditional move. Its walk ends with
// its text, and stops where the text reaches the parenthesis limit.
struct SUnTexto {
    using V = uint32_t;
    using M = bool;
    using L = size_t;

    // A choice the compiler has settled needs no conditional move: in the runs of "(",
    // which the walk reaches only where a run has come up.
    [[gnu::always_inline]] static V Elegir(M m, V a, V b) {
        return __builtin_constant_p(m) ? (m ? a : b) : ElegirSinSalto(m, a, b);
    }
    [[gnu::always_inline]] static V Uno(M m) { return m; }
    [[gnu::always_inline]] static bool Alguno(M m) { return m; }
    [[gnu::always_inline]] static M Ambas(M a, M b) { return (SinSalto(a) & SinSalto(b)) != 0; }
    [[gnu::always_inline]] static M Sin(M a, M b) { return a && !b; }
    [[gnu::always_inline]] static M No(M m) { return !m; }
    template <typename T>
    [[gnu::always_inline]] static T Sostener(M /*mSigue*/, T a, T /*b*/) {
        return a;
    }
    [[gnu::always_inline]] static bool Sale(M mLimite) { return mLimite; }
};

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "expressions/TextoGenerico.h"
#undef MUNDO_REGLA

// The draws of one text of the world, from the state iEstado, as Escribir
// (expressions/CGenerador.cpp) takes them with the world's bound: the walk of
// expressions/TextoGenerico.h for a text alone, whose oTexto is told of each symbol with
// its place and counts as a size_t, a mask as a bool. Returns false, with iEstado as it
// was, when a parenthesis comes up with kiMaxAbiertos open: its place then takes an
// operand drawn from the operand block, which only Escribir writes. Else iEstado becomes
// the state after the text. LeerTextosDelMundo (expressions/TextosEnCarriles.h) is the
// same walk over eight texts at once in the lanes of the vector registers.
template <const SMezcla& kMezcla, class TTexto>
[[gnu::always_inline]] inline bool LeerTextoDelMundo(uint32_t& iEstado, TTexto& oTexto) {
    bool bRepetir = false;
    LeerTextosGenericos<SUnTexto, kMezcla>(iEstado, bRepetir, oTexto);
    return !bRepetir;
}

}  // namespace generador
