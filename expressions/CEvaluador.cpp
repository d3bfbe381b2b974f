#include "expressions/CEvaluador.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kcMarca = '@';    // marker of the working copy and prefix of a reference
constexpr char kcAbierto = '<';  // a '(' that found no ')' after it
constexpr char kcFin = 'F';      // end mark of an operator row

// What each byte becomes when the text is cleaned: 0 when it is removed, otherwise the
// byte itself, lower-cased. The terminator's entry is 1, a byte that cleaning removes, so
// that it differs from the terminator like every byte that cleaning changes.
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
    oTabla.aByte[0] = '\x01';
    return oTabla;
}

constexpr STablaLimpieza kaLimpieza = TablaLimpieza();

char Limpio(char c) {
    return kaLimpieza.aByte[static_cast<uint8_t>(c)];
}

// The class of each byte to the tokeniser, and of an operand's first character to the
// value step.
enum EClase : uint8_t {
    kOtro,        // a one-character operand text; as a value, a slot's letter or nothing
    kCifra,       // a one-character operand text whose value is the digit's own
    kPunto,       // "."; a one-character operand text whose value is 0
    kX,           // the variable x
    kY,           // the variable y
    kArroba,      // a reference: the operand is the character behind it
    kOperador,    // "*", "+", "-", "/", "^"
    kTerminador,  // the end of the text: the empty operand
    kAbre,        // "(": to the tokeniser and the value step, like kOtro
    kCierra       // ")": likewise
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
    oTabla.aClase[static_cast<uint8_t>('(')] = kAbre;
    oTabla.aClase[static_cast<uint8_t>(')')] = kCierra;
    return oTabla;
}

constexpr STablaClases kaClases = TablaClases();

EClase Clase(char c) {
    return kaClases.aClase[static_cast<uint8_t>(c)];
}

// What the first walk of EvaluarCorto makes of each byte: a step in the depth of the
// parentheses, and whether the walk stops there (the terminator, an "@", which sends the
// text the long way, and a byte that cleaning removes or lower-cases).
struct SExploracion {
    int8_t iPaso;  // +1 for "(", -1 for ")"
    uint8_t bAbre;
    uint8_t bAlto;
    uint8_t iRelleno;  // four bytes an entry, for the indexing
};

struct STablaExploracion {
    SExploracion aByte[256];
};

constexpr STablaExploracion TablaExploracion() {
    STablaExploracion oTabla{};
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<char>(static_cast<uint8_t>(i));
        SExploracion& oByte = oTabla.aByte[i];
        oByte.iPaso = static_cast<int8_t>(c == '(' ? 1 : c == ')' ? -1 : 0);
        oByte.bAbre = c == '(' ? 1 : 0;
        oByte.bAlto = i == 0 || c == kcMarca || kaLimpieza.aByte[i] != c ? 1 : 0;
    }
    return oTabla;
}

constexpr STablaExploracion kaExploracion = TablaExploracion();

// How the second walk of EvaluarCorto files an operand character other than "(": whether
// it is one at all (not an operator, a ")" or the terminator), whether it is kept as a
// one-character text or as the character alone, and its value: that of a digit (0 for
// "." and stray characters, which name no slot in a cleaned text), x or y.
enum EFuente : uint8_t { kDeCifra, kDeX, kDeY };

struct SOperando {
    float fCifra;  // ValorNumerico of the character
    uint8_t bOperando;
    uint8_t bTexto;
    EFuente eFuente;
};

struct STablaOperandos {
    SOperando aByte[256];
};

constexpr STablaOperandos TablaOperandos() {
    STablaOperandos oTabla{};
    for (int i = 0; i < 256; ++i) {
        const EClase eClase = kaClases.aClase[i];
        SOperando& oOperando = oTabla.aByte[i];
        oOperando.bOperando =
            eClase == kCifra || eClase == kPunto || eClase == kOtro || eClase == kX || eClase == kY
                ? 1
                : 0;
        oOperando.bTexto = eClase == kX || eClase == kY ? 0 : 1;
        oOperando.eFuente = eClase == kX ? kDeX : eClase == kY ? kDeY : kDeCifra;
        oOperando.fCifra = CEvaluador::ValorNumerico(static_cast<char>(i));
    }
    return oTabla;
}

