/*
 * Merges survey summaries and refuses those found to count a seed twice. CUnionResumenes::Agregar
 * recomputes the worlds of the seeds an input names, keeps positions and seeds apart, compares
 * what the input takes with what earlier inputs took, and then calls AgregarResumen, which checks
 * the totals and coverage again before adding. The merge's state changes only after the last check
 * that can refuse, so a refused input leaves it as it was. An input's index in the list of names
 * links each span taken to its source for the messages.
 */
#include "semilla/UnionResumenes.h"

#include <algorithm>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/FormatoResumen.h"

using resumen::kaMedidas;
using resumen::SMedida;

namespace {

// The ranges of both, merged where they overlap or meet.
std::vector<SRango> UnirRangos(const std::vector<SRango>& aUnos,
                               const std::vector<SRango>& aOtros) {
    std::vector<SRango> aTodos(aUnos);
    aTodos.insert(aTodos.end(), aOtros.begin(), aOtros.end());
    std::sort(aTodos.begin(), aTodos.end(),
              [](const SRango& a, const SRango& b) { return a.iDesde < b.iDesde; });
    std::vector<SRango> aUnidos;
    for (const SRango& oRango : aTodos) {
        // Ranges that merely touch are joined too: 0-9 and 10-19 become 0-19. The sum is done in
        // 64 bits because a range ending at UINT32_MAX would otherwise wrap to 0 and look as if it
        // ended before the next one.
        if (!aUnidos.empty() && uint64_t{oRango.iDesde} <= uint64_t{aUnidos.back().iHasta} + 1) {
            // A range may lie inside the one before it, so the larger end is kept: 0-20 followed
            // by 5-9 stays 0-20.
            aUnidos.back().iHasta = std::max(aUnidos.back().iHasta, oRango.iHasta);
        } else {
            aUnidos.push_back(oRango);
        }
    }
    return aUnidos;
}

// The values a measure takes in the world of one seed, as a summary's rows name them.
std::string Valores(const std::map<int64_t, SCuenta>& aHistograma) {
    std::string sValores;
    for (const auto& [iValor, oCuenta] : aHistograma) {
        sValores += (sValores.empty() ? "" : ", ") + std::to_string(iValor);
    }
    return sValores;
}

}  // namespace

bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError) {
    CLectorResumen oLector;
    // The text is read to its end before oResumen is touched, so a fault halfway through adds
    // nothing.
    if (!oLector.Leer(sTexto.data(), sTexto.size()) || !oLector.Terminar()) {
        sError = oLector.Error();
        return false;
    }
    return AgregarResumen(oResumen, oLector.Resumen(), sError);
}

bool AgregarResumen(SResumen& oTotal, const SResumen& oNuevo, std::string& sError) {
    // An empty total takes the new summary whole, coverage included. Going through the steps
    // below, its lack of ranges would be taken for unknown coverage and the new ranges would be
    // dropped.
    if (oTotal.oSemillas.iCantidad == 0) {
        oTotal = oNuevo;
        return true;
    }
    // This needs no ranges, so it also applies when a side does not say what it covers. A count of
    // exactly kiTodasLasSemillas is still accepted.
    if (oTotal.oSemillas.iCantidad + oNuevo.oSemillas.iCantidad > kiTodasLasSemillas) {
        sError = "with it the summaries count more seeds than there are: some are counted twice";
        return false;
    }
    if (oTotal.aPosiciones.empty() != oNuevo.aPosiciones.empty()) {
        sError = PosicionesConOtros(!oNuevo.aPosiciones.empty());
        return false;
    }
    const bool bPosiciones = !oNuevo.aPosiciones.empty();
    const std::vector<SRango>& aTenidos = bPosiciones ? oTotal.aPosiciones : oTotal.aRangos;
    const std::vector<SRango>& aNuevos = bPosiciones ? oNuevo.aPosiciones : oNuevo.aRangos;
    // With positions this is true, since a one-sided case was refused above. With seeds, one side
    // without ranges skips the overlap search and leaves the merged summary without ranges.
    const bool bCobertura = !aTenidos.empty() && !aNuevos.empty();
    for (size_t i = 0; bCobertura && i < aNuevos.size(); ++i) {
        const SRango& oRango = aNuevos[i];
        // The held ranges ascend without overlapping, so their ends ascend too, as the binary
        // search needs. It finds the first held range that ends at or after the new start; the two
        // overlap if that one also begins by the new end. With 0-9 and 20-29 held, a new 10-20
        // skips the first, meets the second at 20 and is refused.
        const auto it = std::lower_bound(
            aTenidos.begin(), aTenidos.end(), oRango.iDesde,
            [](const SRango& oTenido, uint32_t iDesde) { return oTenido.iHasta < iDesde; });
        if (it != aTenidos.end() && it->iDesde <= oRango.iHasta) {
            sError = std::string("it covers ") + (bPosiciones ? "positions " : "seeds ") +
                     resumen::TextoRango(oRango) + ", some of which are counted already";
            return false;
        }
    }
    std::vector<SRango> aRangos =
        bCobertura ? UnirRangos(aTenidos, aNuevos) : std::vector<SRango>{};
    if (aRangos.size() > kiMaxRangosResumen) {
        // The merge could not be read back.
        sError = std::string("with it the merged summary would have more than ") +
                 std::to_string(kiMaxRangosResumen) + (bPosiciones ? " positions rows" : " ranges");
        return false;
    }
    // No refusal may come after this line, because the counts of oTotal change here.
    oTotal.Unir(oNuevo);
    if (!bPosiciones) {
        oTotal.aRangos = std::move(aRangos);
    } else if (aRangos.size() == 1 && aRangos[0] == SRango{0, kiUltimaPosicion}) {
        oTotal.aPosiciones.clear();  // the whole cycle: every seed
        oTotal.aRangos = {{0, UINT32_MAX}};
    } else {
        oTotal.aPosiciones = std::move(aRangos);
    }
    return true;
}

