#include "semilla/LectorResumen.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "semilla/Donde.h"
#include "semilla/Encuesta.h"
#include "semilla/FormatoResumen.h"
#include "simulation/COrganismo.h"
#include "simulation/NumerosDelMundo.h"

using resumen::kaMedidas;
using resumen::kCabecera;
using resumen::SMedida;

namespace {

// The rows of a summary, in the order they come.
// The histograms' rows come in the order of resumen::kaMedidas.
enum EFila {
    kSemillas,
    kRango,
    kPosiciones,
    kGeneraciones,
    kCambio,
    kMuerte,
    kUltimos,
    kGanan,
    kMasLarga,
    kMasCorta,
    kFin
};
constexpr const char* kaFilas[] = {"semillas",  "rango",     "posiciones", "generaciones",
                                   "cambio",    "muerte",    "ultimos",    "ganan",
                                   "mas_larga", "mas_corta", "fin"};
static_assert(std::size(kaMedidas) == kMasLarga - kGeneraciones, "a row kind for each measure");

// The organisms' counts are kiMaxOrganismos a seed: no count of a whole survey can exceed this.
constexpr uint64_t kiMaxCuenta = kiTodasLasSemillas * kiMaxOrganismos;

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

// A change a generation is the sum of an organism's kiMaterialesPorOrganismo reactions,
// each +1 or -1: it lies between minus and plus their count, with the parity of their count.
bool CambioPosible(int64_t iCambio) {
    constexpr auto iMateriales = int64_t{kiMaterialesPorOrganismo};
    return (iCambio - iMateriales) % 2 == 0 && iCambio >= -iMateriales && iCambio <= iMateriales;
}

// A run lasts as long as its last organism lives, so both are generations of death.
bool MuertePosible(int64_t iGeneracion) {
    for (int64_t iCambio = -int64_t{kiMaterialesPorOrganismo};
         iCambio <= int64_t{kiMaterialesPorOrganismo}; ++iCambio) {
        if (CambioPosible(iCambio) &&
            MuerteDeCambio(static_cast<int32_t>(iCambio)) == iGeneracion) {
            return true;
        }
    }
    return false;
}

bool ValorPosible(int iFila, int64_t iValor) {
    if (iFila == kUltimos || iFila == kGanan) {
        const uint32_t iColumna = iFila == kUltimos ? kiColumnaUltimos : kiColumnaGanan;
        return iValor >= MinimoDeColumna(iColumna) && iValor <= MaximoDeColumna(iColumna);
    }
    return iFila == kCambio ? CambioPosible(iValor) : MuertePosible(iValor);
}

uint64_t SumaDe(const std::map<int64_t, SCuenta>& aHistograma) {
    uint64_t iSuma = 0;  // one value for each change at most, each below kiMaxCuenta: no wrap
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

}  // namespace

CLectorResumen::CLectorResumen() : m_iSuma(resumen::kiSumaInicial) {}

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
            m_iSuma = resumen::Sumar(resumen::Sumar(m_iSuma, m_sLinea), "\n");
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

// A row's kind must come in the order of kaFilas, each once but the ranges and the values.
bool CLectorResumen::EnSuSitio(int iFila) {
    const bool bRepetible =
        iFila == kRango || iFila == kPosiciones || (iFila >= kGeneraciones && iFila < kMasLarga);
    if (iFila < m_iOrden || (iFila == m_iOrden && !bRepetible)) {
        return Fallar(m_iLineas, "is out of place: a summary has its rows in a fixed order, once");
    }
    if (m_iOrden < kSemillas && iFila != kSemillas) {
        return Fallar(m_iLineas, "comes where the semillas row must");
    }
    return true;
}

bool CLectorResumen::Fila(const std::string& sMedida, const std::string& sValor,
                          const SCuenta& oCuenta) {
    const int iFila = static_cast<int>(std::find(std::begin(kaFilas), std::end(kaFilas), sMedida) -
                                       std::begin(kaFilas));
    if (iFila == kFin || iFila == static_cast<int>(std::size(kaFilas))) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    if (!EnSuSitio(iFila)) {
        return false;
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
    if (iFila == kRango || iFila == kPosiciones) {
        return Rango(sValor, oCuenta, iFila == kPosiciones);
    }
    return Valor(iFila, bNueva, sValor, oCuenta);
}

// A row of a histogram or of the longest or the shortest run: a value a world can give,
// above the one of the row before it of the same measure.
bool CLectorResumen::Valor(int iFila, bool bNueva, const std::string& sValor,
                           const SCuenta& oCuenta) {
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
    if (iFila == kMasLarga) {
        m_iLineaMasLarga = m_iLineas;
        m_iMasLarga = iValor;
        m_oMasLarga = oCuenta;
    } else if (iFila == kMasCorta) {
        m_iLineaMasCorta = m_iLineas;
        m_iMasCorta = iValor;
        m_oMasCorta = oCuenta;
    } else {
        m_aLineasValor[iFila - kGeneraciones][iValor] = m_iLineas;
        (m_oResumen.*kaMedidas[iFila - kGeneraciones].pHistograma)[iValor] = oCuenta;
    }
    return true;
}

// "rango	DESDE-HASTA	SEMILLAS	DESDE": ascending, apart from the one before.
// "posiciones	DESDE-HASTA	SEMILLAS	SEMILLA": positions of the cycle, below 2^31, the
// seeds they hold (two a position) and the lower seed of the first; ascending, apart, and not a
// summary's ranges too.
bool CLectorResumen::Rango(const std::string& sValor, const SCuenta& oCuenta, bool bPosiciones) {
    const size_t iGuion = sValor.find('-');
    SRango oRango;
    if (iGuion == std::string::npos || !LeerEntero(sValor.substr(0, iGuion), oRango.iDesde) ||
        !LeerEntero(sValor.substr(iGuion + 1), oRango.iHasta) || oRango.iDesde > oRango.iHasta ||
        (bPosiciones && oRango.iHasta > kiUltimaPosicion)) {
        return Fallar(m_iLineas, "is not a line of a summary");
    }
    const SCuenta oDicha = bPosiciones ? resumen::CuentaDePosiciones(oRango)
                                       : SCuenta{oRango.Semillas(), oRango.iDesde};
    if (!(oCuenta == oDicha)) {
        return Fallar(m_iLineas, bPosiciones ? "is not a line of a summary: positions " +
                                                   resumen::TextoRango(oRango) + " hold " +
                                                   std::to_string(oDicha.iCantidad) +
                                                   " seeds, and the first holds seed " +
                                                   std::to_string(oDicha.iPrimeraSemilla)
                                             : "is not a line of a summary");
    }
    if (bPosiciones && !m_oResumen.aRangos.empty()) {
        return Fallar(m_iLineas,
                      "follows rango rows: a summary covers ranges of seeds or "
                      "positions of the cycle, not both");
    }
    if (bPosiciones && oRango.iDesde == 0 && oRango.iHasta == kiUltimaPosicion) {
        return Fallar(m_iLineas,
                      "covers every position of the cycle, which is every seed: a "
                      "summary says so as rango 0-4294967295");
    }
    std::vector<SRango>& aRangos = bPosiciones ? m_oResumen.aPosiciones : m_oResumen.aRangos;
    if (!aRangos.empty() && uint64_t{oRango.iDesde} <= uint64_t{aRangos.back().iHasta} + 1) {
        return Fallar(m_iLineas, bPosiciones
                                     ? "is out of place: positions come in ascending order, apart"
                                     : "is out of place: ranges come in ascending order, apart");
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
    if (sSuma != resumen::Hexadecimal(m_iSuma)) {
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
    if ((!m_oResumen.aRangos.empty() || !m_oResumen.aPosiciones.empty()) && !m_bFin) {
        return Fallar(m_iLineas, "is the last, and no closing row came: the summary is cut short");
    }
    for (const EComprobacion eComprobacion : kaComprobaciones) {
        if (const TFallo oFallo = Comprobar(eComprobacion)) {
            return Fallar(oFallo->iLinea, oFallo->sQue);
        }
    }
    return true;
}

std::vector<EComprobacion> CLectorResumen::ComprobacionesFallidas() const {
    std::vector<EComprobacion> aFallidas;
    for (const EComprobacion eComprobacion : kaComprobaciones) {
        if (Comprobar(eComprobacion)) {
            aFallidas.push_back(eComprobacion);
        }
    }
    return aFallidas;
}

std::vector<SSemillaNombrada> CLectorResumen::SemillasNombradas() const {
    std::map<uint32_t, uint64_t> aPrimeras = {
        {m_oResumen.oSemillas.iPrimeraSemilla, m_iLineaSemillas}};
    for (const SMedida& oMedida : kaMedidas) {
        const int iFila = static_cast<int>(&oMedida - kaMedidas) + kGeneraciones;
        for (const auto& [iValor, oCuenta] : m_oResumen.*oMedida.pHistograma) {
            const uint64_t iLinea = LineaDe(iFila, iValor);
            const auto it = aPrimeras.try_emplace(oCuenta.iPrimeraSemilla, iLinea).first;
            it->second = std::min(it->second, iLinea);
        }
    }
    std::vector<SSemillaNombrada> aNombradas;
    aNombradas.reserve(aPrimeras.size());
    for (const auto& [iSemilla, iLinea] : aPrimeras) {
        aNombradas.push_back({iSemilla, iLinea});
    }
    return aNombradas;
}

uint64_t CLectorResumen::LineaDe(int iFila, int64_t iValor) const {
    return LineaDeValor(static_cast<size_t>(iFila - kGeneraciones), iValor);
}

uint64_t CLectorResumen::LineaDeValor(size_t iMedida, int64_t iValor) const {
    const std::map<int64_t, uint64_t>& aLineas = m_aLineasValor[iMedida];
    const auto it = aLineas.find(iValor);
    return it != aLineas.end() ? it->second : m_iLineaSemillas;
}

CLectorResumen::TFallo CLectorResumen::Comprobar(EComprobacion eComprobacion) const {
    const SResumen& o = m_oResumen;
    const uint64_t iSemillas = o.oSemillas.iCantidad;
    switch (eComprobacion) {
        case EComprobacion::SumaGeneraciones:
            return ComprobarSuma("generaciones", SumaDe(o.aGeneraciones), iSemillas);
        case EComprobacion::SumaCambios:
            return ComprobarSuma("cambio", SumaDe(o.aCambios), iSemillas * kiMaxOrganismos);
        case EComprobacion::SumaMuertes:
            return ComprobarSuma("muerte", SumaDe(o.aMuertes), iSemillas * kiMaxOrganismos);
        case EComprobacion::SumaUltimos:
        case EComprobacion::SumaGanan:
            // A summary without either measure is of the earlier kind; with one of them,
            // it must have both.
            if (o.aUltimos.empty() && o.aGanan.empty()) {
                return std::nullopt;
            }
            return eComprobacion == EComprobacion::SumaUltimos
                       ? ComprobarSuma("ultimos", SumaDe(o.aUltimos), iSemillas)
                       : ComprobarSuma("ganan", SumaDe(o.aGanan), iSemillas);
        case EComprobacion::PrimeraSemilla:
            return ComprobarPrimeraSemilla();
        case EComprobacion::CambioYMuerte:
            return ComprobarCambioYMuerte();
        case EComprobacion::GananYCambios:
            return ComprobarGananYCambios();
        case EComprobacion::MasLarga:
            return ComprobarMas(true);
        case EComprobacion::MasCorta:
            return ComprobarMas(false);
        case EComprobacion::CorridaConMuerte:
            return ComprobarCorridaConMuerte();
        case EComprobacion::NadieSobrevive:
            return ComprobarNadieSobrevive();
        case EComprobacion::SemillasDeCorridas:
            return ComprobarSemillasDeCorridas();
        case EComprobacion::CuentasCaben:
            return ComprobarCuentasCaben();
        case EComprobacion::RangosSuman:
            return ComprobarRangos(true);
        case EComprobacion::RangosEmpiezan:
            return ComprobarRangos(false);
        case EComprobacion::SemillasEnRangos:
            return ComprobarSemillasEnRangos();
    }
    return std::nullopt;
}

// One run length a seed, ten changes and ten deaths a seed.
CLectorResumen::TFallo CLectorResumen::ComprobarSuma(const char* sMedida, uint64_t iSuma,
                                                     uint64_t iEsperada) const {
    if (iSuma == iEsperada) {
        return std::nullopt;
    }
    return SFallo{m_iLineaSemillas,
                  "counts " + std::to_string(m_oResumen.oSemillas.iCantidad) + " seeds, but the " +
                      sMedida + " rows add up to " + std::to_string(iSuma) + ", not " +
                      std::to_string(iEsperada) + ": the summary is cut short or altered"};
}

// The lowest seed counted has a run length and ten organisms.
CLectorResumen::TFallo CLectorResumen::ComprobarPrimeraSemilla() const {
    const SResumen& o = m_oResumen;
    const uint32_t iPrimera = o.oSemillas.iPrimeraSemilla;
    // The ultimos and ganan rows, when there are any (a summary of the earlier kind has none).
    const auto Nombra = [iPrimera](const std::map<int64_t, SCuenta>& aHistograma) {
        return aHistograma.empty() || PrimeraDe(aHistograma) == iPrimera;
    };
    if (PrimeraDe(o.aGeneraciones) == iPrimera && PrimeraDe(o.aCambios) == iPrimera &&
        Nombra(o.aUltimos) && Nombra(o.aGanan)) {
        return std::nullopt;
    }
    return SFallo{m_iLineaSemillas, "names a lowest seed that its rows do not"};
}

// Each change leads to one generation of death: the organisms with a change are those that
// die in that generation, the same count with the same lowest seed.
CLectorResumen::TFallo CLectorResumen::ComprobarCambioYMuerte() const {
    const SResumen& o = m_oResumen;
    for (const auto& [iCambio, oCuenta] : o.aCambios) {
        const auto it = o.aMuertes.find(MuerteDeCambio(static_cast<int32_t>(iCambio)));
        if (it == o.aMuertes.end() || !(it->second == oCuenta)) {
            return SFallo{it == o.aMuertes.end() ? m_iLineaSemillas : LineaDe(kMuerte, it->first),
                          "does not match the cambio " + std::to_string(iCambio) +
                              " row: each change leads to one generation of death"};
        }
    }
    return std::nullopt;
}

// The ganan rows count, world by world, the organisms of the positive changes: as many in
// all as the cambio rows above 0 count.
CLectorResumen::TFallo CLectorResumen::ComprobarGananYCambios() const {
    const SResumen& o = m_oResumen;
    if (o.aGanan.empty()) {
        return std::nullopt;
    }
    uint64_t iGanan = 0;  // at most kiMaxOrganismos a seed: no wrap
    for (const auto& [iValor, oCuenta] : o.aGanan) {
        iGanan += static_cast<uint64_t>(iValor) * oCuenta.iCantidad;
    }
    uint64_t iPositivos = 0;
    for (auto it = o.aCambios.upper_bound(0); it != o.aCambios.end(); ++it) {
        iPositivos += it->second.iCantidad;
    }
    if (iGanan == iPositivos) {
        return std::nullopt;
    }
    return SFallo{LineaDe(kGanan, o.aGanan.begin()->first),
                  "begins ganan rows that count " + std::to_string(iGanan) +
                      " organisms gaining energy, but the cambio rows count " +
                      std::to_string(iPositivos) + " with a positive change"};
}

// The longest run's row, or the shortest's, is that of the generaciones histogram.
CLectorResumen::TFallo CLectorResumen::ComprobarMas(bool bLarga) const {
    const std::map<int64_t, SCuenta>& aGeneraciones = m_oResumen.aGeneraciones;
    if (m_iLineaMasLarga == 0 || m_iLineaMasCorta == 0 || aGeneraciones.empty()) {
        return SFallo{m_iLineas,
                      "is the last, and no mas_larga or mas_corta row came: the "
                      "summary is cut short"};
    }
    const auto& [iValor, oCuenta] = bLarga ? *aGeneraciones.rbegin() : *aGeneraciones.begin();
    if ((bLarga ? m_iMasLarga : m_iMasCorta) == iValor &&
        (bLarga ? m_oMasLarga : m_oMasCorta) == oCuenta) {
        return std::nullopt;
    }
    return SFallo{bLarga ? m_iLineaMasLarga : m_iLineaMasCorta,
                  std::string("is not the ") + (bLarga ? "longest" : "shortest") +
                      " run of the generaciones rows"};
}

// A run lasts until its last organism dies: each world whose run lasts G generations has
// an organism that dies in generation G.
CLectorResumen::TFallo CLectorResumen::ComprobarCorridaConMuerte() const {
    for (const auto& [iGeneraciones, oCuenta] : m_oResumen.aGeneraciones) {
        const auto it = m_oResumen.aMuertes.find(iGeneraciones);
        const uint64_t iMueren = it != m_oResumen.aMuertes.end() ? it->second.iCantidad : 0;
        if (oCuenta.iCantidad > iMueren) {
            return SFallo{LineaDe(kGeneraciones, iGeneraciones),
                          "counts " + std::to_string(oCuenta.iCantidad) + " runs of " +
                              std::to_string(iGeneraciones) + " generations, but " +
                              std::to_string(iMueren) + " organisms die in generation " +
                              std::to_string(iGeneraciones) +
                              ": a run lasts until its last organism dies"};
        }
    }
    return std::nullopt;
}

// No organism outlives its run: those that die in generation g or later belong to the
// worlds whose runs last g generations or more, ten to a world. (Up to the shortest run,
// that is every world and every organism, as the sums have it.)
CLectorResumen::TFallo CLectorResumen::ComprobarNadieSobrevive() const {
    const SResumen& o = m_oResumen;
    uint64_t iMueren = 0;  // organisms dying in generation g or later
    for (auto it = o.aMuertes.rbegin(); it != o.aMuertes.rend(); ++it) {
        const int64_t iGeneracion = it->first;
        iMueren += it->second.iCantidad;
        if (o.aGeneraciones.empty() || iGeneracion <= o.aGeneraciones.begin()->first) {
            break;
        }
        uint64_t iCorridas = 0;  // runs lasting iGeneracion generations or more
        for (auto jt = o.aGeneraciones.lower_bound(iGeneracion); jt != o.aGeneraciones.end();
             ++jt) {
            iCorridas += jt->second.iCantidad;
        }
        static_assert(kiMaxOrganismos == 10, "the refusal below says ten organisms a run");
        if (iMueren > iCorridas * kiMaxOrganismos) {
            return SFallo{LineaDe(kMuerte, iGeneracion),
                          "counts " + std::to_string(iMueren) + " organisms dying in generation " +
                              std::to_string(iGeneracion) + " or later, but only " +
                              std::to_string(iCorridas) +
                              " runs last that long, ten organisms each: no organism outlives "
                              "its run"};
        }
    }
    return std::nullopt;
}

// The lowest seed of a run length has an organism that dies in that generation, so no
// lowest seed of that death is above it; and the lowest seed of a death has a run at least
// that long, so it is no shorter run's lowest seed and some run as long has a seed as low.
CLectorResumen::TFallo CLectorResumen::ComprobarSemillasDeCorridas() const {
    const SResumen& o = m_oResumen;
    for (const auto& [iGeneraciones, oCorridas] : o.aGeneraciones) {
        const auto it = o.aMuertes.find(iGeneraciones);
        if (it != o.aMuertes.end() && it->second.iPrimeraSemilla > oCorridas.iPrimeraSemilla) {
            return SFallo{LineaDe(kMuerte, iGeneraciones),
                          "names seed " + std::to_string(it->second.iPrimeraSemilla) +
                              " as the lowest, but the run of seed " +
                              std::to_string(oCorridas.iPrimeraSemilla) + " lasts " +
                              std::to_string(iGeneraciones) +
                              " generations: one of its organisms dies in the last"};
        }
    }
    for (const auto& [iGeneracion, oMuertes] : o.aMuertes) {
        const uint32_t iSemilla = oMuertes.iPrimeraSemilla;
        bool bMasCorta = false;  // the seed is the lowest of a shorter run
        bool bAlcanza = false;   // a run as long or longer has a seed as low
        for (const auto& [iGeneraciones, oCorridas] : o.aGeneraciones) {
            if (iGeneraciones < iGeneracion) {
                bMasCorta = bMasCorta || oCorridas.iPrimeraSemilla == iSemilla;
            } else {
                bAlcanza = bAlcanza || oCorridas.iPrimeraSemilla <= iSemilla;
            }
        }
        if (bMasCorta || !bAlcanza) {
            return SFallo{LineaDe(kMuerte, iGeneracion),
                          "has an organism of seed " + std::to_string(iSemilla) +
                              " die in generation " + std::to_string(iGeneracion) +
                              ", but the generaciones rows give that seed no run so long"};
        }
    }
    return std::nullopt;
}

// The seeds counted from iSemilla on: those of the ranges, or every seed up to the last.
uint64_t CLectorResumen::SemillasDesde(uint32_t iSemilla) const {
    if (!m_oResumen.aPosiciones.empty()) {  // seeds scattered over the space: all, at most
        return std::min(kiTodasLasSemillas - iSemilla, SemillasCubiertas());
    }
    if (m_oResumen.aRangos.empty()) {
        return kiTodasLasSemillas - iSemilla;
    }
    uint64_t iSemillas = 0;
    for (const SRango& oRango : m_oResumen.aRangos) {
        if (oRango.iHasta >= iSemilla) {
            iSemillas += uint64_t{oRango.iHasta} - std::max(oRango.iDesde, iSemilla) + 1;
        }
    }
    return iSemillas;
}

// A row counts distinct seeds from its lowest on (ten organisms each): no more than there
// are from it on, in the ranges or below 2^32. (With ranges, the seed-count row is held to
// them by the checks that follow.)
CLectorResumen::TFallo CLectorResumen::ComprobarCuentasCaben() const {
    const SResumen& o = m_oResumen;
    const auto Cabe = [&](const SCuenta& oCuenta, uint64_t iPorSemilla, const char* sQue,
                          uint64_t iLinea) -> TFallo {
        const uint64_t iSemillas = SemillasDesde(oCuenta.iPrimeraSemilla);
        if (oCuenta.iCantidad <= iSemillas * iPorSemilla) {
            return std::nullopt;
        }
        return SFallo{iLinea, "counts " + std::to_string(oCuenta.iCantidad) + " " + sQue +
                                  " from seed " + std::to_string(oCuenta.iPrimeraSemilla) +
                                  " on, but the summary can hold only " +
                                  std::to_string(iSemillas) + " seeds from it on"};
    };
    TFallo oFallo;
    if (o.aRangos.empty() && o.aPosiciones.empty()) {
        oFallo = Cabe(o.oSemillas, 1, "seeds", m_iLineaSemillas);
    }
    for (const SMedida& oMedida : kaMedidas) {
        const int iFila = static_cast<int>(&oMedida - kaMedidas) + kGeneraciones;
        const bool bMundos = oMedida.iPorMundo == 1;
        for (const auto& [iValor, oCuenta] : o.*oMedida.pHistograma) {
            if (!oFallo) {
                oFallo = Cabe(oCuenta, oMedida.iPorMundo, bMundos ? "worlds" : "organisms",
                              LineaDe(iFila, iValor));
            }
        }
    }
    return oFallo;
}

// The seeds that the ranges or the positions hold.
uint64_t CLectorResumen::SemillasCubiertas() const {
    uint64_t iCubiertas = 0;
    for (const SRango& oRango : m_oResumen.aRangos) {
        iCubiertas += oRango.Semillas();
    }
    for (const SRango& oPosiciones : m_oResumen.aPosiciones) {
        iCubiertas += 2 * oPosiciones.Semillas();
    }
    return iCubiertas;
}

// The ranges, when given, hold exactly the seeds counted: as many, from the lowest on. The
// positions hold as many; which of their seeds is the lowest, only a walk of them would say.
CLectorResumen::TFallo CLectorResumen::ComprobarRangos(bool bSuma) const {
    const SResumen& o = m_oResumen;
    const uint64_t iCubiertas = SemillasCubiertas();
    if (!o.aPosiciones.empty() && bSuma && iCubiertas != o.oSemillas.iCantidad) {
        return SFallo{m_iLineaSemillas, "counts " + std::to_string(o.oSemillas.iCantidad) +
                                            " seeds, but its positions hold " +
                                            std::to_string(iCubiertas)};
    }
    if (o.aRangos.empty()) {
        return std::nullopt;
    }
    const bool bFalla = bSuma ? iCubiertas != o.oSemillas.iCantidad
                              : o.aRangos[0].iDesde != o.oSemillas.iPrimeraSemilla;
    if (!bFalla) {
        return std::nullopt;
    }
    return SFallo{m_iLineaSemillas,
                  "counts " + std::to_string(o.oSemillas.iCantidad) + " seeds from " +
                      std::to_string(o.oSemillas.iPrimeraSemilla) + ", but its ranges hold " +
                      std::to_string(iCubiertas) + " from " + std::to_string(o.aRangos[0].iDesde)};
}

// Every seed a row names lies in the ranges, or in the positions, when given.
CLectorResumen::TFallo CLectorResumen::ComprobarSemillasEnRangos() const {
    const SResumen& o = m_oResumen;
    if (o.aRangos.empty() && o.aPosiciones.empty()) {
        return std::nullopt;
    }
    for (const SMedida& oMedida : kaMedidas) {
        for (const auto& [iValor, oCuenta] : o.*oMedida.pHistograma) {
            const uint32_t iSemilla = oCuenta.iPrimeraSemilla;
            if (o.aPosiciones.empty() && !Cubre(o.aRangos, iSemilla)) {
                return SFallo{m_iLineaSemillas, "has a row whose seed " + std::to_string(iSemilla) +
                                                    " lies outside its ranges"};
            }
            if (!o.aPosiciones.empty() && !Cubre(o.aPosiciones, PosicionDeSemilla(iSemilla))) {
                return SFallo{m_iLineaSemillas,
                              "has a row whose seed " + std::to_string(iSemilla) +
                                  " lies outside its positions (its pair is at position " +
                                  std::to_string(PosicionDeSemilla(iSemilla)) + ")"};
            }
        }
    }
    return std::nullopt;
}
