#include "expressions/CEvaluador.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kcMarca = '@';    // marker of the working copy and prefix of a reference
constexpr char kcAbierto = '<';  // a '(' that found no ')' after it
constexpr char kcFin = 'F';      // end mark of an operator row

// A cleaned text of at most this many characters reaches no capacity of the preparation:
// its top-level text, with the marker, fits a slot; an interior, two characters shorter,
// has room for a "0" in front; and it cannot hold more pairs than have letters.
constexpr int32_t kiMaxTextoHolgado = kiMaxTextoSlot - 1;
static_assert(kiMaxTextoHolgado + 1 <= kiMaxTextoSlot, "the top-level text and its marker");
static_assert(kiMaxTextoHolgado - 2 + 1 < kiMaxTextoSlot, "an interior and its 0");
static_assert(kiMaxTextoHolgado / 2 <= kiMaxPares, "one letter per pair");
static_assert(kiMaxTextoHolgado <= kiMaxTexto, "within the working copy");

// What each byte becomes when the text is cleaned: 0 when it is removed, otherwise the
// byte itself, lower-cased. The terminator maps to 0 too; the scan tests for it first.
struct STablaLimpieza {
    char aByte[256];
};

constexpr STablaLimpieza TablaLimpieza() {
    STablaLimpieza oTabla{};
    for (int i = 0; i < 256; ++i) {
        const auto cValor = static_cast<int8_t>(static_cast<uint8_t>(i));
        char c = static_cast<char>(cValor);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        oTabla.aByte[i] = (cValor > 30 && c != ' ') ? c : '\0';
    }
    return oTabla;
}

constexpr STablaLimpieza kaLimpieza = TablaLimpieza();

// The class of each byte to the tokeniser, and of an operand's first character to the
// value step.
enum EClase : uint8_t {
    kOtro,       // a one-character operand text; as a value, a slot's letter or nothing
    kCifra,      // a one-character operand text whose value is the digit's own
    kPunto,      // "."; a one-character operand text whose value is 0
    kX,          // the variable x
    kY,          // the variable y
    kArroba,     // a reference: the operand is the character behind it
    kOperador,   // "*", "+", "-", "/", "^"
    kTerminador  // the end of the text: the empty operand
};

struct STablaClases {
    EClase aClase[256];
};

constexpr STablaClases TablaClases() {
    STablaClases oTabla{};
    for (EClase& eClase : oTabla.aClase) {
        eClase = kOtro;
    }
    for (char c = '0'; c <= '9'; ++c) {
        oTabla.aClase[static_cast<uint8_t>(c)] = kCifra;
    }
    oTabla.aClase[static_cast<uint8_t>('.')] = kPunto;
    oTabla.aClase[static_cast<uint8_t>('x')] = kX;
    oTabla.aClase[static_cast<uint8_t>('y')] = kY;
    oTabla.aClase[static_cast<uint8_t>(kcMarca)] = kArroba;
    for (const char c : {'*', '+', '-', '/', '^'}) {
        oTabla.aClase[static_cast<uint8_t>(c)] = kOperador;
    }
    oTabla.aClase[0] = kTerminador;
    return oTabla;
}

constexpr STablaClases kaClases = TablaClases();

EClase Clase(char c) {
    return kaClases.aClase[static_cast<uint8_t>(c)];
}

// Zero of either sign, or not a number: both end the slot as a division by zero.
bool EsDivisorNulo(float fDivisor) {
    return !(fDivisor < 0.0f || fDivisor > 0.0f);
}

