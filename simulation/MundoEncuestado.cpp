#include "simulation/MundoEncuestado.h"

#include <algorithm>
#include <cstring>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/ReaccionesEnCarriles.h"
#include "expressions/Recorrido.h"
#include "simulation/Coordenadas.h"
#include "simulation/ZonasConPunto.h"

// The draws hold nothing defined until the set-up writes them: clearing them for every
// world of a survey would be work that it undoes.
// cppcheck-suppress uninitMemberVar
SMundoEncuestado::SMundoEncuestado() : oMundo(CMundo::SinReloj()) {}

void InicializarSinTexto(CMaterial& oMaterial, SComportamientoSorteado& oSorteado, uint32_t id,
                         uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax) {
    oMaterial.SortearPunto(id, xmin, ymin, xmax, ymax);
    oMaterial.m_sComportamiento[0] = '\0';  // not written
    SortearComportamiento(oSorteado);
}

namespace {

// CMundo::PoblarMateriales by InicializarSinTexto.
uint32_t PoblarMaterialesSinTextos(SMundoEncuestado& oEncuestado, uint32_t iEstado) {
    CMundo& oMundo = oEncuestado.oMundo;
    return SortearDesde(iEstado, [&oEncuestado, &oMundo] {
        for (uint32_t i = 0; i < oMundo.m_iNumMateriales; ++i) {
            InicializarSinTexto(oMundo.m_aMateriales[i], oEncuestado.aSorteados[i], i,
                                oMundo.m_iXmin, oMundo.m_iYmin, oMundo.m_iXmax, oMundo.m_iYmax);
        }
    });
}

}  // namespace

uint32_t PoblarSinTextos(SMundoEncuestado& oEncuestado, TSegundos tSemilla) {
    CMundo& oMundo = oEncuestado.oMundo;
    return PoblarOrganismosConMascara(
        oMundo, PoblarMaterialesSinTextos(oEncuestado, oMundo.PoblarZonas(tSemilla)));
}

uint32_t PoblarOrganismosConMascara(CMundo& oMundo, uint32_t iEstado) {
    static_assert(kiMaxMateriales <= 128, "the materials taken in two words");
    uint64_t aiTomados[2] = {0, 0};
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        COrganismo& oOrganismo = oMundo.m_aOrganismos[i];
        oOrganismo.Inicializar();
        for (uint32_t& iMaterial : oOrganismo.m_iMateriales) {
            uint32_t iPick = 0;
            do {
                iEstado = SiguienteEstadoAzar(iEstado);
                iPick = Resto<kiMaxMateriales>(SorteoDeEstado(iEstado), oMundo.m_iNumMateriales);
            } while ((aiTomados[iPick / 64] >> (iPick % 64) & 1u) != 0);
            aiTomados[iPick / 64] |= uint64_t{1} << (iPick % 64);
            // The flag is stored, never read: the pick after waits for the mask alone.
            // The record is at hand for the id; the free ones keep the 0 of their set-up.
            CMaterial& oTomado = oMundo.m_aMateriales[iPick];
            oTomado.m_bAsignado = 1;
            iMaterial = oTomado.m_iId;
        }
    }
    return iEstado;
}

namespace {

// The field at the point of each organism's materials, organism by organism, each
// organism's in the order it took them; the number of points.
uint32_t CamposDeOrganismos(CMundo& oMundo,
                            float (&afCampo)[kiMaxOrganismos][kiMaterialesPorOrganismo]) {
    uint32_t aiX[kiPuntosPorTanda];
    uint32_t aiY[kiPuntosPorTanda];
    uint32_t iNumPuntos = 0;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        for (uint32_t iNumero : oMundo.m_aOrganismos[i].m_iMateriales) {
            aiX[iNumPuntos] = oMundo.m_aMateriales[iNumero].m_iPosX;
            aiY[iNumPuntos] = oMundo.m_aMateriales[iNumero].m_iPosY;
            ++iNumPuntos;
        }
    }
    CampoEnPuntos(oMundo, aiX, aiY, iNumPuntos, &afCampo[0][0]);
    return iNumPuntos;
}

// Each organism's change, the sum of its materials' reactions.
void SumarReacciones(const CMundo& oMundo,
                     const int32_t (&aiReacciones)[kiMaxOrganismos][kiMaterialesPorOrganismo],
                     int32_t (&aiCambios)[kiMaxOrganismos]) {
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        int32_t iCambio = 0;
        for (int32_t iReaccion : aiReacciones[i]) {
            iCambio += iReaccion;
        }
        aiCambios[i] = iCambio;
    }
}

}  // namespace

void CambiosPorGeneracion(CMundo& oMundo, int32_t (&aiCambios)[kiMaxOrganismos]) {
    float afCampo[kiMaxOrganismos][kiMaterialesPorOrganismo];
    CamposDeOrganismos(oMundo, afCampo);
    int32_t aiReacciones[kiMaxOrganismos][kiMaterialesPorOrganismo];
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        for (uint32_t j = 0; j < kiMaterialesPorOrganismo; ++j) {
            const uint32_t iMaterial = oMundo.m_aOrganismos[i].m_iMateriales[j];
            aiReacciones[i][j] = oMundo.m_aMateriales[iMaterial].Reaccion(afCampo[i][j]);
        }
    }
    SumarReacciones(oMundo, aiReacciones, aiCambios);
}

