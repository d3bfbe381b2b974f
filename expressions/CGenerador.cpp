#include "expressions/CGenerador.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/Azar.h"
#include "common/SinSalto.h"

namespace {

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

}  // namespace

int32_t CGenerador::PrepararSimbolos(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                                     uint32_t iNumParentesis) {
    if (iNumDigitos + iNumX + iNumY + iNumParentesis != kiNumSimbolos) {
        return -1;
    }
    LlenarSimbolos({iNumDigitos, iNumX, iNumY, iNumParentesis}, m_sSimbolos);
    return 1;
}

namespace {

// The draw that a state just set gives, ready for an index or a remainder: its bits 16 to
// 30, as ValorDeEstadoAzar takes them, with bit 31 shifted out rather than masked, which
// the compiler can fold with the step's addition.
constexpr uint32_t DrawDeEstado(uint32_t iEstado) {
    return (iEstado << 1) >> 17;
}
static_assert(DrawDeEstado(0xFFFFFFFFu) == static_cast<uint32_t>(ValorDeEstadoAzar(0xFFFFFFFFu)) &&
                  DrawDeEstado(0x8001FFFFu) == 1 && DrawDeEstado(0x7FFF0000u) == 0x7FFF,
              "bits 16 to 30");

// A pool as Generar reads it: a symbol pick takes position (draw mod 100), an operand
// draw position (draw mod S) among the S operand symbols.
struct SPoolVariable {
    const char* sSimbolos;
    uint32_t iNumOperandos;

    char Simbolo(uint32_t iDraw) const { return sSimbolos[iDraw % kiNumSimbolos]; }
    char Operando(uint32_t iDraw) const { return sSimbolos[iDraw % iNumOperandos]; }
};

// The pool of a mixture fixed at compile time, built in by the rule of PrepararSimbolos,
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
constexpr SPoolFijo<kMezcla> koPoolFijo{};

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

// Writes one expression from oPool at sSalida and terminates it; returns its length.
// sSalida holds iLimite + kiExcesoMaximo + 1 characters.
template <class TPool>
uint32_t Escribir(const TPool& oPool, uint32_t iLimite, char* sSalida) {
    CAzarLocal oAzar;
    uint32_t p = 0;          // write position
    uint32_t iAbiertos = 0;  // parentheses opened and not yet closed
    while (p <= iLimite) {
        // Open parentheses until an operand comes up; with the maximum open, a
        // parenthesis symbol is replaced by an operand drawn from the operand block.
        char cSimbolo = oPool.Simbolo(oAzar.SacarSinSigno());
        while (EsParentesis(cSimbolo) && iAbiertos < kiMaxAbiertos) {
            sSalida[p++] = '(';
            ++iAbiertos;
            cSimbolo = oPool.Simbolo(oAzar.SacarSinSigno());
        }
        if (EsParentesis(cSimbolo)) {
            cSimbolo = oPool.Operando(oAzar.SacarSinSigno());
        }
        sSalida[p] = cSimbolo;

        // A close pick is drawn after every operand, even with nothing open; only then is
        // its symbol looked at.
        const uint32_t iCierre = oAzar.SacarSinSigno();
        if (iAbiertos > 0 && oPool.Simbolo(iCierre) == ')') {
            sSalida[++p] = ')';
            --iAbiertos;
        }
        sSalida[++p] = kcOperadores[oAzar.SacarSinSigno() % std::size(kcOperadores)];
        ++p;
    }
    sSalida[p++] = oPool.Operando(oAzar.SacarSinSigno());
    while (iAbiertos > 0) {
        sSalida[p++] = ')';
        --iAbiertos;
    }
    sSalida[p] = '\0';
    return p;
}

}  // namespace

void CGenerador::Generar(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                         uint32_t /*iNumParentesis*/, uint32_t iLimite) {
    std::memset(m_sSalida, '\0', kiSalidaBorrada);
    const uint32_t iNumOperandos = iNumDigitos + iNumX + iNumY;
    if (iNumOperandos == 0 || iNumOperandos > kiNumSimbolos) {
        return;  // no operand to write: the empty text
    }
    // Texts of 51 or 53 characters run past the cleared part: Escribir terminates every
    // text.
    Escribir(SPoolVariable{m_sSimbolos, iNumOperandos}, std::min(iLimite, kiLimiteMaximo),
             m_sSalida);
}

