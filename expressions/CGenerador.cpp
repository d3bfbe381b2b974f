#include "expressions/CGenerador.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/Azar.h"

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

bool EsParentesis(char cSimbolo) {
    return cSimbolo == '(' || cSimbolo == ')';
}

}  // namespace

int32_t CGenerador::PrepararSimbolos(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                                     uint32_t iNumParentesis) {
    if (iNumDigitos + iNumX + iNumY + iNumParentesis != kiNumSimbolos) {
        return -1;
    }
    // Position k holds "x" below iNumX, else "y" below iNumX + iNumY, else a digit below
    // iNumX + iNumY + iNumDigitos, else a parenthesis (sums taken modulo 2^32, as the
    // counts are). Each block is filled at once: the pool is made for every zone and
    // every material of a world.
    const uint32_t iFinX = std::min(iNumX, kiNumSimbolos);
    const uint32_t iFinY = std::max(iFinX, std::min(iNumX + iNumY, kiNumSimbolos));
    const uint32_t iFinDigitos =
        std::max(iFinY, std::min(iNumX + iNumY + iNumDigitos, kiNumSimbolos));
    std::memset(m_sSimbolos, 'x', iFinX);
    std::memset(m_sSimbolos + iFinX, 'y', iFinY - iFinX);
    std::memcpy(m_sSimbolos + iFinY, kCicloDigitos, iFinDigitos - iFinY);
    std::memcpy(m_sSimbolos + iFinDigitos, kCicloParentesis, kiNumSimbolos - iFinDigitos);
    m_sSimbolos[kiNumSimbolos] = '\0';
    return 1;
}

namespace {

// A pool as Generar reads it: a symbol pick takes position (draw mod 100), an operand
// draw position (draw mod S) among the S operand symbols.
struct SPoolVariable {
    const char* sSimbolos;
    uint32_t iNumOperandos;

    char Simbolo(uint32_t iDraw) const { return sSimbolos[iDraw % kiNumSimbolos]; }
    char Operando(uint32_t iDraw) const { return sSimbolos[iDraw % iNumOperandos]; }
};

// The pool of a mixture fixed at compile time, built once from PrepararSimbolos, as a
// table from every value a draw can take to the symbol it picks: one load instead of a
// remainder by 100 for the most frequent draw. S is a constant, so that the remainder of
// an operand draw is a multiplication instead of a division.
template <const SMezcla& kMezcla>
struct SPoolFijo {
    static constexpr uint32_t kiNumOperandos = kMezcla.iNumDigitos + kMezcla.iNumX + kMezcla.iNumY;
    static_assert(kiNumOperandos > 0 && kiNumOperandos <= kiNumSimbolos, "a pool with operands");

    char aSimboloDeDraw[kiAzarMaximo + 1];
    char sSimbolos[kiNumSimbolos + 1];

    SPoolFijo() {
        CGenerador oGenerador;
        oGenerador.PrepararSimbolos(kMezcla.iNumDigitos, kMezcla.iNumX, kMezcla.iNumY,
                                    kMezcla.iNumParentesis);
        std::memcpy(sSimbolos, oGenerador.m_sSimbolos, sizeof sSimbolos);
        // Position (draw mod 100) for every draw: the pool over and over, a block at a time.
        for (size_t iDraw = 0; iDraw < sizeof aSimboloDeDraw; iDraw += kiNumSimbolos) {
            std::memcpy(aSimboloDeDraw + iDraw, sSimbolos,
                        std::min<size_t>(kiNumSimbolos, sizeof aSimboloDeDraw - iDraw));
        }
    }

    char Simbolo(uint32_t iDraw) const { return aSimboloDeDraw[iDraw]; }
    char Operando(uint32_t iDraw) const { return sSimbolos[iDraw % kiNumOperandos]; }
};

template <const SMezcla& kMezcla>
const SPoolFijo<kMezcla>& PoolFijo() {
    static const SPoolFijo<kMezcla> oPool;
    return oPool;
}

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

uint32_t GenerarTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return Escribir(PoolFijo<kMezclaZona>(), kiLimiteDelMundo, sDestino);
}

uint32_t GenerarTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return Escribir(PoolFijo<kMezclaMaterial>(), kiLimiteDelMundo, sDestino);
}
