// The page of a survey in a real browser: headless Chromium loads it from a file, with
// networking of its own switched off, runs its script and shows it, on a desktop window
// and on a phone's width, by pointer and by keyboard, and prints it. On a machine without
// Chromium every test here reports itself skipped.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/ApoyoPaginas.h"
#include "tests/ApoyoProgramas.h"

namespace {

class NavegadorResumen : public CPruebaNavegador {
  protected:
    // The page that mundo-semilla prints for sArgumentos (which end in --html), written to a
    // file with a script of the test's own, when given, run after the page's; gives its URL.
    std::string Pagina(const std::string& sArgumentos, const std::string& sGuionExtra = "") {
        return EscribirPagina(MUNDO_SEMILLA, sArgumentos, sGuionExtra,
                              "resumen-" + std::to_string(++m_iPaginas) + ".html");
    }

    int m_iPaginas = 0;
};

// The page as its script left it, without its noscript elements, which hold the tables of
// the page without its script.
std::string SinNoscript(std::string sDom) {
    const std::string sFin = "</noscript>";
    for (size_t i = sDom.find("<noscript>"); i != std::string::npos;
         i = sDom.find("<noscript>", i)) {
        sDom.erase(i, sDom.find(sFin, i) + sFin.size() - i);
    }
    return sDom;
}

// How many rows of sMedida the summary holds.
size_t FilasDe(const std::string& sResumen, const std::string& sMedida) {
    return Cuantas("\n" + sResumen, "\n" + sMedida + "\t");
}

// A script of the test's own that keeps a text for the test in a <pre class="copia">.
const char* const ksGuardar = R"(
    function Guardar(s) {
      var o = document.createElement("pre");
      o.className = "copia";
      o.textContent = s;
      document.body.appendChild(o);
    }
)";

// Three run lengths and six changes, each change's bar naming its generation of death,
// which is not drawn again; each bar is labelled with its value and its share, not by
// colour. The deaths in the last generation and the organisms that gain, where the summary
// has their rows, else a line that says it has none. Gives the number of bars.
size_t ComprobarGraficos(const std::string& sDom, const std::string& sResumen) {
    const size_t iUltimos = FilasDe(sResumen, "ultimos"), iGanan = FilasDe(sResumen, "ganan");
    const size_t iBarras = 3 + 6 + iUltimos + iGanan;
    EXPECT_EQ(Cuantas(Entre(sDom, "id=\"grafico-generaciones\"", "</svg>"), "class=\"barra\""), 3u);
    const std::string sGraficoCambio = Entre(sDom, "id=\"grafico-cambio\"", "</svg>");
    EXPECT_EQ(Cuantas(sGraficoCambio, "class=\"barra\""), 6u);
    EXPECT_EQ(TodosEntre(sGraficoCambio, "class=\"muerte\">", "<"),
              (std::vector<std::string>{"9", "14", "41", "51", "17", "11"}));
    EXPECT_EQ(sDom.find("id=\"grafico-muerte\""), std::string::npos);
    EXPECT_EQ(Cuantas(Entre(sDom, "id=\"grafico-ultimos\"", "</svg>"), "class=\"barra\""),
              iUltimos);
    EXPECT_EQ(Cuantas(Entre(sDom, "id=\"grafico-ganan\"", "</svg>"), "class=\"barra\""), iGanan);
    EXPECT_EQ(Cuantas(sDom, "id=\"sin-filas-ultimos\""), iUltimos == 0 ? 1u : 0u);
    EXPECT_EQ(Cuantas(sDom, "id=\"sin-filas-ganan\""), iGanan == 0 ? 1u : 0u);
    EXPECT_EQ(Cuantas(sDom, "class=\"valor\""), 2 * iBarras);
    return iBarras;
}

