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

// The draw that a state just set gives, ready for an index or a remainder: its bits 16 to
// 30, as ValorDeEstadoAzar takes them, with bit 31 shifted out rather than masked, which
// the compiler can fold with the step's addition.
constexpr uint32_t DrawDeEstado(uint32_t iEstado) {
    return (iEstado << 1) >> 17;
}
static_assert(DrawDeEstado(0xFFFFFFFFu) == static_cast<uint32_t>(ValorDeEstadoAzar(0xFFFFFFFFu)) &&
                  DrawDeEstado(0x8001FFFFu) == 1 && DrawDeEstado(0x7FFF0000u) == 0x7FFF,
              "bits 16 to 30");

// with a table from a draw to the symbol it picks (one load instead of a remainder by 100)
// and one from a draw to the operand it picks, for the last operand of a text.
template <const SMezcla& kMezcla>
struct SPoolFijo {
    static constexpr uint32_t kiNumOperandos = kMezcla.iNumDigitos + kMezcla.iNumX + kMezcla.iNumY;
    static_assert(kiNumOperandos > 0 && kiNumOperandos <= kiNumSimbolos, "a pool with operands");

    char aSimboloDeDraw[kiAzarMaximo + 1];
    char aOperandoDeDraw[kiAzarMaximo + 1];
    char sSimbolos[kiNumSimbolos + 1];

    constexpr SPoolFijo() : aSimboloDeDraw{}, aOperandoDeDraw{}, sSimbolos{} {
        LlenarSimbolos(kMezcla, sSimbolos);
        for (uint32_t iDraw = 0; iDraw <= static_cast<uint32_t>(kiAzarMaximo); ++iDraw) {
            aSimboloDeDraw[iDraw] = sSimbolos[iDraw % kiNumSimbolos];
            aOperandoDeDraw[iDraw] = sSimbolos[iDraw % kiNumOperandos];
        }
    }

    constexpr char SimboloDeDraw(uint32_t iDraw) const { return aSimboloDeDraw[iDraw]; }
    char Operando(uint32_t iEstado) const { return aOperandoDeDraw[DrawDeEstado(iEstado)]; }

    // Whether the draw picks a parenthesis, position S or past it, without a load, so that
    // the jump on it is settled as soon as the state is: draw * ceil(2^32 / 100) is, modulo
    // 2^32, (draw mod 100) times that plus 4 * (draw / 100), which stays below it for any
    // draw, and so compares as (draw mod 100) does.
    static constexpr uint32_t kiCentesimo = 42949673u;
    static_assert(kiCentesimo * 100ull - (1ull << 32) == 4 &&
                      4 * (static_cast<uint32_t>(kiAzarMaximo) / 100) < kiCentesimo,
                  "the fraction of draw / 100");
    static constexpr bool AbreParentesis(uint32_t iDraw) {
        return iDraw * kiCentesimo >= kiNumOperandos * kiCentesimo;
    }
    // Whether the draw of a state just set picks a ")", without a load: the parentheses
    // alternate from a "(" at position S, so a ")" stands where the position is S or past
    // it and differs from S in parity, and a position has the draw's parity (draw mod 100
    // is the draw less an even number).
    static constexpr bool EsCierre(uint32_t iEstado) {
        const uint32_t iDraw = DrawDeEstado(iEstado);
        return AbreParentesis(iDraw) & (((iDraw ^ kiNumOperandos) & 1u) != 0);
    }
};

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

// EsCierre is the table's ")" for every draw.
template <const SMezcla& kMezcla>
constexpr bool CierresComoLaTabla() {
    for (uint32_t iDraw = 0; iDraw <= static_cast<uint32_t>(kiAzarMaximo); ++iDraw) {
        const uint32_t iEstado = iDraw << 16;  // a state whose draw it is
        if (SPoolFijo<kMezcla>::EsCierre(iEstado) !=
            (koPoolFijo<kMezcla>.SimboloDeDraw(iDraw) == ')')) {
            return false;
        }
    }
    return true;
}
static_assert(CierresComoLaTabla<kMezclaZona>() && CierresComoLaTabla<kMezclaMaterial>(),
              "a \")\" where the pool holds one");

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
// the state after the text.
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
        const bool bAbre = TPool::AbreParentesis(DrawDeEstado(s1));
        uint32_t sOperando = ElegirSinSalto(bAbre, s2, s1);
        uint32_t sCierre = SaltarEstadoAzar<1>(sOperando);
        iEstado = SaltarEstadoAzar<2>(sOperando);
        size_t iRacha = bAbre;
        oTexto.Abrir(p, bAbre);
        // One jump, on a run of two, which seldom comes: not one on each.
        if (__builtin_expect(SinSalto(bAbre) & SinSalto(TPool::AbreParentesis(DrawDeEstado(s2))),
                             0)) {
            // A longer run: on from the second, a draw at a time.
            iRacha = 2;
            sOperando = SaltarEstadoAzar<1>(s2);
            while (TPool::AbreParentesis(DrawDeEstado(sOperando))) {
                ++iRacha;
                sOperando = SaltarEstadoAzar<1>(sOperando);
            }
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
        const size_t iCierra = (iAbiertos > 0) & TPool::EsCierre(sCierre);
        oTexto.Cerrar(p + 1, iCierra);
        oTexto.Operador(p + 1 + iCierra, DrawDeEstado(iEstado) % std::size(kcOperadores));
        iAbiertos -= iCierra;
        p += 2 + iCierra;
    } while (p <= kiLimiteDelMundo);
    iEstado = SiguienteEstadoAzar(iEstado);
    oTexto.Fin(p, iEstado, iAbiertos);
    iEstadoTexto = iEstado;
    return true;
}

}  // namespace generador