void CambiosPorGeneracionSinTextos(SMundoEncuestado& oEncuestado,
                                   int32_t (&aiCambios)[kiMaxOrganismos]) {
    CMundo& oMundo = oEncuestado.oMundo;
    // Each organism's materials in the order it took them: their points and, for the
    // reactions in lanes, their behaviours' draws, in one pass.
    uint32_t aiX[kiPuntosPorTanda];
    uint32_t aiY[kiPuntosPorTanda];
    const SComportamientoSorteado* apComportamientos[kiPuntosPorTanda];
    uint32_t iNumPuntos = 0;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        for (uint32_t iMaterial : oMundo.m_aOrganismos[i].m_iMateriales) {
            const CMaterial& oMaterial = oMundo.m_aMateriales[iMaterial];
            aiX[iNumPuntos] = oMaterial.m_iPosX;
            aiY[iNumPuntos] = oMaterial.m_iPosY;
            apComportamientos[iNumPuntos] = &oEncuestado.aSorteados[iMaterial];
            ++iNumPuntos;
        }
    }
    float afCampo[kiMaxOrganismos][kiMaterialesPorOrganismo];
    CampoEnPuntos(oMundo, aiX, aiY, iNumPuntos, &afCampo[0][0]);
    // The reactions in lanes, as many at once as a call takes.
    int32_t aiReacciones[kiMaxOrganismos][kiMaterialesPorOrganismo];
    for (uint32_t p = 0; p < iNumPuntos; p += kiMaxReaccionesJuntas) {
        ReaccionesEnCarriles(apComportamientos + p, &afCampo[0][0] + p,
                             std::min(kiMaxReaccionesJuntas, iNumPuntos - p),
                             &aiReacciones[0][0] + p);
    }
    SumarReacciones(oMundo, aiReacciones, aiCambios);
}

namespace {

// A zone's points, and their values, with room for the lanes after the last of them up
// to a whole group of the walk's.
constexpr uint32_t kiPuntosConCarriles = kiPuntosPorTanda + kiCarriles;
using TPuntosDeZona = float[kiPuntosConCarriles];

// From this many points on, a zone's text is walked in lanes at the points where they
// stand: two take fewer instructions so than each by itself, which EvaluarEnPuntos does
// below kiMinPuntosEnCarriles (one does not).
constexpr uint32_t kiMinPuntosEnGrupos = 2;

// The zone's values at its iNum points (afX[j], afY[j]), what its EvaluarEnPuntos gives:
// from kiMinPuntosEnGrupos points on, a text the walk takes is walked at the points where
// they stand, the lanes after the last at (0, 0); the rest goes its way.
void ValoresDeZona(CAmbiente& oZona, TPuntosDeZona& afX, TPuntosDeZona& afY, uint32_t iNum,
                   TPuntosDeZona& afValores) {
    if (iNum >= kiMinPuntosEnGrupos) {
        std::memset(afX + iNum, 0, kiCarriles * sizeof afX[0]);
        std::memset(afY + iNum, 0, kiCarriles * sizeof afY[0]);
        const uint32_t iGrupos = (iNum + kiCarriles - 1) / kiCarriles;
        if (evaluador::RecorrerEnGrupos(oZona.m_sExpresion, afX, afY, iGrupos, afValores)) {
            return;
        }
    }
    oZona.EvaluarEnPuntos(afX, afY, iNum, afValores);
}

// CampoEnPuntos for at most kiPuntosPorTanda points: which zones contain each point, then
// zone by zone, in zone order, the zone's text at all its points in one walk, each value
// added to its point's sum from +0.0, so that every point's sum is made as Campo makes it.
void CampoEnTanda(CMundo& oMundo, const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                  float* afCampo) {
    static_assert(kiPuntosPorTanda <= UINT8_MAX + 1, "a point's index fits a byte");
    if (iNumPuntos == 0) {
        return;
    }
    uint64_t aiDentro[kiMaxAmbientes];
    PuntosEnZonas(oMundo.m_aAmbientes, oMundo.m_iNumAmbientes, aiX, aiY, iNumPuntos, aiDentro);
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        afCampo[i] = +0.0f;
    }
    for (uint32_t k = 0; k < oMundo.m_iNumAmbientes; ++k) {
        // The zone's points in the order asked, its mask's lowest bit first.
        TPuntosDeZona afX;
        TPuntosDeZona afY;
        uint8_t aiIndice[kiPuntosPorTanda];
        uint32_t iNum = 0;
        for (uint64_t iDentro = aiDentro[k]; iDentro != 0; iDentro &= iDentro - 1) {
            const auto i = static_cast<uint32_t>(__builtin_ctzll(iDentro));
            afX[iNum] = static_cast<float>(aiX[i]);  // a point in no zone is never converted
            afY[iNum] = static_cast<float>(aiY[i]);
            aiIndice[iNum] = static_cast<uint8_t>(i);
            ++iNum;
        }
        if (iNum == 0) {
            continue;
        }
        TPuntosDeZona afValores;
        ValoresDeZona(oMundo.m_aAmbientes[k], afX, afY, iNum, afValores);
        for (uint32_t j = 0; j < iNum; ++j) {
            float& fSuma = afCampo[aiIndice[j]];
            fSuma = afValores[j] + fSuma;
        }
    }
}

}  // namespace

void CampoEnPuntos(CMundo& oMundo, const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                   float* afCampo) {
    for (uint32_t i = 0; i < iNumPuntos; i += kiPuntosPorTanda) {
        CampoEnTanda(oMundo, aiX + i, aiY + i, std::min(iNumPuntos - i, kiPuntosPorTanda),
                     afCampo + i);
    }
}
