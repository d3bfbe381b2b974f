/*
 * Draws a material's point and behaviour text, and later turns a field value into an energy step
 * by evaluating that text.
 */
#include "simulation/CMaterial.h"

#include "common/Plataforma.h"
#include "expressions/CEvaluador.h"
#include "simulation/Coordenadas.h"

void CMaterial::SortearPunto(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                             uint32_t ymax) {
    m_iId = id;
    // x is drawn before y, and both before the text: another order would give the same seed
    // another world.
    m_iPosX = SortearCoordenada(xmin, xmax);
    m_iPosY = SortearCoordenada(ymin, ymax);
    m_bAsignado = 0;
}

void CMaterial::Inicializar(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                            uint32_t ymax) {
    SortearPunto(id, xmin, ymin, xmax, ymax);

    GenerarTextoDeMaterial(m_sComportamiento);

    // All draws are done by here, so silencing the output leaves the random sequence unchanged.
    if (SalidaDescartada()) {
        return;  // nothing to format
    }
    Imprimir(ksInforme, static_cast<int>(m_iId), static_cast<int>(m_iPosX),
             static_cast<int>(m_iPosY), m_sComportamiento);
}

int32_t CMaterial::Reaccion(float fEstimulo) {
    CEvaluador oEvaluador;  // a fresh evaluator for every evaluation
    // Evaluar rewrites the member's own text in place, so this method cannot be const.
    const float fRespuesta = oEvaluador.Evaluar(m_sComportamiento, fEstimulo, 0.0f);
    return fRespuesta > 0.0f ? +1 : -1;  // false for NaN too
}