// The value of an operand of row k whose first character is c: a digit or "." its number,
// "x" and "y" the variables, a capital letter the value in pValores of the slot it names
// when that slot comes before slot k, so that it was computed in this evaluation; anything
// else (a letter of k or above, a lower-case letter, a stray character, the empty
// operand) 0.
float ValorOperando(char c, int8_t k, float fX, float fY, const float* pValores) {
    switch (Clase(c)) {
        case kCifra:
        case kPunto:
            return CEvaluador::ValorNumerico(c);
        case kX:
            return fX;
        case kY:
            return fY;
        default:
            break;
    }
    const uint32_t iSlot = static_cast<uint32_t>(static_cast<uint8_t>(c)) - uint32_t{'A'};
    return iSlot < static_cast<uint32_t>(k) ? pValores[iSlot] : 0.0f;
}

// The first character of every slot, one store each.
template <size_t... K>
void VaciarSlots(char (&sSlots)[kiNumSlots][kiLongitudSlot], std::index_sequence<K...>) {
    ((sSlots[K][0] = '\0'), ...);
}

// For Aplanar when nothing is to be done with a slot once it is stored.
void NadaMas(int8_t) {}

}  // namespace

float CEvaluador::Evaluar(char* sTexto, float fX, float fY) {
    Reiniciar();
    const size_t iLongitud = Normalizar(sTexto);
    if (iLongitud > static_cast<size_t>(kiMaxTextoHolgado)) {
        // Preparar, Tokenizar and Calcular in turn.
        PrepararNormalizado(sTexto, iLongitud);
        Tokenizar();
        const float fResultado = Calcular(fX, fY);
        if (m_bError == 1) {
            m_bError = 0;  // a division by zero shows to the caller only as the value 0
            return 0.0f;
        }
        return fResultado;
    }
    // A text that reaches no capacity of the preparation: each slot is tokenised and
    // computed as soon as it is stored. Slots are stored in ascending order and a slot
    // reads only the rows of its own and the values of the slots before it, so the rows
    // and values are those that Tokenizar and Calcular give. Only the rows can be beyond a
    // capacity: then the preparation goes on without them, and, as Calcular then computes
    // nothing, the values wait in aValores until every slot is done.
    float aValores[kiNumFilas];
    bool bFilasCaben = true;
    m_bError = 0;
    Aplanar(sTexto, static_cast<int32_t>(iLongitud), kcMarca, true, [&](int8_t k) {
        bFilasCaben = bFilasCaben && TokenizarYCalcular(k, fX, fY, aValores);
    });
    if (!bFilasCaben) {
        Desbordar();
        m_bError = 0;
        return 0.0f;
    }
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima; ++k) {
        m_fResultados[k] = aValores[k];
    }
    if (m_bError == 1) {
        m_bError = 0;
        return 0.0f;
    }
    return aValores[cUltima];
}

void CEvaluador::Preparar(char* sTexto) {
    Reiniciar();
    // The caller's text is cleaned whatever its length; the capacity applies to the result.
    PrepararNormalizado(sTexto, Normalizar(sTexto));
}

void CEvaluador::Reiniciar() {
    m_cUltima = 0;
    m_bDesborde = 0;
    // The slots that the flattening does not fill read empty.
    VaciarSlots(m_sSubexpresiones, std::make_index_sequence<kiNumSlots>());
}

void CEvaluador::PrepararNormalizado(const char* sTexto, size_t iLongitud) {
    if (iLongitud > static_cast<size_t>(kiMaxTexto)) {
        Desbordar();
        return;
    }
    // The working copy is the marker and the text, read where it lies; Completar follows
    // Desanidar only when Desanidar has found no capacity reached.
    if (Aplanar(sTexto, static_cast<int32_t>(iLongitud), kcMarca, false, NadaMas)) {
        Completar();
    }
}

void CEvaluador::PasarMinusculas(char* sTexto) {
    for (char* pc = sTexto; *pc != '\0'; ++pc) {
        if (*pc >= 'A' && *pc <= 'Z') {
            *pc = static_cast<char>(*pc - 'A' + 'a');
        }
    }
}

