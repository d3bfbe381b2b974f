#include "semilla/Corrida.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "common/Azar.h"
#include "simulation/MaterialesEnCarriles.h"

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

namespace {

// The survey of a world set up by PoblarSinTextos.
SMundoResumido Resumir(CMundo& oMundo) {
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

// ResumirSemilla of kiMundosEnCarriles seeds in a row from iPrimera into aResumenes, the materials
// of the eight worlds set up together. A world whose draws the lanes leave (see
// SortearMaterialesEnCarriles) is set up again by itself.
void ResumirEnCarriles(uint32_t iPrimera, SMundoResumido* aResumenes) {
    CSalidaDescartada oSilencio;
    // Room for the worlds, each constructed while its own seed is on the clock.
    union UMundos {
        UMundos() {}
        CMundo ao[kiMundosEnCarriles];
    };
    static_assert(std::is_trivially_destructible_v<CMundo>, "nothing to destroy");
    UMundos oMundos;
    uint32_t aiEstados[kiMundosEnCarriles];
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        CRelojDeSemilla oReloj(iPrimera + k);
        new (&oMundos.ao[k]) CMundo();
        oMundos.ao[k].PoblarZonas();
        aiEstados[k] = LeerEstadoAzar();
    }
    const uint32_t iSolos = SortearMaterialesEnCarriles(aiEstados, oMundos.ao);
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        if ((iSolos >> k & 1u) != 0) {
            aResumenes[k] = ResumirSemilla(iPrimera + k);
            continue;
        }
        SembrarAzar(aiEstados[k]);
        oMundos.ao[k].PoblarOrganismos();
        aResumenes[k] = Resumir(oMundos.ao[k]);
    }
}

}  // namespace

SMundoResumido ResumirSemilla(TSegundos tSemilla) {
    CRelojDeSemilla oReloj(tSemilla);
    CSalidaDescartada oSilencio;
    CMundo oMundo;
    oMundo.PoblarSinTextos();  // no behaviour is shown: each is computed from its draws
    return Resumir(oMundo);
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
