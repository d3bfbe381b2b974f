#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/ApoyoProgramas.h"

// Reading the pages the program prints, and what a browser made of them.

// How many times sBuscado occurs in sTexto, overlapping ones included.
inline size_t Cuantas(const std::string& sTexto, const std::string& sBuscado) {
    size_t iCuantas = 0;
    for (size_t i = sTexto.find(sBuscado); i != std::string::npos;
         i = sTexto.find(sBuscado, i + 1)) {
        ++iCuantas;
    }
    return iCuantas;
}

// The text between sApertura and the next sCierre, or "" when sApertura is missing.
inline std::string Entre(const std::string& sTexto, const std::string& sApertura,
                         const std::string& sCierre) {
    const size_t i = sTexto.find(sApertura);
    if (i == std::string::npos) {
        return "";
    }
    const size_t iDesde = i + sApertura.size();
    return sTexto.substr(iDesde, sTexto.find(sCierre, iDesde) - iDesde);
}

// The opening tag of the element in which the page of a survey carries its summary.
inline const std::string ksAperturaResumen = "<script type=\"text/plain\" id=\"resumen\">";

// The summary a page of a survey carries, as its bytes stand in the page.
inline std::string ResumenIncrustado(const std::string& sPagina) {
    return Entre(sPagina, ksAperturaResumen, "</script>");
}

// Debian's Chromium, which the browser tests drive headless.
inline const char* const ksChromium = "/usr/bin/chromium";

// Runs the browser headless on sUrl with sOpciones, its profile in sCarpeta/perfil and
// networking of its own switched off; gives what it printed.
inline std::string CorrerChromium(const std::string& sCarpeta, const std::string& sOpciones,
                                  const std::string& sUrl) {
    std::string sOrden = std::string(ksChromium) +
                         " --headless --disable-gpu --no-first-run"
                         " --disable-background-networking --disable-component-update"
                         " --disable-sync --user-data-dir='" +
                         sCarpeta + "/perfil'";
    if (geteuid() == 0) {
        sOrden += " --no-sandbox";  // the sandbox refuses to run as root
    }
    sOrden += " --virtual-time-budget=10000 " + sOpciones + " '" + sUrl + "'";
    const SCorrida oCorrida = CorrerPrograma("/usr/bin/env", sOrden, sCarpeta + "/errores.txt");
    EXPECT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
    return oCorrida.sSalida;
}
