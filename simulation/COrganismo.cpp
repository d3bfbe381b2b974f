#include "simulation/COrganismo.h"

void COrganismo::Inicializar() {
    m_iEnergia = 50;
    m_bVivo = 1;
    m_iEnergiaMin = 10;
    m_iEnergiaMax = 100;
}
