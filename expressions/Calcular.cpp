// The tokens and the arithmetic of the reference form: every slot split into its rows of
// operands and operators, then computed from them in ascending order.

#include "expressions/CEvaluador.h"
#include "expressions/Reglas.h"

using evaluador::EsOperador;
using evaluador::kcFin;
using evaluador::kcMarca;
using evaluador::ValorOperando;

void CEvaluador::Tokenizar() {
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima && m_bDesborde == 0; ++k) {
        TokenizarSubexpresion(m_sSubexpresiones[k], k);
    }
}

void CEvaluador::TokenizarSubexpresion(const char* sTexto, int8_t k) {
    char(*pOperando)[kiLongitudOperando] = m_sOperandos[k];  // the next operand entry
    char(*const pFinOperandos)[kiLongitudOperando] = pOperando + kiEntradasOperandos;
    char* pOperador = m_cOperadores[k];  // the next operator entry
    char* const pFinOperadores = pOperador + kiMaxOperadores;
    for (const char* pc = sTexto;; ++pc) {
        const char c = *pc;
        if (EsOperador(c) ? pOperador == pFinOperadores : pOperando == pFinOperandos) {
            Desbordar();
            return;
        }
        if (EsOperador(c)) {
            *pOperador++ = c;
        } else if (c == 'x' || c == 'y') {
            (*pOperando++)[0] = c;
        } else if (c == kcMarca) {
            (*pOperando++)[0] = pc[1];
            pc += pc[1] != '\0' ? 1 : 0;  // the letter is taken; a terminator is not skipped
        } else {
            (*pOperando)[0] = c;
            (*pOperando)[1] = '\0';
            if (c == '\0') {
                break;
            }
            ++pOperando;
        }
    }
    // Operator g stands between operands g and g + 1: every operand up to the one behind
    // the last operator is read, also where the text left a gap.
    char(*const pUltimoLeido)[kiLongitudOperando] =
        m_sOperandos[k] + (pOperador - m_cOperadores[k]);
    while (++pOperando <= pUltimoLeido) {
        (*pOperando)[0] = '\0';
    }
    *pOperador = kcFin;
}

float CEvaluador::Calcular(float fX, float fY) {
    m_bError = 0;
    if (m_bDesborde != 0) {
        m_bError = 1;  // beyond the capacities: nothing is computed, as after a zero divisor
        return 0.0f;
    }
    const int8_t cUltima = m_cUltima;
    for (int8_t k = 0; k <= cUltima; ++k) {
        m_fResultados[k] = static_cast<float>(CalcularSubexpresion(k, fX, fY));
    }
    if (m_bError != 0) {
        return 0.0f;
    }
    return m_fResultados[cUltima];
}

namespace {

// The operands and operators of one slot, from its rows: operand g, then operator g.
struct SLectorFilas {
    float Operando() { return ValorOperando((*pOperando++)[0], k, fX, fY, pValores); }
    char Operador() const { return *pOperador; }
    void Tomar() { ++pOperador; }

    const char (*pOperando)[kiLongitudOperando];
    const char* pOperador;
    int8_t k;
    float fX;
    float fY;
    const float* pValores;
    bool bCero;
};

}  // namespace

double CEvaluador::CalcularSubexpresion(int8_t k, float fX, float fY) {
    SLectorFilas oLector{m_sOperandos[k], m_cOperadores[k], k, fX, fY, m_fResultados, false};
    const double dValor = evaluador::Suma(oLector, false);  // up to the end mark
    if (oLector.bCero) {
        m_bError = 1;
        return 0.0;
    }
    return dValor;
}
