/*
 * Surveys many worlds on several threads by cutting the work into blocks, counting each block in
 * fixed arrays and joining the blocks into one summary. Three walks feed it: runs of keys,
 * stretches of the random source's cycle, and plain ranges of seeds with table lines. The first
 * two compute a world shared by two seeds once and count it twice; the table walk computes each
 * seed, since each needs its own line. ResumirRango and ResumirParejas choose the walk, taking the
 * cycle when the request covers every pair.
 */
#include "semilla/Encuesta.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "semilla/CuentasBloque.h"
#include "semilla/EncuestaEnOrden.h"
#include "semilla/Reparto.h"

namespace {

// Adds [iDesde, iHasta] less [iQuitarDesde, iQuitarHasta] to aTramos, as up to two runs.
void AgregarSinSolape(std::vector<STramo>& aTramos, STramo oTramo, uint64_t iQuitarDesde,
                      uint64_t iQuitarHasta) {
    // Nothing to cut: the stretch to remove is empty, given as a start above its end, or lies
    // wholly outside the run.
    if (iQuitarDesde > iQuitarHasta || iQuitarHasta < oTramo.iDesde ||
        iQuitarDesde > oTramo.iHasta) {
        aTramos.push_back(oTramo);
        return;
    }
    // Taking 4 to 6 out of 2 to 9 leaves 2 to 3 here and 7 to 9 below. What is left has no partner
    // in the range, hence the count of 1.
    if (oTramo.iDesde < iQuitarDesde) {
        aTramos.push_back({oTramo.iDesde, iQuitarDesde - 1, oTramo.iDesplazamiento, 1});
    }
    if (iQuitarHasta < oTramo.iHasta) {
        aTramos.push_back({iQuitarHasta + 1, oTramo.iHasta, oTramo.iDesplazamiento, 1});
    }
}

void AgregarNumero(std::string& sTexto, int64_t iNumero) {
    // An int64_t takes at most 20 characters with its sign, so to_chars cannot run out of room. It
    // writes no terminating null, so the end pointer sets the length.
    char sCifras[24];
    const auto oFin = std::to_chars(sCifras, sCifras + sizeof sCifras, iNumero);
    sTexto.append(sCifras, oFin.ptr);
}

// The order of the fields must match CabeceraTabla: all the changes, then all the deaths.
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
                        // The world is computed from the key, but the seed recorded is the key
                        // plus the offset: key 5 of an upper run is recorded as 2^31 + 5.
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
    // Both ends belong to the block, hence the + 1.
    oResultado.sTabla.reserve(
        static_cast<size_t>((oBloque.iHasta - oBloque.iDesde + 1) * kiLineaTablaHolgada));
    ResumirEnTandas(oBloque.iDesde, oBloque.iHasta,
                    [&oResultado](uint32_t iSemilla, const SMundoResumido& oMundo) {
                        // Counted once, because the partner seed has a line and a count of its own
                        // if it is in the range.
                        oResultado.oCuentas.Agregar(iSemilla, 1, oMundo);
                        AgregarLineaTabla(oResultado.sTabla, iSemilla, oMundo);
                    });
    return oResultado;
}

// The summary of the blocks pfBloque(0) to pfBloque(iNumBloques - 1), each counted by
// pfTrabajar, on iHilos threads; pfAvance(seeds counted) every few blocks.
template <class FBloque, class FTrabajar>
SResumen SumarBloques(uint64_t iNumBloques, FBloque pfBloque, uint32_t iHilos, FTrabajar pfTrabajar,
                      const std::function<void(uint64_t)>& pfAvance) {
    SResumen oTotal;
    uint64_t iEntregados = 0;
    // The delivery function changes oTotal and iEntregados without a lock, so it depends on
    // RepartirBloques handing over one block at a time.
    RepartirBloques<SCuentasBloque>(
        iNumBloques, pfBloque, iHilos, pfTrabajar, [&](SCuentasBloque&& oCuentas) {
            oTotal.Unir(oCuentas.Resumen());
            ++iEntregados;
            // The last block reports too, so the final count arrives even when the number of
            // blocks is no multiple of kiBloquesPorAvance.
            if (iEntregados % kiBloquesPorAvance == 0 || iEntregados == iNumBloques) {
                pfAvance(oTotal.oSemillas.iCantidad);
            }
        });
    return oTotal;
}

}  // namespace