constexpr STablaOperandos kaOperandos = TablaOperandos();

// Zero of either sign, or not a number: both end the slot as a division by zero.
bool EsDivisorNulo(float fDivisor) {
    return !(fDivisor < 0.0f || fDivisor > 0.0f);
}

// The value that slot k reads for a reference to the slot named c: the value in pValores
// of a slot before k, computed in this evaluation; 0 for anything else (a letter of k or
// above, a lower-case letter, a stray character, the empty operand).
float Referencia(char c, int8_t k, const float* pValores) {
    const uint32_t iSlot = static_cast<uint32_t>(static_cast<uint8_t>(c)) - uint32_t{'A'};
    return iSlot < static_cast<uint32_t>(k) ? pValores[iSlot] : 0.0f;
}

// The value of an operand of row k whose first character is c: a digit or "." its number,
// "x" and "y" the variables, otherwise a reference.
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
            return Referencia(c, k, pValores);
    }
}

// The first character of every slot, one store each.
template <size_t... K>
void VaciarSlots(char (&sSlots)[kiNumSlots][kiLongitudSlot], std::index_sequence<K...>) {
    ((sSlots[K][0] = '\0'), ...);
}

}  // namespace

float CEvaluador::Evaluar(char* sTexto, float fX, float fY) {
    Reiniciar();
    float fResultado;
    if (!EvaluarCorto(sTexto, fX, fY, fResultado)) {
        Reiniciar();
        PrepararNormalizado(sTexto, Normalizar(sTexto));
        Tokenizar();
        fResultado = Calcular(fX, fY);
    }
    if (m_bError == 1) {
        m_bError = 0;  // a division by zero shows to the caller only as the value 0
        return 0.0f;
    }
    return fResultado;
}

bool CEvaluador::EvaluarCorto(char* sTexto, float fX, float fY, float& fResultado) {
    // First walk: the length, and whether the parentheses are balanced; a text with bytes
    // to clean is cleaned first. In a balanced text Desanidar pairs every '(' with the ')'
    // that balances it, and the '(' it takes k-th, from right to left, is the k-th from
    // the right: the (iPares - 1 - k)-th from the left.
    int32_t iLongitud = 0;
    int32_t iPares = 0;
    int32_t iProfundidad = 0;
    int32_t iMinimo = 0;  // the least depth: below 0, a ')' had no '(' before it
    for (bool bLimpio = false;; bLimpio = true) {
        iPares = 0;
        iProfundidad = 0;
        iMinimo = 0;
        for (iLongitud = 0;; ++iLongitud) {
            const SExploracion& oByte =
                kaExploracion.aByte[static_cast<uint8_t>(sTexto[iLongitud])];
            if (oByte.bAlto != 0) {
                break;
            }
            iPares += oByte.bAbre;
            iProfundidad += oByte.iPaso;
            iMinimo = iProfundidad < iMinimo ? iProfundidad : iMinimo;
        }
        if (sTexto[iLongitud] == '\0' || sTexto[iLongitud] == kcMarca || bLimpio) {
            break;
        }
        Normalizar(sTexto);
    }
    if (sTexto[iLongitud] != '\0' || iProfundidad != 0 || iMinimo < 0 ||
        iLongitud > kiMaxTextoCorto) {
        return false;
    }
    // Second walk: the slots from left to right, each group's slot filled and computed by
    // a call of its own at its '(', so that its ')' comes before the rest of the enclosing
    // slot is read.
    m_bError = 0;
    m_cUltima = static_cast<int8_t>(iPares);
    SLectura oLectura{sTexto, iPares - 1, {0.0f, fX, fY}, '\0'};
    float fValor;
    if (!LlenarSlot(iPares, oLectura, fValor)) {
        return false;
    }
    fResultado = m_bError != 0 ? 0.0f : fValor;
    return true;
}

