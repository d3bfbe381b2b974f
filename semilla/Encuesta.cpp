#include "semilla/Encuesta.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "semilla/Reparto.h"

namespace {

// A histogram over the values from kiMin to kiMax in a fixed array, for the counts of one
// block; a value outside it goes to aFuera, which no world of the program reaches.
template <int64_t kiMin, int64_t kiMax>
struct SHistogramaFijo {
    SCuenta aCuentas[static_cast<size_t>(kiMax - kiMin + 1)];

    void Agregar(int64_t iValor, uint32_t iSemilla, uint64_t iVeces,
                 std::map<int64_t, SCuenta>& aFuera) {
        if (iValor < kiMin || iValor > kiMax) {
            aFuera[iValor].Agregar(iSemilla, iVeces);
        } else {
            aCuentas[static_cast<size_t>(iValor - kiMin)].Agregar(iSemilla, iVeces);
        }
    }

    void Volcar(std::map<int64_t, SCuenta>& aDestino) const {
        for (size_t i = 0; i < std::size(aCuentas); ++i) {
            if (aCuentas[i].iCantidad > 0) {
                aDestino[kiMin + static_cast<int64_t>(i)].Unir(aCuentas[i]);
            }
        }
    }
};

// The latest generation of an organism's death, and so of a world's run: one unit a
// generation toward the farther bound, crossed one generation after it is reached. A
// change lies within one unit per material of 0.
constexpr int64_t kiMaxGeneracionFija =
    std::max(kiEnergiaMaxima - kiEnergiaInicial, kiEnergiaInicial - kiEnergiaMinima) + 1;
constexpr int64_t kiMaxCambioFijo = kiMaterialesPorOrganismo;

// What a block adds to the survey, counted in fixed arrays and turned into a summary once
// per block.
struct SCuentasBloque {
    SCuenta oSemillas;
    SHistogramaFijo<0, kiMaxGeneracionFija> oGeneraciones;
    SHistogramaFijo<-kiMaxCambioFijo, kiMaxCambioFijo> oCambios;
    SHistogramaFijo<0, kiMaxGeneracionFija> oMuertes;
    SResumen oFuera;

    // The world oMundo counted for iVeces seeds, the lowest of them iSemilla.
    void Agregar(uint32_t iSemilla, uint64_t iVeces, const SMundoResumido& oMundo) {
        oSemillas.Agregar(iSemilla, iVeces);
        oGeneraciones.Agregar(oMundo.iGeneraciones, iSemilla, iVeces, oFuera.aGeneraciones);
        for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
            oCambios.Agregar(oMundo.aCambio[i], iSemilla, iVeces, oFuera.aCambios);
            oMuertes.Agregar(oMundo.aMuerte[i], iSemilla, iVeces, oFuera.aMuertes);
        }
    }

    SResumen Resumen() const {
        SResumen oResumen = oFuera;
        oResumen.oSemillas.Unir(oSemillas);
        oGeneraciones.Volcar(oResumen.aGeneraciones);
        oCambios.Volcar(oResumen.aCambios);
        oMuertes.Volcar(oResumen.aMuertes);
        return oResumen;
    }
};

// Adds [iDesde, iHasta] less [iQuitarDesde, iQuitarHasta] to aTramos, as up to two runs.
void AgregarSinSolape(std::vector<STramo>& aTramos, STramo oTramo, uint64_t iQuitarDesde,
                      uint64_t iQuitarHasta) {
    if (iQuitarDesde > iQuitarHasta || iQuitarHasta < oTramo.iDesde ||
        iQuitarDesde > oTramo.iHasta) {
        aTramos.push_back(oTramo);
        return;
    }
    if (oTramo.iDesde < iQuitarDesde) {
        aTramos.push_back({oTramo.iDesde, iQuitarDesde - 1, oTramo.iDesplazamiento, 1});
    }
    if (iQuitarHasta < oTramo.iHasta) {
        aTramos.push_back({iQuitarHasta + 1, oTramo.iHasta, oTramo.iDesplazamiento, 1});
    }
}

void AgregarNumero(std::string& sTexto, int64_t iNumero) {
    char sCifras[24];
    const auto oFin = std::to_chars(sCifras, sCifras + sizeof sCifras, iNumero);
    sTexto.append(sCifras, oFin.ptr);
}

void AgregarLineaTabla(std::string& sTexto, uint32_t iSemilla, const SMundoResumido& oMundo) {
    AgregarNumero(sTexto, iSemilla);
    sTexto += '\t';
    AgregarNumero(sTexto, oMundo.iGeneraciones);
    for (int32_t iCambio : oMundo.aCambio) {
        sTexto += '\t';
        AgregarNumero(sTexto, iCambio);
    }
    for (uint32_t iMuerte : oMundo.aMuerte) {
        sTexto += '\t';
        AgregarNumero(sTexto, iMuerte);
    }
    sTexto += '\n';
}

// A block of keys of one run.
struct SBloqueDeTramo {
    uint64_t iDesde;
    uint64_t iHasta;
    uint64_t iDesplazamiento;
    uint32_t iVeces;
};

SCuentasBloque ResumirBloqueDeTramo(const SBloqueDeTramo& oBloque) {
    SCuentasBloque oCuentas;
    ResumirEnTandas(oBloque.iDesde, oBloque.iHasta,
                    [&oCuentas, &oBloque](uint32_t k, const SMundoResumido& oMundo) {
                        oCuentas.Agregar(static_cast<uint32_t>(k + oBloque.iDesplazamiento),
                                         oBloque.iVeces, oMundo);
                    });
    return oCuentas;
}

struct SBloqueConTabla {
    SCuentasBloque oCuentas;
    std::string sTabla;
};

