#include "semilla/Corrida.h"

#include <algorithm>

#include "common/Azar.h"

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
    CRelojDeSemilla oReloj(tSemilla);
    CSalidaDescartada oSilencio;
    CMundo oMundo;
    oMundo.PoblarSinTextos();  // no behaviour is shown: each is computed from its draws
    SMundoResumido oResumen;
    // Each stimulus is the field at a material's point: the fifty points of a world are
    // asked together, so that each zone text is walked once for all the points inside it.
    oMundo.CambiosPorGeneracionSinTextos(oResumen.aCambio);
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        oResumen.aMuerte[i] = oMundo.m_aOrganismos[i].GeneracionDeMuerte(oResumen.aCambio[i]);
        oResumen.iGeneraciones = std::max(oResumen.iGeneraciones, oResumen.aMuerte[i]);
    }
    return oResumen;
}
