// mundo-semilla: replays the world of a seed, finds the seed of a saved output of mundo,
// and surveys the worlds of a range of seeds. mundo itself is left as it is: it still
// takes its seed from the clock alone.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "semilla/Avance.h"
#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/Opciones.h"
#include "semilla/Resumen.h"
#include "semilla/Vista.h"

#ifndef MUNDO_VERSION
#define MUNDO_VERSION "unknown"
#endif

namespace {

constexpr int kiEstadoEncontrado = 0;
constexpr int kiEstadoNoEncontrado = 1;
constexpr int kiEstadoError = 2;
constexpr int64_t kiSegundosPorSemana = int64_t{7} * 24 * 60 * 60;

// Says one thing on standard error, on a line of its own whatever the arguments and file
// names it quotes hold.
void Decir(const std::string& sMensaje) {
    CAvance::LimpiarActivo();
    std::fprintf(stderr, "mundo-semilla: %s\n", EnUnaLinea(sMensaje).c_str());
}

int Fallar(const std::string& sMensaje) {
    Decir(sMensaje);
    return kiEstadoError;
}

// Reads sRuta a block at a time into pfBloque, which may stop the reading by returning
// false; false with the reason in sError when the file cannot be read.
template <class FBloque>
bool LeerPorBloques(const std::string& sRuta, std::string& sError, FBloque pfBloque) {
    FILE* pFichero = std::fopen(sRuta.c_str(), "rb");
    if (pFichero == nullptr) {
        sError = "cannot read " + sRuta + ": " + std::strerror(errno);
        return false;
    }
    char sBloque[1 << 16];
    bool bSeguir = true;
    for (size_t n; bSeguir && (n = std::fread(sBloque, 1, sizeof sBloque, pFichero)) > 0;) {
        bSeguir = pfBloque(sBloque, n);
    }
    const bool bFallo = bSeguir && std::ferror(pFichero) != 0;
    const int iError = errno;
    std::fclose(pFichero);
    if (bFallo) {
        sError = "cannot read " + sRuta + ": " + std::strerror(iError);
    }
    return !bFallo;
}

// At most iMaximo + 1 bytes of sRuta in sTexto: enough to tell a file longer than iMaximo.
bool LeerFichero(const std::string& sRuta, size_t iMaximo, std::string& sTexto,
                 std::string& sError) {
    return LeerPorBloques(sRuta, sError, [&](const char* pBloque, size_t n) {
        sTexto.append(pBloque, std::min(n, iMaximo + 1 - sTexto.size()));
        return sTexto.size() <= iMaximo;
    });
}

uint32_t Hilos(uint32_t iPedidos) {
    return iPedidos != 0 ? iPedidos : std::max(1u, std::thread::hardware_concurrency());
}

// Progress on standard error when somebody is watching it.
bool AvanceVisible() {
    return isatty(STDERR_FILENO) == 1;
}

// Standard output must have taken everything: a full disk is not a success.
int Terminar(int iEstado) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return Fallar(std::string("cannot write the output: ") + std::strerror(errno));
    }
    return iEstado;
}

// The seeds of a cut-short file are named one by one on standard error up to this many;
// beyond it, one line gives their number.
constexpr uint64_t kiCortadasNombradas = 3;

// The default range: the week of seconds up to the file's last change.
bool RangoPorDefecto(SOrden& oOrden, std::string& sError) {
    struct stat oEstado {};
    if (stat(oOrden.sFichero.c_str(), &oEstado) != 0) {
        sError = "cannot read " + oOrden.sFichero + ": " + std::strerror(errno);
        return false;
    }
    const int64_t iCambio = std::clamp<int64_t>(oEstado.st_mtime, 0, UINT32_MAX);
    if (!oOrden.bHasta) {
        oOrden.iHasta = static_cast<uint32_t>(iCambio);
    }
    if (!oOrden.bDesde) {
        oOrden.iDesde =
            static_cast<uint32_t>(std::max<int64_t>(0, oOrden.iHasta - kiSegundosPorSemana));
    }
    if (oOrden.iDesde > oOrden.iHasta) {
        sError = "the range starts at " + std::to_string(oOrden.iDesde) + ", past its end " +
                 std::to_string(oOrden.iHasta);
        return false;
    }
    return true;
}

