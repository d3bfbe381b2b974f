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

// The tables of the page without its script: the changes with the generation each dies
// in, and the deaths in the last generation and the organisms that gain where the summary
// has their rows, else a line that says it has none.
TEST(ResumenVista, LasTablasSinGuion) {
    const std::string sCabeza =
        "medida\tvalor\tcantidad\tprimera_semilla\nsemillas\ttodas\t3\t7\n"
        "rango\t7-9\t3\t7\ngeneraciones\t41\t1\t8\ngeneraciones\t51\t2\t7\n"
        "cambio\t-5\t1234\t9\ncambio\t1\t29\t7\nmuerte\t9\t1234\t9\nmuerte\t51\t29\t7\n";
    const std::string sNuevas =
        "ultimos\t1\t2\t8\nultimos\t10\t1\t7\nganan\t0\t1\t9\nganan\t4\t2\t7\n";
    const std::string sPie = "mas_larga\t51\t2\t7\nmas_corta\t41\t1\t8\nfin\tfilas\t0\t0\n";
    const std::string sCambios =
        "<tbody>\n<tr><th scope=\"row\">-5</th><td>9</td><td class=\"numero\">1,234</td><td "
        "class=\"numero\">9</td></tr>\n<tr><th scope=\"row\">1</th><td>51</td><td "
        "class=\"numero\">29</td><td class=\"numero\">7</td></tr>\n</tbody>";
    struct SCaso {
        std::string sResumen;
        std::string sUltimos, sGanan;
    };
    const SCaso aCasos[] = {
        {sCabeza + sNuevas + sPie,
         "<tbody>\n<tr><th scope=\"row\">1</th><td class=\"numero\">2</td><td "
         "class=\"numero\">8</td></tr>\n<tr><th scope=\"row\">10</th><td "
         "class=\"numero\">1</td><td class=\"numero\">7</td></tr>\n</tbody>",
         "<tbody>\n<tr><th scope=\"row\">0</th><td class=\"numero\">1</td><td "
         "class=\"numero\">9</td></tr>\n<tr><th scope=\"row\">4</th><td "
         "class=\"numero\">2</td><td class=\"numero\">7</td></tr>\n</tbody>"},
        {sCabeza + sPie, "", ""},
    };
    for (const SCaso& oCaso : aCasos) {
        std::string sPagina, sError;
        ASSERT_TRUE(HtmlDeResumen(oCaso.sResumen, sPagina, sError)) << sError;
        EXPECT_EQ(Entre(sPagina, "<table id=\"sin-guion-cambio\">", "</table>"),
                  "<thead><tr><th scope=\"col\">change</th><th scope=\"col\">generation of "
                  "death</th><th scope=\"col\" class=\"numero\">count</th><th scope=\"col\" "
                  "class=\"numero\">lowest seed</th></tr></thead>\n" +
                      sCambios);
        EXPECT_EQ(sPagina.find("sin-guion-muerte"), std::string::npos);
        for (const auto& [sMedida, sFilas] :
             {std::pair{"ultimos", oCaso.sUltimos}, std::pair{"ganan", oCaso.sGanan}}) {
            SCOPED_TRACE(sMedida);
            const std::string sTabla =
                Entre(sPagina, "<table id=\"sin-guion-" + std::string(sMedida) + "\"><thead>",
                      "</table>");
            EXPECT_EQ(sTabla.empty() ? "" : sTabla.substr(sTabla.find("<tbody>")), sFilas);
            EXPECT_EQ(
                Cuantas(sPagina, "<p class=\"nota\" id=\"sin-guion-" + std::string(sMedida) +
                                     "\">This summary has no rows of this measure: it was written "
                                     "before they were counted, or merged with a summary "
                                     "that was.</p>"),
                sFilas.empty() ? 1u : 0u);
        }
    }
}

}  // namespace
