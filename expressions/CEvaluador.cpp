#include "expressions/CEvaluador.h"

#include <cstring>

namespace {

constexpr char kcMarca = '@';    // marker of the working copy and prefix of a reference
constexpr char kcAbierto = '<';  // a '(' that found no ')' after it
constexpr char kcFin = 'F';      // end mark of an operator row

bool EsOperador(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/' || c == '^';
}

// Zero of either sign, or not a number: both end the slot as a division by zero.
bool EsDivisorNulo(float fDivisor) {
    return !(fDivisor < 0.0f || fDivisor > 0.0f);
}

// Position of the first ')' after position p, before iLongitud; -1 when there is none.
int32_t BuscarCierre(const char (&sCopia)[kiLongitudCopia], int32_t p, int32_t iLongitud) {
    for (int32_t q = p + 1; q < iLongitud; ++q) {
        if (sCopia[q] == ')') {
            return q;
        }
    }
    return -1;
}

}  // namespace

float CEvaluador::Evaluar(char* sTexto, float fX, float fY) {
    Preparar(sTexto);
    Tokenizar();
    const float fResultado = Calcular(fX, fY);
    if (m_bError == 1) {
        m_bError = 0;  // a division by zero shows to the caller only as the value 0
        return 0.0f;
    }
    return fResultado;
}

