#pragma once

#include <cstdint>

// Writes one random arithmetic expression as text, from a pool of 100 symbols whose mix of
// "x", "y", digits and parentheses decides what the text is made of. Every choice is a draw
// from the thread's random source, in a fixed number and order.

constexpr uint32_t kiNumSimbolos = 100;  // symbols in a pool
constexpr uint32_t kiMaxAbiertos = 20;   // parentheses open at once, at most
constexpr uint32_t kiLongitudSalida = 130;
constexpr uint32_t kiSalidaBorrada = 50;  // leading characters of m_sSalida cleared per text

// A text is at most iLimite + kiExcesoMaximo characters long: the last pass of the loop can
// open kiMaxAbiertos parentheses and add an operand and an operator, then come the final
// operand and the closing run.
constexpr uint32_t kiExcesoMaximo = 2 * kiMaxAbiertos + 3;
// Largest iLimite whose texts, with their terminator, fit m_sSalida; a larger one is
// taken as this one.
constexpr uint32_t kiLimiteMaximo = kiLongitudSalida - 1 - kiExcesoMaximo;
// The length bound that every zone and material of a world gives Generar.
constexpr uint32_t kiLimiteDelMundo = 10;
// The longest text of that bound.
constexpr uint32_t kiLongitudMaximaTexto = kiLimiteDelMundo + kiExcesoMaximo;

// A pool's four counts, in the order PrepararSimbolos and Generar take them.
struct SMezcla {
    uint32_t iNumDigitos;
    uint32_t iNumX;
    uint32_t iNumY;
    uint32_t iNumParentesis;
};
// Zones draw x, y and digits alike, and parentheses for a quarter of the pool.
constexpr SMezcla kMezclaZona = {25, 25, 25, 25};
// Behaviours are expressions in x alone: the pool holds no "y".
constexpr SMezcla kMezclaMaterial = {33, 33, 0, 34};

class CGenerador {
  public:
    // Fills the pool: iNumX "x", then iNumY "y", then iNumDigitos digits cycling "1" to "9",
    // then "(" and ")" alternating in the positions left. Returns 1, or -1 without writing
    // anything when the four counts do not add up to 100.
    int32_t PrepararSimbolos(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                             uint32_t iNumParentesis);

    // Writes one expression into m_sSalida, NUL-terminated. The counts must be those given
    // to PrepararSimbolos; only their operand total and iLimite matter. A pool without
    // operands (iNumDigitos + iNumX + iNumY of 0 or above 100) gives the empty text and
    // draws nothing.
    void Generar(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY, uint32_t iNumParentesis,
                 uint32_t iLimite);

    char m_sSalida[kiLongitudSalida];
    char m_sSimbolos[kiNumSimbolos + 1];
};

// What a fresh CGenerador leaves in m_sSalida after PrepararSimbolos and Generar with the
// counts of a zone (or of a material) and kiLimiteDelMundo, from the same draws of the
// thread's random source, written straight into sDestino with its terminator. The pool is
// built in for each kind, and the random state is held in a local for the whole text.
// The characters after the terminator are not kept. Returns the text's length.
uint32_t GenerarTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1]);
uint32_t GenerarTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1]);
// The same texts from the state iEstado, which each leaves after its draws; the thread's
// state is not touched.
uint32_t EscribirTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1], uint32_t& iEstado);
uint32_t EscribirTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1], uint32_t& iEstado);
