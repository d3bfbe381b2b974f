#include "simulation/CMundo.h"

#include "common/Azar.h"
#include "simulation/ZonasConPunto.h"

namespace {

// The field at (x, y) of the first iNumZonas zones; inline both in Campo and in
// CambioPorGeneracion's loop over an organism's materials, which would otherwise pay a
// call per point.
// The zones that leave the point out are skipped instead of adding their +0.0: adding
// +0.0 changes nothing but a sum of -0.0, and a sum that starts at +0.0 never is -0.0 (in
// rounding to nearest a sum is -0.0 only when both terms are). The start at +0.0 is what
// must stay: it turns a first value of -0.0 into +0.0.
__attribute__((always_inline)) inline float CampoDeZonas(CAmbiente (&aZonas)[kiMaxAmbientes],
                                                         uint32_t iNumZonas, uint32_t x,
                                                         uint32_t y) {
    uint32_t iMascara = ZonasConPunto(aZonas, iNumZonas, x, y);
    float fSuma = +0.0f;
    for (; iMascara != 0; iMascara &= iMascara - 1) {  // lowest bit first: zone order
        const auto k = static_cast<uint32_t>(__builtin_ctz(iMascara));
        fSuma = aZonas[k].EvaluarEn(x, y) + fSuma;
    }
    return fSuma;
}

}  // namespace

// The zones, materials and organisms hold nothing defined until PoblarConSemilla (or its
// steps) sets each of them up, as a world is made: clearing them here would be work that
// it undoes.
// cppcheck-suppress uninitMemberVarPrivate
CMundo::CMundo(TSegundos tLectura)
    : m_iNumAmbientes(kiMaxAmbientes),
      m_iNumMateriales(kiMaxMateriales),
      m_iNumOrganismos(kiMaxOrganismos),
      m_iXmin(0),
      m_iYmin(0),
      m_iXmax(kiLadoCampo),
      m_iYmax(kiLadoCampo),
      m_tSemilla(tLectura) {}

// cppcheck-suppress uninitMemberVar
CMundo::CMundo() : CMundo(LeerReloj()) {}

// m_tSemilla holds nothing read until the set-up gives it the seed.
CMundo CMundo::SinReloj() {
    return CMundo(TSegundos{0});
}

void CMundo::Sembrar() {
    TSegundos tLectura = LeerReloj();
    while (tLectura == m_tSemilla) {
        tLectura = LeerReloj();
    }
    m_tSemilla = tLectura;
}

void CMundo::Poblar() {
    Sembrar();
    PoblarConSemilla(m_tSemilla);
}

uint32_t CMundo::PoblarConSemilla(TSegundos tSemilla) {
    return PoblarOrganismos(PoblarMateriales(PoblarZonas(tSemilla)));
}

// Every record's set-up draws from the thread's random source; each step draws from the
// state it is given and returns the state it leaves, so that the order of the steps is
// the order of the calls.
uint32_t CMundo::PoblarZonas(TSegundos tSemilla) {
    m_tSemilla = tSemilla;
    return SortearDesde(tSemilla, [this] {
        for (uint32_t i = 0; i < m_iNumAmbientes; ++i) {
            m_aAmbientes[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
        }
    });
}

uint32_t CMundo::PoblarMateriales(uint32_t iEstado) {
    return SortearDesde(iEstado, [this] {
        for (uint32_t i = 0; i < m_iNumMateriales; ++i) {
            m_aMateriales[i].Inicializar(i, m_iXmin, m_iYmin, m_iXmax, m_iYmax);
        }
    });
}

uint32_t CMundo::PoblarOrganismos(uint32_t iEstado) {
    return SortearDesde(iEstado, [this] {
        for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
            m_aOrganismos[i].Inicializar();
            AsignarMateriales(m_aOrganismos[i]);
        }
    });
}

// Five picks among the free materials: a pick of a taken one is drawn again.
void CMundo::AsignarMateriales(COrganismo& oOrganismo) {
    for (uint32_t& iMaterial : oOrganismo.m_iMateriales) {
        CMaterial* pMaterial = nullptr;
        do {
            pMaterial = &m_aMateriales[Resto<kiMaxMateriales>(static_cast<uint32_t>(SacarAzar()),
                                                              m_iNumMateriales)];
        } while (pMaterial->m_bAsignado == 1);
        iMaterial = pMaterial->m_iId;
        pMaterial->m_bAsignado = 1;
    }
}

int32_t CMundo::Ejecutar() {
    while (ImprimirSobrevivientes()) {
        Generacion();
    }
    return Imprimir(ksFinal);
}

// Prints one survivors line; tells whether anybody is alive.
bool CMundo::ImprimirSobrevivientes() const {
    Imprimir(ksSobreviven);
    bool bAlguienVive = false;
    for (uint32_t i = 0; i < m_iNumOrganismos; ++i) {
        if (m_aOrganismos[i].m_bVivo == 1) {
            Imprimir(ksSobreviviente, static_cast<int>(i));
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
    float afEstimulos[kiMaterialesPorOrganismo];
    for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
        const CMaterial& oMaterial = m_aMateriales[oOrganismo.m_iMateriales[j]];
        afEstimulos[j] =
            CampoDeZonas(m_aAmbientes, m_iNumAmbientes, oMaterial.m_iPosX, oMaterial.m_iPosY);
    }
    int32_t iCambio = 0;
    for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
        iCambio += m_aMateriales[oOrganismo.m_iMateriales[j]].Reaccion(afEstimulos[j]);
    }
    return iCambio;
}

float CMundo::Campo(uint32_t x, uint32_t y) {
    return CampoDeZonas(m_aAmbientes, m_iNumAmbientes, x, y);
}