void CEvaluador::Preparar(char* sTexto) {
    m_cUltima = 0;
    m_bDesborde = 0;
    for (char(&sSlot)[kiLongitudSlot] : m_sSubexpresiones) {
        sSlot[0] = '\0';  // the slots that Desanidar does not fill read empty
    }
    // The caller's text is cleaned whatever its length; the capacity applies to the result.
    PasarMinusculas(sTexto);
    const size_t iLongitud = Limpiar(sTexto);
    if (iLongitud > static_cast<size_t>(kiMaxTexto)) {
        Desbordar();
        return;
    }
    char sCopia[kiLongitudCopia];
    sCopia[0] = kcMarca;
    std::memcpy(sCopia + 1, sTexto, iLongitud + 1);
    Desanidar(sCopia);
    if (m_bDesborde == 0) {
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

void CEvaluador::Desanidar(char (&sCopia)[kiLongitudCopia]) {
    int32_t iLongitud = static_cast<int32_t>(strnlen(sCopia, kiLongitudCopia));
    if (iLongitud == kiLongitudCopia) {
        Desbordar();  // no terminator inside the copy
        return;
    }
    // Every '(' to the right of the one examined has already become a reference or a '<',
    // so the search for the next one goes on leftwards from there. Position 0 holds the
    // marker and is never examined.
    for (int32_t p = iLongitud - 1; p >= 1; --p) {
        if (sCopia[p] != '(') {
            continue;
        }
        sCopia[p] = kcAbierto;
        const int32_t q = BuscarCierre(sCopia, p, iLongitud);
        if (q < 0) {
            continue;  // no partner: the '<' stays in the top-level text
        }
        if (m_cUltima == kiMaxPares || q - p - 1 > kiMaxTextoSlot) {
            Desbordar();
            return;
        }
        CopiarTramo(m_sSubexpresiones[m_cUltima], sCopia, p + 2, q);
        const char sReferencia[3] = {kcMarca, static_cast<char>('A' + m_cUltima), '\0'};
        Sustituir(sCopia, sReferencia, p, q + 2);
        iLongitud -= q - p - 1;
        ++m_cUltima;
    }
    if (iLongitud > kiMaxTextoSlot) {
        Desbordar();
        return;
    }
    CopiarTramo(m_sSubexpresiones[m_cUltima], sCopia, 1, iLongitud);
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
    for (int8_t k = 0; k <= m_cUltima && m_bDesborde == 0; ++k) {
        TokenizarSubexpresion(m_sSubexpresiones[k], k);
    }
}

void CEvaluador::TokenizarSubexpresion(const char* sTexto, int8_t k) {
    char(&sOperandos)[kiEntradasOperandos][kiLongitudOperando] = m_sOperandos[k];
    char(&cOperadores)[kiLongitudFilaOperadores] = m_cOperadores[k];
    int32_t d = 0;  // next operand
    int32_t m = 0;  // next operator
    for (int32_t i = 0;; ++i) {
        const char c = sTexto[i];
        if (EsOperador(c)) {
            if (m == kiMaxOperadores) {
                Desbordar();
                return;
            }
            cOperadores[m++] = c;
            continue;
        }
        if (d == kiEntradasOperandos) {
            Desbordar();
            return;
        }
        if (c == kcMarca) {
            const char cLetra = sTexto[i + 1];
            sOperandos[d++][0] = cLetra;
            if (cLetra != '\0') {
                ++i;  // the letter is taken; a terminator is not skipped
            }
        } else if (c == 'x' || c == 'y') {
            sOperandos[d++][0] = c;
        } else {
            sOperandos[d][0] = c;
            sOperandos[d][1] = '\0';
            ++d;
            if (c == '\0') {
                break;
            }
        }
    }
    // Operator g stands between operands g and g + 1: every operand up to the one behind
    // the last operator is read, also where the text left a gap.
    for (; d <= m; ++d) {
        sOperandos[d][0] = '\0';
    }
    cOperadores[m] = kcFin;
}

float CEvaluador::Calcular(float fX, float fY) {
    m_bError = 0;
    if (m_bDesborde != 0) {
        m_bError = 1;  // beyond the capacities: nothing is computed, as after a zero divisor
        return 0.0f;
    }
    for (int8_t k = 0; k <= m_cUltima; ++k) {
        m_fResultados[k] = static_cast<float>(CalcularSubexpresion(k, fX, fY));
    }
    if (m_bError != 0) {
        return 0.0f;
    }
    return m_fResultados[m_cUltima];
}

double CEvaluador::CalcularSubexpresion(int8_t k, float fX, float fY) {
    // One walk over the row: each term is complete (its divisions, then its
    // multiplications) before it is added, which is the order of the three passes.
    const char(&cOperadores)[kiLongitudFilaOperadores] = m_cOperadores[k];
    int32_t g = 0;
    float fTermino;
    if (!Termino(k, g, fX, fY, fTermino)) {
        return 0.0;
    }
    double dSuma = fTermino;  // from the first value itself: a -0 stays -0
    while (cOperadores[g] != kcFin) {
        const char cOperador = cOperadores[g++];
        if (!Termino(k, g, fX, fY, fTermino)) {
            return 0.0;
        }
        if (cOperador == '+') {
            dSuma += fTermino;
        } else if (cOperador == '-') {
            dSuma -= fTermino;
        }  // "^": the term behind it drops out
    }
    return dSuma;
}

bool CEvaluador::Termino(int8_t k, int32_t& g, float fX, float fY, float& fTermino) {
    if (!Cociente(k, g, fX, fY, fTermino)) {
        return false;
    }
    while (m_cOperadores[k][g] == '*') {
        ++g;
        float fFactor;
        if (!Cociente(k, g, fX, fY, fFactor)) {
            return false;
        }
        fTermino = fTermino * fFactor;
    }
    return true;
}

bool CEvaluador::Cociente(int8_t k, int32_t& g, float fX, float fY, float& fCociente) {
    fCociente = ValorOperando(k, g, fX, fY);
    while (m_cOperadores[k][g] == '/') {
        ++g;
        const float fDivisor = ValorOperando(k, g, fX, fY);
        if (EsDivisorNulo(fDivisor)) {
            m_bError = 1;
            return false;
        }
        fCociente = fCociente / fDivisor;
    }
    return true;
}

float CEvaluador::ValorOperando(int8_t k, int32_t g, float fX, float fY) const {
    const char c = m_sOperandos[k][g][0];
    if ((c >= '0' && c <= '9') || c == '.') {
        return ValorNumerico(c);
    }
    if (c == 'x') {
        return fX;
    }
    if (c == 'y') {
        return fY;
    }
    // Only a slot below k has been computed in this evaluation; a letter of k or above,
    // a lower-case letter, a stray character or the empty operand name none.
    const int32_t iSlot = c - 'A';
    if (iSlot >= 0 && iSlot < k) {
        return m_fResultados[iSlot];
    }
    return 0.0f;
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

void CEvaluador::CopiarTramo(char (&sDestino)[kiLongitudSlot],
                             const char (&sOrigen)[kiLongitudCopia], int32_t iDesde,
                             int32_t iHasta) {
    int32_t w = 0;
    for (int32_t r = iDesde - 1; r < iHasta && w < kiMaxTextoSlot && sOrigen[r] != '\0'; ++r) {
        sDestino[w++] = sOrigen[r];
    }
    sDestino[w] = '\0';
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

void CEvaluador::Sustituir(char (&sCopia)[kiLongitudCopia], const char (&sReferencia)[3], int32_t n,
                           int32_t iPos) {
    sCopia[n] = sReferencia[0];
    sCopia[n + 1] = sReferencia[1];
    int32_t w = n + 2;
    for (int32_t r = iPos - 1; sCopia[r] != '\0'; ++r) {
        sCopia[w++] = sCopia[r];
    }
    sCopia[w] = '\0';
}

void CEvaluador::AnteponerCero(int32_t k) {
    char(&sTexto)[kiLongitudSlot] = m_sSubexpresiones[k];
    const int32_t iLongitud = static_cast<int32_t>(strnlen(sTexto, kiLongitudSlot));
    for (int32_t i = iLongitud; i >= 0; --i) {
        sTexto[i + 1] = sTexto[i];
    }
    sTexto[0] = '0';
}
