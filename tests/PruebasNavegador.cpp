// The page of --html in a real browser: headless Chromium loads it from a file, with
// networking of its own switched off, runs its script and shows it. On a machine without
// Chromium every test here reports itself skipped.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "semilla/Vista.h"
#include "tests/ApoyoPaginas.h"
#include "tests/ApoyoProgramas.h"

namespace {

class Navegador : public CPruebaNavegador {
  protected:
    // Writes the page of iSemilla, as the program prints it, and gives its file URL; a
    // script of the test's own, when given, runs after the page's.
    std::string Pagina(uint32_t iSemilla, const std::string& sGuionExtra = "") {
        const std::string sSemilla = std::to_string(iSemilla);
        return EscribirPagina(MUNDO_SEMILLA, sSemilla + " --html", sGuionExtra,
                              "mundo-" + sSemilla + ".html");
    }
};

TEST_F(Navegador, LaPaginaMuestraElMundoSinErrores) {
    const std::string sDom = Chromium("--dump-dom", Pagina(0));
    ASSERT_NO_FATAL_FAILURE(ExigirListaSinErrores(sDom));
    EXPECT_EQ(Cuantas(sDom, "<rect class=\"zona\""), 10u);
    EXPECT_EQ(Cuantas(sDom, "<path class=\"material"), 100u);
    EXPECT_EQ(Cuantas(sDom, "<path class=\"material libre\""), 50u);
    EXPECT_EQ(Cuantas(sDom, "<polyline class=\"energia\""), 10u);
    EXPECT_EQ(Cuantas(sDom, "<path class=\"muerte\""), 10u);
    EXPECT_EQ(Cuantas(Entre(sDom, "<tbody id=\"filas\">", "</tbody>"), "<tr"), 10u);
    // The field the script decoded holds every material's stimulus, bit for bit.
    EXPECT_NE(sDom.find("data-coinciden=\"100\""), std::string::npos);
    EXPECT_EQ(Entre(sDom, "<pre id=\"sobreviven\">", "</pre>"), "Sobreviven: 0,1,2,3,4,5,6,7,8,9,");

    // The embedded data is the program's --json.
    const std::string sJson = CorrerMundoSemilla("0 --json").sSalida;
    const std::string sEmbebido =
        Entre(sDom, "<script type=\"application/json\" id=\"mundo\">", "</script>");
    ASSERT_FALSE(sEmbebido.empty());
    EXPECT_EQ(nlohmann::json::parse(sEmbebido), nlohmann::json::parse(sJson));
}

TEST_F(Navegador, ElControlMuestraCadaGeneracion) {
    // Seed 0: organism 6 dies in generation 11, 2 and 4 in generation 14; the survivors
    // line changes between 13 and 14 generations run, so a step either way shows.
    struct SCaso {
        uint32_t iGeneracion;
        const char* sSobreviven;
        size_t iFilasMuertas;
    };
    const SCaso aCasos[] = {
        {13, "Sobreviven: 0,1,2,3,4,5,7,8,9,", 1},
        {14, "Sobreviven: 0,1,3,5,7,8,9,", 3},
        {51, "Sobreviven: ", 10},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.iGeneracion);
        const std::string sDom =
            Chromium("--dump-dom", Pagina(0) + "?generacion=" + std::to_string(oCaso.iGeneracion));
        ASSERT_NO_FATAL_FAILURE(ExigirListaSinErrores(sDom));
        EXPECT_EQ(Entre(sDom, "<pre id=\"sobreviven\">", "</pre>"), oCaso.sSobreviven);
        EXPECT_EQ(Entre(sDom, "<b id=\"cuantas\">", "</b>"), std::to_string(oCaso.iGeneracion));
        // A dead organism's row and its five materials' marks are faded.
        EXPECT_EQ(Cuantas(sDom, "<tr class=\"muerto\">"), oCaso.iFilasMuertas);
        EXPECT_EQ(Cuantas(sDom, " muerto\""), 5 * oCaso.iFilasMuertas);
    }
}

