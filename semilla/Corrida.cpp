#include "semilla/Corrida.h"

#include <algorithm>

#include "common/Azar.h"

int32_t CorrerSemilla(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CMundo oMundo;
    oMundo.Poblar();
    return oMundo.Ejecutar();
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

uint32_t GeneracionDeMuerte(uint32_t iEnergia, int32_t iCambio, uint32_t iMin, uint32_t iMax) {
    // The first generation as Generacion computes it, 32-bit wrap-around included; after
    // it the energy moves steadily toward the bound it will cross.
    const uint32_t iTras = iEnergia + static_cast<uint32_t>(iCambio);
    if (iTras > iMax || iTras < iMin) {
        return 1;
    }
    if (iCambio > 0) {
        return (iMax - iEnergia) / static_cast<uint32_t>(iCambio) + 1;
    }
    return (iEnergia - iMin) / static_cast<uint32_t>(-static_cast<int64_t>(iCambio)) + 1;
}

SMundoResumido ResumirSemilla(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CMundo oMundo;
    DescartarSalida(true);
    oMundo.Poblar();
    DescartarSalida(false);

    SMundoResumido oResumen;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        const COrganismo& oOrganismo = oMundo.m_aOrganismos[i];
        int32_t iCambio = 0;
        for (uint32_t iNumero : oOrganismo.m_iMateriales) {
            CMaterial& oMaterial = oMundo.m_aMateriales[iNumero];
            iCambio += oMaterial.Reaccion(oMundo.Campo(oMaterial.m_iPosX, oMaterial.m_iPosY));
        }
        oResumen.aCambio[i] = iCambio;  // five odd terms: never 0
        oResumen.aMuerte[i] = GeneracionDeMuerte(
            oOrganismo.m_iEnergia, iCambio, oOrganismo.m_iEnergiaMin, oOrganismo.m_iEnergiaMax);
        oResumen.iGeneraciones = std::max(oResumen.iGeneraciones, oResumen.aMuerte[i]);
    }
    return oResumen;
}
