#include "semilla/Buscar.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/Reparto.h"
#include "simulation/CAmbiente.h"
#include "simulation/CMaterial.h"
#include "simulation/CMundo.h"
#include "simulation/COrganismo.h"

namespace {

constexpr size_t kiCifrasInt = 11;  // "-2147483648"
constexpr size_t kiLongitudTexto = kiLongitudExpresion - 1;

// The copies of mundo's bytes that a conversion leaves.
const char kOUtf8[] = "\xC3\xB3";          // "ó" in UTF-8
const char kReemplazo[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is not UTF-8
constexpr char kcO = '\xF3';               // "ó" as mundo writes it, ISO-8859-1

constexpr size_t Largo(const char* sTexto) {
    return std::char_traits<char>::length(sTexto);
}

// The digits of i.
constexpr size_t Cifras(uint32_t i) {
    return i < 10 ? 1 : 1 + Cifras(i / 10);
}

// The longest text the report format sFormato prints: each %s a generated text, each %d
// an int of at most iCifras characters.
constexpr size_t LargoMaximo(const char* sFormato, size_t iCifras = kiCifrasInt) {
    size_t iLargo = 0;
    for (const char* p = sFormato; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
            iLargo += p[1] == 's' ? kiLongitudTexto : iCifras;
            ++p;
        } else {
            ++iLargo;
        }
    }
    return iLargo;
}

constexpr size_t Lineas(const char* sFormato) {
    size_t iLineas = 0;
    for (const char* p = sFormato; *p != '\0'; ++p) {
        iLineas += *p == '\n' ? 1 : 0;
    }
    return iLineas;
}

// A zone's report, as CAmbiente::Inicializar prints it.
constexpr const char* kasInformeDeZona[] = {CAmbiente::ksInformeNumero, CAmbiente::ksInformeInicio,
                                            CAmbiente::ksInformeFin, CAmbiente::ksInformeExpresion};

// LargoMaximo measures %d and %s alone: a report format with another conversion would be
// measured short.
constexpr bool SoloEnterosYTextos(const char* sFormato) {
    for (const char* p = sFormato; *p != '\0'; ++p) {
        if (*p == '%' && p[1] != 'd' && p[1] != 's') {
            return false;
        }
    }
    return true;
}
static_assert(SoloEnterosYTextos(CAmbiente::ksInformeNumero) &&
                  SoloEnterosYTextos(CAmbiente::ksInformeInicio) &&
                  SoloEnterosYTextos(CAmbiente::ksInformeFin) &&
                  SoloEnterosYTextos(CAmbiente::ksInformeExpresion) &&
                  SoloEnterosYTextos(CMaterial::ksInforme) &&
                  SoloEnterosYTextos(CMundo::ksSobreviven) &&
                  SoloEnterosYTextos(CMundo::ksSobreviviente) &&
                  SoloEnterosYTextos(CMundo::ksFinal),
              "every report format measured whole");

constexpr size_t LargoMaximoDeZona() {
    size_t iLargo = 0;
    for (const char* sFormato : kasInformeDeZona) {
        iLargo += LargoMaximo(sFormato);
    }
    return iLargo;
}

constexpr size_t LineasDeZona() {
    size_t iLineas = 0;
    for (const char* sFormato : kasInformeDeZona) {
        iLineas += Lineas(sFormato);
    }
    return iLineas;
}

// The longest run: the latest generation of death of any change a generation.
size_t GeneracionesMaximas() {
    COrganismo oOrganismo;
    oOrganismo.Inicializar();
    uint32_t iMaxima = 0;
    for (int32_t iCambio = -static_cast<int32_t>(kiMaterialesPorOrganismo);
         iCambio <= static_cast<int32_t>(kiMaterialesPorOrganismo); iCambio += 2) {
        iMaxima = std::max(iMaxima, oOrganismo.GeneracionDeMuerte(iCambio));
    }
    return iMaxima;
}

// One survivors line before every generation and one after the last.
size_t LineasDeSobrevivientes() {
    return GeneracionesMaximas() + 1;
}

size_t LineasMaximas() {
    return kiMaxAmbientes * LineasDeZona() + kiMaxMateriales * Lineas(CMaterial::ksInforme) +
           LineasDeSobrevivientes() * Lineas(CMundo::ksSobreviven) + Lineas(CMundo::ksFinal);
}

bool EmpiezaIgual(const std::string& sUno, const std::string& sOtro) {
    const size_t iComun = std::min(sUno.size(), sOtro.size());
    return sUno.compare(0, iComun, sOtro, 0, iComun) == 0;
}

bool TerminaEn(const std::string& sTexto, const std::string& sFinal) {
    return sTexto.size() >= sFinal.size() &&
           sTexto.compare(sTexto.size() - sFinal.size(), sFinal.size(), sFinal) == 0;
}

size_t Contar(const std::string& sTexto, const std::string& sQue) {
    size_t iVeces = 0;
    for (size_t i = sTexto.find(sQue); i != std::string::npos; i = sTexto.find(sQue, i + 1)) {
        ++iVeces;
    }
    return iVeces;
}

// Every LF after a CR and every CR before an LF, but one that ends a copy cut between them.
bool FinesCrLf(const std::string& sTexto) {
    const size_t iCrLf = Contar(sTexto, "\r\n");
    const size_t iCr = Contar(sTexto, "\r");
    const bool bCrFinal = TerminaEn(sTexto, "\r");
    return (iCrLf > 0 || bCrFinal) && iCrLf == Contar(sTexto, "\n") &&
           iCr == iCrLf + (bCrFinal ? 1 : 0);
}

void Reemplazar(std::string& sTexto, const std::string& sQue, char cPor) {
    std::string sNuevo;
    size_t iDesde = 0;
    for (size_t i; (i = sTexto.find(sQue, iDesde)) != std::string::npos; iDesde = i + sQue.size()) {
        sNuevo.append(sTexto, iDesde, i - iDesde);
        sNuevo += cPor;
    }
    sNuevo.append(sTexto, iDesde, std::string::npos);
    sTexto = std::move(sNuevo);
}

// Completes the start of a multi-byte form that the copy was cut inside of: a copy cut there
// was cut inside an "ó", which the output it came from must have in that place.
bool CompletarFinalPartido(std::string& sTexto, const std::string& sForma) {
    for (size_t iLargo = sForma.size() - 1; iLargo > 0; --iLargo) {
        if (TerminaEn(sTexto, sForma.substr(0, iLargo))) {
            sTexto.append(sForma, iLargo, std::string::npos);
            return true;
        }
    }
    return false;
}

// Undoes one multi-byte form of "ó"; whether the copy had it.
bool DeshacerForma(std::string& sTexto, const std::string& sForma) {
    const bool bPartido = CompletarFinalPartido(sTexto, sForma);
    const bool bEntera = sTexto.find(sForma) != std::string::npos;
    Reemplazar(sTexto, sForma, kcO);
    return bPartido || bEntera;
}

void Nombrar(std::string& sConversion, const char* sQue) {
    sConversion += sConversion.empty() ? "" : ", ";
    sConversion += sQue;
}

// The matches of a block; it ends early once bParar is set, whose results nobody takes.
std::vector<SHallazgo> BuscarEnBloque(const std::string& sGuardado, SBloque oBloque,
                                      const std::atomic<bool>& bParar) {
    std::vector<SHallazgo> aHallazgos;
    for (uint64_t s = oBloque.iDesde; s <= oBloque.iHasta; ++s) {
        if (bParar.load(std::memory_order_relaxed)) {
            break;
        }
        const auto iSemilla = static_cast<uint32_t>(s);
        if (!EmpiezaIgual(InicioDeSemilla(iSemilla), sGuardado)) {
            continue;
        }
        const int iComparacion = CompararSalida(SalidaDeSemilla(iSemilla), sGuardado);
        if (iComparacion >= 0) {
            aHallazgos.push_back({iSemilla, iComparacion == 1});
        }
    }
    return aHallazgos;
}

}  // namespace

