#include "simulation/COrganismo.h"

void COrganismo::Inicializar() {
    m_iEnergia = kiEnergiaInicial;
    m_bVivo = 1;
    m_iEnergiaMin = kiEnergiaMinima;
    m_iEnergiaMax = kiEnergiaMaxima;
}

uint32_t COrganismo::GeneracionDeMuerte(int32_t iCambio) const {
    // The first generation as Generacion computes it; after it the energy lies within the
    // bounds and moves steadily toward the one it will cross.
    if (!SobreviveCon(m_iEnergia + static_cast<uint32_t>(iCambio))) {
        return 1;
    }
    if (iCambio == 0) {
        return kiNuncaMuere;
    }
    if (iCambio > 0) {
        return (m_iEnergiaMax - m_iEnergia) / static_cast<uint32_t>(iCambio) + 1;
    }
    return (m_iEnergia - m_iEnergiaMin) / static_cast<uint32_t>(-static_cast<int64_t>(iCambio)) + 1;
}
