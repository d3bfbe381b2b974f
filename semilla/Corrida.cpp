#include "semilla/Corrida.h"

#include <algorithm>
#include <utility>

#include "common/Azar.h"
#include "simulation/MaterialesEnCarriles.h"
#include "simulation/OrganismosEnCarriles.h"
#include "simulation/ZonasEnCarriles.h"

int32_t CorrerSemilla(TSegundos tSemilla) {
    CMundo oMundo = CMundo::SinReloj();
    oMundo.PoblarConSemilla(tSemilla);
    return oMundo.Ejecutar();
}

CMundo MundoEnSilencio(TSegundos tSemilla) {
    CSalidaDescartada oSilencio;
    CMundo oMundo = CMundo::SinReloj();
    oMundo.PoblarConSemilla(tSemilla);
    return oMundo;
}

std::string SalidaDeSemilla(TSegundos tSemilla) {
    CSalidaCapturada oSalida;
    CorrerSemilla(tSemilla);
    return std::move(oSalida.m_sTexto);
}

std::string InicioDeSemilla(TSegundos tSemilla) {
    CSalidaCapturada oSalida;
    SembrarAzar(tSemilla);
    CAmbiente oZona;
    oZona.Inicializar(0, 0, 0, kiLadoCampo, kiLadoCampo);  // zone 0 comes first, as in Poblar
    return std::move(oSalida.m_sTexto);
}

uint32_t MuerteDeCambio(int32_t iCambio) {
    COrganismo oOrganismo;
    oOrganismo.Inicializar();
    return oOrganismo.GeneracionDeMuerte(iCambio);
}

namespace {

// The survey of a world set up by PoblarSinTextos.
SMundoResumido Resumir(SMundoEncuestado& oEncuestado) {
    SMundoResumido oResumen;
    // Each stimulus is the field at a material's point: the fifty points of a world are
    // asked together, so that each zone text is walked once for all the points inside it.
    CambiosPorGeneracionSinTextos(oEncuestado, oResumen.aCambio);
    const CMundo& oMundo = oEncuestado.oMundo;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        oResumen.aMuerte[i] = oMundo.m_aOrganismos[i].GeneracionDeMuerte(oResumen.aCambio[i]);
        oResumen.iGeneraciones = std::max(oResumen.iGeneraciones, oResumen.aMuerte[i]);
    }
    return oResumen;
}

// The worlds whose materials are set up together, each to be set up from its own seed.

// ResumirSemilla of kiMundosEnCarriles seeds in a row from iPrimera into aResumenes, the
// zones, materials and organisms of the eight worlds each set up together.
// A world whose draws the lanes leave (see SortearMaterialesEnCarriles) is set up again
// by itself.
void ResumirEnCarriles(uint32_t iPrimera, SMundoResumido* aResumenes) {
    CSalidaDescartada oSilencio;
    SMundoEncuestado aMundos[kiMundosEnCarriles];
    uint32_t aiEstados[kiMundosEnCarriles];
    PoblarZonasEnCarriles(iPrimera, aMundos, aiEstados);
    const uint32_t iSolos = SortearMaterialesEnCarriles(aiEstados, aMundos);
    PoblarOrganismosEnCarriles(aMundos, aiEstados, ~iSolos & ((1u << kiMundosEnCarriles) - 1));
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        aResumenes[k] =
            (iSolos >> k & 1u) != 0 ? ResumirSemilla(iPrimera + k) : Resumir(aMundos[k]);
    }
}

}  // namespace

SMundoResumido ResumirSemilla(TSegundos tSemilla) {
    CSalidaDescartada oSilencio;
    SMundoEncuestado oEncuestado;
    PoblarSinTextos(oEncuestado,
                    tSemilla);  // no behaviour is shown: each is computed from its draws
    return Resumir(oEncuestado);
}

void ResumirSemillas(uint32_t iPrimera, uint32_t iNumSemillas, SMundoResumido* aResumenes) {
    uint32_t i = 0;
    if (HayCarriles()) {
        for (; iNumSemillas - i >= kiMundosEnCarriles; i += kiMundosEnCarriles) {
            ResumirEnCarriles(iPrimera + i, aResumenes + i);
        }
    }
    for (; i < iNumSemillas; ++i) {
        aResumenes[i] = ResumirSemilla(iPrimera + i);
    }
}
