#include "expressions/CTextoCompilado.h"

#include "expressions/Reglas.h"

namespace {

using EFuente = CTextoCompilado::EFuente;
using EOperacion = CTextoCompilado::EOperacion;

// The compiler: the walk's grammar read once, in the walk's order, checked as the walk
// checks it, writing a step where the walk computes. An operand read from the text is
// first written as a push; the operation that takes it as its right-hand side then takes
// the push over, carrying its source.
struct SCompilador {
    // slot = ["-"] operand {operator operand}; the sum is opened at its first "+", "-" or
    // "^", after the first term's steps.
    void Slot() {
        const bool bCeroDelante = *pc == '-';
        if (!bCeroDelante) {
            Termino();
        }
        bool bAbierta = false;
        for (;;) {
            const char cOperador = *pc;
            if (cOperador != '+' && cOperador != '-' && cOperador != '^') {
                break;
            }
            if (!bAbierta) {
                if (bCeroDelante) {
                    Agregar(CTextoCompilado::kAbrirSumaEnCero);
                } else {
                    Operar(CTextoCompilado::kAbrirSuma);
                }
                bAbierta = true;
            }
            ++pc;
            Termino();
            if (cOperador == '^') {
                Descartar();
            } else {
                Operar(cOperador == '+' ? CTextoCompilado::kSumar : CTextoCompilado::kRestar);
            }
        }
        if (bAbierta) {
            Agregar(CTextoCompilado::kCerrarSuma);
        }
    }

    // term = chain {"*" chain}
    void Termino() {
        Cadena();
        while (*pc == '*') {
            ++pc;
            Cadena();
            Operar(CTextoCompilado::kMultiplicar);
        }
    }

    // chain = operand {"/" operand}
    void Cadena() {
        Operando();
        while (*pc == '/') {
            ++pc;
            Operando();
            if (Ultimo(CTextoCompilado::Codigo(CTextoCompilado::kEmpujar,
                                               CTextoCompilado::kDeConstante)) &&
                evaluador::EsDivisorNulo(m_pTexto->m_aPasos[n - 1].f)) {
                --n;  // the division never happens: the quotient stays as it is
                m_pTexto->m_bSiempreCero = true;
            } else {
                Operar(CTextoCompilado::kDividir);
            }
        }
    }

    // operand = "(" slot ")" | a character; a group that would take the text past the
    // walk's length is refused, as the walk refuses it, which also bounds the depth.
    void Operando() {
        const auto c = static_cast<uint8_t>(*pc);
        switch (evaluador::kaClases.aClase[c]) {
            case evaluador::kNumero:
                ++pc;
                Agregar(CTextoCompilado::Codigo(CTextoCompilado::kEmpujar,
                                                CTextoCompilado::kDeConstante),
                        evaluador::kaClases.aNumero[c]);
                return;
            case evaluador::kX:
                ++pc;
                Agregar(CTextoCompilado::Codigo(CTextoCompilado::kEmpujar, CTextoCompilado::kDeX));
                return;
            case evaluador::kY:
                ++pc;
                Agregar(CTextoCompilado::Codigo(CTextoCompilado::kEmpujar, CTextoCompilado::kDeY));
                return;
            case evaluador::kAbre:
                if (++pc - pcInicio > kiMaxTextoRecorrido) {
                    Rendirse();
                    return;
                }
                Slot();
                if (*pc++ != ')') {
                    Rendirse();
                }
                return;
            case evaluador::kAjena:
                Rendirse();
                return;
        }
    }

    bool Ultimo(uint8_t iCodigo) const {
        return n > 0 && m_pTexto->m_aPasos[n - 1].iCodigo == iCodigo;
    }

    // eOperacion on the right-hand side just read: it takes over the push of an operand
    // read from the text (the codes below kNumFuentes, the push's source), or takes the
    // top of the stack.
    void Operar(EOperacion eOperacion) {
        const uint8_t iUltimo = n > 0 ? m_pTexto->m_aPasos[n - 1].iCodigo : kiNinguno;
        if (iUltimo < CTextoCompilado::kNumFuentes) {
            m_pTexto->m_aPasos[n - 1].iCodigo =
                CTextoCompilado::Codigo(eOperacion, static_cast<EFuente>(iUltimo));
        } else {
            Agregar(CTextoCompilado::Codigo(eOperacion, CTextoCompilado::kDePila));
        }
    }

    static constexpr uint8_t kiNinguno = UINT8_MAX;

    // The term behind "^" drops out: an operand read from the text with no step at all.
    void Descartar() {
        if (n > 0 && m_pTexto->m_aPasos[n - 1].iCodigo < CTextoCompilado::kNumFuentes) {
            --n;
        } else {
            Agregar(CTextoCompilado::kDescartar);
        }
    }

