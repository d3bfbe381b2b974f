// Fuzz target for the summary reader: any bytes, read whole and in two pieces cut where the
// input says. Aborts unless both readings agree; unless a summary that is accepted is
// exactly the text EscribirResumen writes for what was read (a summary without a closing
// row lacks only that row); unless the text written is read back to the same summary; and
// unless merging it with itself is refused when it says what it covers (ranges of seeds
// or positions of the cycle), and otherwise
// doubles every count or is refused for counting more seeds than there are. An accepted
// summary fails none of the content checks and names only seeds of its ranges; a merge
// that counts no seed twice takes it alone unless the worlds it names refuse it (never
// when it is the survey of its range), and then refuses it the second time, whether it has
// ranges or not.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "semilla/Encuesta.h"
#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"

namespace {

void Exigir(bool bCumple, const char* sQue) {
    if (!bCumple) {
        std::fprintf(stderr, "summary check failed: %s\n", sQue);
        std::abort();
    }
}

bool Leer(const std::string& sTexto, size_t iCorte, CLectorResumen& oLector) {
    return oLector.Leer(sTexto.data(), iCorte) &&
           oLector.Leer(sTexto.data() + iCorte, sTexto.size() - iCorte) && oLector.Terminar();
}

bool Duplicado(const std::map<int64_t, SCuenta>& aDoble, const std::map<int64_t, SCuenta>& aUno) {
    if (aDoble.size() != aUno.size()) {
        return false;
    }
    for (const auto& [iValor, oCuenta] : aUno) {
        const auto it = aDoble.find(iValor);
        if (it == aDoble.end() || it->second.iCantidad != 2 * oCuenta.iCantidad ||
            it->second.iPrimeraSemilla != oCuenta.iPrimeraSemilla) {
            return false;
        }
    }
    return true;
}

// Whether oResumen is what the survey of its one range, of a few seeds, or of its one run of
// a few positions, gives.
bool EsLaEncuesta(const SResumen& oResumen) {
    constexpr uint64_t kiMaxSemillas = 128;  // a corpus file's range, computed in a moment
    if (oResumen.aPosiciones.size() == 1 && oResumen.aPosiciones[0].Semillas() <= kiMaxSemillas) {
        const SRango& oPosiciones = oResumen.aPosiciones[0];
        return ResumirPosiciones(oPosiciones.iDesde, oPosiciones.iHasta, 1, [](uint64_t) {}) ==
               oResumen;
    }
    if (oResumen.aRangos.size() != 1 || oResumen.aRangos[0].Semillas() > kiMaxSemillas) {
        return false;
    }
    const SRango& oRango = oResumen.aRangos[0];
    SResumen oEncuesta =
        ResumirRango(oRango.iDesde, oRango.iHasta, 1, false, nullptr, [](uint64_t) {});
    oEncuesta.aRangos = oResumen.aRangos;
    return oEncuesta == oResumen;
}

void ComprobarUnion(const CLectorResumen& oLector) {
    Exigir(oLector.ComprobacionesFallidas().empty(), "an accepted summary fails no check");
    const SResumen& oResumen = oLector.Resumen();
    for (const SSemillaNombrada& oNombrada : oLector.SemillasNombradas()) {
        const bool bPosiciones = !oResumen.aPosiciones.empty();
        const uint32_t iBuscada =
            bPosiciones ? PosicionDeSemilla(oNombrada.iSemilla) : oNombrada.iSemilla;
        const std::vector<SRango>& aCubre = bPosiciones ? oResumen.aPosiciones : oResumen.aRangos;
        Exigir(aCubre.empty() || std::any_of(aCubre.begin(), aCubre.end(),
                                             [&](const SRango& oRango) {
                                                 return oRango.iDesde <= iBuscada &&
                                                        iBuscada <= oRango.iHasta;
                                             }),
               "a seed named lies in the ranges, or its pair in the positions");
    }
    CUnionResumenes oUnion;
    std::string sError, sMundos;
    const bool bMundos = ComprobarMundos(oLector, sMundos);
    if (!oUnion.Agregar("a", oLector, sError)) {
        Exigir(!bMundos && sError == "a " + sMundos && sError.find('\n') == std::string::npos,
               "a summary alone is refused only for its worlds, in one line");
        Exigir(oUnion.Total() == SResumen{}, "a refused summary leaves the merge as it was");
        Exigir(!EsLaEncuesta(oResumen), "the survey of a range is merged");
        return;
    }
    Exigir(bMundos, "a summary whose worlds refuse it is not merged");
    Exigir(oUnion.Total() == oResumen, "a merge of one summary is that summary");
    Exigir(!oUnion.Agregar("a", oLector, sError), "a summary is not merged twice");
    Exigir(sError.find("a seed may be counted once only") != std::string::npos &&
               sError.find('\n') == std::string::npos,
           "the second time, one line says why");
    Exigir(oUnion.Total() == oResumen, "a refused summary leaves the merge as it was");
}

void ComprobarAceptado(const std::string& sTexto, const SResumen& oResumen) {
    const std::string sEscrito = EscribirResumen(oResumen);
    const bool bConCierre = sTexto.find("\nfin\t") != std::string::npos;
    const size_t iSinCierre = sEscrito.rfind('\n', sEscrito.size() - 2) + 1;
    Exigir(bConCierre ? sEscrito == sTexto : sEscrito.compare(0, iSinCierre, sTexto) == 0,
           "an accepted summary is the text written for it");

    SResumen oRelectura;
    std::string sError;
    Exigir(LeerResumen(sEscrito, oRelectura, sError), "the text written is read back");
    Exigir(oRelectura == oResumen, "the text written reads back to the same summary");

    SResumen oDoble = oResumen;
    const bool bUnido = AgregarResumen(oDoble, oResumen, sError);
    if (!oResumen.aRangos.empty() || !oResumen.aPosiciones.empty()) {
        Exigir(!bUnido, "a summary that says its seeds is not merged with itself");
        Exigir(oDoble == oResumen, "a refused merge leaves the total as it was");
    } else if (bUnido) {
        Exigir(oDoble.oSemillas.iCantidad == 2 * oResumen.oSemillas.iCantidad &&
                   oDoble.oSemillas.iCantidad <= kiTodasLasSemillas &&
                   Duplicado(oDoble.aGeneraciones, oResumen.aGeneraciones) &&
                   Duplicado(oDoble.aCambios, oResumen.aCambios) &&
                   Duplicado(oDoble.aMuertes, oResumen.aMuertes) &&
                   Duplicado(oDoble.aUltimos, oResumen.aUltimos) &&
                   Duplicado(oDoble.aGanan, oResumen.aGanan),
               "a summary merged with itself doubles every count");
    } else {
        Exigir(2 * oResumen.oSemillas.iCantidad > kiTodasLasSemillas,
               "a merge is refused only for counting more seeds than there are");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
    const std::string sTexto(reinterpret_cast<const char*>(pDatos), iTamano);
    CLectorResumen oEntero;
    const bool bEntero = oEntero.Leer(sTexto.data(), sTexto.size()) && oEntero.Terminar();
    CLectorResumen oPartido;
    const size_t iCorte = iTamano == 0 ? 0 : pDatos[0] % (iTamano + 1);
    const bool bPartido = Leer(sTexto, iCorte, oPartido);
    Exigir(bEntero == bPartido, "read whole or in pieces, a text is accepted alike");
    Exigir(oEntero.Error() == oPartido.Error(), "read whole or in pieces, the fault is the same");
    if (bEntero) {
        Exigir(oEntero.Resumen() == oPartido.Resumen(),
               "read whole or in pieces, the same summary");
        ComprobarAceptado(sTexto, oEntero.Resumen());
        ComprobarUnion(oEntero);
    } else {
        Exigir(!oEntero.Error().empty() && oEntero.Error().find('\n') == std::string::npos,
               "a refused text gets a one-line reason");
    }
    return 0;
}
