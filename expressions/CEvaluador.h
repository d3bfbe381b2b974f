#pragma once

#include <cstddef>
#include <cstdint>

// Computes an expression text at a point (x, y). The rules, in the order of the reference
// form: Preparar lower-cases and cleans the caller's text in place, then cuts every
// parenthesised group out into a slot of its own, named by a letter, and leaves in the
// group's place a reference: "@" and that letter. Tokenizar splits every slot into
// one-character operands and operators; Calcular computes the slots in ascending order,
// each with divisions first, then multiplications, then additions and subtractions, so
// that every reference reads a slot computed before it.
//
// Evaluar gives the value those three operations give, and the same rewritten text, but
// for nearly every text in one walk over the cleaned text that keeps no table (see
// expressions/Recorrido.h); the others go through the three operations.
//
// Capacities. Every table of the object and every buffer of an evaluation is sized by one
// of the names below, and the step that fills it checks the name before it writes. A text
// beyond any of them is not computed at all: Desbordar marks it, and the whole expression
// evaluates to 0, exactly as after a division by zero (Calcular returns 0 with m_bError
// set; Evaluar clears m_bError and returns 0). The caller's text is cleaned all the same.
// No operation takes heap memory: every temporary buffer is an automatic array.

// Characters of the cleaned text: the working copy holds the marker, the text and a
// terminator, and its positions must fit a signed 8-bit value.
constexpr int32_t kiMaxTexto = 126;
constexpr int32_t kiLongitudCopia = 1 + kiMaxTexto + 1;

// Matched pairs of parentheses: one referenced slot each, named 'A' to 'Z'. Parentheses
// that find no partner are left in the top-level text and take no slot.
constexpr int32_t kiMaxPares = 26;

// The slot array, and the characters one slot text may hold at every step. The top-level
// text is stored with its marker until Completar removes it, so it may have 48 characters
// of its own; a text that begins with "-" must leave room for the "0" put in front of it.
constexpr int32_t kiNumSlots = 30;
constexpr int32_t kiLongitudSlot = 50;
constexpr int32_t kiMaxTextoSlot = kiLongitudSlot - 1;

// Rows of the operand, operator and result tables: the referenced slots and the top-level
// one.
constexpr int32_t kiNumFilas = kiMaxPares + 1;

// Operands of one slot, and the entries of its row, which also hold the empty operand
// that the terminator of the text produces. Only two characters of an entry are used.
constexpr int32_t kiMaxOperandos = 19;
constexpr int32_t kiEntradasOperandos = kiMaxOperandos + 1;
constexpr int32_t kiLongitudOperando = 10;

// Operators of one slot; the row also holds the end mark.
constexpr int32_t kiMaxOperadores = 19;
constexpr int32_t kiLongitudFilaOperadores = 27;

// A cleaned text of at most this many characters in which operands and operators
// alternate reaches no capacity, so the walk needs to check none. A slot text of n
// characters then holds at most n / 2 operators and n / 2 + 1 operands, counting the "0"
// put in front of a leading "-" (each group counts once, in at least three characters of
// the text and two of the slot); the top-level text with its marker fits a slot, and the
// text cannot hold more pairs than there are letters.
constexpr int32_t kiMaxTextoRecorrido = 37;

static_assert(kiMaxTextoRecorrido / 2 + 1 <= kiMaxOperandos, "operands of a slot text");
static_assert(kiMaxTextoRecorrido / 2 <= kiMaxOperadores, "operators of a slot text");
static_assert(kiMaxTextoRecorrido + 1 <= kiMaxTextoSlot, "a top-level text and its marker");
static_assert(kiMaxTextoRecorrido / 2 <= kiMaxPares, "one letter per pair");
static_assert(kiMaxTextoRecorrido <= kiMaxTexto, "the cleaned text");
static_assert(kiLongitudCopia - 1 <= INT8_MAX, "positions of the working copy fit 8 bits");
static_assert('A' + kiMaxPares - 1 == 'Z', "one capital letter per referenced slot");
static_assert(kiNumFilas <= kiNumSlots, "every table row has its slot");
static_assert(kiMaxOperadores + 1 <= kiLongitudFilaOperadores, "operators and the end mark");
static_assert(kiMaxOperadores < kiEntradasOperandos,
              "every operand position that an operator row reaches has its entry");