bool CEvaluador::LlenarSlot(int32_t k, SLectura& oLectura, float& fValor) {
    // The slot's text and rows are written as Desanidar, Completar and
    // TokenizarSubexpresion write them, and its value is computed as CalcularFila does,
    // in the same walk: operands and operators alternate, so operand g is the g-th operand
    // of the text and operator g the g-th operator, and each operator waits for the
    // operand behind it. A text in which they do not alternate goes the long way: what
    // has been written by then is written again, the same, by Preparar and Tokenizar.
    const char* pc = oLectura.pc;
    const bool bGrupo = k != m_cUltima;
    const bool bMenos = *pc == '-';
    char* pSlot = m_sSubexpresiones[k];
    char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];
    char* pOperador = m_cOperadores[k];
    double dSuma = -0.0;     // as in CalcularFila
    char cAditivo = '+';     // the additive operator in front of the current term
    float fProducto = 1.0f;  // the term's chains before the current one, multiplied
    float fCociente = 1.0f;  // the current chain; 1 times 1 leaves the first operand alone
    char cPendiente = '*';   // the operator that waits for the next operand
    bool bCero = false;      // a divisor was zero: the slot is 0, the rest only filed
    if (bMenos) {
        // Completar's "0", an operand of the value 0, and the "-" behind it.
        *pSlot++ = '0';
        (*pOperando)[0] = '0';
        (*pOperando)[1] = '\0';
        ++pOperando;
        fCociente = 0.0f;
        *pSlot++ = '-';
        *pOperador++ = '-';
        cPendiente = '-';
        ++pc;
    }
    for (;;) {
        // An operand.
        const char c = *pc++;
        float fOperando;
        if (c != '(') {
            // Filed without a branch on its kind: the second character of an operand
            // entry, which a variable does not touch, is written only for a one-character
            // text, the other store going to cDescarte.
            const SOperando& oOperando = kaOperandos.aByte[static_cast<uint8_t>(c)];
            if (oOperando.bOperando == 0) {
                return false;  // an operator, a ')' or the end where an operand belongs
            }
            oLectura.aFuentes[kDeCifra] = oOperando.fCifra;
            fOperando = oLectura.aFuentes[oOperando.eFuente];
            *pSlot++ = c;
            (*pOperando)[0] = c;
            char* const aSegundo[2] = {&oLectura.cDescarte, &(*pOperando)[1]};
            *aSegundo[oOperando.bTexto] = '\0';
            ++pOperando;
        } else {
            // The group's reference here, and its slot filled up to its ')'.
            const int32_t kGrupo = oLectura.iSiguiente--;
            const auto cLetra = static_cast<char>('A' + kGrupo);
            *pSlot++ = kcMarca;
            *pSlot++ = cLetra;
            (*pOperando++)[0] = cLetra;
            oLectura.pc = pc;
            if (!LlenarSlot(kGrupo, oLectura, fOperando)) {
                return false;
            }
            pc = oLectura.pc;
        }
        if (!bCero) {
            if (cPendiente == '/') {
                if (EsDivisorNulo(fOperando)) {
                    m_bError = 1;
                    bCero = true;
                } else {
                    fCociente = fCociente / fOperando;
                }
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
                fCociente = fOperando;
            }
        }
        // An operator, or the end of the slot.
        const char cSiguiente = *pc;
        if (Clase(cSiguiente) == kOperador) {
            *pSlot++ = cSiguiente;
            *pOperador++ = cSiguiente;
            cPendiente = cSiguiente;
            ++pc;
            continue;
        }
        if (cSiguiente == (bGrupo ? ')' : '\0')) {
            break;
        }
        return false;  // two operands side by side
    }
    oLectura.pc = pc + 1;  // behind the ')'
    *pSlot = '\0';
    if (!bGrupo && !bMenos) {
        // Completar takes the marker off the top-level text by moving it down one place,
        // which leaves the terminator of the marked text one place behind the new one.
        pSlot[1] = '\0';
    }
    (*pOperando)[0] = '\0';  // the terminator's empty operand, and no operand missing
    (*pOperando)[1] = '\0';
    *pOperador = kcFin;
    if (bCero) {
        fValor = 0.0f;
    } else {
        fProducto = fProducto * fCociente;
        if (cAditivo == '+') {
            dSuma += fProducto;
        } else if (cAditivo == '-') {
            dSuma -= fProducto;
        }
        fValor = static_cast<float>(dSuma);
    }
    m_fResultados[k] = fValor;
    return true;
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
    if (Aplanar(sTexto, static_cast<int32_t>(iLongitud), kcMarca)) {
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
    // byte lower-cased does both. Nothing is written up to the first byte that changes.
    size_t r = 0;
    while (Limpio(sTexto[r]) == sTexto[r]) {
        ++r;
    }
    if (sTexto[r] == '\0') {
        return r;
    }
    // From there on, a removed byte writes a 0 that the next kept byte or the terminator
    // overwrites: w never passes r.
    size_t w = r;
    for (; sTexto[r] != '\0'; ++r) {
        const char c = Limpio(sTexto[r]);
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
    if (Aplanar(sCopia + 1, iLongitud - 1, sCopia[0])) {
        // What is left, marker included, as the top-level slot holds it.
        const char* sResto = m_sSubexpresiones[m_cUltima];
        std::memcpy(sCopia, sResto, strnlen(sResto, kiLongitudSlot) + 1);
    }
}

bool CEvaluador::Aplanar(const char* sTexto, int32_t iLongitud, char cMarca) {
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
        if (k == kiMaxPares || !GuardarSlot(k, pResto, static_cast<int32_t>(pCierre - pResto))) {
            Desbordar();
            return false;
        }
        pCierre[-1] = kcMarca;
        pCierre[0] = static_cast<char>('A' + k);
        pResto = pCierre - 1;
        m_cUltima = static_cast<int8_t>(k + 1);
    }
    // The top-level text, with the marker in front.
    *--pResto = cMarca;
    if (!GuardarSlot(m_cUltima, pResto, static_cast<int32_t>(pFin - pResto))) {
        Desbordar();
        return false;
    }
    return true;
}