std::string PosicionesConOtros(bool bPosiciones) {
    return std::string(bPosiciones ? "it covers positions of the random source's cycle, and "
                                     "the summaries before it do not"
                                   : "it does not cover positions of the random source's "
                                     "cycle, and the summaries before it do") +
           ": summaries of positions merge only with one another (positions that make up the "
           "whole cycle, and their merge, are every seed, said as seeds)";
}

std::vector<SRango> Huecos(const SResumen& oResumen) {
    const std::vector<SRango>& aRangos =
        oResumen.aPosiciones.empty() ? oResumen.aRangos : oResumen.aPosiciones;
    std::vector<SRango> aHuecos;
    for (size_t i = 1; i < aRangos.size(); ++i) {
        // Ranges 0-9 and 15-20 give the gap 10-14. Neighbours neither overlap nor touch, so
        // neither the + 1 nor the - 1 can wrap and no gap is empty. What lies before the first
        // range or after the last is not reported.
        aHuecos.push_back({aRangos[i - 1].iHasta + 1, aRangos[i].iDesde - 1});
    }
    return aHuecos;
}

bool ComprobarMundos(const CLectorResumen& oLector, std::string& sError) {
    std::map<uint32_t, SResumen> aMundos;  // the world of each seed named, as one seed's summary
    for (const SMedida& oMedida : kaMedidas) {
        // The index comes from the element's address, so oMedida must stay a reference into
        // kaMedidas; a copy would make the subtraction meaningless.
        const auto iMedida = static_cast<size_t>(&oMedida - kaMedidas);
        for (const auto& [iValor, oCuenta] : oLector.Resumen().*oMedida.pHistograma) {
            const uint32_t iSemilla = oCuenta.iPrimeraSemilla;
            // Many rows can name the same seed; its world is computed at the first and reused for
            // the others, across measures as well.
            auto [it, bNuevo] = aMundos.try_emplace(iSemilla);
            if (bNuevo) {
                it->second.Agregar(iSemilla, ResumirSemilla(iSemilla));
            }
            const std::map<int64_t, SCuenta>& aDelMundo = it->second.*oMedida.pHistograma;
            // One world can give several values of a measure, as its organisms differ, so the
            // row's value need only be among them.
            if (aDelMundo.count(iValor) == 0) {
                sError = "line " + std::to_string(oLector.LineaDeValor(iMedida, iValor)) +
                         " names seed " + std::to_string(iSemilla) + " as the lowest of " +
                         oMedida.sNombre + " " + std::to_string(iValor) +
                         ", but the world of that seed gives " + oMedida.sNombre + " " +
                         Valores(aDelMundo) + ": the summary is not that of its worlds";
                return false;
            }
        }
    }
    return true;
}