// The points that one walk of EvaluarEnPuntos computes at once, one lane each: a few more
// than a zone text is evaluated at in a world. More points are taken in groups of this
// many, each group one walk.
constexpr uint32_t kiCarriles = 8;
// Fewer points than this go through Evaluar at each: a walk computes all its lanes, which
// costs more than one or two evaluations.
constexpr uint32_t kiMinPuntosEnCarriles = 3;

class CEvaluador {
  public:
    // The value of sTexto at (fX, fY); 0 after a division by zero or when the text is
    // beyond the capacities. Rewrites sTexto in place, lower-cased and cleaned, exactly as
    // Preparar does. m_bError is 0 on return. The result depends only on the text, fX and
    // fY, never on an earlier evaluation. It is the value of Preparar, Tokenizar, Calcular
    // and the error rule, bit for bit (save which of two not-a-number operands an
    // operation carries on, which follows the operand order the compiler picks). The
    // slots, rows and stored values those leave are not promised after Evaluar, which for
    // most texts writes none of them.
    float Evaluar(char* sTexto, float fX, float fY);

    // Evaluar at iNumPuntos points in turn: afValores[i] is, bit for bit, what
    // Evaluar(sTexto, afX[i], afY[i]) gives there, save where both operands of an addition
    // or a product are not numbers with different bits: the result is one of the two, and
    // which follows the operand order that each form's compiled code gives them (the
    // processor carries on the first), which may differ between the forms and between
    // builds. Where every not-a-number that can arise has the same bits (no coordinate is
    // one, or each that is one is the one an invalid operation makes), the bits are the
    // same. sTexto is left as those calls leave it (untouched when there are no points);
    // m_bError is 0 on return. From kiMinPuntosEnCarriles points on, a text that the walk
    // takes is walked once for every kiCarriles points, with the points' values in lanes;
    // any other goes through Evaluar at each point.
    void EvaluarEnPuntos(char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                         float* afValores);

    // Preparation. Resets m_cUltima, m_bDesborde and the first character of every slot,
    // then does what PasarMinusculas, Limpiar, a working copy ("@", the cleaned text, a
    // terminator), Desanidar and Completar do in turn, with one pass for the first two
    // (Normalizar) and the working copy read in place (Aplanar). Afterwards slots 0 to
    // m_cUltima - 1 hold the interiors of the matched groups in the order they were cut
    // out, slot m_cUltima the top-level text, and the slots above it are empty.
    void Preparar(char* sTexto);

    // Lower-cases 'A' to 'Z' in place; every other byte stays as it is.
    static void PasarMinusculas(char* sTexto);

    // Removes, in place, every byte whose value as a signed 8-bit number is 30 or less
    // (0x01 to 0x1E and 0x80 to 0xFF) and the space; keeps 0x1F and 0x21 to 0x7F. Returns
    // the cleaned length. Works on texts of any length.
    static size_t Limpiar(char* sTexto);

    // Cuts the groups out of the working copy, whose position 0 holds the marker: the
    // rightmost '(' first, paired with the first ')' after it, its interior copied into
    // slot m_cUltima and replaced in the copy by the slot's reference. A '(' with no ')'
    // after it becomes '<' and stays. Finally copies what is left, marker included, into
    // slot m_cUltima, and, unless the copy is beyond a capacity, over the copy.
    void Desanidar(char (&sCopia)[kiLongitudCopia]);

    // Removes the marker from the top-level slot and puts "0" in front of every slot text
    // that begins with "-".
    void Completar();

    // Splits slots 0 to m_cUltima into their rows of operands and operators.
    void Tokenizar();

