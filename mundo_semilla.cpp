// mundo-semilla: replays the world of a seed, finds the seed of a saved output of mundo,
// and surveys the worlds of a range of seeds. mundo itself is left as it is: it still
// takes its seed from the clock alone.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/Plataforma.h"
#include "semilla/Avance.h"
#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "semilla/Encuesta.h"
#include "semilla/Filtrar.h"
#include "semilla/Opciones.h"
#include "semilla/Reparto.h"
#include "semilla/Resumen.h"
#include "semilla/ResumenVista.h"
#include "semilla/UnionResumenes.h"
#include "semilla/Vista.h"

#ifndef MUNDO_VERSION
#define MUNDO_VERSION "unknown"
#endif
// Where --help says to report bugs, and the project's page (none when empty): set by the
// build from its maintainer and page.
#ifndef MUNDO_CORREO
#define MUNDO_CORREO "mundo@example.org"
#endif
#ifndef MUNDO_PAGINA
#define MUNDO_PAGINA ""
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

// "-" names standard input wherever a file is read, as for the usual tools.
constexpr const char* ksEntradaEstandar = "-";

// How a message names the file sRuta.
std::string Nombrar(const std::string& sRuta) {
    return sRuta == ksEntradaEstandar ? "standard input" : sRuta;
}

// Reads sRuta into pfBloque a block at a time, each read asking for at most pfPorLeer()
// bytes and none past them (the stream keeps no buffer of its own, so that what is not
// read of a pipe is left for the next reader); the reading stops when pfPorLeer gives 0 or
// pfBloque returns false. False with the reason in sError when the file cannot be read.
template <class FPorLeer, class FBloque>
bool LeerPorBloques(const std::string& sRuta, std::string& sError, FPorLeer pfPorLeer,
                    FBloque pfBloque) {
    const bool bEntrada = sRuta == ksEntradaEstandar;
    FILE* pFichero = bEntrada ? stdin : std::fopen(sRuta.c_str(), "rb");
    if (pFichero == nullptr) {
        sError = "cannot read " + Nombrar(sRuta) + ": " + std::strerror(errno);
        return false;
    }
    std::setvbuf(pFichero, nullptr, _IONBF, 0);
    char sBloque[1 << 16];
    bool bSeguir = true;
    for (size_t n, iPedidos; bSeguir && (iPedidos = std::min(sizeof sBloque, pfPorLeer())) > 0 &&
                             (n = std::fread(sBloque, 1, iPedidos, pFichero)) > 0;) {
        bSeguir = pfBloque(sBloque, n);
    }
    const bool bFallo = bSeguir && std::ferror(pFichero) != 0;
    const int iError = errno;
    if (!bEntrada) {
        std::fclose(pFichero);
    }
    if (bFallo) {
        sError = "cannot read " + Nombrar(sRuta) + ": " + std::strerror(iError);
    }
    return !bFallo;
}

// At most iMaximo + 1 bytes of sRuta in sTexto, and not a byte more read: enough to tell a
// file longer than iMaximo.
bool LeerFichero(const std::string& sRuta, size_t iMaximo, std::string& sTexto,
                 std::string& sError) {
    return LeerPorBloques(
        sRuta, sError, [&] { return iMaximo + 1 - sTexto.size(); },
        [&](const char* pBloque, size_t n) {
            sTexto.append(pBloque, n);
            return true;
        });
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

// Blocks of lines written as they come, for the walks that print as they go: the first
// failed write is kept, and stops the walk.
struct SEscritura {
    bool bFallo = false;
    int iError = 0;

    bool operator()(const std::string& sLineas) {
        errno = 0;
        if (EscribirYa(sLineas)) {
            return true;
        }
        bFallo = true;
        iError = errno != 0 ? errno : EIO;
        return false;
    }
};

uint32_t Hilos(uint32_t iPedidos) {
    return iPedidos != 0 ? iPedidos : CpusUsables();
}

// Progress on standard error: in place when somebody is watching it, or else a line
// every MUNDO_SEMILLA_AVANCE seconds when that is set, for the logs of batch jobs.
SVistaAvance AvanceVisible() {
    SVistaAvance oVista;
    oVista.bTerminal = isatty(STDERR_FILENO) == 1;
    const char* sSegundos = std::getenv("MUNDO_SEMILLA_AVANCE");
    if (!oVista.bTerminal && sSegundos != nullptr) {
        char* pFin = nullptr;
        const unsigned long iSegundos = std::strtoul(sSegundos, &pFin, 10);
        if (pFin != sSegundos && *pFin == '\0' && iSegundos <= 86400) {
            oVista.iSegundos = static_cast<unsigned>(iSegundos);
        }
    }
    return oVista;
}

// Standard output must have taken everything: a full disk is not a success.
int Terminar(int iEstado) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return FallarEscritura(errno);
    }
    return iEstado;
}