TEST_F(Navegador, LaAyudaMuestraElPuntoLasZonasYElMaterial) {
    // The pointer over material 60's mark, then over the point (119, 160) of the map, on the edges
    // of zones 0 and 8; the tooltip's texts are kept in <pre> elements of the test's own.
    const std::string sGuion = R"(
        function Mover(o, x, y) {
          o.dispatchEvent(new MouseEvent("mousemove", {bubbles: true, clientX: x, clientY: y}));
          var oCopia = document.createElement("pre");
          oCopia.className = "copia-ayuda";
          oCopia.textContent = document.getElementById("ayuda").textContent;
          document.body.appendChild(oCopia);
        }
        var oMarca = document.querySelector('path.material[data-id="60"]');
        var r = oMarca.getBoundingClientRect();
        Mover(oMarca, r.left + r.width / 2, r.top + r.height / 2);
        var oCapa = document.getElementById("capa"), c = oCapa.getBoundingClientRect();
        Mover(oCapa, c.left + (119 + 0.5) * c.width / 200, c.top + (199 - 160 + 0.5) * c.height / 200);
    )";
    const std::string sDom = Chromium("--window-size=1320,1200 --dump-dom", Pagina(0, sGuion));
    ASSERT_NO_FATAL_FAILURE(ExigirListaSinErrores(sDom));
    const std::vector<std::string> aCopias =
        TodosEntre(sDom, "<pre class=\"copia-ayuda\">", "</pre>");
    ASSERT_EQ(aCopias.size(), 2u);
    EXPECT_EQ(aCopias[0],
              "material 60 at (189, 15)\nbehaviour  7-((((x)/x+x)))\nstimulus   0\n"
              "value      0\nreaction   \u22121\norganism   0");
    // Zones 0, 1 and 8 contain (119, 160): 1028 + 3.3e-7 + 155, 1183 in single precision.
    EXPECT_EQ(aCopias[1],
              "point (119, 160): field 1183\n"
              "zone 0 [38, 55] to [119, 197]: 7*x+y-x-((((6-y))))\n"
              "zone 1 [46, 40] to [190, 187]: x/x/y/(((x*y)))\n"
              "zone 8 [65, 75] to [137, 160]: (1-6+((y-y+y)))");
}

// A single-precision value as the JSON writes it and the page shows it: the standard
// library's shortest text, "-0" for negative zero (which the JSON writes "-0.0").
std::string TextoEsperado(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    char sCifras[64];
    const auto oFin = std::to_chars(sCifras, sCifras + sizeof sCifras, f);
    return std::string(sCifras, oFin.ptr);
}

TEST_F(Navegador, LaPaginaEscribeCadaValorComoElJson) {
    // The field of seed 653 at every point, then hard cases (powers of two and ten, the
    // ends of each binade, subnormals, exact ties between two shortest decimals such as
    // 37236.8125) and random bit patterns of every exponent.
    std::vector<uint32_t> aBits;
    const SVista oVista = VerSemilla(653);
    for (float f : oVista.aCampo) {
        aBits.push_back(Bits(f));
    }
    for (float f : {0.0f, -0.0f, 1.0f, 1e7f, 9999999.0f, 16777216.0f, 16777217.0f, 66736812032.0f,
                    37236.8125f, 7.056406e-07f, 1e-3f, 1e21f, 1e22f, FLT_MAX, FLT_MIN,
                    std::numeric_limits<float>::denorm_min(), INFINITY, -INFINITY, NAN}) {
        aBits.push_back(Bits(f));
    }
    for (int iExp = -149; iExp <= 127; ++iExp) {
        const float f = std::ldexp(1.0f, iExp);
        aBits.push_back(Bits(f));
        aBits.push_back(Bits(std::nextafter(f, 0.0f)));
        aBits.push_back(Bits(std::nextafter(f, INFINITY)));
    }
    std::mt19937 oAzar(21);
    while (aBits.size() < oVista.aCampo.size() + 30000) {
        aBits.push_back(static_cast<uint32_t>(oAzar()));
    }
    std::string sLista;
    for (uint32_t i : aBits) {
        sLista += std::to_string(i) + ",";
    }
    const std::string sGuion = "var aBits = [" + sLista + R"(];
        var oVista = new DataView(new ArrayBuffer(4)), aTextos = [];
        aBits.forEach(function (i) { oVista.setUint32(0, i); aTextos.push(Texto(oVista.getFloat32(0))); });
        var oSalida = document.createElement("pre");
        oSalida.id = "textos";
        oSalida.textContent = aTextos.join("\n");
        document.body.appendChild(oSalida);
    )";
    const std::string sDom = Chromium("--dump-dom", Pagina(653, sGuion));
    ASSERT_NO_FATAL_FAILURE(ExigirListaSinErrores(sDom));
    std::istringstream oTextos(Entre(sDom, "<pre id=\"textos\">", "</pre>"));
    size_t iDistintos = 0, iLeidos = 0;
    for (std::string sTexto; std::getline(oTextos, sTexto); ++iLeidos) {
        ASSERT_LT(iLeidos, aBits.size());
        float f;
        std::memcpy(&f, &aBits[iLeidos], sizeof f);
        if (sTexto != TextoEsperado(f) && iDistintos++ < 10) {
            ADD_FAILURE() << "bits " << aBits[iLeidos] << ": the page writes " << sTexto
                          << ", the JSON " << TextoEsperado(f);
        }
    }
    EXPECT_EQ(iLeidos, aBits.size());
    EXPECT_EQ(iDistintos, 0u);
}