size_t CEvaluador::Limpiar(char* sTexto) {
    // The kept characters move down over the removed ones: the text never grows.
    size_t w = 0;
    for (size_t r = 0; sTexto[r] != '\0'; ++r) {
        const int8_t cValor = static_cast<int8_t>(sTexto[r]);
        if (cValor > 30 && sTexto[r] != ' ') {
            sTexto[w++] = sTexto[r];
        }
    }
    sTexto[w] = '\0';
    return w;
}

size_t CEvaluador::Normalizar(char* sTexto) {
    // Lower-casing changes only 'A' to 'Z', which cleaning keeps, so one pass that keeps a
    // byte lower-cased does both. A removed byte writes a 0 that the next kept byte or the
    // terminator overwrites: w never passes r.
    size_t w = 0;
    size_t r = 0;
    for (; sTexto[r] != '\0'; ++r) {
        const char c = kaLimpieza.aByte[static_cast<uint8_t>(sTexto[r])];
        sTexto[w] = c;
        w += c != '\0' ? 1 : 0;
    }
    sTexto[w] = '\0';
    if (w != r) {
        // What lies behind the new terminator is what the two passes leave there: the
        // rest of the text lower-cased.
        PasarMinusculas(sTexto + w + 1);
    }
    return w;
}

void CEvaluador::Desanidar(char (&sCopia)[kiLongitudCopia]) {
    const auto iLongitud = static_cast<int32_t>(strnlen(sCopia, kiLongitudCopia));
    if (iLongitud == kiLongitudCopia) {
        Desbordar();  // no terminator inside the copy
        return;
    }
    if (iLongitud == 0) {
        m_sSubexpresiones[m_cUltima][0] = '\0';  // no marker either: an empty slot
        return;
    }
    // Position 0 holds the marker and is never examined.
    if (Aplanar(sCopia + 1, iLongitud - 1, sCopia[0], false, NadaMas)) {
        // What is left, marker included, as the top-level slot holds it.
        const char* sResto = m_sSubexpresiones[m_cUltima];
        std::memcpy(sCopia, sResto, strnlen(sResto, kiLongitudSlot) + 1);
    }
}

template <class FSlot>
bool CEvaluador::Aplanar(const char* sTexto, int32_t iLongitud, char cMarca, bool bCompletar,
                         FSlot pfSlot) {
    // The text is read from right to left and what is left of it is built from right to
    // left in sResto, pResto pointing at its first character. A '(' meets the groups to
    // its right already replaced by their references, and its partner, the first ')'
    // after it, is the last one put in aCierres that no '(' has taken yet. Cutting a group
    // out writes its reference over the last two places of the group, so nothing that
    // lies to the right of it moves.
    char sResto[kiLongitudCopia];
    char* aCierres[kiMaxTexto];  // the ')' of sResto that no '(' has taken yet
    int32_t iCierres = 0;
    char* const pFin = sResto + kiLongitudCopia - 1;
    char* pResto = pFin;
    *pFin = '\0';
    for (const char* pc = sTexto + iLongitud; pc != sTexto;) {
        const char c = *--pc;
        if (c != '(') {
            *--pResto = c;
            if (c == ')') {
                aCierres[iCierres++] = pResto;
            }
            continue;
        }
        if (iCierres == 0) {
            *--pResto = kcAbierto;  // no partner: the '<' stays in the top-level text
            continue;
        }
        char* const pCierre = aCierres[--iCierres];
        const int8_t k = m_cUltima;
        if (k == kiMaxPares ||
            !GuardarSlot(k, pResto, static_cast<int32_t>(pCierre - pResto), bCompletar)) {
            Desbordar();
            return false;
        }
        pfSlot(k);
        pCierre[-1] = kcMarca;
        pCierre[0] = static_cast<char>('A' + k);
        pResto = pCierre - 1;
        m_cUltima = static_cast<int8_t>(k + 1);
    }
    // The top-level text; the marker counts towards the slot's room either way.
    const auto iResto = static_cast<int32_t>(pFin - pResto);
    if (iResto + 1 > kiMaxTextoSlot) {
        Desbordar();
        return false;
    }
    if (!bCompletar) {
        *--pResto = cMarca;
    }
    if (!GuardarSlot(m_cUltima, pResto, static_cast<int32_t>(pFin - pResto), bCompletar)) {
        Desbordar();
        return false;
    }
    if (bCompletar) {
        // Completar takes the marker off by moving the text down one place, which leaves
        // the terminator of the marked text one place behind the new one: the slot's bytes
        // are those of the steps one after the other.
        m_sSubexpresiones[m_cUltima][iResto + 1] = '\0';
    }
    pfSlot(m_cUltima);
    return true;
}