std::vector<STramo> TramosDeRango(uint64_t iDesde, uint64_t iHasta, uint64_t iMitad) {
    std::vector<STramo> aTramos;
    if (iDesde > iHasta) {
        return aTramos;
    }
    const bool bAbajo = iDesde < iMitad;    // seeds below iMitad: keys as they are
    const bool bArriba = iHasta >= iMitad;  // seeds from iMitad on: keys seed - iMitad
    // With iMitad 8, the range 3 to 12 gives lower keys 3 to 7 and upper keys 0 to 4. Keys 3 and 4
    // are in both and count twice, 5 to 7 stand for themselves and 0 to 2 for seeds 8 to 10: ten
    // seeds in all.
    const STramo oAbajo{iDesde, std::min(iHasta, iMitad - 1), 0, 1};
    // When the range stays below iMitad, iHasta - iMitad wraps around; the return on bArriba keeps
    // that value from being used.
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
    // The halves may share no key: 6 to 9 with iMitad 8 gives 6 to 7 and 0 to 1, so the overlap
    // would run from 6 to 1. AgregarSinSolape then keeps both runs whole.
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
        // Rounds up for inclusive ends: a run of exactly kiSemillasPorBloque keys takes one block,
        // one key more takes two. A run with its ends reversed would wrap, so iDesde must not
        // exceed iHasta.
        iNumBloques += (oTramo.iHasta - oTramo.iDesde) / kiSemillasPorBloque + 1;
    }
    aPrimerBloque.push_back(iNumBloques);
    const auto Bloque = [&](uint64_t i) {
        // The run holding block i is the one before the first start above i. With starts 0 and 3
        // and a total of 4, block 2 falls in run 0 and block 3 in run 1; the total at the end
        // gives the last run an upper limit to find.
        const auto pSiguiente = std::upper_bound(aPrimerBloque.begin(), aPrimerBloque.end(), i);
        const auto t = static_cast<size_t>(pSiguiente - aPrimerBloque.begin()) - 1;
        const STramo& oTramo = aTramos[t];
        const uint64_t iInicio = oTramo.iDesde + (i - aPrimerBloque[t]) * kiSemillasPorBloque;
        return SBloqueDeTramo{iInicio, std::min(oTramo.iHasta, iInicio + kiSemillasPorBloque - 1),
                              oTramo.iDesplazamiento, oTramo.iVeces};
    };

    return SumarBloques(iNumBloques, Bloque, iHilos, ResumirBloqueDeTramo, pfAvance);
}

SResumen ResumirCiclo(uint32_t iSemilla, uint64_t iNumPosiciones, uint32_t iHilos,
                      const std::function<void(uint64_t)>& pfAvance, uint64_t iPorBloque) {
    // Past half the seed space the cycle would only repeat pairs already counted.
    iNumPosiciones = std::min(iNumPosiciones, kiMitadDeSemillas);
    // Rounds up, so iPorBloque must not be 0: 10 positions by 4 make 3 blocks, 0 to 3, 4 to 7 and
    // 8 to 9. No positions make no blocks.
    const uint64_t iNumBloques = (iNumPosiciones + iPorBloque - 1) / iPorBloque;
    const auto Bloque = [&](uint64_t i) {
        const uint64_t iDesde = i * iPorBloque;
        return SBloque{iDesde, std::min(iNumPosiciones, iDesde + iPorBloque) - 1};
    };
    const auto Trabajar = [iSemilla](const SBloque& oBloque) {
        SCuentasBloque oCuentas;
        CEncuestaEnOrden oEncuesta;
        // Jumping straight to the state at the block's first position makes a block independent of
        // those before it, so blocks can be worked on in any order.
        RecorrerCiclo(oEncuesta, EstadoTrasPasos(iSemilla, oBloque.iDesde),
                      oBloque.iHasta - oBloque.iDesde + 1,
                      [&oCuentas](uint32_t iSemillaMundo, const SMundoResumido& oMundo) {
                          // The mask names the pair by its lower seed, whichever of the two states
                          // the walk met.
                          oCuentas.Agregar(iSemillaMundo & kiBitsDeRegistro, 2, oMundo);
                      });
        return oCuentas;
    };
    return SumarBloques(iNumBloques, Bloque, iHilos, Trabajar, pfAvance);
}

