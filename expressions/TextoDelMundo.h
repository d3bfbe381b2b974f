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

// A run of two "(" or more, whose second pick is s2: on from the second, a draw at a time.
// Returns the run's length; sOperando becomes the state that picks the operand after it.
template <typename TPool>
[[gnu::always_inline]] inline size_t RachaLarga(uint32_t s2, uint32_t& sOperando) {
    size_t iRacha = 2;
    sOperando = SaltarEstadoAzar<1>(s2);
    while (AbreParentesis<TPool>(SorteoDeEstado(sOperando))) {
        ++iRacha;
        sOperando = SaltarEstadoAzar<1>(sOperando);
    }
    return iRacha;
}

// The draws of one text of the world, from the state iEstado, as Escribir
// (expressions/CGenerador.cpp) takes them with the world's bound: oTexto is told of each
// symbol, at its place in the text, in the order of the text:
//   Abrir(p, bAbre)       a "(" at p when bAbre; where none, the operand comes at p
//   AbrirMas(p, iMas)     iMas more "(" from p, after the first (seldom)
//   Operando(p, iEstado)  the operand picked by the state
//   Cerrar(p, iCierra)    a ")" at p when iCierra
//   Operador(p, iIndice)  the operator kcOperadores[iIndice] at p
//   Fin(p, iEstado, iAbiertos)  the last operand, picked by the state from the operands,
//                         at p, then iAbiertos ")": the text is p + 1 + iAbiertos long.
// The close and operator picks after an operand are drawn from its pick's state one and two
// steps ahead; whether the first pick opens a parenthesis chooses the operand's state by a
// conditional move, and only a run of two "(" or more jumps. Returns false, with iEstado as
// it was, when a parenthesis comes up with kiMaxAbiertos open: its place then takes an
// operand drawn from the operand block, which only Escribir writes. Else iEstado becomes
// the state after the text. LeerTextosDelMundo (expressions/TextosEnCarriles.h) reads eight
// texts at once over lanes and mirrors this walk step for step: a change to one is a
// change to the other, and MaterialesEnCarriles' tests hold them together.
template <const SMezcla& kMezcla, class TTexto>
[[gnu::always_inline]] inline bool LeerTextoDelMundo(uint32_t& iEstadoTexto, TTexto& oTexto) {
    using TPool = SPoolFijo<kMezcla>;
    uint32_t iEstado = iEstadoTexto;
    size_t p = 0;  // the text's length so far
    size_t iAbiertos = 0;
    do {
        // The next two states, each straight from this one: whether the first picks a
        // parenthesis tells, without a jump, which is the operand's pick when no second
        // parenthesis follows; the close's and the operator's picks come after it.
        const uint32_t s1 = SaltarEstadoAzar<1>(iEstado);
        const uint32_t s2 = SaltarEstadoAzar<2>(iEstado);
        const bool bAbre = AbreParentesis<TPool>(SorteoDeEstado(s1));
        uint32_t sOperando = ElegirSinSalto(bAbre, s2, s1);
        uint32_t sCierre = SaltarEstadoAzar<1>(sOperando);
        iEstado = SaltarEstadoAzar<2>(sOperando);
        size_t iRacha = bAbre;
        oTexto.Abrir(p, bAbre);
        // One jump, on a run of two, which seldom comes: not one on each.
        if (__builtin_expect(
                (SinSalto(bAbre) & SinSalto(AbreParentesis<TPool>(SorteoDeEstado(s2)))) != 0, 0)) {
            iRacha = RachaLarga<TPool>(s2, sOperando);
            // Only a run this long can reach the limit: a pass starts with at most
            // kiLimiteDelMundo characters written, so that many open at most.
            if (iAbiertos + iRacha > kiMaxAbiertos) {
                return false;
            }
            sCierre = SaltarEstadoAzar<1>(sOperando);
            iEstado = SaltarEstadoAzar<2>(sOperando);
            oTexto.AbrirMas(p + 1, iRacha - 1);
        }
        static_assert(kiLimiteDelMundo + 1 <= kiMaxAbiertos,
                      "a run of one never reaches the limit");
        p += iRacha;
        iAbiertos += iRacha;
        oTexto.Operando(p, sOperando);
        // & rather than &&, which the compiler makes into a jump.
        const size_t iCierra = (iAbiertos > 0) & EsCierre<TPool>(SorteoDeEstado(sCierre));
        oTexto.Cerrar(p + 1, iCierra);
        oTexto.Operador(p + 1 + iCierra, SorteoDeEstado(iEstado) % std::size(kcOperadores));
        iAbiertos -= iCierra;
        p += 2 + iCierra;
    } while (p <= kiLimiteDelMundo);
    iEstado = SiguienteEstadoAzar(iEstado);
    oTexto.Fin(p, iEstado, iAbiertos);
    iEstadoTexto = iEstado;
    return true;
}

}  // namespace generador
