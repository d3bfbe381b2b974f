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

// One of the 100 pool positions.
char CGenerador::SimboloAlAzar() const {
    return m_sSimbolos[static_cast<uint32_t>(SacarAzar()) % kiNumSimbolos];
}

// One of the first iNumOperandos pool positions, all operand symbols.
char CGenerador::OperandoAlAzar(uint32_t iNumOperandos) const {
    return m_sSimbolos[static_cast<uint32_t>(SacarAzar()) % iNumOperandos];
}

char CGenerador::OperadorAlAzar() {
    return kcOperadores[static_cast<uint32_t>(SacarAzar()) % std::size(kcOperadores)];
}

void CGenerador::Generar(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                         uint32_t /*iNumParentesis*/, uint32_t iLimite) {
    std::memset(m_sSalida, '\0', kiSalidaBorrada);
    const uint32_t iNumOperandos = iNumDigitos + iNumX + iNumY;
    if (iNumOperandos == 0 || iNumOperandos > kiNumSimbolos) {
        return;  // no operand to write: the empty text
    }
    iLimite = std::min(iLimite, kiLimiteMaximo);

    uint32_t p = 0;          // write position
    uint32_t iAbiertos = 0;  // parentheses opened and not yet closed
    while (p <= iLimite) {
        // Open parentheses until an operand comes up; with the maximum open, a
        // parenthesis symbol is replaced by an operand drawn from the operand block.
        char cSimbolo = SimboloAlAzar();
        while (EsParentesis(cSimbolo) && iAbiertos < kiMaxAbiertos) {
            m_sSalida[p++] = '(';
            ++iAbiertos;
            cSimbolo = SimboloAlAzar();
        }
        if (EsParentesis(cSimbolo)) {
            cSimbolo = OperandoAlAzar(iNumOperandos);
        }
        m_sSalida[p] = cSimbolo;

        // A close pick is drawn after every operand, even with nothing open.
        if (SimboloAlAzar() == ')' && iAbiertos > 0) {
            m_sSalida[++p] = ')';
            --iAbiertos;
        }
        m_sSalida[++p] = OperadorAlAzar();
        ++p;
    }
    m_sSalida[p++] = OperandoAlAzar(iNumOperandos);
    while (iAbiertos > 0) {
        m_sSalida[p++] = ')';
        --iAbiertos;
    }
    // Texts of 51 or 53 characters run past the cleared part: terminate every text here.
    m_sSalida[p] = '\0';
}
