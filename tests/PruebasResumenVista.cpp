// The page of a survey as the program writes it: the summary inside it byte for byte,
// nothing left of the template's mark, and every text refused that the page could not
// carry as it is.

#include <gtest/gtest.h>

#include <string>

#include "semilla/Encuesta.h"
#include "semilla/Resumen.h"
#include "semilla/ResumenVista.h"
#include "tests/ApoyoPaginas.h"

namespace {

TEST(ResumenVista, LlevaElResumenTalCual) {
    SResumen oResumen = ResumirRango(0, 999, 4, false, nullptr, [](uint64_t) {});
    oResumen.aRangos = {{0, 999}};
    const std::string sResumen = EscribirResumen(oResumen);
    std::string sPagina, sError;
    ASSERT_TRUE(HtmlDeResumen(sResumen, sPagina, sError)) << sError;
    EXPECT_EQ(ResumenIncrustado(sPagina), sResumen);
    EXPECT_EQ(Cuantas(sPagina, ksAperturaResumen), 1u);
    EXPECT_EQ(sPagina.find("@@"), std::string::npos);
    EXPECT_EQ(sPagina.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(sPagina.find("</html>"), std::string::npos);
    // Self-contained: nothing is fetched from anywhere; the one address is the name of
    // SVG's namespace.
    for (const char* sFuera : {"src=", "href=", "@import", "url(", "fetch(", "https:"}) {
        EXPECT_EQ(sPagina.find(sFuera), std::string::npos) << sFuera;
    }
    EXPECT_EQ(Cuantas(sPagina, "http:"), Cuantas(sPagina, "\"http://www.w3.org/2000/svg\""));
}

TEST(ResumenVista, RechazaLoQueLaPaginaNoLlevaTalCual) {
    struct SCaso {
        std::string sTexto;
        const char* sMensaje;
    };
    const SCaso aCasos[] = {
        {"a</script>b", "the byte 0x3c at offset 1,"},
        {"<!--", "the byte 0x3c at offset 0,"},
        {"fin\r\n", "the byte 0x0d at offset 3,"},
        {std::string("x\0y", 3), "the byte 0x00 at offset 1,"},
        {"\x7f", "the byte 0x7f at offset 0,"},
        {"\x1b[0m", "the byte 0x1b at offset 0,"},
        {"Expresi\xf3n", "the byte 0xf3 at offset 7,"},
        {"Expresi\xc3\xb3n", "the byte 0xc3 at offset 7,"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sMensaje);
        std::string sPagina = "left over", sError;
        EXPECT_FALSE(HtmlDeResumen(oCaso.sTexto, sPagina, sError));
        EXPECT_NE(sError.find(oCaso.sMensaje), std::string::npos) << sError;
        EXPECT_TRUE(sPagina.empty());
    }
    // Tabs, newlines and every other printable byte are carried.
    std::string sTodos = "\t\n";
    for (char c = ' '; c <= '~'; ++c) {
        if (c != '<') {
            sTodos += c;
        }
    }
    std::string sPagina, sError;
    ASSERT_TRUE(HtmlDeResumen(sTodos, sPagina, sError)) << sError;
    EXPECT_EQ(ResumenIncrustado(sPagina), sTodos);
}

}  // namespace
