// The companion's computations for the explorer page, called from its script and from its
// workers: each writes its result, text or bytes, to one buffer that the caller reads
// through mundo_datos() and mundo_largo() before the next call. Threads, files and the
// clock stay outside: a worker computes its share of a range on its one thread.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "semilla/Buscar.h"
#include "semilla/Corrida.h"
#include "semilla/Donde.h"
#include "semilla/Encuesta.h"
#include "semilla/Filtrar.h"
#include "semilla/Opciones.h"
#include "semilla/Resumen.h"
#include "semilla/ResumenVista.h"
#include "semilla/UnionResumenes.h"
#include "semilla/Vista.h"

namespace {

std::string g_sSalida;  // the last call's result
SResumen g_oUnion;      // the summary being merged from the workers' shares

int Dar(std::string sTexto, int iEstado = 0) {
    g_sSalida = std::move(sTexto);
    return iEstado;
}

// The arguments of a command line, one a line.
std::vector<std::string> Argumentos(const char* sLineas) {
    std::vector<std::string> aArgumentos;
    std::string sArgumento;
    for (const char* p = sLineas; *p != '\0'; ++p) {
        if (*p == '\n') {
            aArgumentos.push_back(sArgumento);
            sArgumento.clear();
        } else {
            sArgumento += *p;
        }
    }
    aArgumentos.push_back(sArgumento);
    return aArgumentos;
}

bool Todo(const std::string&) {
    return true;
}

void SinAvance(uint64_t) {}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* mundo_datos() {
    return g_sSalida.data();
}

EMSCRIPTEN_KEEPALIVE uint32_t mundo_largo() {
    return static_cast<uint32_t>(g_sSalida.size());
}

// A command line of mundo-semilla (its arguments one a line) as the program reads it: 0 when
// it takes it, 1 with the program's message otherwise; nothing is computed.
EMSCRIPTEN_KEEPALIVE int mundo_orden(const char* sLineas) {
    SOrden oOrden;
    std::string sError;
    return LeerOrden(Argumentos(sLineas), oOrden, sError) ? Dar("") : Dar(sError, 1);
}

// What mundo prints for the seed, as mundo-semilla SEED does.
EMSCRIPTEN_KEEPALIVE int mundo_repetir(uint32_t iSemilla) {
    return Dar(SalidaDeSemilla(iSemilla));
}

EMSCRIPTEN_KEEPALIVE int mundo_json(uint32_t iSemilla) {
    return Dar(JsonDeSemilla(iSemilla));
}

EMSCRIPTEN_KEEPALIVE int mundo_html(uint32_t iSemilla) {
    return Dar(HtmlDeSemilla(iSemilla));
}

// The summary of [iDesde, iHasta], as --resumen writes it.
EMSCRIPTEN_KEEPALIVE int mundo_resumen(uint32_t iDesde, uint32_t iHasta) {
    SResumen oResumen = ResumirRango(iDesde, iHasta, 1, false, Todo, SinAvance);
    oResumen.aRangos = {{iDesde, iHasta}};
    return Dar(EscribirResumen(oResumen));
}

EMSCRIPTEN_KEEPALIVE void mundo_unir_empezar() {
    g_oUnion = SResumen();
}

// Adds one share's summary to the merge: 0, or 1 with the reason it was refused.
EMSCRIPTEN_KEEPALIVE int mundo_unir_agregar(const char* pTexto, uint32_t iLargo) {
    std::string sError;
    return LeerResumen(std::string(pTexto, iLargo), g_oUnion, sError) ? Dar("") : Dar(sError, 1);
}

EMSCRIPTEN_KEEPALIVE int mundo_unir_texto() {
    return Dar(EscribirResumen(g_oUnion));
}

// The page of a summary, as --html writes it: 0, or 1 with the reason.
EMSCRIPTEN_KEEPALIVE int mundo_html_resumen(const char* pTexto, uint32_t iLargo) {
    std::string sPagina, sError;
    return HtmlDeResumen(std::string(pTexto, iLargo), sPagina, sError) ? Dar(sPagina)
                                                                       : Dar(sError, 1);
}

EMSCRIPTEN_KEEPALIVE int mundo_cabecera_tabla() {
    return Dar(CabeceraTabla());
}

// The table lines of the seeds of [iDesde, iHasta] that meet the condition, as --donde
// writes them: 0, or 1 with the reason the condition was refused. Several conditions, one
// a line, take the seeds that meet any of them: the lines that --donde writes for each,
// merged in seed order, each seed once (a value of any organism's change, say).
EMSCRIPTEN_KEEPALIVE int mundo_donde(uint32_t iDesde, uint32_t iHasta, const char* sCondiciones) {
    std::vector<SCondicion> aCondiciones;
    for (const std::string& sCondicion : Argumentos(sCondiciones)) {
        std::string sError;
        if (!LeerCondicion(sCondicion, aCondiciones.emplace_back(), sError)) {
            return Dar(sError, 1);
        }
    }
    std::string sLineas;
    const auto pfLineas = [&](const std::string& sBloque) {
        sLineas += sBloque;
        return true;
    };
    if (aCondiciones.size() == 1) {
        FiltrarRango(iDesde, iHasta, 1, aCondiciones[0], pfLineas, SinAvance);
        return Dar(sLineas);
    }
    ResumirEnTandas(iDesde, iHasta, [&](uint32_t iSemilla, const SMundoResumido& oMundo) {
        for (const SCondicion& oCondicion : aCondiciones) {
            if (Cumple(oCondicion, oMundo)) {
                sLineas += LineaTabla(iSemilla, oMundo);
                return;
            }
        }
    });
    return Dar(sLineas);
}

// A saved file's bytes as mundo wrote them, the conversions undone, as --buscar reads
// the file sNombre: 0 with the line that says what was undone (empty when nothing was),
// a newline, and the text; 1 with the message when no output of mundo is that long; 2
// with it when the file is empty.
EMSCRIPTEN_KEEPALIVE int mundo_deshacer(const char* pBytes, uint32_t iLargo, const char* sNombre) {
    const std::string sLeido(pBytes, iLargo);
    const SGuardado oGuardado = DeshacerConversion(sLeido);
    if (sLeido.size() > LongitudMaximaCopia() || oGuardado.sTexto.size() > LongitudMaximaSalida()) {
        return Dar(std::string(sNombre) + " is longer than any output of mundo: no seed gives it",
                   1);
    }
    if (oGuardado.sTexto.empty()) {
        return Dar(std::string(sNombre) + " is empty: it begins the output of every seed", 2);
    }
    const std::string sDicho = oGuardado.sConversion.empty()
                                   ? ""
                                   : std::string(sNombre) + " is a converted copy (" +
                                         oGuardado.sConversion +
                                         "): it is compared as mundo wrote it";
    return Dar(sDicho + "\n" + oGuardado.sTexto);
}

EMSCRIPTEN_KEEPALIVE uint32_t mundo_longitud_maxima_copia() {
    return static_cast<uint32_t>(LongitudMaximaCopia());
}

// The seeds of [iDesde, iHasta] whose output is the saved text, as --buscar finds them:
// one a line, "SEED\t1" when the output is the text and "SEED\t0" when it begins with it.
EMSCRIPTEN_KEEPALIVE int mundo_buscar(const char* pTexto, uint32_t iLargo, uint32_t iDesde,
                                      uint32_t iHasta) {
    std::string sHallados;
    BuscarSalida(
        std::string(pTexto, iLargo), iDesde, iHasta, 1,
        [&](const SHallazgo& oHallazgo) {
            sHallados +=
                std::to_string(oHallazgo.iSemilla) + (oHallazgo.bCompleto ? "\t1\n" : "\t0\n");
            return true;
        },
        SinAvance);
    return Dar(sHallados);
}

}  // extern "C"