bool CUnionResumenes::Agregar(const std::string& sNombre, const CLectorResumen& oLector,
                              std::string& sError) {
    std::string sMotivo;
    if (!ComprobarMundos(oLector, sMotivo)) {
        sError = sNombre + " " + sMotivo;
        return false;
    }
    const bool bPosiciones = !oLector.Resumen().aPosiciones.empty();
    // Accepted inputs are all of one kind, so finding any of the other kind is enough to refuse.
    // The position found also indexes m_aNombres, which grows in step with this vector.
    const auto it = std::find(m_aConPosiciones.begin(), m_aConPosiciones.end(), !bPosiciones);
    if (it != m_aConPosiciones.end()) {
        // Which seeds a summary of positions holds, only a walk of the cycle would say.
        sError = sNombre +
                 (bPosiciones ? " covers positions of the random source's cycle, and "
                              : " does not cover positions of the random source's "
                                "cycle, and ") +
                 m_aNombres[static_cast<size_t>(it - m_aConPosiciones.begin())] +
                 (bPosiciones ? " does not" : " does") +
                 ": summaries of positions merge only with one another";
        return false;
    }
    // This must run before the name is added below: Toma records the current size of m_aNombres as
    // the index this input will have.
    const std::vector<std::pair<uint32_t, STomadas>> aToma = Toma(oLector);
    for (const auto& [iDesde, oNuevas] : aToma) {
        if (const auto* pTomadas = Tomada(iDesde, oNuevas.iHasta)) {
            sError = sNombre + " line " + std::to_string(oNuevas.iLinea) + " " +
                     Describir({iDesde, oNuevas}) + ", and " +
                     m_aNombres[pTomadas->second.iEntrada] + " line " +
                     std::to_string(pTomadas->second.iLinea) + " " + Describir(*pTomadas) +
                     ": a seed may be counted once only";
            return false;
        }
    }
    if (!AgregarResumen(m_oTotal, oLector.Resumen(), sMotivo)) {
        sError = sNombre + ": " + sMotivo;
        return false;
    }
    m_aNombres.push_back(sNombre);
    m_aConPosiciones.push_back(bPosiciones);
    for (const auto& [iDesde, oNuevas] : aToma) {
        // The check above found no overlap with earlier inputs, which keeps the spans in the map
        // disjoint, as Tomada relies on.
        m_aTomadas.emplace(iDesde, oNuevas);
    }
    return true;
}

// What an input takes: its ranges, or when it has none, the seeds it names.
std::vector<std::pair<uint32_t, CUnionResumenes::STomadas>> CUnionResumenes::Toma(
    const CLectorResumen& oLector) const {
    std::vector<std::pair<uint32_t, STomadas>> aToma;
    // A summary has ranges or positions; positions are told from seeds by the kind of
    // the inputs, which is one for every input of a merge.
    const std::vector<SRango>& aRangos = oLector.Resumen().aPosiciones.empty()
                                             ? oLector.Resumen().aRangos
                                             : oLector.Resumen().aPosiciones;
    for (size_t i = 0; i < aRangos.size(); ++i) {
        aToma.push_back({aRangos[i].iDesde,
                         {aRangos[i].iHasta, m_aNombres.size(), oLector.LineaDeRango(i), true,
                          !oLector.Resumen().aPosiciones.empty()}});
    }
    // Without ranges, each named seed becomes a span of one, starting and ending at itself, so
    // that Tomada can treat both kinds alike.
    if (aRangos.empty()) {
        for (const SSemillaNombrada& oNombrada : oLector.SemillasNombradas()) {
            aToma.push_back(
                {oNombrada.iSemilla,
                 {oNombrada.iSemilla, m_aNombres.size(), oNombrada.iLinea, false, false}});
        }
    }
    return aToma;
}

// The first seeds taken already that lie in [iDesde, iHasta], if any.
const std::pair<const uint32_t, CUnionResumenes::STomadas>* CUnionResumenes::Tomada(
    uint32_t iDesde, uint32_t iHasta) const {
    // Spans do not overlap, so of those starting at or before iDesde only the last can reach it.
    // Failing that, the next span overlaps if it starts by iHasta. With 0-9 and 20-29 taken,
    // asking for 15-22 passes over 0-9, which ends too soon, and returns 20-29; asking for 10-19
    // returns null.
    auto it = m_aTomadas.upper_bound(iDesde);
    if (it != m_aTomadas.begin() && std::prev(it)->second.iHasta >= iDesde) {
        return &*std::prev(it);
    }
    return it != m_aTomadas.end() && it->first <= iHasta ? &*it : nullptr;
}

std::string CUnionResumenes::Describir(const std::pair<const uint32_t, STomadas>& oTomadas) const {
    if (!oTomadas.second.bRango) {
        return "counts seed " + std::to_string(oTomadas.first);
    }
    return std::string("covers ") + (oTomadas.second.bPosiciones ? "positions " : "seeds ") +
           std::to_string(oTomadas.first) + " to " + std::to_string(oTomadas.second.iHasta);
}