uint32_t SemillaDePosicion(uint64_t iPosicion) {
    return EstadoTrasPasos(0, iPosicion) & kiBitsDeRegistro;
}

uint32_t PosicionDeSemilla(uint32_t iSemilla) {
    uint32_t iPosicion = 0;
    // Bit 31 is never compared, so both seeds of a pair give the same position.
    for (uint32_t iBit = 0; iBit < 31; ++iBit) {
        const uint32_t iMascara = (uint32_t{2} << iBit) - 1;  // bits 0 to iBit
        // The lower bits already agree from earlier rounds, so a difference can only be at iBit.
        // Setting that bit of the position adds 2^iBit steps, which flips it and leaves the bits
        // below alone.
        if (((EstadoTrasPasos(0, iPosicion) ^ iSemilla) & iMascara) != 0) {
            iPosicion |= uint32_t{1} << iBit;
        }
    }
    return iPosicion;
}

SResumen ResumirPosiciones(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                           const std::function<void(uint64_t)>& pfAvance) {
    // Widened before the subtraction, so that the count is formed in 64 bits.
    SResumen oResumen =
        ResumirCiclo(EstadoTrasPasos(0, iDesde), uint64_t{iHasta} - iDesde + 1, iHilos, pfAvance);
    if (iDesde == 0 && iHasta == kiUltimaPosicion) {
        oResumen.aRangos = {{0, UINT32_MAX}};
    } else {
        oResumen.aPosiciones = {{iDesde, iHasta}};
    }
    return oResumen;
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

// For a single world; a block's lines are appended straight to its own text instead, without a
// string for each.
std::string LineaTabla(uint32_t iSemilla, const SMundoResumido& oMundo) {
    std::string sTexto;
    AgregarLineaTabla(sTexto, iSemilla, oMundo);
    return sTexto;
}

SResumen ResumirParejas(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                        const std::function<void(uint64_t)>& pfAvance) {
    // The whole lower half with its partners is every pair: the source's order surveys it.
    SResumen oResumen = iDesde == 0 && iHasta == kiMitadDeSemillas - 1
                            ? ResumirCiclo(0, kiMitadDeSemillas, iHilos, pfAvance)
                            : ResumirTramos({{iDesde, iHasta, 0, 2}}, iHilos, pfAvance);
    const auto iMitad = static_cast<uint32_t>(kiMitadDeSemillas);
    // iHasta lies below 2^31, so adding iMitad stays within 32 bits.
    oResumen.aRangos = {{iDesde, iHasta}, {iDesde + iMitad, iHasta + iMitad}};
    return oResumen;
}

SResumen ResumirRango(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos, bool bTabla,
                      const std::function<bool(const std::string&)>& pfTabla,
                      const std::function<void(uint64_t)>& pfAvance) {
    if (!bTabla && iDesde == 0 && iHasta == UINT32_MAX) {  // every seed: every pair
        return ResumirCiclo(0, kiMitadDeSemillas, iHilos, pfAvance);
    }
    if (!bTabla) {
        return ResumirTramos(TramosDeRango(iDesde, iHasta), iHilos, pfAvance);
    }
    SResumen oTotal;
    RepartirSemillas<SBloqueConTabla>(
        iDesde, iHasta, iHilos, ResumirBloqueConTabla,
        [&](SBloqueConTabla&& oBloque) {
            // The block is added before its lines are handed over, so a block whose write fails is
            // still in the result.
            oTotal.Unir(oBloque.oCuentas.Resumen());
            return pfTabla(oBloque.sTabla);
        },
        pfAvance);
    return oTotal;
}