size_t LongitudMaximaSalida() {
    const size_t iSobrevivientes =
        LargoMaximo(CMundo::ksSobreviven) +
        kiMaxOrganismos * LargoMaximo(CMundo::ksSobreviviente, Cifras(kiMaxOrganismos - 1));
    return kiMaxAmbientes * LargoMaximoDeZona() +
           kiMaxMateriales * LargoMaximo(CMaterial::ksInforme) +
           LineasDeSobrevivientes() * iSobrevivientes + LargoMaximo(CMundo::ksFinal);
}

size_t LongitudMaximaCopia() {
    return LongitudMaximaSalida() + kiMaxAmbientes * (Largo(kReemplazo) - 1) + LineasMaximas();
}

SGuardado DeshacerConversion(const std::string& sLeido) {
    SGuardado oGuardado{sLeido, ""};
    std::string& sTexto = oGuardado.sTexto;
    if (FinesCrLf(sTexto)) {
        sTexto.erase(std::remove(sTexto.begin(), sTexto.end(), '\r'), sTexto.end());
        Nombrar(oGuardado.sConversion, "CR LF line ends");
    }
    if (sTexto.find(kcO) != std::string::npos) {
        return oGuardado;  // mundo's own byte: its characters were not converted
    }
    if (DeshacerForma(sTexto, kOUtf8)) {
        Nombrar(oGuardado.sConversion, "UTF-8");
    }
    if (DeshacerForma(sTexto, kReemplazo)) {
        Nombrar(oGuardado.sConversion, "U+FFFD replacement characters");
    }
    return oGuardado;
}

int CompararSalida(const std::string& sCompleto, const std::string& sGuardado) {
    if (sCompleto == sGuardado) {
        return 1;
    }
    return sGuardado.size() < sCompleto.size() && EmpiezaIgual(sCompleto, sGuardado) ? 0 : -1;
}

bool BuscarSalida(const std::string& sGuardado, uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                  const std::function<bool(const SHallazgo&)>& pfHallazgo,
                  const std::function<void(uint64_t)>& pfAvance) {
    // Once a match cannot be delivered (a failed write), the walk stops, and the blocks
    // other threads hold end at their next seed instead of being searched in vain.
    std::atomic<bool> bParar{false};
    return RepartirSemillas<std::vector<SHallazgo>>(
        iDesde, iHasta, iHilos,
        [&](SBloque oBloque) { return BuscarEnBloque(sGuardado, oBloque, bParar); },
        [&](std::vector<SHallazgo>&& aBloque) {
            const bool bSeguir = std::all_of(aBloque.begin(), aBloque.end(), pfHallazgo);
            if (!bSeguir) {
                bParar.store(true, std::memory_order_relaxed);
            }
            return bSeguir;
        },
        pfAvance);
}
