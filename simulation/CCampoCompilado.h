#pragma once

#include <cstdint>

#include "expressions/CTextoCompilado.h"
#include "simulation/CMundo.h"

// The field of a set-up world for a survey, which asks it at many points: each zone's
// text is compiled once, when the field is first asked at a point inside the zone, and
// computed from its steps at every point after that (a compiled zone text is computed
// in about half the instructions of an evaluation, and compiled in about one and a half). The
// values are those of CMundo::Campo, bit for bit; a zone whose text the walk does not take is
// evaluated as Campo evaluates it. The world must outlive the object, and its zones must not
// change.
class CCampoCompilado {
  public:
    explicit CCampoCompilado(CMundo& oMundo) : m_oMundo(oMundo) {}

    // CMundo::Campo(x, y).
    float Campo(uint32_t x, uint32_t y);

    // CMundo::CambioPorGeneracion(oOrganismo), with the field computed here.
    int32_t CambioPorGeneracion(const COrganismo& oOrganismo);

  private:
    enum EEstado : uint8_t { kSinCompilar, kCompilado, kNoTomado };

    // Zone k's expression at (x, y), a point inside it.
    float ValorDentro(uint32_t k, uint32_t x, uint32_t y) {
        if (m_aEstados[k] == kSinCompilar) {
            const bool bTomado = m_aTextos[k].Compilar(m_oMundo.m_aAmbientes[k].m_sExpresion);
            m_aEstados[k] = bTomado ? kCompilado : kNoTomado;
        }
        if (m_aEstados[k] == kCompilado) {
            return m_aTextos[k].Valor(static_cast<float>(x), static_cast<float>(y));
        }
        return m_oMundo.m_aAmbientes[k].Valor(x, y);  // cleaned and evaluated afresh, as in Campo
    }

    CMundo& m_oMundo;
    EEstado m_aEstados[kiMaxAmbientes] = {};
    CTextoCompilado m_aTextos[kiMaxAmbientes];
};