    // Fills operand row k and operator row k from sTexto, one class per character:
    //   "*", "+", "-", "/", "^"  operator, in the next operator entry;
    //   "@"                      reference: the next operand is the character behind it,
    //                            which is then skipped;
    //   "x", "y"                 variable, in the next operand entry;
    //   anything else            a one-character text in the next operand entry: digits,
    //                            ".", stray characters, and the terminator as the empty
    //                            text, which ends the scan.
    // An "@" that ends the text has no letter behind it: its operand is the terminator
    // itself, which reads 0, nothing is skipped, and the terminator is visited as usual.
    // Then the end mark 'F' follows the last operator. When the text has fewer operands
    // than its operators pair with, the missing ones are written as empty operands, so
    // every operand that Calcular reads was written by this scan. A text beyond the
    // capacities of the rows is marked by Desbordar. k is a row, 0 to kiNumFilas - 1.
    void TokenizarSubexpresion(const char* sTexto, int8_t k);

    // Computes slots 0 to m_cUltima in ascending order into m_fResultados, also after a
    // division by zero. Returns the last slot's value, or 0 (with m_bError at 1) after a
    // division by zero in any slot or when the text is beyond the capacities.
    float Calcular(float fX, float fY);

    // The value of slot k, in double precision, from its rows: Suma of
    // expressions/Reglas.h on its operands and operators in turn, as the walk runs it on
    // the text. A divisor that is zero of either sign or not a number sets m_bError and
    // gives 0.
    double CalcularSubexpresion(int8_t k, float fX, float fY);

    // The value of a numeric operand, a digit or ".": the digit's own value, and 0 for a
    // lone "." (no digit to convert). Exact, without locales; 0 for any other character.
    static constexpr float ValorNumerico(char cCifra) {
        return cCifra >= '0' && cCifra <= '9' ? static_cast<float>(cCifra - '0') : 0.0f;
    }

    uint8_t m_bError;  // 1 after a division by zero in the current Calcular
    char m_sSubexpresiones[kiNumSlots][kiLongitudSlot];
    int8_t m_cUltima;  // index of the top-level slot: the number of matched pairs
    char m_sOperandos[kiNumFilas][kiEntradasOperandos][kiLongitudOperando];
    char m_cOperadores[kiNumFilas][kiLongitudFilaOperadores];
    float m_fResultados[kiNumFilas];
    uint8_t m_bDesborde;  // 1 when the current text is beyond a capacity

  private:
    // Evaluar for a text that the walk does not take as it stands: cleaned, then walked
    // again or, failing that, through Preparar, Tokenizar and Calcular.
    // Kept out of line: inlined into Evaluar, it would make every call of the walk save and
    // restore the registers the long way needs.
    [[gnu::noinline]] float EvaluarLimpio(char* sTexto, float fX, float fY);

    // PasarMinusculas and Limpiar in one pass: every byte that Limpiar keeps, lower-cased,
    // moved down over the removed ones. Returns the cleaned length.
    static size_t Normalizar(char* sTexto);

    // Marks the text as beyond a capacity and leaves an empty expression: m_cUltima 0 and
    // the slots written so far emptied again.
    void Desbordar();

    // Desanidar on a working copy made of the marker cMarca followed by the iLongitud
    // characters of sTexto, which is only read. The text is scanned once, from right to
    // left, which meets the '(' in the order in which Desanidar takes them. Returns false,
    // after Desbordar, when the text is beyond a capacity.
    bool Aplanar(const char* sTexto, int32_t iLongitud, char cMarca);

    // Stores the iLongitud characters of sTexto as slot k. False, with nothing stored,
    // when the slot has no room for them.
    bool GuardarSlot(int32_t k, const char* sTexto, int32_t iLongitud);

    // Copies sTexto from 1-based position iPos to its terminator over the start of the
    // same slot: the slot's text without its first iPos - 1 characters.
    static void CopiarResto(char (&sTexto)[kiLongitudSlot], int32_t iPos);

    // Puts "0" in front of the text of slot k.
    void AnteponerCero(int32_t k);
};