bool CEvaluador::GuardarSlot(int32_t k, const char* sTexto, int32_t iLongitud) {
    if (iLongitud > kiMaxTextoSlot) {
        return false;
    }
    std::memcpy(m_sSubexpresiones[k], sTexto, static_cast<size_t>(iLongitud));
    m_sSubexpresiones[k][iLongitud] = '\0';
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

bool CEvaluador::TokenizarFila(const char* sTexto, int8_t k) {
    char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];  // the next operand entry
    char(*const pFinOperandos)[kiLongitudOperando] = pOperando + kiEntradasOperandos;
    char* pOperador = m_cOperadores[k];  // the next operator entry
    char* const pFinOperadores = pOperador + kiMaxOperadores;
    for (const char* pc = sTexto;; ++pc) {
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

float CEvaluador::Calcular(float fX, float fY) {
    m_bError = 0;
    if (m_bDesborde != 0) {
        m_bError = 1;  // beyond the capacities: nothing is computed, as after a zero divisor
        return 0.0f;
    }
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima; ++k) {
        m_fResultados[k] = static_cast<float>(CalcularFila(k, fX, fY));
    }
    if (m_bError != 0) {
        return 0.0f;
    }
    return m_fResultados[cUltima];
}

double CEvaluador::CalcularSubexpresion(int8_t k, float fX, float fY) {
    return CalcularFila(k, fX, fY);
}

double CEvaluador::CalcularFila(int8_t k, float fX, float fY) {
    // One walk over the rows: each term is complete (its divisions, then its
    // multiplications) before it is added, which is the order of the three passes.
    // Operand g is taken just before operator g is read, so the two rows advance together.
    // The sum starts from -0, to which adding any value gives that value itself (-0 and
    // not-a-number included): the first term is taken as it is.
    const char* pOperador = m_cOperadores[k];
    const char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];
    auto Siguiente = [&] { return ValorOperando((*pOperando++)[0], k, fX, fY, m_fResultados); };
    double dSuma = -0.0;
    char cAditivo = '+';            // the additive operator in front of the current term
    float fProducto = 1.0f;         // the term's chains before the current one, multiplied
    float fCociente = Siguiente();  // the current chain
    for (;;) {
        const char cOperador = *pOperador++;
        if (cOperador == '/') {
            const float fDivisor = Siguiente();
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
        fCociente = Siguiente();
    }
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