void DecirNoEncontrada(const SOrden& oOrden, bool bPorDefecto) {
    std::string sMensaje = "no seed from " + std::to_string(oOrden.iDesde) + " to " +
                           std::to_string(oOrden.iHasta) + " gives the output in " +
                           oOrden.sFichero;
    if (bPorDefecto) {
        sMensaje +=
            " (the week before the file was last changed; a copy that did not keep "
            "its time, as cp without -p or a download, needs "
            "--desde 0 --hasta 4294967295 to search every seed)";
    }
    Decir(sMensaje);
}

int Buscar(SOrden oOrden) {
    std::string sLeido, sError;
    if (!LeerFichero(oOrden.sFichero, LongitudMaximaCopia(), sLeido, sError)) {
        return Fallar(sError);
    }
    const SGuardado oGuardado = DeshacerConversion(sLeido);
    if (sLeido.size() > LongitudMaximaCopia() || oGuardado.sTexto.size() > LongitudMaximaSalida()) {
        Decir(oOrden.sFichero + " is longer than any output of mundo: no seed gives it");
        return Terminar(kiEstadoNoEncontrado);
    }
    if (oGuardado.sTexto.empty()) {
        return Fallar(oOrden.sFichero + " is empty: it begins the output of every seed");
    }
    const bool bPorDefecto = !oOrden.bHasta || !oOrden.bDesde;
    if (bPorDefecto && !RangoPorDefecto(oOrden, sError)) {
        return Fallar(sError);
    }
    if (!oGuardado.sConversion.empty()) {
        Decir(oOrden.sFichero + " is a converted copy (" + oGuardado.sConversion +
              "): it is compared as mundo wrote it");
    }
    uint64_t iHallados = 0, iCortados = 0;
    std::vector<uint32_t> aCortados;  // the first few, to be named
    {
        CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1, stderr, AvanceVisible());
        BuscarSalida(
            oGuardado.sTexto, oOrden.iDesde, oOrden.iHasta, Hilos(0),
            [&](const SHallazgo& oHallazgo) {
                oAvance.Limpiar();
                std::printf("%u\n", oHallazgo.iSemilla);
                ++iHallados;
                if (!oHallazgo.bCompleto && ++iCortados <= kiCortadasNombradas) {
                    aCortados.push_back(oHallazgo.iSemilla);
                }
            },
            [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    if (iCortados > kiCortadasNombradas) {
        Decir(oOrden.sFichero + " is cut short: it is the beginning of the output of " +
              std::to_string(iCortados) + " seeds");
    } else {
        for (uint32_t iSemilla : aCortados) {
            Decir(oOrden.sFichero + " is cut short: it is the beginning of the output of seed " +
                  std::to_string(iSemilla));
        }
    }
    if (iHallados == 0) {
        DecirNoEncontrada(oOrden, bPorDefecto);
        return Terminar(kiEstadoNoEncontrado);
    }
    return Terminar(kiEstadoEncontrado);
}

// Writes sTexto to standard output at once; false, with errno set, when not all of it
// could be written. Checked as it happens, so that a table to a closed pipe or a full disk
// stops the survey whatever the disposition of SIGPIPE.
bool EscribirYa(const std::string& sTexto) {
    return std::fwrite(sTexto.data(), 1, sTexto.size(), stdout) == sTexto.size() &&
           std::fflush(stdout) == 0;
}

int FallarEscritura(int iError) {
    return Fallar(std::string("cannot write the output: ") + std::strerror(iError));
}

// --resumen --parejas: the lower half's seeds of the range, each counted with its partner.
int ResumirConParejas(const SOrden& oOrden) {
    SResumen oResumen;
    {
        CAvance oAvance(2 * (uint64_t{oOrden.iHasta} - oOrden.iDesde + 1), stderr, AvanceVisible());
        oResumen = ResumirParejas(oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos),
                                  [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    if (!EscribirYa(EscribirResumen(oResumen))) {
        return FallarEscritura(errno);
    }
    return Terminar(0);
}

int Resumir(const SOrden& oOrden) {
    if (oOrden.bParejas) {
        return ResumirConParejas(oOrden);
    }
    bool bFallo = false;
    int iErrorEscritura = 0;
    SResumen oResumen;
    {
        CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1, stderr, AvanceVisible());
        if (oOrden.bTabla && !EscribirYa(CabeceraTabla())) {
            return FallarEscritura(errno);
        }
        oResumen = ResumirRango(
            oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos), oOrden.bTabla,
            [&](const std::string& sLineas) {
                if (EscribirYa(sLineas)) {
                    return true;
                }
                bFallo = true;
                iErrorEscritura = errno;
                return false;  // stops the survey
            },
            [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    if (bFallo) {
        return FallarEscritura(iErrorEscritura);
    }
    oResumen.aRangos = {{oOrden.iDesde, oOrden.iHasta}};  // the summary says what it covers
    if (!oOrden.bTabla && !EscribirYa(EscribirResumen(oResumen))) {
        return FallarEscritura(errno);
    }
    return Terminar(0);
}

// Where a range that went into a merge came from.
struct SOrigen {
    SRango oRango;
    const std::string* pRuta;
    uint64_t iLinea;
};

std::string Rango(const SRango& oRango) {
    return std::to_string(oRango.iDesde) + " to " + std::to_string(oRango.iHasta);
}

// The message for a summary that covers seeds an earlier one covers: both files and lines.
std::string Solapamiento(const std::string& sRuta, const CLectorResumen& oLector, size_t iRango,
                         const std::vector<SOrigen>& aOrigenes) {
    const SRango& oRango = oLector.Resumen().aRangos[iRango];
    std::string sMensaje = sRuta + " line " + std::to_string(oLector.LineaDeRango(iRango)) +
                           " covers seeds " + Rango(oRango);
    for (const SOrigen& oOrigen : aOrigenes) {
        if (oOrigen.oRango.iDesde <= oRango.iHasta && oRango.iDesde <= oOrigen.oRango.iHasta) {
            return sMensaje + ", and " + *oOrigen.pRuta + " line " +
                   std::to_string(oOrigen.iLinea) + " covers seeds " + Rango(oOrigen.oRango) +
                   ": a seed may be counted once only";
        }
    }
    return sMensaje + ", which are counted already";
}

int Unir(const SOrden& oOrden) {
    SResumen oTotal;
    std::vector<SOrigen> aOrigenes;
    for (const std::string& sRuta : oOrden.aFicheros) {
        CLectorResumen oLector;
        std::string sError;
        const bool bLeido = LeerPorBloques(
            sRuta, sError, [&](const char* pBloque, size_t n) { return oLector.Leer(pBloque, n); });
        if (!bLeido) {
            return Fallar(sError);
        }
        if (!oLector.Terminar()) {
            return Fallar(sRuta + " is not a summary: " + oLector.Error());
        }
        const SResumen& oResumen = oLector.Resumen();
        if (oResumen.aRangos.empty()) {
            Decir(sRuta +
                  " does not say which seeds it covers (it was written by an earlier "
                  "version, or merged with such a summary): whether it overlaps the "
                  "others cannot be checked");
        }
        size_t iSolapado = SIZE_MAX;
        if (!AgregarResumen(oTotal, oResumen, sError, &iSolapado)) {
            if (iSolapado != SIZE_MAX) {
                return Fallar(Solapamiento(sRuta, oLector, iSolapado, aOrigenes));
            }
            return Fallar(std::string(sRuta).append(": ").append(sError));
        }
        for (size_t i = 0; i < oResumen.aRangos.size(); ++i) {
            aOrigenes.push_back({oResumen.aRangos[i], &sRuta, oLector.LineaDeRango(i)});
        }
    }
    for (const SRango& oHueco : Huecos(oTotal)) {
        Decir("no summary covers seeds " + Rango(oHueco) +
              ": the merged summary lists the ranges it covers");
    }
    std::fputs(EscribirResumen(oTotal).c_str(), stdout);
    return Terminar(0);
}

}  // namespace

int main(int iNumArgumentos, char** aArgumentos) {
    const std::vector<std::string> aTextos(aArgumentos + 1, aArgumentos + iNumArgumentos);
    SOrden oOrden;
    std::string sError;
    if (!LeerOrden(aTextos, oOrden, sError)) {
        return Fallar(sError);
    }
    switch (oOrden.eModo) {
        case EModo::Repetir:
            if (oOrden.bJson) {
                std::fputs(JsonDeSemilla(oOrden.iSemilla).c_str(), stdout);
            } else if (oOrden.bHtml) {
                std::fputs(HtmlDeSemilla(oOrden.iSemilla).c_str(), stdout);
            } else {
                CorrerSemilla(oOrden.iSemilla);
            }
            return Terminar(0);
        case EModo::Buscar:
            return Buscar(oOrden);
        case EModo::Resumen:
            return Resumir(oOrden);
        case EModo::Unir:
            return Unir(oOrden);
        case EModo::Ayuda:
            std::fputs(TextoAyuda(), stdout);
            return Terminar(0);
        case EModo::Version:
            std::printf("mundo-semilla %s\n", MUNDO_VERSION);
            return Terminar(0);
    }
    return kiEstadoError;
}
