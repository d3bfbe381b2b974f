#include "expressions/CEvaluador.h"

#include <cstdint>

#include "expressions/Recorrido.h"

float CEvaluador::Evaluar(char* sTexto, float fX, float fY) {
    // The walk first; a text it does not take may only need cleaning (which leaves a
    // cleaned text as it is), and any other goes through the three operations.
    float fValor;
    bool bCero;
    if (!evaluador::RecorrerEnPunto(sTexto, fX, fY, fValor, bCero)) {
        fValor = EvaluarLimpio(sTexto, fX, fY);
        bCero = m_bError == 1;
    }
    m_bError = 0;  // a division by zero shows to the caller only as the value 0
    return bCero ? 0.0f : fValor;
}

void CEvaluador::EvaluarEnPuntos(char* sTexto, const float* afX, const float* afY,
                                 uint32_t iNumPuntos, float* afValores) {
    m_bError = 0;  // as Evaluar leaves it, also where no Evaluar runs
    if (iNumPuntos < kiMinPuntosEnCarriles) {
        for (uint32_t i = 0; i < iNumPuntos; ++i) {
            afValores[i] = Evaluar(sTexto, afX[i], afY[i]);
        }
        return;
    }
    if (evaluador::RecorrerEnPuntos(sTexto, afX, afY, iNumPuntos, afValores)) {
        return;
    }
    // Not as it stands: the first point through Evaluar, which cleans the text, and the
    // others by the walk on the cleaned text, or else each through Evaluar too.
    afValores[0] = Evaluar(sTexto, afX[0], afY[0]);
    if (evaluador::RecorrerEnPuntos(sTexto, afX + 1, afY + 1, iNumPuntos - 1, afValores + 1)) {
        return;
    }
    for (uint32_t i = 1; i < iNumPuntos; ++i) {
        afValores[i] = Evaluar(sTexto, afX[i], afY[i]);
    }
}

float CEvaluador::EvaluarLimpio(char* sTexto, float fX, float fY) {
    Normalizar(sTexto);
    float fValor;
    bool bCero = false;
    if (evaluador::RecorrerEnPunto(sTexto, fX, fY, fValor, bCero)) {
        m_bError = bCero ? 1 : 0;
        return fValor;
    }
    Preparar(sTexto);
    Tokenizar();
    return Calcular(fX, fY);
}
