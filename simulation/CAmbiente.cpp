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
    Imprimir("Este es el ambiente [%d]\n", static_cast<int>(m_iId));
    Imprimir("m_iXini=[%d] m_iYini=[%d]\n", static_cast<int>(m_iXini), static_cast<int>(m_iYini));
    Imprimir("m_iXfin=[%d] m_iYfin=[%d]\n", static_cast<int>(m_iXfin), static_cast<int>(m_iYfin));
    Imprimir("Expresi\xF3n [%s]\n\n", m_sExpresion);  // 0xF3: "o" with acute, ISO-8859-1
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