TEST_F(NavegadorResumen, LaPaginaMuestraElResumen) {
    const std::string sResumen = CorrerMundoSemilla("--resumen 0 99999").sSalida;
    const std::string sDom = Chromium("--dump-dom", Pagina("--resumen 0 99999 --html"));
    ExigirListaSinErrores(sDom);
    EXPECT_EQ(Entre(sDom, "<h1 id=\"titulo\">", "</h1>"), "The worlds of seeds 0 to 99999");
    EXPECT_EQ(Entre(sDom, "<title>", "</title>"), "mundo: the worlds of seeds 0 to 99999");
    EXPECT_EQ(Entre(sDom, "<p id=\"mundos\">", "</p>"),
              "100,000 worlds, one per seed; the lowest seed is 0.");
    EXPECT_EQ(Entre(sDom, "<ul id=\"cobertura\">", "</ul>"),
              "<li>Covered: seeds 0 to 99999 (100,000).</li>");
    EXPECT_EQ(Entre(sDom, "<p id=\"extremos\">", "</p>"),
              "The longest runs last 51 generations (96,312 worlds, the first seed 0); the "
              "shortest 17 (8 worlds, the first seed 5584).");
    EXPECT_NE(Entre(sDom, "<p class=\"nota\" id=\"suma\">", "</p>").find("7e290bb0b30e29cc"),
              std::string::npos);
    const size_t iBarras = ComprobarGraficos(sDom, sResumen);
    // The tables hold every row of the summary, with its count, share and lowest seed.
    const std::string sFila = Entre(Entre(sDom, "<table id=\"tabla-generaciones\">", "</table>"),
                                    "<tr data-valor=\"17\">", "</tr>");
    EXPECT_NE(sFila.find("<td class=\"numero\">8</td>"), std::string::npos) << sFila;
    EXPECT_NE(sFila.find("<td class=\"numero\">1 in 12,500</td>"), std::string::npos) << sFila;
    EXPECT_NE(sFila.find("<span class=\"primera\">5584</span>"), std::string::npos) << sFila;
    EXPECT_NE(sFila.find("<code><span>mundo-semilla</span> <span>5584</span> "
                         "<span>--html</span></code>"),
              std::string::npos)
        << sFila;
    const std::string sCambio = Entre(Entre(sDom, "<table id=\"tabla-cambio\">", "</table>"),
                                      "<tr data-valor=\"-5\">", "</tr>");
    // The generation of death a column of its own, and under its change on a phone.
    EXPECT_NE(sCambio.find("\u22125<span class=\"muerte-en-celda\">dies in generation "
                           "9</span></th><td class=\"numero muerte-columna\">9</td><td "
                           "class=\"numero\">42,266</td><td class=\"numero\">4.23 %</td>"),
              std::string::npos)
        << sCambio;
    EXPECT_EQ(Cuantas(SinNoscript(sDom), "<th scope=\"row\">"), iBarras);
    // A table a measure drawn: every one but the two of a summary that lacks their rows.
    EXPECT_EQ(Cuantas(sDom, "<caption>"), iBarras == 9 ? 2u : 4u);
    // The page carries the summary as the text form prints it, and shows it as text too.
    EXPECT_EQ(ResumenIncrustado(sDom), sResumen);
    EXPECT_EQ(Entre(sDom,
                    "<pre id=\"texto\" tabindex=\"0\" role=\"region\" aria-label=\"The "
                    "summary as text\">",
                    "</pre>"),
              sResumen);
}

