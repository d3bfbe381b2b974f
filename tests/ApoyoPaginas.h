#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Every text between sApertura and the next sCierre, in order.
inline std::vector<std::string> TodosEntre(const std::string& sTexto, const std::string& sApertura,
                                           const std::string& sCierre) {
    std::vector<std::string> aTextos;
    for (size_t i = sTexto.find(sApertura); i != std::string::npos;
         i = sTexto.find(sApertura, i + 1)) {
        const size_t iDesde = i + sApertura.size();
        aTextos.push_back(sTexto.substr(iDesde, sTexto.find(sCierre, iDesde) - iDesde));
    }
    return aTextos;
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

// The page's script ran to its end and its list of errors is empty.
inline void ExigirListaSinErrores(const std::string& sDom) {
    ASSERT_NE(sDom.find("data-listo=\"si\""), std::string::npos)
        << "the page's script did not run to its end: "
        << Entre(sDom, "<ul id=\"errores\">", "</ul>");
    EXPECT_NE(sDom.find("<ul id=\"errores\"></ul>"), std::string::npos)
        << Entre(sDom, "<ul id=\"errores\">", "</ul>");
}

// The tests of a page in the browser: a scratch folder of its own for each test (the
// pages, the browser's profile, its output), and every test skipped on a machine
// without Chromium.
class CPruebaNavegador : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(ksChromium, X_OK) != 0) {
            GTEST_SKIP() << ksChromium << " is not installed";
        }
        const ::testing::TestInfo* pPrueba =
            ::testing::UnitTest::GetInstance()->current_test_info();
        m_sCarpeta = RutaTemporal(pPrueba->test_suite_name(), pPrueba->name());
        std::filesystem::remove_all(m_sCarpeta);
        std::filesystem::create_directories(m_sCarpeta + "/perfil");
    }
    void TearDown() override {
        if (!m_sCarpeta.empty()) {
            std::filesystem::remove_all(m_sCarpeta);
        }
    }

    // The page that sPrograma prints for sArgumentos, written to the file sNombre of the
    // folder with a script of the test's own, when given, run after the page's; gives its
    // URL.
    std::string EscribirPagina(const std::string& sPrograma, const std::string& sArgumentos,
                               const std::string& sGuionExtra, const std::string& sNombre) {
        const SCorrida oCorrida =
            CorrerPrograma(sPrograma, sArgumentos, m_sCarpeta + "/errores-programa.txt");
        EXPECT_EQ(oCorrida.iEstado, 0) << sArgumentos << ": " << oCorrida.sErrores;
        std::string sPagina = oCorrida.sSalida;
        if (!sGuionExtra.empty()) {
            sPagina.insert(sPagina.rfind("</body>"), "<script>" + sGuionExtra + "</script>");
        }
        const std::string sRuta = m_sCarpeta + "/" + sNombre;
        EscribirFichero(sRuta, sPagina);
        return "file://" + sRuta;
    }

    // Runs the browser headless on sUrl with sOpciones; gives what it printed.
    std::string Chromium(const std::string& sOpciones, const std::string& sUrl) {
        return CorrerChromium(m_sCarpeta, sOpciones, sUrl);
    }

    std::string m_sCarpeta;
};