// The seeds of a cut-short file are named one by one on standard error up to this many;
// beyond it, one line gives their number.
constexpr uint64_t kiCortadasNombradas = 3;

// The default range: the week of seconds up to the file's last change. Called once the
// file is read: a pipe's or a terminal's time is not that of what came through it, so for
// them the range ends now, when the last of it came.
bool RangoPorDefecto(SOrden& oOrden, std::string& sError) {
    struct stat oEstado {};
    const int iEstado = oOrden.sFichero == ksEntradaEstandar
                            ? fstat(STDIN_FILENO, &oEstado)
                            : stat(oOrden.sFichero.c_str(), &oEstado);
    if (iEstado != 0) {
        sError = "cannot read " + Nombrar(oOrden.sFichero) + ": " + std::strerror(errno);
        return false;
    }
    const int64_t iFecha = S_ISREG(oEstado.st_mode) ? oEstado.st_mtime : std::time(nullptr);
    const int64_t iCambio = std::clamp<int64_t>(iFecha, 0, UINT32_MAX);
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

// When nothing is found: the range searched, and how it was chosen when not given whole.
void DecirNoEncontrada(const SOrden& oOrden) {
    std::string sMensaje = "no seed from " + std::to_string(oOrden.iDesde) + " to " +
                           std::to_string(oOrden.iHasta) + " gives the output in " +
                           Nombrar(oOrden.sFichero);
    if (!oOrden.bDesde && !oOrden.bHasta) {
        sMensaje +=
            " (the week before the file was last changed; a copy that did not keep "
            "its time, as cp without -p or a download, needs "
            "--desde 0 --hasta 4294967295 to search every seed)";
    } else if (!oOrden.bDesde) {
        sMensaje += " (the week before --hasta; --desde 0 searches every seed up to it)";
    } else if (!oOrden.bHasta) {
        sMensaje +=
            " (from --desde to the file's last change; --hasta 4294967295 searches every "
            "seed from it)";
    }
    Decir(sMensaje);
}

// What a search found, and the first failed write of it, if any.
struct SBusqueda {
    uint64_t iHallados = 0, iCortados = 0;
    std::vector<uint32_t> aCortados;  // the first few, to be named
    SEscritura oEscritura;            // the first failed write, if any
};

// Every seed of the range whose output the saved text is or begins, printed as found; the
// first failed write stops the search.
SBusqueda BuscarEnRango(const SOrden& oOrden, const std::string& sGuardado) {
    SBusqueda oBusqueda;
    CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1, stderr, AvanceVisible());
    BuscarSalida(
        sGuardado, oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos),
        [&](const SHallazgo& oHallazgo) {
            oAvance.Limpiar();
            // Each seed goes out as it is found, so that a failed write shows at the first.
            if (!oBusqueda.oEscritura(std::to_string(oHallazgo.iSemilla) + '\n')) {
                return false;
            }
            ++oBusqueda.iHallados;
            if (!oHallazgo.bCompleto && ++oBusqueda.iCortados <= kiCortadasNombradas) {
                oBusqueda.aCortados.push_back(oHallazgo.iSemilla);
            }
            return true;
        },
        [&](uint64_t iHechas) { oAvance(iHechas); });
    return oBusqueda;
}

// The saved text as mundo wrote it, in sGuardado; otherwise the exit status, the reason
// said.
std::optional<int> LeerGuardado(const SOrden& oOrden, SGuardado& oGuardado) {
    std::string sLeido, sError;
    if (!LeerFichero(oOrden.sFichero, LongitudMaximaCopia(), sLeido, sError)) {
        return Fallar(sError);
    }
    oGuardado = DeshacerConversion(sLeido);
    if (sLeido.size() > LongitudMaximaCopia() || oGuardado.sTexto.size() > LongitudMaximaSalida()) {
        Decir(Nombrar(oOrden.sFichero) + " is longer than any output of mundo: no seed gives it");
        return Terminar(kiEstadoNoEncontrado);
    }
    if (oGuardado.sTexto.empty()) {
        return Fallar(Nombrar(oOrden.sFichero) + " is empty: it begins the output of every seed");
    }
    return std::nullopt;
}