TEST_F(NavegadorResumen, CadaBarraDiceSuCuentaAlFocoYAlPuntero) {
    const std::string sGuion = std::string(ksGuardar) + R"(
        var aBarras = document.querySelectorAll("g.barra");
        for (var i = 0; i < aBarras.length; ++i) {
          aBarras[i].focus();
          Guardar((document.activeElement === aBarras[i] ? "focus " : "no focus ") +
                  aBarras[i].getAttribute("tabindex") + "|" + aBarras[i].getAttribute("role") +
                  "|" + aBarras[i].getAttribute("aria-label") + "|" +
                  document.getElementById("ayuda").textContent);
        }
        aBarras[aBarras.length - 1].blur();
        Guardar("after blur: " + getComputedStyle(document.getElementById("ayuda")).display);
        var r = aBarras[2].getBoundingClientRect();
        aBarras[2].dispatchEvent(new MouseEvent("mousemove", {bubbles: true,
          clientX: r.left + r.width / 2, clientY: r.top + r.height / 2}));
        Guardar("hover: " + document.getElementById("ayuda").textContent);
    )";
    const std::string sResumen = CorrerMundoSemilla("--resumen 0 99999").sSalida;
    const size_t iBarras = 3 + 6 + FilasDe(sResumen, "ultimos") + FilasDe(sResumen, "ganan");
    const std::string sDom =
        Chromium("--window-size=1100,1600 --dump-dom", Pagina("--resumen 0 99999 --html", sGuion));
    ExigirListaSinErrores(sDom);
    const std::vector<std::string> aCopias = TodosEntre(sDom, "<pre class=\"copia\">", "</pre>");
    ASSERT_EQ(aCopias.size(), iBarras + 2u);
    for (size_t i = 0; i < iBarras; ++i) {
        EXPECT_EQ(aCopias[i].rfind("focus 0|img|", 0), 0u) << aCopias[i];
    }
    EXPECT_EQ(aCopias[0],
              "focus 0|img|17 generations: 8 worlds, 1 in 12,500; lowest seed 5584|"
              "17 generations\n8 worlds (1 in 12,500)\nlowest seed 5584");
    EXPECT_EQ(aCopias[3],
              "focus 0|img|\u22125 energy per generation, death in generation 9: 42,266 "
              "organisms, 4.23 %; lowest seed 2|\u22125 energy per generation, death in "
              "generation 9\n42,266 organisms (4.23 %)\nlowest seed 2");
    EXPECT_EQ(aCopias[8],
              "focus 0|img|+5 energy per generation, death in generation 11: 28,473 organisms, "
              "2.85 %; lowest seed 0|+5 energy per generation, death in generation 11\n28,473 "
              "organisms (2.85 %)\nlowest seed 0");
    EXPECT_EQ(aCopias[iBarras], "after blur: none");
    EXPECT_EQ(aCopias[iBarras + 1], "hover: 51 generations\n96,312 worlds (96.3 %)\nlowest seed 0");
}

TEST_F(NavegadorResumen, LaEscalaLogaritmicaDondeLasCuentasLaPiden) {
    // The bars' heights, as "value:height" pairs, before and after the scale is switched.
    const std::string sGuion = std::string(ksGuardar) + R"(
        function Alturas(sMedida) {
          return Array.prototype.map.call(
            document.querySelectorAll("#grafico-" + sMedida + " g.barra"), function (g) {
              return g.getAttribute("data-valor") + ":" +
                     g.querySelectorAll("rect")[1].getAttribute("height");
            }).join(" ");
        }
        Guardar(Alturas("generaciones"));
        var oCasilla = document.getElementById("log-generaciones");
        oCasilla.click();
        Guardar(Alturas("generaciones"));
        Guardar(document.querySelector("#grafico-generaciones > text:last-of-type").textContent);
        Guardar(String(document.getElementById("log-cambio")));
    )";
    const std::string sDom = Chromium("--dump-dom", Pagina("--resumen 0 99999 --html", sGuion));
    ExigirListaSinErrores(sDom);
    const std::vector<std::string> aCopias = TodosEntre(sDom, "<pre class=\"copia\">", "</pre>");
    ASSERT_EQ(aCopias.size(), 4u);
    // 8, 3680 and 96312 worlds, which span more than two orders of magnitude: drawn first
    // on the logarithmic scale, from 1 up, where each bar is log10(count) / log10(96312)
    // of the tallest; on the linear one of 186 pixels the 8 are a 1-pixel line.
    double aLineal[3], aLog[3];
    ASSERT_EQ(std::sscanf(aCopias[0].c_str(), "17:%lf 41:%lf 51:%lf", &aLog[0], &aLog[1], &aLog[2]),
              3)
        << aCopias[0];
    ASSERT_EQ(std::sscanf(aCopias[1].c_str(), "17:%lf 41:%lf 51:%lf", &aLineal[0], &aLineal[1],
                          &aLineal[2]),
              3)
        << aCopias[1];
    EXPECT_EQ(aLineal[0], 1.0);
    EXPECT_NEAR(aLineal[1] / aLineal[2], 3680.0 / 96312, 1e-9);
    EXPECT_NEAR(aLog[2], aLineal[2], 1e-9);
    EXPECT_NEAR(aLog[0] / aLog[2], std::log10(8.0) / std::log10(96312.0), 1e-9);
    EXPECT_NEAR(aLog[1] / aLog[2], std::log10(3680.0) / std::log10(96312.0), 1e-9);
    EXPECT_EQ(aCopias[2], "generations; counts on a linear scale");
    // The changes span a factor of 11 only: no logarithmic scale offered.
    EXPECT_EQ(aCopias[3], "null");

    // ?escala=lineal opens the page with the linear scale.
    const std::string sLog =
        Chromium("--dump-dom", Pagina("--resumen 0 99999 --html", sGuion) + "?escala=lineal");
    ExigirListaSinErrores(sLog);
    const std::vector<std::string> aLog2 = TodosEntre(sLog, "<pre class=\"copia\">", "</pre>");
    ASSERT_EQ(aLog2.size(), 4u);
    EXPECT_EQ(aLog2[0], aCopias[1]);
}

