// Fuzz target for LeerOrden, the reader of mundo-semilla's command line: the input is cut
// at its NUL bytes into arguments. Aborts unless, for every input: a second reading gives
// the same order or the same message (nothing is left over between calls); a refusal has
// a message, which EnUnaLinea turns into one line of printable bytes; and an accepted
// order is one the program can carry out: the options it holds belong to its mode, its
// range runs forwards, its thread count is within bounds and its files were arguments
// (or followed "=" in one). A message holds no control character, C0 or C1, as a byte or
// as UTF-8.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "semilla/Opciones.h"
#include "semilla/Reparto.h"

namespace {

void Exigir(bool bCumple, const char* sQue) {
    if (!bCumple) {
        std::fprintf(stderr, "option parser check failed: %s\n", sQue);
        std::abort();
    }
}

std::vector<std::string> Argumentos(const uint8_t* pDatos, size_t iTamano) {
    std::vector<std::string> aArgumentos(1);
    for (size_t i = 0; i < iTamano; ++i) {
        if (pDatos[i] == '\0') {
            aArgumentos.emplace_back();
        } else {
            aArgumentos.back() += static_cast<char>(pDatos[i]);
        }
    }
    if (iTamano == 0) {
        aArgumentos.clear();  // no bytes: no arguments at all
    }
    return aArgumentos;
}

bool Iguales(const SOrden& a, const SOrden& b) {
    return a.eModo == b.eModo && a.iSemilla == b.iSemilla && a.sFichero == b.sFichero &&
           a.aFicheros == b.aFicheros && a.bDesde == b.bDesde && a.bHasta == b.bHasta &&
           a.iDesde == b.iDesde && a.iHasta == b.iHasta && a.iHilos == b.iHilos &&
           a.bTabla == b.bTabla && a.bJson == b.bJson && a.bHtml == b.bHtml &&
           a.bDonde == b.bDonde && a.oDonde.aComparaciones == b.oDonde.aComparaciones;
}

// sTexto is an argument, or what follows the first "=" of one.
bool EsArgumento(const std::vector<std::string>& aArgumentos, const std::string& sTexto) {
    return std::any_of(aArgumentos.begin(), aArgumentos.end(), [&](const std::string& s) {
        const size_t iIgual = s.find('=');
        return s == sTexto || (iIgual != std::string::npos && s.substr(iIgual + 1) == sTexto);
    });
}

// A page of a world or of a summary; --donde's table lines, with a condition, of a survey
// only.
void ExigirSalidaPosible(const SOrden& o) {
    Exigir(!(o.bJson && o.bHtml), "--json and --html are never both set");
    Exigir(!o.bJson || o.eModo == EModo::Repetir, "JSON only of a seed's world");
    Exigir(!o.bHtml || o.eModo == EModo::Repetir || o.eModo == EModo::Resumen ||
               o.eModo == EModo::Unir,
           "a page of a seed's world or of a summary");
    Exigir(!(o.bTabla && o.bHtml), "--tabla and --html are never both set");
    Exigir(!o.bDonde || (o.eModo == EModo::Resumen && !o.bTabla && !o.bParejas && !o.bHtml),
           "--donde only with a survey that prints nothing else");
    const size_t iComparaciones = o.oDonde.aComparaciones.size();
    Exigir(o.bDonde ? iComparaciones >= 1 && iComparaciones <= kiMaxComparaciones
                    : iComparaciones == 0,
           "a condition exactly with --donde");
}

void ExigirOrdenPosible(const SOrden& o, const std::vector<std::string>& aArgumentos) {
    ExigirSalidaPosible(o);
    Exigir(!o.bTabla || o.eModo == EModo::Resumen, "--tabla only with --resumen");
    Exigir(!o.bPosiciones || (o.eModo == EModo::Resumen && !o.bTabla && !o.bParejas && !o.bDonde &&
                              o.iHasta <= 2147483647u),
           "--posiciones only for a survey of its own, within the cycle's positions");
    Exigir(o.iHilos == 0 || o.eModo == EModo::Resumen || o.eModo == EModo::Buscar,
           "--hilos only with --resumen or --buscar");
    Exigir(o.iHilos <= kiMaxHilos, "the thread count is bounded");
    Exigir(!o.bDesde || !o.bHasta || o.iDesde <= o.iHasta, "the range runs forwards");
    Exigir(o.eModo != EModo::Resumen || (o.bDesde && o.bHasta), "a survey has its range");
    Exigir(o.eModo == EModo::Buscar || o.eModo == EModo::Resumen || (!o.bDesde && !o.bHasta),
           "a range only with --buscar or --resumen");
    Exigir(o.eModo != EModo::Buscar || EsArgumento(aArgumentos, o.sFichero),
           "the searched file is an argument");
    Exigir(o.eModo != EModo::Unir || !o.aFicheros.empty(), "--unir has its files");
    for (const std::string& sFichero : o.aFicheros) {
        Exigir(EsArgumento(aArgumentos, sFichero), "every merged file is an argument");
    }
}

// The bytes 0xC2 0x80 to 0xC2 0x9F are the UTF-8 forms of the C1 controls; a byte 0x80 to
// 0x9F is one only where no lead byte before it has it as one of its continuation bytes.
void ExigirUnaLinea(const std::string& sMensaje) {
    const std::string sLinea = EnUnaLinea(sMensaje);
    size_t iContinuaciones = 0;  // continuation bytes the last lead byte still has
    for (size_t i = 0; i < sLinea.size(); ++i) {
        const auto cByte = static_cast<unsigned char>(sLinea[i]);
        Exigir(cByte >= 0x20 && cByte != 0x7F, "a message holds no C0 control character");
        const bool bContinuacion = cByte >= 0x80 && cByte <= 0xBF;
        Exigir(!bContinuacion || cByte > 0x9F || iContinuaciones > 0,
               "a message holds no C1 control byte");
        Exigir(!(i > 0 && static_cast<unsigned char>(sLinea[i - 1]) == 0xC2 && cByte <= 0x9F &&
                 bContinuacion && iContinuaciones > 0),
               "a message holds no C1 control in UTF-8");
        iContinuaciones = bContinuacion && iContinuaciones > 0 ? iContinuaciones - 1
                          : cByte >= 0xF0                      ? 3
                          : cByte >= 0xE0                      ? 2
                          : cByte >= 0xC0                      ? 1
                                                               : 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
    const std::vector<std::string> aArgumentos = Argumentos(pDatos, iTamano);
    SOrden oPrimera, oSegunda;
    std::string sPrimero, sSegundo;
    const bool bPrimera = LeerOrden(aArgumentos, oPrimera, sPrimero);
    const bool bSegunda = LeerOrden(aArgumentos, oSegunda, sSegundo);
    Exigir(bPrimera == bSegunda, "a second reading gives the same outcome");
    if (bPrimera) {
        Exigir(Iguales(oPrimera, oSegunda), "a second reading gives the same order");
        ExigirOrdenPosible(oPrimera, aArgumentos);
    } else {
        Exigir(!sPrimero.empty(), "a refusal says why");
        Exigir(sPrimero == sSegundo, "a second reading gives the same message");
        ExigirUnaLinea(sPrimero);
    }
    return 0;
}
