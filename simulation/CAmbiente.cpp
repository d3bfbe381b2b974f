#include "simulation/CAmbiente.h"

#include "common/Azar.h"
#include "common/Plataforma.h"
#include "expressions/CEvaluador.h"
#include "simulation/Coordenadas.h"

namespace {

// Draws an interval's two ends until the first lies strictly below the second.
void SortearIntervalo(uint32_t iMin, uint32_t iMax, uint32_t& iIni, uint32_t& iFin) {
    do {
        iIni = SortearCoordenada(iMin, iMax);
        iFin = SortearCoordenada(iMin, iMax);
    } while (iIni >= iFin);
}

}  // namespace

void CAmbiente::Inicializar(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                            uint32_t ymax) {
    m_iId = id;
    SortearIntervalo(xmin, xmax, m_iXini, m_iXfin);
    SortearIntervalo(ymin, ymax, m_iYini, m_iYfin);

    GenerarTextoDeZona(m_sExpresion);

    if (SalidaDescartada()) {
        return;  // nothing to format
    }
    Imprimir(ksInformeNumero, static_cast<int>(m_iId));
    Imprimir(ksInformeInicio, static_cast<int>(m_iXini), static_cast<int>(m_iYini));
    Imprimir(ksInformeFin, static_cast<int>(m_iXfin), static_cast<int>(m_iYfin));
    Imprimir(ksInformeExpresion, m_sExpresion);
}

float CAmbiente::EvaluarEn(uint32_t x, uint32_t y) {
    CEvaluador oEvaluador;  // a fresh evaluator for every evaluation
    return oEvaluador.Evaluar(m_sExpresion, static_cast<float>(x), static_cast<float>(y));
}

void CAmbiente::EvaluarEnPuntos(const float* afX, const float* afY, uint32_t iNumPuntos,
                                float* afValores) {
    CEvaluador oEvaluador;  // fresh, as for each evaluation of EvaluarEn
    oEvaluador.EvaluarEnPuntos(m_sExpresion, afX, afY, iNumPuntos, afValores);
}