int Buscar(SOrden oOrden) {
    SGuardado oGuardado;
    if (const std::optional<int> iEstado = LeerGuardado(oOrden, oGuardado)) {
        return *iEstado;
    }
    std::string sError;
    if ((!oOrden.bHasta || !oOrden.bDesde) && !RangoPorDefecto(oOrden, sError)) {
        return Fallar(sError);
    }
    if (!oGuardado.sConversion.empty()) {
        Decir(Nombrar(oOrden.sFichero) + " is a converted copy (" + oGuardado.sConversion +
              "): it is compared as mundo wrote it");
    }
    const SBusqueda oBusqueda = BuscarEnRango(oOrden, oGuardado.sTexto);
    if (oBusqueda.oEscritura.bFallo) {
        return FallarEscritura(oBusqueda.oEscritura.iError);
    }
    if (oBusqueda.iCortados > kiCortadasNombradas) {
        Decir(Nombrar(oOrden.sFichero) + " is cut short: it is the beginning of the output of " +
              std::to_string(oBusqueda.iCortados) + " seeds");
    } else {
        for (uint32_t iSemilla : oBusqueda.aCortados) {
            Decir(Nombrar(oOrden.sFichero) +
                  " is cut short: it is the beginning of the output of seed " +
                  std::to_string(iSemilla));
        }
    }
    if (oBusqueda.iHallados == 0) {
        DecirNoEncontrada(oOrden);
        return Terminar(kiEstadoNoEncontrado);
    }
    return Terminar(kiEstadoEncontrado);
}

// A summary as its text form, or with --html as the page that carries it.
int EscribirResumenPedido(const SOrden& oOrden, const SResumen& oResumen) {
    const std::string sTexto = EscribirResumen(oResumen);
    std::string sPagina, sError;
    if (oOrden.bHtml && !HtmlDeResumen(sTexto, sPagina, sError)) {
        return Fallar(sError);
    }
    if (!EscribirYa(oOrden.bHtml ? sPagina : sTexto)) {
        return FallarEscritura(errno);
    }
    return Terminar(0);
}

