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

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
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
constexpr int64_t kiSegundosPorSemana = 7 * 24 * 60 * 60;

int Fallar(const std::string& sMensaje) {
    std::fprintf(stderr, "mundo-semilla: %s\n", sMensaje.c_str());
    return kiEstadoError;
}

// The whole file in sTexto, or false with the reason in sError.
bool LeerFichero(const std::string& sRuta, std::string& sTexto, std::string& sError) {
    FILE* pFichero = std::fopen(sRuta.c_str(), "rb");
    if (pFichero == nullptr) {
        sError = "cannot read " + sRuta + ": " + std::strerror(errno);
        return false;
    }
    char sBloque[1 << 16];
    for (size_t n; (n = std::fread(sBloque, 1, sizeof sBloque, pFichero)) > 0;) {
        sTexto.append(sBloque, n);
    }
    const bool bFallo = std::ferror(pFichero) != 0;
    const int iError = errno;
    std::fclose(pFichero);
    if (bFallo) {
        sError = "cannot read " + sRuta + ": " + std::strerror(iError);
    }
    return !bFallo;
}

uint32_t Hilos(uint32_t iPedidos) {
    return iPedidos != 0 ? iPedidos : std::max(1u, std::thread::hardware_concurrency());
}

// Shows on standard error how far a long job has come, when somebody is watching.
class CAvance {
  public:
    CAvance(uint64_t iTotal) : m_iTotal(iTotal), m_bVisible(isatty(STDERR_FILENO) == 1) {}
    ~CAvance() {
        if (m_bVisible && m_bMostrado) {
            std::fputc('\n', stderr);
        }
    }
    void operator()(uint64_t iHechas) {
        if (m_bVisible) {
            std::fprintf(stderr, "\r%llu / %llu seeds (%.1f %%)",
                         static_cast<unsigned long long>(iHechas),
                         static_cast<unsigned long long>(m_iTotal),
                         100.0 * static_cast<double>(iHechas) / static_cast<double>(m_iTotal));
            m_bMostrado = true;
        }
    }

  private:
    uint64_t m_iTotal;
    bool m_bVisible;
    bool m_bMostrado = false;
};

// Standard output must have taken everything: a full disk is not a success.
int Terminar(int iEstado) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return Fallar(std::string("cannot write the output: ") + std::strerror(errno));
    }
    return iEstado;
}

int Buscar(SOrden oOrden) {
    std::string sGuardado, sError;
    if (!LeerFichero(oOrden.sFichero, sGuardado, sError)) {
        return Fallar(sError);
    }
    if (sGuardado.empty()) {
        return Fallar(oOrden.sFichero + " is empty: it begins the output of every seed");
    }
    if (!oOrden.bHasta || !oOrden.bDesde) {
        // By default: the week of seconds up to the file's last change.
        struct stat oEstado {};
        if (stat(oOrden.sFichero.c_str(), &oEstado) != 0) {
            return Fallar("cannot read " + oOrden.sFichero + ": " + std::strerror(errno));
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
            return Fallar("the range starts at " + std::to_string(oOrden.iDesde) +
                          ", past its end " + std::to_string(oOrden.iHasta));
        }
    }
    std::vector<SHallazgo> aHallazgos;
    {
        CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1);
        aHallazgos = BuscarSalida(sGuardado, oOrden.iDesde, oOrden.iHasta, Hilos(0),
                                  [&](uint64_t iHechas) { oAvance(iHechas); });
    }
    for (const SHallazgo& oHallazgo : aHallazgos) {
        std::printf("%u\n", oHallazgo.iSemilla);
        if (!oHallazgo.bCompleto) {
            std::fprintf(stderr,
                         "mundo-semilla: %s is cut short: it is the beginning of the output "
                         "of seed %u\n",
                         oOrden.sFichero.c_str(), oHallazgo.iSemilla);
        }
    }
    if (aHallazgos.empty()) {
        std::fprintf(stderr, "mundo-semilla: no seed from %u to %u gives the output in %s\n",
                     oOrden.iDesde, oOrden.iHasta, oOrden.sFichero.c_str());
        return Terminar(kiEstadoNoEncontrado);
    }
    return Terminar(kiEstadoEncontrado);
}

int Resumir(const SOrden& oOrden) {
    CAvance oAvance(uint64_t{oOrden.iHasta} - oOrden.iDesde + 1);
    if (oOrden.bTabla) {
        std::fputs(CabeceraTabla().c_str(), stdout);
    }
    const SResumen oResumen = ResumirRango(
        oOrden.iDesde, oOrden.iHasta, Hilos(oOrden.iHilos), oOrden.bTabla,
        [](const std::string& sLineas) { std::fwrite(sLineas.data(), 1, sLineas.size(), stdout); },
        [&](uint64_t iHechas) { oAvance(iHechas); });
    if (!oOrden.bTabla) {
        std::fputs(EscribirResumen(oResumen).c_str(), stdout);
    }
    return Terminar(0);
}

int Unir(const SOrden& oOrden) {
    SResumen oResumen;
    for (const std::string& sRuta : oOrden.aFicheros) {
        std::string sTexto, sError;
        if (!LeerFichero(sRuta, sTexto, sError)) {
            return Fallar(sError);
        }
        if (!LeerResumen(sTexto, oResumen, sError)) {
            return Fallar(sRuta + " is not a summary: " + sError);
        }
    }
    std::fputs(EscribirResumen(oResumen).c_str(), stdout);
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