inline bool CEvaluador::GuardarSlot(int32_t k, const char* sTexto, int32_t iLongitud,
                                    bool bCompletar) {
    if (iLongitud > kiMaxTextoSlot) {
        return false;
    }
    char* pSlot = m_sSubexpresiones[k];
    // An empty text is followed by its ')' or the terminator, never by "-".
    if (bCompletar && sTexto[0] == '-') {
        if (iLongitud == kiMaxTextoSlot) {
            return false;  // no room for the "0"
        }
        *pSlot++ = '0';
    }
    for (const char* const pFin = sTexto + iLongitud; sTexto != pFin;) {
        *pSlot++ = *sTexto++;
    }
    *pSlot = '\0';
    return true;
}

void CEvaluador::Completar() {
    CopiarResto(m_sSubexpresiones[m_cUltima], 2);  // the marker goes
    for (int32_t k = 0; k <= m_cUltima; ++k) {
        if (m_sSubexpresiones[k][0] != '-') {
            continue;
        }
        if (strnlen(m_sSubexpresiones[k], kiLongitudSlot) == kiMaxTextoSlot) {
            Desbordar();  // no room for the "0"
            return;
        }
        AnteponerCero(k);
    }
}

void CEvaluador::Tokenizar() {
    if (m_bDesborde != 0) {
        return;
    }
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima; ++k) {
        if (!TokenizarFila(m_sSubexpresiones[k], k)) {
            Desbordar();
            return;
        }
    }
}

void CEvaluador::TokenizarSubexpresion(const char* sTexto, int8_t k) {
    if (!TokenizarFila(sTexto, k)) {
        Desbordar();
    }
}

inline bool CEvaluador::TokenizarFila(const char* sTexto, int8_t k) {
    return TokenizarDesde(k, sTexto, m_sOperandos[k], m_cOperadores[k]);
}

inline bool CEvaluador::TokenizarDesde(int8_t k, const char* pc,
                                       char (*pOperando)[kiLongitudOperando], char* pOperador) {
    char(*const pFinOperandos)[kiLongitudOperando] = m_sOperandos[k] + kiEntradasOperandos;
    char* const pFinOperadores = m_cOperadores[k] + kiMaxOperadores;
    for (;; ++pc) {
        const char c = *pc;
        const EClase eClase = Clase(c);
        if (eClase == kOperador) {
            if (pOperador == pFinOperadores) {
                return false;
            }
            *pOperador++ = c;
            continue;
        }
        if (pOperando == pFinOperandos) {
            return false;
        }
        if (eClase == kX || eClase == kY) {
            (*pOperando++)[0] = c;
            continue;
        }
        if (eClase == kArroba) {
            (*pOperando++)[0] = pc[1];
            if (pc[1] != '\0') {
                ++pc;  // the letter is taken; a terminator is not skipped
            }
            continue;
        }
        (*pOperando)[0] = c;
        (*pOperando)[1] = '\0';
        ++pOperando;
        if (eClase == kTerminador) {
            break;
        }
    }
    // Operator g stands between operands g and g + 1: every operand up to the one behind
    // the last operator is read, also where the text left a gap.
    char(*const pUltimoLeido)[kiLongitudOperando] =
        m_sOperandos[k] + (pOperador - m_cOperadores[k]);
    for (; pOperando <= pUltimoLeido; ++pOperando) {
        (*pOperando)[0] = '\0';
    }
    *pOperador = kcFin;
    return true;
}