// The distinct colours of an 8-bit RGB or RGBA PNG, or an empty set when it is not one.
std::set<uint32_t> ColoresDePng(const std::string& sPng, uint32_t& iAncho, uint32_t& iAlto) {
    auto Leer32 = [&](size_t i) {
        return uint32_t{static_cast<unsigned char>(sPng[i])} << 24 |
               uint32_t{static_cast<unsigned char>(sPng[i + 1])} << 16 |
               uint32_t{static_cast<unsigned char>(sPng[i + 2])} << 8 |
               uint32_t{static_cast<unsigned char>(sPng[i + 3])};
    };
    std::set<uint32_t> aColores;
    if (sPng.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return aColores;
    }
    std::string sComprimido;
    uint32_t iCanales = 0;
    for (size_t i = 8; i + 8 <= sPng.size();) {
        const uint32_t iLongitud = Leer32(i);
        const std::string sTipo = sPng.substr(i + 4, 4);
        if (sTipo == "IHDR") {
            iAncho = Leer32(i + 8);
            iAlto = Leer32(i + 12);
            const int iProfundidad = sPng[i + 16], iColor = sPng[i + 17];
            iCanales = iProfundidad != 8 ? 0 : iColor == 2 ? 3 : iColor == 6 ? 4 : 0;
        } else if (sTipo == "IDAT") {
            sComprimido += sPng.substr(i + 8, iLongitud);
        }
        i += 12 + size_t{iLongitud};
    }
    if (iCanales == 0) {
        return aColores;
    }
    const size_t iFila = size_t{iAncho} * iCanales;
    std::vector<unsigned char> aDatos((iFila + 1) * iAlto);
    uLongf iTamano = aDatos.size();
    if (uncompress(aDatos.data(), &iTamano, reinterpret_cast<const Bytef*>(sComprimido.data()),
                   sComprimido.size()) != Z_OK ||
        iTamano != aDatos.size()) {
        return aColores;
    }
    // Undo each row's filter, against the row above (zeros above the first).
    std::vector<unsigned char> aAnterior(iFila, 0), aActual(iFila);
    for (uint32_t y = 0; y < iAlto; ++y) {
        const unsigned char* p = &aDatos[y * (iFila + 1)];
        for (size_t i = 0; i < iFila; ++i) {
            const int a = i >= iCanales ? aActual[i - iCanales] : 0, b = aAnterior[i],
                      c = i >= iCanales ? aAnterior[i - iCanales] : 0;
            int iPrediccion = 0;
            switch (p[0]) {
                case 1:
                    iPrediccion = a;
                    break;
                case 2:
                    iPrediccion = b;
                    break;
                case 3:
                    iPrediccion = (a + b) / 2;
                    break;
                case 4: {
                    const int pa = std::abs(b - c), pb = std::abs(a - c),
                              pc = std::abs(a + b - 2 * c);
                    iPrediccion = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    break;
            }
            aActual[i] = static_cast<unsigned char>(p[1 + i] + iPrediccion);
        }
        for (size_t x = 0; x < iFila; x += iCanales) {
            aColores.insert(uint32_t{aActual[x]} << 16 | uint32_t{aActual[x + 1]} << 8 |
                            aActual[x + 2]);
        }
        aAnterior.swap(aActual);
    }
    return aColores;
}

TEST_F(Navegador, LaCapturaNoEstaEnBlanco) {
    const std::string sCaptura = m_sCarpeta + "/captura.png";
    Chromium("--window-size=1320,1200 --screenshot='" + sCaptura + "'", Pagina(0));
    uint32_t iAncho = 0, iAlto = 0;
    const std::set<uint32_t> aColores = ColoresDePng(LeerFichero(sCaptura), iAncho, iAlto);
    EXPECT_EQ(iAncho, 1320u);
    EXPECT_EQ(iAlto, 1200u);
    // The field's map alone has hundreds of shades; a blank or failed page has a handful.
    EXPECT_GT(aColores.size(), 200u);
}

}  // namespace
