#include "semilla/Resumen.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace {

const char kCabecera[] = "medida\tvalor\tcantidad\tprimera_semilla";

// The measures that are histograms, under the names the lines carry.
struct SMedida {
    const char* sNombre;
    std::map<int64_t, SCuenta> SResumen::*pHistograma;
};
constexpr SMedida kaMedidas[] = {{"generaciones", &SResumen::aGeneraciones},
                                 {"cambio", &SResumen::aCambios},
                                 {"muerte", &SResumen::aMuertes}};

void UnirHistograma(std::map<int64_t, SCuenta>& aDestino,
                    const std::map<int64_t, SCuenta>& aOrigen) {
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

template <class TNumero>
bool LeerEntero(const std::string& sTexto, TNumero& iValor) {
    const char* pFin = sTexto.data() + sTexto.size();
    const auto oResultado = std::from_chars(sTexto.data(), pFin, iValor);
    return !sTexto.empty() && oResultado.ec == std::errc() && oResultado.ptr == pFin;
}

std::vector<std::string> Campos(const std::string& sLinea) {
    std::vector<std::string> aCampos;
    std::string sCampo;
    std::istringstream oFlujo(sLinea);
    while (std::getline(oFlujo, sCampo, '\t')) {
        aCampos.push_back(sCampo);
    }
    if (!sLinea.empty() && sLinea.back() == '\t') {
        aCampos.emplace_back();
    }
    return aCampos;
}

// Adds one line of a summary to oResumen.
bool LeerLinea(const std::string& sLinea, SResumen& oResumen) {
    const std::vector<std::string> aCampos = Campos(sLinea);
    SCuenta oCuenta;
    if (aCampos.size() != 4 || !LeerEntero(aCampos[2], oCuenta.iCantidad) ||
        !LeerEntero(aCampos[3], oCuenta.iPrimeraSemilla)) {
        return false;
    }
    if (aCampos[0] == "semillas") {
        oResumen.oSemillas.Unir(oCuenta);
        return aCampos[1] == "todas";
    }
    if (aCampos[0] == "mas_larga" || aCampos[0] == "mas_corta") {
        return true;  // follows from the run-length histogram
    }
    int64_t iValor = 0;
    for (const SMedida& oMedida : kaMedidas) {
        if (aCampos[0] == oMedida.sNombre) {
            if (!LeerEntero(aCampos[1], iValor)) {
                return false;
            }
            (oResumen.*oMedida.pHistograma)[iValor].Unir(oCuenta);
            return true;
        }
    }
    return false;
}

}  // namespace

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
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        aCambios[oMundo.aCambio[i]].Agregar(iSemilla);
        aMuertes[oMundo.aMuerte[i]].Agregar(iSemilla);
    }
}

void SResumen::Unir(const SResumen& oOtro) {
    oSemillas.Unir(oOtro.oSemillas);
    for (const SMedida& oMedida : kaMedidas) {
        UnirHistograma(this->*oMedida.pHistograma, oOtro.*oMedida.pHistograma);
    }
}

bool SResumen::operator==(const SResumen& oOtro) const {
    return oSemillas == oOtro.oSemillas && aGeneraciones == oOtro.aGeneraciones &&
           aCambios == oOtro.aCambios && aMuertes == oOtro.aMuertes;
}

std::string EscribirResumen(const SResumen& oResumen) {
    std::string sTexto = std::string(kCabecera) + '\n';
    EscribirLinea(sTexto, "semillas", "todas", oResumen.oSemillas);
    for (const SMedida& oMedida : kaMedidas) {
        for (const auto& [iValor, oCuenta] : oResumen.*oMedida.pHistograma) {
            EscribirLinea(sTexto, oMedida.sNombre, std::to_string(iValor), oCuenta);
        }
    }
    if (!oResumen.aGeneraciones.empty()) {
        const auto& [iMayor, oMasLarga] = *oResumen.aGeneraciones.rbegin();
        const auto& [iMenor, oMasCorta] = *oResumen.aGeneraciones.begin();
        EscribirLinea(sTexto, "mas_larga", std::to_string(iMayor), oMasLarga);
        EscribirLinea(sTexto, "mas_corta", std::to_string(iMenor), oMasCorta);
    }
    return sTexto;
}

bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError) {
    std::istringstream oFlujo(sTexto);
    std::string sLinea;
    if (!std::getline(oFlujo, sLinea) || sLinea != kCabecera) {
        sError = "it does not begin with the header of a summary";
        return false;
    }
    for (int iNumero = 2; std::getline(oFlujo, sLinea); ++iNumero) {
        if (!LeerLinea(sLinea, oResumen)) {
            sError = "line " + std::to_string(iNumero) + " is not a line of a summary";
            return false;
        }
    }
    return true;
}