bool CEvaluador::TokenizarYCalcular(int8_t k, float fX, float fY, float* pValores) {
    // While operands and operators alternate, operand g is the g-th operand of the text and
    // operator g the g-th operator, so the value can be computed in the scan that fills
    // the rows, in the order of CalcularFila: each operator waits for the operand behind
    // it. When they stop alternating, or a divisor is zero, TokenizarDesde fills the rest
    // of the rows; the value is then that of CalcularFila, whose walk repeats this one up
    // to that point: 0 after the zero divisor, otherwise computed from the rows.
    const char* pc = m_sSubexpresiones[k];  // the next character not yet taken
    char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];
    char(*const pFinOperandos)[kiLongitudOperando] = pOperando + kiEntradasOperandos;
    char* pOperador = m_cOperadores[k];
    char* const pFinOperadores = pOperador + kiMaxOperadores;
    double dSuma = -0.0;     // as in CalcularFila
    char cAditivo = '+';     // the additive operator in front of the current term
    float fProducto = 1.0f;  // the term's chains before the current one, multiplied
    float fCociente = 1.0f;  // the current chain; 1 times 1 leaves the first operand alone
    char cPendiente = '*';   // the operator that waits for the next operand
    bool bFilas = false;     // the rows are complete
    bool bCero = false;      // a divisor was zero
    for (;;) {
        // An operand.
        char c = *pc;
        EClase eClase = Clase(c);
        if (eClase == kOperador) {
            break;  // two operators side by side, or one at the start
        }
        if (pOperando == pFinOperandos) {
            return false;
        }
        if (eClase == kArroba) {
            c = pc[1];
            (*pOperando)[0] = c;
            pc += c != '\0' ? 2 : 1;  // the letter is taken; a terminator is not skipped
        } else {
            (*pOperando)[0] = c;
            if (eClase != kX && eClase != kY) {
                (*pOperando)[1] = '\0';
            }
            if (eClase != kTerminador) {
                ++pc;
            }
        }
        ++pOperando;
        if (eClase == kTerminador) {
            *pOperador = kcFin;  // alternating to the end: no operand is missing
            bFilas = true;
        }
        const float fValor = ValorOperando(c, k, fX, fY, pValores);
        if (cPendiente == '/') {
            if (EsDivisorNulo(fValor)) {
                m_bError = 1;
                bCero = true;
                break;
            }
            fCociente = fCociente / fValor;
        } else {
            fProducto = fProducto * fCociente;
            if (cPendiente != '*') {
                if (cAditivo == '+') {
                    dSuma += fProducto;
                } else if (cAditivo == '-') {
                    dSuma -= fProducto;
                }  // "^": the term behind it drops out
                cAditivo = cPendiente;
                fProducto = 1.0f;
            }
            fCociente = fValor;
        }
        if (bFilas) {
            break;
        }
        // An operator, or the end of the text.
        c = *pc;
        eClase = Clase(c);
        if (eClase == kTerminador) {
            if (pOperando == pFinOperandos) {
                return false;
            }
            (*pOperando)[0] = '\0';
            (*pOperando)[1] = '\0';
            *pOperador = kcFin;
            bFilas = true;
            break;
        }
        if (eClase != kOperador) {
            break;  // two operands side by side
        }
        if (pOperador == pFinOperadores) {
            return false;
        }
        *pOperador++ = c;
        cPendiente = c;
        ++pc;
    }
    if (!bFilas && !TokenizarDesde(k, pc, pOperando, pOperador)) {
        return false;
    }
    if (bCero) {
        pValores[k] = 0.0f;
        return true;
    }
    if (!bFilas) {
        pValores[k] = static_cast<float>(CalcularFila(k, fX, fY, pValores));
        return true;
    }
    fProducto = fProducto * fCociente;
    if (cAditivo == '+') {
        dSuma += fProducto;
    } else if (cAditivo == '-') {
        dSuma -= fProducto;
    }
    pValores[k] = static_cast<float>(dSuma);
    return true;
}