namespace {

constexpr char kCierres[] = "))))))))))))))))))))";
static_assert(sizeof kCierres == kiMaxAbiertos + 1, "one for every parenthesis open");

// A text with kiMaxAbiertos open when a parenthesis comes up, written from the start by
// Escribir (the thread's state is still the text's first); out of the way of the common
// path, whose frame it would otherwise widen.
template <const SMezcla& kMezcla>
[[gnu::noinline, gnu::cold]] uint32_t EscribirDesdeElPrincipio(const SPoolFijo<kMezcla>& oPool,
                                                               char* sSalida) {
    return Escribir(SPoolVariable{oPool.sSimbolos, SPoolFijo<kMezcla>::kiNumOperandos},
                    kiLimiteDelMundo, sSalida);
}

// What Escribir writes from oPool with the world's bound, from the same draws. The close
// and operator picks after an operand are drawn from its pick's state one and two steps
// ahead, and the close pick's test has no jump of its own: a ")" is written after the
// operand in any case, and the operator after it or over it. A parenthesis picked with
// kiMaxAbiertos open, which would need an operand drawn in its place, leaves the text to
// Escribir from the start. The closing run writes kiMaxAbiertos ")" at once and puts the
// terminator after the ones open: the characters after the terminator are not kept.
template <const SMezcla& kMezcla>
uint32_t EscribirDelMundo(const SPoolFijo<kMezcla>& oPool,
                          char (&sSalida)[kiLongitudMaximaTexto + 1]) {
    uint32_t iEstado = LeerEstadoAzar();  // the thread's is set once, at the end
    char* pc = sSalida;                   // write position
    size_t iAbiertos = 0;
    do {
        // The next two states, each straight from this one: whether the first picks a
        // parenthesis tells, without a jump, which is the operand's pick when no second
        // parenthesis follows; the close's and the operator's picks come after it.
        const uint32_t s1 = SaltarEstadoAzar<1>(iEstado);
        const uint32_t s2 = SaltarEstadoAzar<2>(iEstado);
        const bool bAbre = SPoolFijo<kMezcla>::AbreParentesis(DrawDeEstado(s1));
        uint32_t sOperando = ElegirSinSalto(bAbre, s2, s1);
        uint32_t sCierre = SaltarEstadoAzar<1>(sOperando);
        iEstado = SaltarEstadoAzar<2>(sOperando);
        size_t iRacha = bAbre;
        // One jump, on a run of two, which seldom comes: not one on each.
        if (__builtin_expect(
                SinSalto(bAbre) & SinSalto(SPoolFijo<kMezcla>::AbreParentesis(DrawDeEstado(s2))),
                0)) {
            // A longer run: on from the second, a draw at a time.
            iRacha = 2;
            sOperando = SaltarEstadoAzar<1>(s2);
            while (SPoolFijo<kMezcla>::AbreParentesis(DrawDeEstado(sOperando))) {
                ++iRacha;
                sOperando = SaltarEstadoAzar<1>(sOperando);
            }
            // Only a run this long can reach the limit: a pass starts with at most
            // kiLimiteDelMundo characters written, so that many open at most.
            if (iAbiertos + iRacha > kiMaxAbiertos) {
                return EscribirDesdeElPrincipio(oPool, sSalida);
            }
            sCierre = SaltarEstadoAzar<1>(sOperando);
            iEstado = SaltarEstadoAzar<2>(sOperando);
            std::memset(pc, '(', iRacha);
        }
        static_assert(kiLimiteDelMundo + 1 <= kiMaxAbiertos,
                      "a run of one never reaches the limit");
        pc[0] = '(';  // a run of none writes its operand over it
        pc += iRacha;
        iAbiertos += iRacha;
        pc[0] = oPool.SimboloDeDraw(DrawDeEstado(sOperando));
        // & rather than &&, which the compiler makes into a jump.
        const size_t iCierra = (iAbiertos > 0) & oPool.EsCierre(sCierre);
        // The operator goes after the ")", or over it when there is none.
        pc[1] = ')';
        pc[1 + iCierra] = kcOperadores[DrawDeEstado(iEstado) % std::size(kcOperadores)];
        iAbiertos -= iCierra;
        pc += 2 + iCierra;
    } while (pc <= sSalida + kiLimiteDelMundo);
    iEstado = SiguienteEstadoAzar(iEstado);
    *pc++ = oPool.Operando(iEstado);
    // The last pass of the loop starts at most at the bound and writes at most
    // kiMaxAbiertos + 3 characters: the run fits after the last operand.
    static_assert(
        kiLimiteDelMundo + kiMaxAbiertos + 3 + 1 + kiMaxAbiertos <= kiLongitudMaximaTexto + 1,
        "the closing run within the text's array");
    std::memcpy(pc, kCierres, kiMaxAbiertos);
    pc += iAbiertos;
    *pc = '\0';
    SembrarAzar(iEstado);
    return static_cast<uint32_t>(pc - sSalida);
}

}  // namespace

uint32_t GenerarTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return EscribirDelMundo(koPoolFijo<kMezclaZona>, sDestino);
}

uint32_t GenerarTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return EscribirDelMundo(koPoolFijo<kMezclaMaterial>, sDestino);
}
