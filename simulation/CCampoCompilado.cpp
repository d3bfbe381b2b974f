/*
 * Passes CMundo's own routines a callback, so CambioPorGeneracion reaches the compiled zone texts
 * through Campo and ValorDentro.
 */
#include "simulation/CCampoCompilado.h"

float CCampoCompilado::Campo(uint32_t x, uint32_t y) {
    return m_oMundo.CampoCon(x, y, [this, x, y](uint32_t k) { return ValorDentro(k, x, y); });
}

int32_t CCampoCompilado::CambioPorGeneracion(const COrganismo& oOrganismo) {
    return m_oMundo.CambioCon(oOrganismo, [this](uint32_t x, uint32_t y) { return Campo(x, y); });
}
