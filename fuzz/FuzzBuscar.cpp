// Fuzz target for the reading and comparison of a saved output. Every input is taken two
// ways. As a copy of its own: converting it back never lengthens it, leaves a copy with
// mundo's byte 0xF3 and no CR as it is, ends a copy cut inside a converted "ó" with that
// "ó" (so that only an output with one there matches), and a comparison with a real
// output says 1 only for that output and 0 only for a shorter beginning of it. As a
// recipe: its first bytes choose a seed, a cut and the conversions a terminal, iconv or
// an editor would make; the copy so made must be converted back to the cut output exactly
// (or to a beginning of it, when cut inside a line end), name each conversion it undid,
// fit within the longest copy the search reads, and compare as a match (1) or a beginning
// (0).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"

namespace {

void Exigir(bool bCumple, const char* sQue) {
    if (!bCumple) {
        std::fprintf(stderr, "saved-output check failed: %s\n", sQue);
        std::abort();
    }
}

std::string Cambiar(const std::string& sTexto, char cQue, const char* sPor);

// The outputs compared with, made once: a search compares with real outputs only. The
// longest copy of each, every conversion made, must be read whole.
const std::string& Salida(uint8_t iCual) {
    static const std::string aSalidas[] = {SalidaDeSemilla(0), SalidaDeSemilla(1766361600u),
                                           SalidaDeSemilla(4294967295u), SalidaDeSemilla(77)};
    static const bool bCaben = [] {
        for (const std::string& sSalida : aSalidas) {
            const std::string sCopia =
                Cambiar(Cambiar(sSalida, '\xF3', "\xEF\xBF\xBD"), '\n', "\r\n");
            Exigir(
                sSalida.size() <= LongitudMaximaSalida() && sCopia.size() <= LongitudMaximaCopia(),
                "the longest copy of a real output is read whole");
        }
        return true;
    }();
    return aSalidas[bCaben ? iCual % 4 : 0];
}

std::string Cambiar(const std::string& sTexto, char cQue, const char* sPor) {
    std::string sNuevo;
    sNuevo.reserve(sTexto.size() + sTexto.size() / 8);
    size_t iDesde = 0;
    for (size_t i; (i = sTexto.find(cQue, iDesde)) != std::string::npos; iDesde = i + 1) {
        sNuevo.append(sTexto, iDesde, i - iDesde);
        sNuevo += sPor;
    }
    sNuevo.append(sTexto, iDesde, std::string::npos);
    return sNuevo;
}

bool Contiene(const std::string& sTexto, const char* sQue) {
    return sTexto.find(sQue) != std::string::npos;
}

bool TerminaEnParte(const std::string& sTexto, const char* sForma) {
    const std::string sCompleta(sForma);
    for (size_t iLargo = 1; iLargo < sCompleta.size(); ++iLargo) {
        if (sTexto.size() >= iLargo &&
            sTexto.compare(sTexto.size() - iLargo, iLargo, sCompleta, 0, iLargo) == 0) {
            return true;
        }
    }
    return false;
}

void ComoCopia(const std::string& sCopia, uint8_t iCual) {
    const SGuardado oGuardado = DeshacerConversion(sCopia);
    Exigir(oGuardado.sTexto.size() <= sCopia.size(), "converting back never lengthens");
    const bool bPartida =
        TerminaEnParte(sCopia, "\xC3\xB3") || TerminaEnParte(sCopia, "\xEF\xBF\xBD");
    if (bPartida && !Contiene(sCopia, "\xF3") && !Contiene(sCopia, "\r")) {
        Exigir(!oGuardado.sTexto.empty() && oGuardado.sTexto.back() == '\xF3',
               "a copy cut inside a converted o ends with the o");
    }
    if (Contiene(sCopia, "\xF3") && !Contiene(sCopia, "\r")) {
        Exigir(oGuardado.sTexto == sCopia && oGuardado.sConversion.empty(),
               "mundo's own bytes are left as they are");
    }
    Exigir(oGuardado.sConversion.empty() == (oGuardado.sTexto == sCopia),
           "a conversion is named exactly when the copy was changed");
    const std::string& sSalida = Salida(iCual);
    const int iComparacion = CompararSalida(sSalida, oGuardado.sTexto);
    Exigir((iComparacion == 1) == (oGuardado.sTexto == sSalida), "1 only for the output itself");
    Exigir(
        (iComparacion == 0) == (oGuardado.sTexto.size() < sSalida.size() &&
                                sSalida.compare(0, oGuardado.sTexto.size(), oGuardado.sTexto) == 0),
        "0 only for a shorter beginning of the output");
}

void ComoReceta(const uint8_t* pDatos, size_t iTamano) {
    if (iTamano < 4) {
        return;
    }
    const std::string& sSalida = Salida(pDatos[0]);
    const uint8_t iConversiones = pDatos[1];
    uint16_t iCorte16;
    std::memcpy(&iCorte16, pDatos + 2, sizeof iCorte16);
    const size_t iCorte = iCorte16 % (sSalida.size() + 1);
    const std::string sCortada = sSalida.substr(0, iCorte);

    std::string sCopia = sCortada;
    if ((iConversiones & 1) != 0) {
        sCopia = Cambiar(sCopia, '\xF3', (iConversiones & 2) != 0 ? "\xEF\xBF\xBD" : "\xC3\xB3");
    }
    if ((iConversiones & 4) != 0) {
        sCopia = Cambiar(sCopia, '\n', "\r\n");
    }
    if ((iConversiones & 1) != 0 && (iConversiones & 8) != 0 && !sCopia.empty()) {
        sCopia.pop_back();  // cut inside the last converted character or line end, maybe
    }
    const SGuardado oGuardado = DeshacerConversion(sCopia);
    const bool bPartida = (iConversiones & 9) == 9 && !sCortada.empty();
    if (!bPartida || sCortada.back() == '\xF3') {
        Exigir(oGuardado.sTexto == sCortada,
               "a converted copy, or one cut inside an o, is taken back exactly");
    } else {
        Exigir(oGuardado.sTexto.size() < sCortada.size() &&
                   sCortada.compare(0, oGuardado.sTexto.size(), oGuardado.sTexto) == 0,
               "a copy cut inside a line end or after a character is taken back to a beginning");
    }
    const bool bO = Contiene(oGuardado.sTexto, "\xF3");
    if ((iConversiones & 4) != 0 && Contiene(oGuardado.sTexto, "\n")) {
        Exigir(Contiene(oGuardado.sConversion, "CR LF"), "CR LF line ends are named");
    }
    if ((iConversiones & 1) != 0 && bO) {
        Exigir(Contiene(oGuardado.sConversion, (iConversiones & 2) != 0 ? "U+FFFD" : "UTF-8"),
               "the character conversion is named");
    }
    if (!oGuardado.sTexto.empty()) {
        Exigir(CompararSalida(sSalida, oGuardado.sTexto) >= 0,
               "a copy of a beginning of an output is found");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
    ComoCopia(std::string(reinterpret_cast<const char*>(pDatos), iTamano),
              iTamano > 0 ? pDatos[0] : 0);
    ComoReceta(pDatos, iTamano);
    return 0;
}