// A table line of a world is some 70 characters: room for a block's lines at once, so
// that the text held for each block in flight is not twice what it needs.
constexpr uint64_t kiLineaTablaHolgada = 80;

SBloqueConTabla ResumirBloqueConTabla(SBloque oBloque) {
    SBloqueConTabla oResultado;
    oResultado.sTabla.reserve(
        static_cast<size_t>((oBloque.iHasta - oBloque.iDesde + 1) * kiLineaTablaHolgada));
    ResumirEnTandas(oBloque.iDesde, oBloque.iHasta,
                    [&oResultado](uint32_t iSemilla, const SMundoResumido& oMundo) {
                        oResultado.oCuentas.Agregar(iSemilla, 1, oMundo);
                        AgregarLineaTabla(oResultado.sTabla, iSemilla, oMundo);
                    });
    return oResultado;
}

}  // namespace

std::vector<STramo> TramosDeRango(uint64_t iDesde, uint64_t iHasta, uint64_t iMitad) {
    std::vector<STramo> aTramos;
    if (iDesde > iHasta) {
        return aTramos;
    }
    const bool bAbajo = iDesde < iMitad;    // seeds below iMitad: keys as they are
    const bool bArriba = iHasta >= iMitad;  // seeds from iMitad on: keys seed - iMitad
    const STramo oAbajo{iDesde, std::min(iHasta, iMitad - 1), 0, 1};
    const STramo oArriba{std::max(iDesde, iMitad) - iMitad, iHasta - iMitad, iMitad, 1};
    if (!bArriba) {
        return {oAbajo};
    }
    if (!bAbajo) {
        return {oArriba};
    }
    // Keys in both halves stand for a pair, named by its lower seed, the key itself.
    const uint64_t iAmbosDesde = std::max(oAbajo.iDesde, oArriba.iDesde);
    const uint64_t iAmbosHasta = std::min(oAbajo.iHasta, oArriba.iHasta);
    if (iAmbosDesde <= iAmbosHasta) {
        aTramos.push_back({iAmbosDesde, iAmbosHasta, 0, 2});
    }
    AgregarSinSolape(aTramos, oAbajo, iAmbosDesde, iAmbosHasta);
    AgregarSinSolape(aTramos, oArriba, iAmbosDesde, iAmbosHasta);
    return aTramos;
}

SResumen ResumirTramos(const std::vector<STramo>& aTramos, uint32_t iHilos,
                       const std::function<void(uint64_t)>& pfAvance) {
    // Block i of the walk: the runs' blocks one after another.
    std::vector<uint64_t> aPrimerBloque;  // of each run, and the total at the end
    uint64_t iNumBloques = 0;
    for (const STramo& oTramo : aTramos) {
        aPrimerBloque.push_back(iNumBloques);
        iNumBloques += (oTramo.iHasta - oTramo.iDesde) / kiSemillasPorBloque + 1;
    }
    aPrimerBloque.push_back(iNumBloques);
    const auto Bloque = [&](uint64_t i) {
        const auto pSiguiente = std::upper_bound(aPrimerBloque.begin(), aPrimerBloque.end(), i);
        const auto t = static_cast<size_t>(pSiguiente - aPrimerBloque.begin()) - 1;
        const STramo& oTramo = aTramos[t];
        const uint64_t iInicio = oTramo.iDesde + (i - aPrimerBloque[t]) * kiSemillasPorBloque;
        return SBloqueDeTramo{iInicio, std::min(oTramo.iHasta, iInicio + kiSemillasPorBloque - 1),
                              oTramo.iDesplazamiento, oTramo.iVeces};
    };

    SResumen oTotal;
    uint64_t iEntregados = 0;
    RepartirBloques<SCuentasBloque>(
        iNumBloques, Bloque, iHilos, ResumirBloqueDeTramo, [&](SCuentasBloque&& oCuentas) {
            oTotal.Unir(oCuentas.Resumen());
            ++iEntregados;
            if (iEntregados % kiBloquesPorAvance == 0 || iEntregados == iNumBloques) {
                pfAvance(oTotal.oSemillas.iCantidad);
            }
        });
    return oTotal;
}

std::string CabeceraTabla() {
    std::string sTexto = "semilla\tgeneraciones";
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        sTexto += "\tcambio_" + std::to_string(i);
    }
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        sTexto += "\tmuerte_" + std::to_string(i);
    }
    return sTexto + '\n';
}

std::string LineaTabla(uint32_t iSemilla, const SMundoResumido& oMundo) {
    std::string sTexto;
    AgregarLineaTabla(sTexto, iSemilla, oMundo);
    return sTexto;
}

SResumen ResumirParejas(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                        const std::function<void(uint64_t)>& pfAvance) {
    SResumen oResumen = ResumirTramos({{iDesde, iHasta, 0, 2}}, iHilos, pfAvance);
    const auto iMitad = static_cast<uint32_t>(kiMitadDeSemillas);
    oResumen.aRangos = {{iDesde, iHasta}, {iDesde + iMitad, iHasta + iMitad}};
    return oResumen;
}

SResumen ResumirRango(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos, bool bTabla,
                      const std::function<bool(const std::string&)>& pfTabla,
                      const std::function<void(uint64_t)>& pfAvance) {
    if (!bTabla) {
        return ResumirTramos(TramosDeRango(iDesde, iHasta), iHilos, pfAvance);
    }
    SResumen oTotal;
    RepartirSemillas<SBloqueConTabla>(
        iDesde, iHasta, iHilos, ResumirBloqueConTabla,
        [&](SBloqueConTabla&& oBloque) {
            oTotal.Unir(oBloque.oCuentas.Resumen());
            return pfTabla(oBloque.sTabla);
        },
        pfAvance);
    return oTotal;
}
