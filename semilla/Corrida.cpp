#include "semilla/Corrida.h"

#include <algorithm>

#include "common/Azar.h"
#include "simulation/CCampoCompilado.h"

int32_t CorrerSemilla(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CMundo oMundo;
    oMundo.Poblar();
    return oMundo.Ejecutar();
}

CMundo MundoEnSilencio(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CSalidaDescartada oSilencio;
    CMundo oMundo;
    oMundo.Poblar();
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

SMundoResumido ResumirSemilla(TSegundos tSemilla) {
    CMundo oMundo = MundoEnSilencio(tSemilla);
    // Each stimulus is the field at a material's point. A zone holds some five of them:
    // its text is compiled once and computed at each.
    CCampoCompilado oCampo(oMundo);
    SMundoResumido oResumen;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        const COrganismo& oOrganismo = oMundo.m_aOrganismos[i];
        oResumen.aCambio[i] = oCampo.CambioPorGeneracion(oOrganismo);
        oResumen.aMuerte[i] = oOrganismo.GeneracionDeMuerte(oResumen.aCambio[i]);
        oResumen.iGeneraciones = std::max(oResumen.iGeneraciones, oResumen.aMuerte[i]);
    }
    return oResumen;
}