    void Agregar(uint8_t iCodigo, float f = 0.0f) {
        if (n >= kiMaxPasos) {
            Rendirse();
            return;
        }
        m_pTexto->m_aPasos[n++] = {iCodigo, f};
    }

    // As the walk gives up: the rest reads as an empty text, so every step ends at once.
    void Rendirse() {
        bFallo = true;
        pc = &kcNada;
    }

    static constexpr char kcNada = '\0';

    const char* pc;
    const char* pcInicio;
    CTextoCompilado* m_pTexto;
    int32_t n;
    bool bFallo;
};

}  // namespace

bool CTextoCompilado::Compilar(const char* sTexto) {
    m_iNumPasos = 0;
    m_bSiempreCero = false;
    SCompilador oCompilador{sTexto, sTexto, this, 0, false};
    oCompilador.Slot();
    // The whole text read, as the walk reads it, within the walk's length.
    if (oCompilador.bFallo || *oCompilador.pc != '\0' ||
        oCompilador.pc - sTexto > kiMaxTextoRecorrido) {
        return false;
    }
    oCompilador.Agregar(kFin);
    if (oCompilador.bFallo) {
        return false;
    }
    m_iNumPasos = oCompilador.n;
    return true;
}

float CTextoCompilado::Valor(float fX, float fY) const {
    if (m_bSiempreCero) {
        return 0.0f;
    }
    float aPila[kiMaxPila];
    double aSumas[kiMaxPila];
    float* pf = aPila;  // one past the top
    double* pd = aSumas;
    bool bCero = false;
    const auto Dividir = [&](float fDivisor) {
        if (evaluador::EsDivisorNulo(fDivisor)) {
            bCero = true;
        } else {
            pf[-1] = pf[-1] / fDivisor;
        }
    };
    for (const SPaso* p = m_aPasos;; ++p) {
        switch (p->iCodigo) {
            case Codigo(kEmpujar, kDeConstante):
                *pf++ = p->f;
                break;
            case Codigo(kEmpujar, kDeX):
                *pf++ = fX;
                break;
            case Codigo(kEmpujar, kDeY):
                *pf++ = fY;
                break;
            case Codigo(kDividir, kDeConstante):  // never zero
                pf[-1] = pf[-1] / p->f;
                break;
            case Codigo(kDividir, kDeX):
                Dividir(fX);
                break;
            case Codigo(kDividir, kDeY):
                Dividir(fY);
                break;
            case Codigo(kDividir, kDePila): {
                const float fDivisor = *--pf;
                Dividir(fDivisor);
                break;
            }
            case Codigo(kMultiplicar, kDeConstante):
                pf[-1] = pf[-1] * p->f;
                break;
            case Codigo(kMultiplicar, kDeX):
                pf[-1] = pf[-1] * fX;
                break;
            case Codigo(kMultiplicar, kDeY):
                pf[-1] = pf[-1] * fY;
                break;
            case Codigo(kMultiplicar, kDePila): {
                const float fFactor = *--pf;
                pf[-1] = pf[-1] * fFactor;
                break;
            }
            case Codigo(kAbrirSuma, kDeConstante):
                *pd++ = p->f;
                break;
            case Codigo(kAbrirSuma, kDeX):
                *pd++ = fX;
                break;
            case Codigo(kAbrirSuma, kDeY):
                *pd++ = fY;
                break;
            case Codigo(kAbrirSuma, kDePila):
                *pd++ = *--pf;
                break;
            case Codigo(kSumar, kDeConstante):
                pd[-1] += p->f;
                break;
            case Codigo(kSumar, kDeX):
                pd[-1] += fX;
                break;
            case Codigo(kSumar, kDeY):
                pd[-1] += fY;
                break;
            case Codigo(kSumar, kDePila):
                pd[-1] += *--pf;
                break;
            case Codigo(kRestar, kDeConstante):
                pd[-1] -= p->f;
                break;
            case Codigo(kRestar, kDeX):
                pd[-1] -= fX;
                break;
            case Codigo(kRestar, kDeY):
                pd[-1] -= fY;
                break;
            case Codigo(kRestar, kDePila):
                pd[-1] -= *--pf;
                break;
            case kDescartar:
                --pf;
                break;
            case kAbrirSumaEnCero:
                *pd++ = 0.0;
                break;
            case kCerrarSuma:
                *pf++ = static_cast<float>(*--pd);
                break;
            case kFin:
            default:
                return bCero ? 0.0f : pf[-1];
        }
    }
}