// A window of the browser is at least 500 pixels wide: the page is shown in a frame 360
// pixels wide, a phone's, whose document the frame's parent reads (files may read files
// under --allow-file-access-from-files).
TEST_F(NavegadorResumen, EnUnTelefonoNadaDesbordaDeLado) {
    const std::string sGuion = std::string(ksGuardar) + R"(
        var aDesbordes = [], iAncho = document.documentElement.clientWidth;
        if (window.innerWidth !== 360) aDesbordes.push("the frame is " + window.innerWidth + " wide");
        if (document.documentElement.scrollWidth > iAncho) aDesbordes.push("page " +
            document.documentElement.scrollWidth);
        document.querySelectorAll("section, .tabla, svg, table, code").forEach(function (o) {
          var r = o.getBoundingClientRect();
          if (r.right > iAncho || r.left < 0) aDesbordes.push(o.tagName + "#" + o.id + " " + r.right);
          if (o.scrollWidth > o.clientWidth + 1 && o.tagName !== "svg")
            aDesbordes.push(o.tagName + "#" + o.id + "." + o.className + " scrolls " +
                            o.scrollWidth + " in " + o.clientWidth);
        });
        Guardar(aDesbordes.join("; ") || "none");
    )";
    // The last seeds too: the longest seed numbers and commands.
    for (const char* sRango : {"0 99999", "4294867296 4294967295"}) {
        SCOPED_TRACE(sRango);
        const std::string sPagina = Pagina("--resumen " + std::string(sRango) + " --html", sGuion);
        const std::string sMarco = m_sCarpeta + "/telefono.html";
        EscribirFichero(
            sMarco, "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"marco\" src=\"" +
                        sPagina +
                        "\" style=\"width:360px;height:800px;border:0\"></iframe><pre "
                        "id=\"visto\"></pre><script>document.getElementById(\"marco\").onload = "
                        "function () { var o = this.contentDocument.querySelector(\"pre.copia\"); "
                        "document.getElementById(\"visto\").textContent = o ? o.textContent : "
                        "\"no result\"; };</script></body></html>");
        const std::string sDom =
            Chromium("--allow-file-access-from-files --dump-dom", "file://" + sMarco);
        EXPECT_EQ(Entre(sDom, "<pre id=\"visto\">", "</pre>"), "none");
    }
}

TEST_F(NavegadorResumen, LaOrdenDeLaPrimeraSemillaSeCopia) {
    const std::string sGuion = std::string(ksGuardar) + R"(
        var oBoton = document.querySelector('#tabla-generaciones tr[data-valor="17"] button');
        oBoton.click();
        Guardar(window.getSelection().toString() + "|" + oBoton.getAttribute("aria-label"));
    )";
    const std::string sDom = Chromium("--dump-dom", Pagina("--resumen 0 99999 --html", sGuion));
    ExigirListaSinErrores(sDom);
    EXPECT_EQ(Entre(sDom, "<pre class=\"copia\">", "</pre>"),
              "mundo-semilla 5584 --html|Copy the command for seed 5584");
    // Copied where the browser lets the page write the clipboard, selected for Ctrl+C
    // where it does not; the status line says which, to a screen reader too.
    const std::string sEstado = Entre(sDom, "aria-live=\"polite\">", "</p>");
    EXPECT_TRUE(sEstado == "Copied: mundo-semilla 5584 --html" ||
                sEstado == "Selected, to copy: mundo-semilla 5584 --html")
        << sEstado;
}