// --resumen --parejas, the lower half's seeds of the range each counted with its partner,
// and --resumen --posiciones, positions of the cycle each counted for both seeds of its
// pair: two seeds for each of DESDE to HASTA, surveyed by pfResumir.
using FResumirPorParejas = SResumen (*)(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                                        const std::function<void(uint64_t)>& pfAvance);
int ResumirDosPorCada(const SOrden& oOrden, FResumirPorParejas pfResumir) {
    SResumen oResumen;
    {
        CAvance oAvance(2 * (uint64_t{oOrden.iHasta} - oOrden.iDesde + 1), stderr, AvanceVisible());
        oResumen = pfResumir(oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos),
                             [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    return EscribirResumenPedido(oOrden, oResumen);
}

// --resumen --donde: the header and the table lines of the seeds whose worlds meet the
// condition, and how many did on standard error; exit status 1 when none did.
int Hallar(const SOrden& oOrden) {
    const uint64_t iSemillas = uint64_t{oOrden.iHasta} - oOrden.iDesde + 1;
    SEscritura oEscritura;
    SFiltrado oFiltrado;
    {
        CAvance oAvance(iSemillas, stderr, AvanceVisible());
        if (!EscribirYa(CabeceraTabla())) {
            return FallarEscritura(errno);
        }
        oFiltrado = FiltrarRango(oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos), oOrden.oDonde,
                                 std::ref(oEscritura), [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    if (oEscritura.bFallo) {
        return FallarEscritura(oEscritura.iError);
    }
    Decir(std::to_string(oFiltrado.iHallados) + " of " + std::to_string(iSemillas) +
          " seeds meet the condition");
    return Terminar(oFiltrado.iHallados > 0 ? kiEstadoEncontrado : kiEstadoNoEncontrado);
}

int Resumir(const SOrden& oOrden) {
    if (oOrden.bParejas) {
        return ResumirDosPorCada(oOrden, ResumirParejas);
    }
    if (oOrden.bPosiciones) {
        return ResumirDosPorCada(oOrden, ResumirPosiciones);
    }
    if (oOrden.bDonde) {
        return Hallar(oOrden);
    }
    SEscritura oEscritura;
    SResumen oResumen;
    {
        CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1, stderr, AvanceVisible());
        if (oOrden.bTabla && !EscribirYa(CabeceraTabla())) {
            return FallarEscritura(errno);
        }
        oResumen = ResumirRango(oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos), oOrden.bTabla,
                                std::ref(oEscritura), [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    if (oEscritura.bFallo) {
        return FallarEscritura(oEscritura.iError);
    }
    if (oOrden.bTabla) {
        return Terminar(0);
    }
    oResumen.aRangos = {{oOrden.iDesde, oOrden.iHasta}};  // the summary says what it covers
    return EscribirResumenPedido(oOrden, oResumen);
}

std::string Rango(const SRango& oRango) {
    return std::to_string(oRango.iDesde) + " to " + std::to_string(oRango.iHasta);
}

// The gaps between the merged ranges, or positions: the first few one by one, the rest
// counted on one line.
void DecirHuecos(const SResumen& oTotal) {
    constexpr size_t kiHuecosNombrados = 3;
    const bool bPosiciones = !oTotal.aPosiciones.empty();
    const std::vector<SRango> aHuecos = Huecos(oTotal);
    const std::string sQue = bPosiciones ? "positions" : "ranges";
    uint64_t iSemillas = 0;  // in the gaps not named
    for (size_t i = 0; i < aHuecos.size(); ++i) {
        if (i < kiHuecosNombrados) {
            Decir("no summary covers " + std::string(bPosiciones ? "positions " : "seeds ") +
                  Rango(aHuecos[i]) + ": the merged summary lists the " + sQue + " it covers");
        } else {
            iSemillas += aHuecos[i].Semillas() * (bPosiciones ? 2 : 1);
        }
    }
    if (aHuecos.size() > kiHuecosNombrados) {
        Decir("no summary covers the seeds of " +
              std::to_string(aHuecos.size() - kiHuecosNombrados) + " more gaps, " +
              std::to_string(iSemillas) + " seeds in all: the merged summary lists the " + sQue +
              " it covers");
    }
}

// A summary is read 64 KiB at a time, and no further than its first fault.
constexpr size_t kiBloqueResumen = size_t{1} << 16;

int Unir(const SOrden& oOrden) {
    CUnionResumenes oUnion;
    for (const std::string& sRuta : oOrden.aFicheros) {
        CLectorResumen oLector;
        std::string sError;
        const bool bLeido = LeerPorBloques(
            sRuta, sError, [] { return kiBloqueResumen; },
            [&](const char* pBloque, size_t n) { return oLector.Leer(pBloque, n); });
        if (!bLeido) {
            return Fallar(sError);
        }
        if (!oLector.Terminar()) {
            return Fallar(Nombrar(sRuta) + " is not a summary: " + oLector.Error());
        }
        if (oLector.Resumen().aRangos.empty() && oLector.Resumen().aPosiciones.empty()) {
            Decir(Nombrar(sRuta) +
                  " does not say which seeds it covers (it was written by an earlier "
                  "version, or merged with such a summary): whether it overlaps the "
                  "others cannot be checked");
        }
        if (!oLector.Resumen().TieneMedidasDeMundo()) {
            Decir(Nombrar(sRuta) +
                  " has no ultimos or ganan rows (it was written by an earlier version, or "
                  "merged with such a summary): the merged summary leaves both measures out");
        }
        if (!oUnion.Agregar(Nombrar(sRuta), oLector, sError)) {
            return Fallar(sError);
        }
    }
    DecirHuecos(oUnion.Total());
    return EscribirResumenPedido(oOrden, oUnion.Total());
}

int Ejecutar(const SOrden& oOrden) {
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
            std::fputs("Report bugs to: " MUNDO_CORREO "\n", stdout);
            if (std::strlen(MUNDO_PAGINA) > 0) {
                std::fputs("mundo home page: <" MUNDO_PAGINA ">\n", stdout);
            }
            return Terminar(0);
        case EModo::Version:
            std::fputs(TextoVersion(MUNDO_VERSION).c_str(), stdout);
            return Terminar(0);
    }
    return kiEstadoError;
}

}  // namespace

// A failure that ends a mode before its end, such as a thread that cannot be started or
// memory that runs out, ends the program with one line and exit status 2; what was
// written before it is whole lines, the lines of the blocks delivered before it.
int main(int iNumArgumentos, char** aArgumentos) {
    const std::vector<std::string> aTextos(aArgumentos + 1, aArgumentos + iNumArgumentos);
    SOrden oOrden;
    std::string sError;
    if (!LeerOrden(aTextos, oOrden, sError)) {
        return Fallar(sError);
    }
    try {
        return Ejecutar(oOrden);
    } catch (const CHilosSinArrancar& oFallo) {
        return Fallar("cannot start thread " + std::to_string(oFallo.Arrancados() + 1) + " of " +
                      std::to_string(oFallo.Pedidos()) + ": " + oFallo.code().message() +
                      " (--hilos sets fewer)");
    } catch (const std::bad_alloc&) {
        return Fallar("out of memory");
    } catch (const std::exception& oFallo) {
        return Fallar(oFallo.what());
    }
}
