#include "simulation/CMundo.h"

#include "common/Azar.h"

// The zones, materials and organisms hold nothing defined until Poblar sets each of them
// up, as a world is made: clearing them here would be work that Poblar undoes.
// cppcheck-suppress uninitMemberVar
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

int32_t CMundo::Ejecutar() {
    while (ImprimirSobrevivientes()) {
        Generacion();
    }
    return Imprimir("\n");
}

// Prints one survivors line; tells whether anybody is alive.
bool CMundo::ImprimirSobrevivientes() const {
    Imprimir("\nSobreviven: ");
    bool bAlguienVive = false;
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        if (m_aOrganismos[i].m_bVivo == 1) {
            Imprimir("%d,", static_cast<int>(i));
            bAlguienVive = true;
        }
    }
    return bAlguienVive;
}

void CMundo::Generacion() {
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        if (m_aOrganismos[i].m_bVivo == 1) {
            VivirGeneracion(m_aOrganismos[i]);
        }
    }
}

// Only the energy after all five materials is held against the bounds, so adding their
// sum is adding them one by one.
void CMundo::VivirGeneracion(COrganismo& oOrganismo) {
    oOrganismo.m_iEnergia += static_cast<uint32_t>(CambioPorGeneracion(oOrganismo));  // wraps
    if (!oOrganismo.SobreviveCon(oOrganismo.m_iEnergia)) {
        oOrganismo.m_bVivo = 0;
    }
}

int32_t CMundo::CambioPorGeneracion(const COrganismo& oOrganismo) {
    int32_t iCambio = 0;
    for (uint32_t iNumero : oOrganismo.m_iMateriales) {
        CMaterial& oMaterial = m_aMateriales[iNumero];
        iCambio += oMaterial.Reaccion(Campo(oMaterial.m_iPosX, oMaterial.m_iPosY));
    }
    return iCambio;
}

float CMundo::Campo(uint32_t x, uint32_t y) {
    float fSuma = +0.0f;
    for (uint32_t k = 0; k < m_iNumAmbientes; ++k) {
        fSuma = m_aAmbientes[k].Valor(x, y) + fSuma;
    }
    return fSuma;
}