float CEvaluador::Calcular(float fX, float fY) {
    m_bError = 0;
    if (m_bDesborde != 0) {
        m_bError = 1;  // beyond the capacities: nothing is computed, as after a zero divisor
        return 0.0f;
    }
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima; ++k) {
        m_fResultados[k] = static_cast<float>(CalcularFila(k, fX, fY, m_fResultados));
    }
    if (m_bError != 0) {
        return 0.0f;
    }
    return m_fResultados[cUltima];
}

double CEvaluador::CalcularSubexpresion(int8_t k, float fX, float fY) {
    return CalcularFila(k, fX, fY, m_fResultados);
}

__attribute__((always_inline)) inline double CEvaluador::CalcularFila(int8_t k, float fX, float fY,
                                                                      const float* pValores) {
    // One walk over the row: each term is complete (its divisions, then its
    // multiplications) before it is added, which is the order of the three passes. Operand
    // g is read just before operator g, so the two rows advance together.
    const char* pOperador = m_cOperadores[k];
    const char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];
    // The sum starts from -0, to which adding any value gives that value itself (-0 and
    // not-a-number included): the first term is taken as it is.
    double dSuma = -0.0;
    char cAditivo = '+';     // the additive operator in front of the current term
    float fProducto = 1.0f;  // the term's chains before the current one, multiplied
    float fCociente = ValorOperando((*pOperando++)[0], k, fX, fY, pValores);  // the chain
    for (;;) {
        const char cOperador = *pOperador++;
        if (cOperador == '/') {
            const float fDivisor = ValorOperando((*pOperando++)[0], k, fX, fY, pValores);
            if (EsDivisorNulo(fDivisor)) {
                m_bError = 1;
                return 0.0;
            }
            fCociente = fCociente / fDivisor;
            continue;
        }
        // The chain is complete; 1 times the first chain of a term is that chain exactly.
        fProducto = fProducto * fCociente;
        if (cOperador != '*') {
            if (cAditivo == '+') {
                dSuma += fProducto;
            } else if (cAditivo == '-') {
                dSuma -= fProducto;
            }  // "^": the term behind it drops out
            if (cOperador == kcFin) {
                return dSuma;
            }
            cAditivo = cOperador;
            fProducto = 1.0f;
        }
        fCociente = ValorOperando((*pOperando++)[0], k, fX, fY, pValores);
    }
}

float CEvaluador::ValorNumerico(char cCifra) {
    if (cCifra >= '0' && cCifra <= '9') {
        return static_cast<float>(cCifra - '0');
    }
    return 0.0f;
}

void CEvaluador::Desbordar() {
    for (int32_t k = 0; k <= m_cUltima && k < kiNumSlots; ++k) {
        m_sSubexpresiones[k][0] = '\0';
    }
    m_cUltima = 0;
    m_bDesborde = 1;
}

void CEvaluador::CopiarResto(char (&sTexto)[kiLongitudSlot], int32_t iPos) {
    int32_t r = 0;
    while (r < iPos - 1 && sTexto[r] != '\0') {
        ++r;  // a text shorter than iPos - 1 leaves nothing
    }
    int32_t w = 0;
    for (; sTexto[r] != '\0'; ++r) {
        sTexto[w++] = sTexto[r];
    }
    sTexto[w] = '\0';
}

void CEvaluador::AnteponerCero(int32_t k) {
    char(&sTexto)[kiLongitudSlot] = m_sSubexpresiones[k];
    const int32_t iLongitud = static_cast<int32_t>(strnlen(sTexto, kiLongitudSlot));
    for (int32_t i = iLongitud; i >= 0; --i) {
        sTexto[i + 1] = sTexto[i];
    }
    sTexto[0] = '0';
}
