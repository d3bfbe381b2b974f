#include "semilla/Resumen.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "simulation/COrganismo.h"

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

// The rows of a summary, in the order they come.
enum EFila { kSemillas, kRango, kGeneraciones, kCambio, kMuerte, kMasLarga, kMasCorta, kFin };
constexpr const char* kaFilas[] = {"semillas", "rango",     "generaciones", "cambio",
                                   "muerte",   "mas_larga", "mas_corta",    "fin"};

// An organism's counts are ten a seed: no count of a whole survey can exceed this.
constexpr uint64_t kiMaxCuenta = kiTodasLasSemillas * kiMaxOrganismos;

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

uint64_t Sumar(uint64_t iSuma, const std::string& sTexto) {
    for (const char c : sTexto) {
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

// A number as EscribirResumen writes it: decimal, no sign but a leading "-", no leading
// zero, nothing around it.
template <class TNumero>
bool LeerEntero(const std::string& sTexto, TNumero& iValor) {
    const char* pFin = sTexto.data() + sTexto.size();
    const auto oResultado = std::from_chars(sTexto.data(), pFin, iValor);
    return !sTexto.empty() && oResultado.ec == std::errc() && oResultado.ptr == pFin &&
           std::to_string(iValor) == sTexto;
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

// The generation of death of an organism whose energy moves by iCambio a generation, under
// the bounds every organism starts with.
uint32_t MuerteDeCambio(int64_t iCambio) {
    COrganismo oOrganismo;
    oOrganismo.Inicializar();
    return oOrganismo.GeneracionDeMuerte(static_cast<int32_t>(iCambio));
}

// A change a generation is the sum of five reactions of +1 or -1.
bool CambioPosible(int64_t iCambio) {
    return iCambio % 2 != 0 && iCambio >= -int64_t{kiMaterialesPorOrganismo} &&
           iCambio <= int64_t{kiMaterialesPorOrganismo};
}

// A run lasts as long as its last organism lives, so both are generations of death.
bool MuertePosible(int64_t iGeneracion) {
    for (int64_t iCambio = -int64_t{kiMaterialesPorOrganismo};
         iCambio <= int64_t{kiMaterialesPorOrganismo}; ++iCambio) {
        if (CambioPosible(iCambio) && MuerteDeCambio(iCambio) == iGeneracion) {
            return true;
        }
    }
    return false;
}

bool ValorPosible(int iFila, int64_t iValor) {
    return iFila == kCambio ? CambioPosible(iValor) : MuertePosible(iValor);
}

uint64_t SumaDe(const std::map<int64_t, SCuenta>& aHistograma) {
    uint64_t iSuma = 0;  // at most six values, each below kiMaxCuenta: no wrap
    for (const auto& [iValor, oCuenta] : aHistograma) {
        iSuma += oCuenta.iCantidad;
    }
    return iSuma;
}

uint32_t PrimeraDe(const std::map<int64_t, SCuenta>& aHistograma) {
    uint32_t iPrimera = UINT32_MAX;
    for (const auto& [iValor, oCuenta] : aHistograma) {
        iPrimera = std::min(iPrimera, oCuenta.iPrimeraSemilla);
    }
    return iPrimera;
}

bool Cubre(const std::vector<SRango>& aRangos, uint32_t iSemilla) {
    const auto it = std::upper_bound(
        aRangos.begin(), aRangos.end(), iSemilla,
        [](uint32_t iBuscada, const SRango& oRango) { return iBuscada < oRango.iDesde; });
    return it != aRangos.begin() && iSemilla <= std::prev(it)->iHasta;
}

// The ranges of both, merged where they overlap or meet.
std::vector<SRango> UnirRangos(const std::vector<SRango>& aUnos,
                               const std::vector<SRango>& aOtros) {
    std::vector<SRango> aTodos(aUnos);
    aTodos.insert(aTodos.end(), aOtros.begin(), aOtros.end());
    std::sort(aTodos.begin(), aTodos.end(),
              [](const SRango& a, const SRango& b) { return a.iDesde < b.iDesde; });
    std::vector<SRango> aUnidos;
    for (const SRango& oRango : aTodos) {
        if (!aUnidos.empty() && uint64_t{oRango.iDesde} <= uint64_t{aUnidos.back().iHasta} + 1) {
            aUnidos.back().iHasta = std::max(aUnidos.back().iHasta, oRango.iHasta);
        } else {
            aUnidos.push_back(oRango);
        }
    }
    return aUnidos;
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
           aCambios == oOtro.aCambios && aMuertes == oOtro.aMuertes && aRangos == oOtro.aRangos;
}

std::string EscribirResumen(const SResumen& oResumen) {
    std::string sTexto = std::string(kCabecera) + '\n';
    EscribirLinea(sTexto, "semillas", "todas", oResumen.oSemillas);
    for (const SRango& oRango : oResumen.aRangos) {
        EscribirLinea(sTexto, "rango", TextoRango(oRango), {oRango.Semillas(), oRango.iDesde});
    }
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
    // The closing row: the rows above it, and a checksum of every byte above it.
    const auto iFilas = static_cast<uint64_t>(std::count(sTexto.begin(), sTexto.end(), '\n') - 1);
    const uint64_t iSuma = Sumar(CLectorResumen::kiSumaInicial, sTexto);
    sTexto += "fin\tfilas\t" + std::to_string(iFilas) + '\t' + Hexadecimal(iSuma) + '\n';
    return sTexto;
}

bool CLectorResumen::Fallar(uint64_t iLinea, const std::string& sQue) {
    m_sError = "line " + std::to_string(iLinea) + " " + sQue;
    m_bFallo = true;
    return false;
}

bool CLectorResumen::Leer(const char* pDatos, size_t iTamano) {
    for (size_t i = 0; i < iTamano && !m_bFallo; ++i) {
        if (pDatos[i] != '\n') {
            if (m_sLinea.size() == kiMaxLineaResumen) {
                return Fallar(m_iLineas + 1, "is longer than any line of a summary");
            }
            m_sLinea += pDatos[i];
            continue;
        }
        ++m_iLineas;
        if (!Linea(m_sLinea)) {
            return false;
        }
        if (!m_bFin) {
            m_iSuma = Sumar(Sumar(m_iSuma, m_sLinea), "\n");
        }
        m_sLinea.clear();
    }
    return !m_bFallo;
}

bool CLectorResumen::Linea(const std::string& sLinea) {
    if (m_iLineas == 1) {
        if (sLinea != kCabecera) {
            m_sError = "it does not begin with the header of a summary";
            m_bFallo = true;
            return false;
        }
        return true;
    }
    if (m_bFin) {
        return Fallar(m_iLineas, "follows the closing row");
    }
    const std::vector<std::string> aCampos = Campos(sLinea);
    if (aCampos.size() != 4) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    SCuenta oCuenta;
    if (aCampos[0] == "fin") {
        uint64_t iFilas = 0;
        if (aCampos[1] != "filas" || !LeerEntero(aCampos[2], iFilas)) {
            return Fallar(m_iLineas, "is not a line of a summary");
        }
        return Fin(iFilas, aCampos[3]);
    }
    if (!LeerEntero(aCampos[2], oCuenta.iCantidad) ||
        !LeerEntero(aCampos[3], oCuenta.iPrimeraSemilla)) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    return Fila(aCampos[0], aCampos[1], oCuenta);
}

bool CLectorResumen::Fila(const std::string& sMedida, const std::string& sValor,
                          const SCuenta& oCuenta) {
    const int iFila = static_cast<int>(std::find(std::begin(kaFilas), std::end(kaFilas), sMedida) -
                                       std::begin(kaFilas));
    if (iFila == kFin || iFila == static_cast<int>(std::size(kaFilas))) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    if (iFila < m_iOrden || (iFila == m_iOrden && iFila != kRango && iFila != kGeneraciones &&
                             iFila != kCambio && iFila != kMuerte)) {
        return Fallar(m_iLineas, "is out of place: a summary has its rows in a fixed order, once");
    }
    if (m_iOrden < kSemillas && iFila != kSemillas) {
        return Fallar(m_iLineas, "comes where the semillas row must");
    }
    const uint64_t iMaximo = iFila == kSemillas ? kiTodasLasSemillas : kiMaxCuenta;
    if (oCuenta.iCantidad == 0 || oCuenta.iCantidad > iMaximo) {
        return Fallar(m_iLineas, "has a count of " + std::to_string(oCuenta.iCantidad) +
                                     ", which no survey gives");
    }
    const bool bNueva = iFila != m_iOrden;
    m_iOrden = iFila;
    if (iFila == kSemillas) {
        m_iLineaSemillas = m_iLineas;
        m_oResumen.oSemillas = oCuenta;
        return sValor == "todas" ? true : Fallar(m_iLineas, "is not a line of a summary");
    }
    if (iFila == kRango) {
        return Rango(sValor, oCuenta);
    }
    int64_t iValor = 0;
    if (!LeerEntero(sValor, iValor)) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    if (!ValorPosible(iFila, iValor)) {
        return Fallar(m_iLineas, "has the value " + sValor + ", which no world gives");
    }
    if (!bNueva && iValor <= m_iUltimoValor) {
        return Fallar(m_iLineas, "is out of place: values come in ascending order, once each");
    }
    m_iUltimoValor = iValor;
    switch (iFila) {
        case kMasLarga:
            m_iLineaMasLarga = m_iLineas;
            m_iMasLarga = iValor;
            m_oMasLarga = oCuenta;
            return true;
        case kMasCorta:
            m_iLineaMasCorta = m_iLineas;
            m_iMasCorta = iValor;
            m_oMasCorta = oCuenta;
            return true;
        case kMuerte:
            m_aLineasMuerte[iValor] = m_iLineas;
            break;
        default:
            break;
    }
    (m_oResumen.*kaMedidas[iFila - kGeneraciones].pHistograma)[iValor] = oCuenta;
    return true;
}

// "rango	DESDE-HASTA	SEMILLAS	DESDE": ascending, apart from the one before.
bool CLectorResumen::Rango(const std::string& sValor, const SCuenta& oCuenta) {
    const size_t iGuion = sValor.find('-');
    SRango oRango;
    if (iGuion == std::string::npos || !LeerEntero(sValor.substr(0, iGuion), oRango.iDesde) ||
        !LeerEntero(sValor.substr(iGuion + 1), oRango.iHasta) || oRango.iDesde > oRango.iHasta ||
        oCuenta.iCantidad != oRango.Semillas() || oCuenta.iPrimeraSemilla != oRango.iDesde) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    std::vector<SRango>& aRangos = m_oResumen.aRangos;
    if (!aRangos.empty() && uint64_t{oRango.iDesde} <= uint64_t{aRangos.back().iHasta} + 1) {
        return Fallar(m_iLineas, "is out of place: ranges come in ascending order, apart");
    }
    if (aRangos.size() == kiMaxRangosResumen) {
        return Fallar(m_iLineas, "is one range more than a summary may have (" +
                                     std::to_string(kiMaxRangosResumen) + ")");
    }
    aRangos.push_back(oRango);
    m_aLineasRango.push_back(m_iLineas);
    return true;
}

// "fin	filas	ROWS	CHECKSUM": the rows between the header and it, and the checksum of
// every byte before it.
bool CLectorResumen::Fin(uint64_t iFilas, const std::string& sSuma) {
    if (iFilas != m_iLineas - 2) {
        return Fallar(m_iLineas, "closes " + std::to_string(iFilas) +
                                     " rows, but the summary has " + std::to_string(m_iLineas - 2));
    }
    if (sSuma != Hexadecimal(m_iSuma)) {
        return Fallar(m_iLineas,
                      "has a checksum that the rows above it do not give: a row was "
                      "changed");
    }
    m_bFin = true;
    return true;
}

bool CLectorResumen::Terminar() {
    if (m_bFallo) {
        return false;
    }
    if (!m_sLinea.empty()) {
        return Fallar(m_iLineas + 1, "ends without a newline: the summary is cut short");
    }
    if (m_iLineas == 0) {
        m_sError = "it does not begin with the header of a summary";
        m_bFallo = true;
        return false;
    }
    if (m_iLineaSemillas == 0) {
        return Fallar(m_iLineas, "is the last, and no semillas row came: the summary is cut short");
    }
    if (!m_oResumen.aRangos.empty() && !m_bFin) {
        return Fallar(m_iLineas, "is the last, and no closing row came: the summary is cut short");
    }
    return ComprobarTotales() && ComprobarRangos();
}

// Every count must add up: one run length a seed, ten changes and ten deaths a seed, each
// change with the death it leads to, and the longest and the shortest runs from the
// histogram.
bool CLectorResumen::ComprobarTotales() {
    const SResumen& o = m_oResumen;
    const uint64_t iSemillas = o.oSemillas.iCantidad;
    const auto Suma = [&](const char* sQue, uint64_t iSuma, uint64_t iEsperada) {
        return iSuma == iEsperada
                   ? true
                   : Fallar(m_iLineaSemillas, "counts " + std::to_string(iSemillas) +
                                                  " seeds, but the " + sQue + " rows add up to " +
                                                  std::to_string(iSuma) + ", not " +
                                                  std::to_string(iEsperada) +
                                                  ": the summary is cut short or altered");
    };
    if (!Suma("generaciones", SumaDe(o.aGeneraciones), iSemillas) ||
        !Suma("cambio", SumaDe(o.aCambios), iSemillas * kiMaxOrganismos) ||
        !Suma("muerte", SumaDe(o.aMuertes), iSemillas * kiMaxOrganismos)) {
        return false;
    }
    if (PrimeraDe(o.aGeneraciones) != o.oSemillas.iPrimeraSemilla ||
        PrimeraDe(o.aCambios) != o.oSemillas.iPrimeraSemilla) {
        return Fallar(m_iLineaSemillas, "names a lowest seed that its rows do not");
    }
    for (const auto& [iCambio, oCuenta] : o.aCambios) {
        const auto it = o.aMuertes.find(MuerteDeCambio(iCambio));
        if (it == o.aMuertes.end() || !(it->second == oCuenta)) {
            return Fallar(it == o.aMuertes.end() ? m_iLineaSemillas : m_aLineasMuerte[it->first],
                          "does not match the cambio " + std::to_string(iCambio) +
                              " row: each change leads to one generation of death");
        }
    }
    const auto& [iMayor, oMasLarga] = *o.aGeneraciones.rbegin();
    const auto& [iMenor, oMasCorta] = *o.aGeneraciones.begin();
    if (m_iLineaMasLarga == 0 || m_iLineaMasCorta == 0) {
        return Fallar(m_iLineas,
                      "is the last, and no mas_larga or mas_corta row came: the "
                      "summary is cut short");
    }
    if (m_iMasLarga != iMayor || !(m_oMasLarga == oMasLarga)) {
        return Fallar(m_iLineaMasLarga, "is not the longest run of the generaciones rows");
    }
    if (m_iMasCorta != iMenor || !(m_oMasCorta == oMasCorta)) {
        return Fallar(m_iLineaMasCorta, "is not the shortest run of the generaciones rows");
    }
    return true;
}

// The ranges, when given, must hold exactly the seeds counted, and every seed a row names.
bool CLectorResumen::ComprobarRangos() {
    const SResumen& o = m_oResumen;
    if (o.aRangos.empty()) {
        return true;
    }
    uint64_t iCubiertas = 0;
    for (const SRango& oRango : o.aRangos) {
        iCubiertas += oRango.Semillas();
    }
    if (iCubiertas != o.oSemillas.iCantidad || o.aRangos[0].iDesde != o.oSemillas.iPrimeraSemilla) {
        return Fallar(m_iLineaSemillas, "counts " + std::to_string(o.oSemillas.iCantidad) +
                                            " seeds from " +
                                            std::to_string(o.oSemillas.iPrimeraSemilla) +
                                            ", but its ranges hold " + std::to_string(iCubiertas) +
                                            " from " + std::to_string(o.aRangos[0].iDesde));
    }
    for (const SMedida& oMedida : kaMedidas) {
        for (const auto& [iValor, oCuenta] : o.*oMedida.pHistograma) {
            if (!Cubre(o.aRangos, oCuenta.iPrimeraSemilla)) {
                return Fallar(m_iLineaSemillas, "has a row whose seed " +
                                                    std::to_string(oCuenta.iPrimeraSemilla) +
                                                    " lies outside its ranges");
            }
        }
    }
    return true;
}

bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError) {
    CLectorResumen oLector;
    if (!oLector.Leer(sTexto.data(), sTexto.size()) || !oLector.Terminar()) {
        sError = oLector.Error();
        return false;
    }
    return AgregarResumen(oResumen, oLector.Resumen(), sError);
}

bool AgregarResumen(SResumen& oTotal, const SResumen& oNuevo, std::string& sError,
                    size_t* pSolapado) {
    if (oTotal.oSemillas.iCantidad == 0) {
        oTotal = oNuevo;
        return true;
    }
    if (oTotal.oSemillas.iCantidad + oNuevo.oSemillas.iCantidad > kiTodasLasSemillas) {
        sError = "with it the summaries count more seeds than there are: some are counted twice";
        return false;
    }
    const bool bCobertura = !oTotal.aRangos.empty() && !oNuevo.aRangos.empty();
    for (size_t i = 0; bCobertura && i < oNuevo.aRangos.size(); ++i) {
        const SRango& oRango = oNuevo.aRangos[i];
        const auto it = std::lower_bound(
            oTotal.aRangos.begin(), oTotal.aRangos.end(), oRango.iDesde,
            [](const SRango& oTenido, uint32_t iDesde) { return oTenido.iHasta < iDesde; });
        if (it != oTotal.aRangos.end() && it->iDesde <= oRango.iHasta) {
            if (pSolapado != nullptr) {
                *pSolapado = i;
            }
            sError = "it covers seeds " + TextoRango(oRango) +
                     ", some of which are counted "
                     "already";
            return false;
        }
    }
    std::vector<SRango> aRangos =
        bCobertura ? UnirRangos(oTotal.aRangos, oNuevo.aRangos) : std::vector<SRango>{};
    if (aRangos.size() > kiMaxRangosResumen) {
        // The merge could not be read back.
        sError = "with it the merged summary would have more than " +
                 std::to_string(kiMaxRangosResumen) + " ranges";
        return false;
    }
    oTotal.Unir(oNuevo);
    oTotal.aRangos = std::move(aRangos);
    return true;
}

std::vector<SRango> Huecos(const SResumen& oResumen) {
    std::vector<SRango> aHuecos;
    for (size_t i = 1; i < oResumen.aRangos.size(); ++i) {
        aHuecos.push_back({oResumen.aRangos[i - 1].iHasta + 1, oResumen.aRangos[i].iDesde - 1});
    }
    return aHuecos;
}
