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
    // Each organism's line on the chart, and again on the chart in small in the run's bar.
    EXPECT_EQ(Cuantas(Entre(sDom, "<svg id=\"grafico\"", "</svg>"), "<polyline class=\"energia\""),
              10u);
    EXPECT_EQ(
        Cuantas(Entre(sDom, "<svg id=\"grafico-corto\"", "</svg>"), "<polyline class=\"energia\""),
        10u);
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

// The bits of the values afCampo, then of hard cases (powers of two and ten, the ends of
// each binade, subnormals, exact ties between two shortest decimals such as 37236.8125),
// then random bit patterns of every exponent: 30,000 values past the field's in all.
std::vector<uint32_t> BitsDePrueba(const std::vector<float>& afCampo) {
    std::vector<uint32_t> aBits;
    for (float f : afCampo) {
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
    while (aBits.size() < afCampo.size() + 30000) {
        aBits.push_back(static_cast<uint32_t>(oAzar()));
    }
    return aBits;
}

TEST_F(Navegador, LaPaginaEscribeCadaValorComoElJson) {
    // The field of seed 653 at every point, and the hard cases.
    const std::vector<uint32_t> aBits = BitsDePrueba(VerSemilla(653).aCampo);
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

// The big-endian 32-bit number at byte i of sTexto.
uint32_t Leer32(const std::string& sTexto, size_t i) {
    uint32_t iNumero = 0;
    for (size_t k = 0; k < 4; ++k) {
        iNumero = iNumero << 8 | static_cast<unsigned char>(sTexto[i + k]);
    }
    return iNumero;
}

// What the chunks of a PNG say that the colours need: its size, its channels (3 or 4 for
// an 8-bit RGB or RGBA image, 0 for anything else) and its IDAT data, joined.
struct SPng {
    uint32_t iAncho = 0;
    uint32_t iAlto = 0;
    uint32_t iCanales = 0;
    std::string sComprimido;
};

SPng LeerTrozos(const std::string& sPng) {
    SPng oPng;
    if (sPng.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return oPng;
    }
    for (size_t i = 8; i + 8 <= sPng.size();) {
        const uint32_t iLongitud = Leer32(sPng, i);
        const std::string sTipo = sPng.substr(i + 4, 4);
        if (sTipo == "IHDR") {
            oPng.iAncho = Leer32(sPng, i + 8);
            oPng.iAlto = Leer32(sPng, i + 12);
            const int iProfundidad = sPng[i + 16], iColor = sPng[i + 17];
            oPng.iCanales = iProfundidad != 8 ? 0 : iColor == 2 ? 3 : iColor == 6 ? 4 : 0;
        } else if (sTipo == "IDAT") {
            oPng.sComprimido += sPng.substr(i + 8, iLongitud);
        }
        i += 12 + size_t{iLongitud};
    }
    return oPng;
}

// The image's rows as stored, each a filter byte and then its pixels' bytes; empty when
// the data does not inflate to exactly that.
std::vector<unsigned char> FilasGuardadas(const SPng& oPng) {
    std::vector<unsigned char> aDatos((size_t{oPng.iAncho} * oPng.iCanales + 1) * oPng.iAlto);
    uLongf iTamano = aDatos.size();
    if (uncompress(aDatos.data(), &iTamano, reinterpret_cast<const Bytef*>(oPng.sComprimido.data()),
                   oPng.sComprimido.size()) != Z_OK ||
        iTamano != aDatos.size()) {
        aDatos.clear();
    }
    return aDatos;
}

// What a row's filter predicts a byte to be from the bytes to its left (a), above (b) and
// above its left (c).
int Prediccion(unsigned char iFiltro, int a, int b, int c) {
    switch (iFiltro) {
        case 1:
            return a;
        case 2:
            return b;
        case 3:
            return (a + b) / 2;
        case 4: {
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        default:
            return 0;
    }
}

// The stored row pGuardada, its filter undone against aAnterior (the row above, zeros above
// the first), into aActual.
void Desfiltrar(const unsigned char* pGuardada, size_t iCanales,
                const std::vector<unsigned char>& aAnterior, std::vector<unsigned char>& aActual) {
    for (size_t i = 0; i < aActual.size(); ++i) {
        const int a = i >= iCanales ? aActual[i - iCanales] : 0, b = aAnterior[i],
                  c = i >= iCanales ? aAnterior[i - iCanales] : 0;
        aActual[i] =
            static_cast<unsigned char>(pGuardada[1 + i] + Prediccion(pGuardada[0], a, b, c));
    }
}

// The distinct colours of an 8-bit RGB or RGBA PNG, or an empty set when it is not one.
std::set<uint32_t> ColoresDePng(const std::string& sPng, uint32_t& iAncho, uint32_t& iAlto) {
    const SPng oPng = LeerTrozos(sPng);
    iAncho = oPng.iAncho;
    iAlto = oPng.iAlto;
    std::set<uint32_t> aColores;
    if (oPng.iCanales == 0) {
        return aColores;
    }
    const std::vector<unsigned char> aDatos = FilasGuardadas(oPng);
    if (aDatos.empty()) {
        return aColores;
    }
    const size_t iFila = size_t{iAncho} * oPng.iCanales;
    std::vector<unsigned char> aAnterior(iFila, 0), aActual(iFila);
    for (uint32_t y = 0; y < iAlto; ++y) {
        Desfiltrar(&aDatos[y * (iFila + 1)], oPng.iCanales, aAnterior, aActual);
        for (size_t x = 0; x < iFila; x += oPng.iCanales) {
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
