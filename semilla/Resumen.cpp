/*
 * Builds the survey's histograms one world at a time, adds whole summaries together and writes the
 * result as checksummed text. A histogram maps a value to a count and the lowest seed showing it,
 * so a merge is a sum and a minimum per value, whatever the order of the parts. Neither way of
 * adding touches the ranges or positions; whoever calls them keeps those in step. The maps iterate
 * in ascending key order, which fixes the order of the rows written.
 */
#include "semilla/Resumen.h"

#include <algorithm>
#include <cstdio>

#include "semilla/Donde.h"
#include "semilla/Encuesta.h"
#include "semilla/FormatoResumen.h"
#include "simulation/NumerosDelMundo.h"

using resumen::kaMedidas;
using resumen::SMedida;

namespace {

void UnirHistograma(std::map<int64_t, SCuenta>& aDestino,
                    const std::map<int64_t, SCuenta>& aOrigen) {
    // A value missing from aDestino starts as count 0 and seed UINT32_MAX, which Unir turns into
    // an exact copy of oCuenta.
    for (const auto& [iValor, oCuenta] : aOrigen) {
        aDestino[iValor].Unir(oCuenta);
    }
}

void EscribirLinea(std::string& sTexto, const char* sMedida, const std::string& sValor,
                   const SCuenta& oCuenta) {
    sTexto += sMedida;
    sTexto += '\t' + sValor + '\t' + std::to_string(oCuenta.iCantidad) + '\t' +
              std::to_string(oCuenta.iPrimeraSemilla) + '\n';
}

}  // namespace

namespace resumen {

uint64_t Sumar(uint64_t iSuma, const std::string& sTexto) {
    for (const char c : sTexto) {
        // Without the cast, a negative char would be sign-extended and change the upper bits of
        // the sum too.
        iSuma = (iSuma ^ static_cast<unsigned char>(c)) * 1099511628211ull;  // FNV-1a
    }
    return iSuma;
}

std::string Hexadecimal(uint64_t iValor) {
    char sTexto[17];
    std::snprintf(sTexto, sizeof sTexto, "%016llx", static_cast<unsigned long long>(iValor));
    return sTexto;
}

std::string TextoRango(const SRango& oRango) {
    return std::to_string(oRango.iDesde) + '-' + std::to_string(oRango.iHasta);
}

SCuenta CuentaDePosiciones(const SRango& oPosiciones) {
    // A position counts as two seeds: positions 10 to 14 give 2 * 5 = 10. The seed is that of the
    // first position, not a minimum over them.
    return {2 * oPosiciones.Semillas(), SemillaDePosicion(oPosiciones.iDesde)};
}

}  // namespace resumen

void SCuenta::Agregar(uint32_t iSemilla, uint64_t iVeces) {
    iCantidad += iVeces;
    iPrimeraSemilla = std::min(iPrimeraSemilla, iSemilla);
}

void SCuenta::Unir(const SCuenta& oOtra) {
    iCantidad += oOtra.iCantidad;
    iPrimeraSemilla = std::min(iPrimeraSemilla, oOtra.iPrimeraSemilla);
}

void SResumen::Agregar(uint32_t iSemilla, const SMundoResumido& oMundo) {
    oSemillas.Agregar(iSemilla);
    aGeneraciones[oMundo.iGeneraciones].Agregar(iSemilla);
    // Organisms are counted one by one, so three with the same change add 3 to that row for a
    // single seed.
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        aCambios[oMundo.aCambio[i]].Agregar(iSemilla);
        aMuertes[oMundo.aMuerte[i]].Agregar(iSemilla);
    }
    aUltimos[UltimosDe(oMundo)].Agregar(iSemilla);
    aGanan[GananDe(oMundo)].Agregar(iSemilla);
}

void SResumen::Unir(const SResumen& oOtro) {
    // Read before anything is added: the test looks at the seed count and aUltimos, which the
    // merging below changes. An empty summary passes, so it does not cost the other side its
    // measures.
    const bool bMedidasDeMundo = TieneMedidasDeMundo() && oOtro.TieneMedidasDeMundo();
    oSemillas.Unir(oOtro.oSemillas);
    for (const SMedida& oMedida : kaMedidas) {
        UnirHistograma(this->*oMedida.pHistograma, oOtro.*oMedida.pHistograma);
    }
    if (!bMedidasDeMundo) {
        aUltimos.clear();
        aGanan.clear();
    }
}

bool SResumen::operator==(const SResumen& oOtro) const {
    return oSemillas == oOtro.oSemillas && aGeneraciones == oOtro.aGeneraciones &&
           aCambios == oOtro.aCambios && aMuertes == oOtro.aMuertes && aUltimos == oOtro.aUltimos &&
           aGanan == oOtro.aGanan && aRangos == oOtro.aRangos && aPosiciones == oOtro.aPosiciones;
}

std::string EscribirResumen(const SResumen& oResumen) {
    std::string sTexto = std::string(resumen::kCabecera) + '\n';
    EscribirLinea(sTexto, "semillas", "todas", oResumen.oSemillas);
    for (const SRango& oRango : oResumen.aRangos) {
        EscribirLinea(sTexto, "rango", resumen::TextoRango(oRango),
                      {oRango.Semillas(), oRango.iDesde});
    }
    for (const SRango& oPosiciones : oResumen.aPosiciones) {
        EscribirLinea(sTexto, "posiciones", resumen::TextoRango(oPosiciones),
                      resumen::CuentaDePosiciones(oPosiciones));
    }
    for (const SMedida& oMedida : kaMedidas) {
        for (const auto& [iValor, oCuenta] : oResumen.*oMedida.pHistograma) {
            EscribirLinea(sTexto, oMedida.sNombre, std::to_string(iValor), oCuenta);
        }
    }
    // An empty map has no first or last entry to dereference.
    if (!oResumen.aGeneraciones.empty()) {
        const auto& [iMayor, oMasLarga] = *oResumen.aGeneraciones.rbegin();
        const auto& [iMenor, oMasCorta] = *oResumen.aGeneraciones.begin();
        EscribirLinea(sTexto, "mas_larga", std::to_string(iMayor), oMasLarga);
        EscribirLinea(sTexto, "mas_corta", std::to_string(iMenor), oMasCorta);
    }
    // The closing row: the rows above it, and a checksum of every byte above it.
    const auto iFilas = static_cast<uint64_t>(std::count(sTexto.begin(), sTexto.end(), '\n') - 1);
    // A header and 5 rows hold 6 newlines, so 5 is written: the header is left out of the row
    // count but is part of the checksum.
    const uint64_t iSuma = resumen::Sumar(resumen::kiSumaInicial, sTexto);
    sTexto += "fin\tfilas\t" + std::to_string(iFilas) + '\t' + resumen::Hexadecimal(iSuma) + '\n';
    return sTexto;
}