TEST_F(NavegadorResumen, LaUnionNombraSusHuecos) {
    for (const char* sRango : {"0 99", "300 399"}) {
        const SCorrida oCorrida = CorrerMundoSemilla(std::string("--resumen ") + sRango);
        ASSERT_EQ(oCorrida.iEstado, 0);
        EscribirFichero(m_sCarpeta + "/trozo " + sRango + ".tsv", oCorrida.sSalida);
    }
    const std::string sDom =
        Chromium("--dump-dom", Pagina("--unir '" + m_sCarpeta + "/trozo 0 99.tsv' '" + m_sCarpeta +
                                      "/trozo 300 399.tsv' --html"));
    ExigirListaSinErrores(sDom);
    EXPECT_EQ(Entre(sDom, "<h1 id=\"titulo\">", "</h1>"), "The worlds of 200 seeds");
    EXPECT_EQ(Entre(sDom, "<ul id=\"cobertura\">", "</ul>"),
              "<li>Covered: seeds 0 to 99 (100).</li>"
              "<li class=\"hueco\">Gap: no summary covers seeds 100 to 299 (200).</li>"
              "<li>Covered: seeds 300 to 399 (100).</li>");
}

// A survey of positions of the random source's cycle says which positions it covers and
// the seeds they count, its gaps too.
TEST_F(NavegadorResumen, LaUnionDePosicionesNombraSusHuecos) {
    for (const char* sTramo : {"0 99", "300 300"}) {
        const SCorrida oCorrida =
            CorrerMundoSemilla(std::string("--resumen ") + sTramo + " --posiciones");
        ASSERT_EQ(oCorrida.iEstado, 0);
        EscribirFichero(m_sCarpeta + "/tramo " + sTramo + ".tsv", oCorrida.sSalida);
    }
    std::string sDom = Chromium("--dump-dom", Pagina("--resumen 0 99 --posiciones --html"));
    ExigirListaSinErrores(sDom);
    EXPECT_EQ(Entre(sDom, "<h1 id=\"titulo\">", "</h1>"),
              "The worlds of positions 0 to 99 of the cycle");
    sDom = Chromium("--dump-dom", Pagina("--unir '" + m_sCarpeta + "/tramo 0 99.tsv' '" +
                                         m_sCarpeta + "/tramo 300 300.tsv' --html"));
    ExigirListaSinErrores(sDom);
    EXPECT_EQ(Entre(sDom, "<h1 id=\"titulo\">", "</h1>"), "The worlds of 202 seeds");
    EXPECT_EQ(Entre(sDom, "<ul id=\"cobertura\">", "</ul>"),
              "<li>Covered: positions 0 to 99 of the cycle (100 positions, 200 seeds).</li>"
              "<li class=\"hueco\">Gap: no summary covers positions 100 to 299 of the cycle "
              "(200 positions, 400 seeds).</li>"
              "<li>Covered: position 300 of the cycle (1 position, 2 seeds).</li>");
}

TEST_F(NavegadorResumen, LaPaginaSeImprime) {
    const std::string sPdf = m_sCarpeta + "/resumen.pdf";
    Chromium("--print-to-pdf='" + sPdf + "'", Pagina("--resumen 0 99999 --html"));
    const std::string sTexto = LeerFichero(sPdf);
    ASSERT_EQ(sTexto.rfind("%PDF-", 0), 0u);
    // Pages: "/Type /Page" objects, less the one "/Type /Pages" tree.
    const size_t iPaginas = Cuantas(sTexto, "/Type /Page") - Cuantas(sTexto, "/Type /Pages");
    EXPECT_GE(iPaginas, 1u);
    EXPECT_LE(iPaginas, 4u);
}

}  // namespace
