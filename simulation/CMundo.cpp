#include "simulation/CMundo.h"

#include "common/Azar.h"

CMundo::CMundo()
    : m_iNumAmbientes(kiMaxAmbientes),
      m_iNumMateriales(kiMaxMateriales),
      m_iNumOrganismos(kiMaxOrganismos),
      m_iXmin(0),
      m_iYmin(0),
      m_iXmax(kiLadoCampo),
      m_iYmax(kiLadoCampo),
      m_tSemilla(LeerReloj()) {}

void CMundo::Sembrar() {
    TSegundos tLectura = LeerReloj();
    while (tLectura == m_tSemilla) {
        tLectura = LeerReloj();
    }
    SembrarAzar(tLectura);
    m_tSemilla = tLectura;
}

void CMundo::Poblar() {
    Sembrar();
    for (uint32_t i = 0; i < m_iNumAmbientes; ++i) {
        m_aAmbientes[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
    }
    for (uint32_t i = 0; i < m_iNumMateriales; ++i) {
        m_aMateriales[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
    }
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        m_aOrganismos[i].Inicializar();
        AsignarMateriales(m_aOrganismos[i]);
    }
}

// Five picks among the free materials: a pick of a taken one is drawn again.
void CMundo::AsignarMateriales(COrganismo& oOrganismo) {
    for (uint32_t& iMaterial : oOrganismo.m_iMateriales) {
        CMaterial* pMaterial = nullptr;
        do {
            pMaterial = &m_aMateriales[static_cast<uint32_t>(SacarAzar()) % m_iNumMateriales];
        } while (pMaterial->m_bAsignado == 1);
        iMaterial = pMaterial->m_iId;
        pMaterial->m_bAsignado = 1;
    }
}
