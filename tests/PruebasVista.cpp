#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "semilla/Corrida.h"
#include "semilla/Vista.h"
#include "tests/ApoyoProgramas.h"
#include "tests/ApoyoPruebas.h"

namespace {

// Read as the document is meant to be read: numbers with a fraction or an exponent as
// float32, straight from their decimal text.
using JsonFloat = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// Seed 0, and worlds where a behaviour's value at its stimulus is not finite (found by a
// search): material 72 of seed 653 gives +inf, material 65 of seed 9263 gives -inf and
// material 11 of seed 5652404, owned by an organism, gives NaN.
struct SSemillaVista {
    uint32_t iSemilla;
    // Compared with the material index cast to int32_t, so -1 matches no index and sRespuesta is
    // then not looked at.
    int32_t iMaterialNoFinito;  // -1: none expected
    const char* sRespuesta;
};
constexpr SSemillaVista kaSemillas[] = {
    {0, -1, ""}, {653, 72, "inf"}, {9263, 65, "-inf"}, {5652404, 11, "nan"}, {4294967295u, -1, ""}};

// A single-precision value as the document writes it: a number, or a string for the
// values JSON has no number for.
float Flotante(const JsonFloat& oValor) {
    if (oValor.is_string()) {
        const std::string s = oValor.get<std::string>();
        EXPECT_TRUE(s == "inf" || s == "-inf" || s == "nan") << s;
        // A string other than the three has already failed the check above, which does not stop
        // the test; it then falls through to -INFINITY.
        return s == "nan" ? NAN : s == "inf" ? INFINITY : -INFINITY;
    }
    EXPECT_TRUE(oValor.is_number()) << oValor.dump();
    return oValor.get<float>();
}

// A NaN is matched only as a NaN, because the text "nan" carries neither its sign nor its payload.
// Everything else must match bit for bit, which tells 0.0f from -0.0f where a plain float
// comparison would not.
void EsperarIguales(float fEsperado, const JsonFloat& oValor) {
    const float f = Flotante(oValor);
    if (std::isnan(fEsperado)) {
        EXPECT_TRUE(std::isnan(f)) << oValor.dump();
    } else {
        EXPECT_EQ(Bits(f), Bits(fEsperado)) << oValor.dump() << " for " << fEsperado;
    }
}

// The text replay, read back: its zone blocks, material lines and survivors lines.
struct SRepeticion {
    struct SZona {
        uint32_t iId, iXini, iYini, iXfin, iYfin;
        std::string sExpresion;
    };
    struct SMaterial {
        uint32_t iId, iX, iY;
        std::string sComportamiento;
    };
    std::vector<SZona> aZonas;
    std::vector<SMaterial> aMateriales;
    // One entry for each survivors line, in order, so the index is the generation; a line with no
    // survivors stays as an empty list.
    std::vector<std::vector<uint32_t>> aSobreviven;
};

// The text between the first "[" after sPrefijo and the line's last "]".
std::string Corchetes(const std::string& sLinea, const std::string& sPrefijo) {
    // Only the length of sPrefijo matters: the search starts there, which skips brackets earlier
    // in the line. Taking the last "]" keeps brackets inside the text. For the 9-character prefix
    // of an expression line, "[" is at index 10 and the text starts at 11.
    const size_t iAbre = sLinea.find('[', sPrefijo.size());
    return sLinea.substr(iAbre + 1, sLinea.rfind(']') - iAbre - 1);
}

SRepeticion LeerRepeticion(const std::string& sSalida) {
    const std::vector<std::string> aLineas = Lineas(sSalida);
    SRepeticion oRepeticion;
    for (size_t i = 0; i < aLineas.size(); ++i) {
        const std::string& sLinea = aLineas[i];
        SRepeticion::SZona z{};
        SRepeticion::SMaterial m{};
        if (std::sscanf(sLinea.c_str(), "Este es el ambiente [%u]", &z.iId) == 1 &&
            i + 3 < aLineas.size()) {
            EXPECT_EQ(std::sscanf(aLineas[i + 1].c_str(), "m_iXini=[%u] m_iYini=[%u]", &z.iXini,
                                  &z.iYini),
                      2);
            EXPECT_EQ(std::sscanf(aLineas[i + 2].c_str(), "m_iXfin=[%u] m_iYfin=[%u]", &z.iXfin,
                                  &z.iYfin),
                      2);
            EXPECT_EQ(aLineas[i + 3].rfind("Expresi\xF3n [", 0), 0u);
            z.sExpresion = Corchetes(aLineas[i + 3], "Expresi\xF3n");
            oRepeticion.aZonas.push_back(z);
        } else if (std::sscanf(sLinea.c_str(), "Material [%u] m_iPosX=[%u] m_iPosY=[%u]", &m.iId,
                               &m.iX, &m.iY) == 3) {
            const size_t iComportamiento = sLinea.find(" Comportamiento [");
            EXPECT_NE(iComportamiento, std::string::npos);
            m.sComportamiento = Corchetes(sLinea, sLinea.substr(0, iComportamiento + 15));
            oRepeticion.aMateriales.push_back(m);
        } else if (sLinea.rfind("Sobreviven: ", 0) == 0) {
            std::vector<uint32_t> aVivos;
            std::istringstream oLista(sLinea.substr(12));
            for (std::string sNumero; std::getline(oLista, sNumero, ',');) {
                aVivos.push_back(static_cast<uint32_t>(std::stoul(sNumero)));
            }
            oRepeticion.aSobreviven.push_back(aVivos);
        }
    }
    return oRepeticion;
}

// Scans one survivors line for the id; an empty line gives false.
bool Vive(const JsonFloat& oLinea, uint32_t iOrganismo) {
    for (const JsonFloat& oVivo : oLinea) {
        if (oVivo.get<uint32_t>() == iOrganismo) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Claves(const JsonFloat& oObjeto) {
    std::vector<std::string> aClaves;
    for (const auto& oPar : oObjeto.items()) {
        aClaves.push_back(oPar.key());
    }
    return aClaves;
}

// The world's numbers: their names, the side and the energies of the header, the counts
// those of the arrays; the organisms' energies are held to them below.
void ComprobarNumeros(const JsonFloat& oDocumento) {
    const JsonFloat& oNumeros = oDocumento["numeros"];
    EXPECT_EQ(Claves(oNumeros),
              (std::vector<std::string>{"lado_campo", "max_ambientes", "max_materiales",
                                        "max_organismos", "materiales_por_organismo",
                                        "energia_inicial", "energia_minima", "energia_maxima"}));
    EXPECT_EQ(oNumeros["lado_campo"], kiLadoCampo);
    EXPECT_EQ(oNumeros["energia_inicial"], kiEnergiaInicial);
    EXPECT_EQ(oNumeros["energia_minima"], kiEnergiaMinima);
    EXPECT_EQ(oNumeros["energia_maxima"], kiEnergiaMaxima);
    EXPECT_EQ(oDocumento["ambientes"].size(), oNumeros["max_ambientes"]);
    EXPECT_EQ(oDocumento["materiales"].size(), oNumeros["max_materiales"]);
    EXPECT_EQ(oDocumento["organismos"].size(), oNumeros["max_organismos"]);
    const auto iLado = oNumeros["lado_campo"].get<uint32_t>();
    for (const JsonFloat& oZona : oDocumento["ambientes"]) {
        EXPECT_LT(oZona["xfin"].get<uint32_t>(), iLado);
        EXPECT_LT(oZona["yfin"].get<uint32_t>(), iLado);
    }
    for (const JsonFloat& oMaterial : oDocumento["materiales"]) {
        EXPECT_LT(oMaterial["x"].get<uint32_t>(), iLado);
        EXPECT_LT(oMaterial["y"].get<uint32_t>(), iLado);
    }
    for (const JsonFloat& oOrganismo : oDocumento["organismos"]) {
        EXPECT_EQ(oOrganismo["materiales"].size(), oNumeros["materiales_por_organismo"]);
    }
}

void ComprobarOrganismos(const JsonFloat& oDocumento) {
    const JsonFloat& aSobreviven = oDocumento["sobreviven"];
    const JsonFloat& oNumeros = oDocumento["numeros"];
    uint32_t iUltima = 0;
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        SCOPED_TRACE("organism " + std::to_string(i));
        const JsonFloat& oOrganismo = oDocumento["organismos"][i];
        EXPECT_EQ(oOrganismo["id"], i);
        const int32_t iCambio = oOrganismo["cambio"].get<int32_t>();
        const uint32_t iMuerte = oOrganismo["muerte"].get<uint32_t>();
        iUltima = std::max(iUltima, iMuerte);

        int32_t iSuma = 0;
        for (const JsonFloat& oNumero : oOrganismo["materiales"]) {
            const JsonFloat& oMaterial = oDocumento["materiales"][oNumero.get<uint32_t>()];
            EXPECT_EQ(oMaterial["organismo"], i);
            iSuma += oMaterial["reaccion"].get<int32_t>();
        }
        EXPECT_EQ(iCambio, iSuma);

        // The initial energy, then one step of iCambio per generation, inside the bounds
        // until the last.
        const std::vector<int64_t> aEnergia = oOrganismo["energia"].get<std::vector<int64_t>>();
        ASSERT_EQ(aEnergia.size(), iMuerte + 1);
        EXPECT_EQ(aEnergia[0], oNumeros["energia_inicial"]);
        for (uint32_t g = 1; g <= iMuerte; ++g) {
            EXPECT_EQ(aEnergia[g] - aEnergia[g - 1], iCambio) << "generation " << g;
            const bool bDentro = aEnergia[g] >= oNumeros["energia_minima"].get<int64_t>() &&
                                 aEnergia[g] <= oNumeros["energia_maxima"].get<int64_t>();
            EXPECT_EQ(bDentro, g < iMuerte) << "generation " << g << ": " << aEnergia[g];
        }
        // Listed on every survivors line before its death, on none from then on.
        for (uint32_t g = 0; g < aSobreviven.size(); ++g) {
            EXPECT_EQ(Vive(aSobreviven[g], i), g < iMuerte) << "survivors line " << g;
        }
    }
    EXPECT_EQ(oDocumento["generaciones"], iUltima);
}

// The zones of the JSON, aAmbientes, are those of the replay's text, field for field.
void ComprobarAmbientes(const JsonFloat& aAmbientes, const SRepeticion& oTexto) {
    ASSERT_EQ(aAmbientes.size(), kiMaxAmbientes);
    for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
        const SRepeticion::SZona& z = oTexto.aZonas[k];
        EXPECT_EQ(aAmbientes[k], JsonFloat({{"id", z.iId},
                                            {"xini", z.iXini},
                                            {"yini", z.iYini},
                                            {"xfin", z.iXfin},
                                            {"yfin", z.iYfin},
                                            {"expresion", z.sExpresion}}));
    }
}

TEST(Vista, ElJsonEsElDeLaRepeticionEnTexto) {
    const std::vector<std::string> kClaves = {"semilla",    "generaciones", "ambientes",
                                              "materiales", "organismos",   "sobreviven",
                                              "numeros"};
    for (const SSemillaVista& oCaso : kaSemillas) {
        SCOPED_TRACE("seed " + std::to_string(oCaso.iSemilla));
        const std::string sJson = JsonDeSemilla(oCaso.iSemilla);
        ASSERT_EQ(sJson.back(), '\n');
        EXPECT_EQ(std::count(sJson.begin(), sJson.end(), '\n'), 1);
        const JsonFloat oDocumento = JsonFloat::parse(sJson);
        EXPECT_EQ(Claves(oDocumento), kClaves);
        EXPECT_EQ(oDocumento["semilla"], oCaso.iSemilla);

        const SRepeticion oTexto = LeerRepeticion(SalidaDeSemilla(oCaso.iSemilla));
        ASSERT_EQ(oTexto.aZonas.size(), kiMaxAmbientes);
        ASSERT_EQ(oTexto.aMateriales.size(), kiMaxMateriales);
        ASSERT_NO_FATAL_FAILURE(ComprobarAmbientes(oDocumento["ambientes"], oTexto));

        CMundo oMundo = MundoDeSemilla(oCaso.iSemilla);
        ASSERT_EQ(oDocumento["materiales"].size(), kiMaxMateriales);
        uint32_t iConDueno = 0;
        for (uint32_t k = 0; k < kiMaxMateriales; ++k) {
            SCOPED_TRACE("material " + std::to_string(k));
            const JsonFloat& o = oDocumento["materiales"][k];
            const SRepeticion::SMaterial& m = oTexto.aMateriales[k];
            EXPECT_EQ(o["id"], m.iId);
            EXPECT_EQ(o["x"], m.iX);
            EXPECT_EQ(o["y"], m.iY);
            EXPECT_EQ(o["comportamiento"], m.sComportamiento);
            iConDueno += o["organismo"].is_null() ? 0u : 1u;
            // The stimulus as the run computes it; the reaction is the sign of the value.
            const float fEstimulo = oMundo.Campo(m.iX, m.iY);
            EsperarIguales(fEstimulo, o["estimulo"]);
            EXPECT_EQ(o["reaccion"], oMundo.m_aMateriales[k].Reaccion(fEstimulo));
            EXPECT_EQ(o["reaccion"], Flotante(o["respuesta"]) > 0.0f ? 1 : -1);
            if (static_cast<int32_t>(k) == oCaso.iMaterialNoFinito) {
                EXPECT_EQ(o["respuesta"], oCaso.sRespuesta);
            }
        }
        EXPECT_EQ(iConDueno, kiMaterialesPorOrganismo * kiMaxOrganismos);

        EXPECT_EQ(oDocumento["sobreviven"], JsonFloat(oTexto.aSobreviven));
        EXPECT_EQ(oDocumento["generaciones"], oTexto.aSobreviven.size() - 1);
        EXPECT_TRUE(oDocumento["sobreviven"].back().empty());
        ComprobarNumeros(oDocumento);
        ComprobarOrganismos(oDocumento);
    }
}

// The text of every stimulus and value in sJson, in the order written: each material's
// stimulus, then its value.
std::vector<std::string> TextosDeValores(const std::string& sJson) {
    std::vector<std::string> aTextos;
    for (size_t p = 0;;) {
        const size_t iEstimulo = sJson.find("\"estimulo\":", p);
        const size_t iRespuesta = sJson.find("\"respuesta\":", p);
        const size_t iClave = std::min(iEstimulo, iRespuesta);
        if (iClave == std::string::npos) {
            return aTextos;
        }
        const size_t iValor = sJson.find(':', iClave) + 1;
        p = sJson.find_first_of(",}", iValor);
        aTextos.push_back(sJson.substr(iValor, p - iValor));
    }
}

TEST(Vista, CadaValorSimpleEsElDecimalMasCortoQueLoDevuelve) {
    uint32_t iCerosNegativos = 0;
    for (const SSemillaVista& oCaso : kaSemillas) {
        SCOPED_TRACE("seed " + std::to_string(oCaso.iSemilla));
        const SVista oVista = VerSemilla(oCaso.iSemilla);
        std::vector<float> aEsperados;
        for (const SMaterialVisto& oMaterial : oVista.aMateriales) {
            aEsperados.push_back(oMaterial.fEstimulo);
            aEsperados.push_back(oMaterial.fRespuesta);
        }
        const std::vector<std::string> aTextos = TextosDeValores(JsonDeVista(oVista));
        ASSERT_EQ(aTextos.size(), aEsperados.size());
        for (size_t i = 0; i < aTextos.size(); ++i) {
            const std::string& sTexto = aTextos[i];
            const float fEsperado = aEsperados[i];
            SCOPED_TRACE(sTexto);
            if (!std::isfinite(fEsperado)) {
                EXPECT_EQ(sTexto, std::isnan(fEsperado) ? "\"nan\""
                                  : fEsperado > 0       ? "\"inf\""
                                                        : "\"-inf\"");
                continue;
            }
            EXPECT_EQ(Bits(std::strtof(sTexto.c_str(), nullptr)), Bits(fEsperado));
            if (fEsperado == 0.0f && std::signbit(fEsperado)) {
                // Negative zero with a fraction, so that no reader takes it for the
                // integer 0 and loses its sign.
                EXPECT_EQ(sTexto, "-0.0");
                const nlohmann::json oLeido = nlohmann::json::parse(sTexto);
                EXPECT_TRUE(oLeido.is_number_float());
                EXPECT_TRUE(std::signbit(oLeido.get<double>()));
                ++iCerosNegativos;
                continue;
            }
            // The standard's shortest form: fewest characters that read back as the value.
            char sCorto[64];
            const auto oFin = std::to_chars(sCorto, sCorto + sizeof sCorto, fEsperado);
            EXPECT_EQ(sTexto, std::string(sCorto, oFin.ptr));
        }
    }
    // Seeds 0, 9263 and 5652404 have one each (material 23's value in seed 0).
    EXPECT_EQ(iCerosNegativos, 3u);
}

// The text of the script element with the given id in a page.
std::string Guion(const std::string& sPagina, const std::string& sApertura) {
    // The opening tag must match to the letter; if it is absent the result is empty. The text runs
    // to the first "</script>" after the tag, where a browser would end it too.
    const size_t iInicio = sPagina.find(sApertura);
    if (iInicio == std::string::npos) {
        return "";
    }
    const size_t iTexto = iInicio + sApertura.size();
    return sPagina.substr(iTexto, sPagina.find("</script>", iTexto) - iTexto);
}

std::vector<unsigned char> DeBase64(const std::string& sTexto) {
    const std::string kAlfabeto =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> aBytes;
    uint32_t iAcumulado = 0;
    int iBits = 0;
    for (char c : sTexto) {
        const size_t iValor = kAlfabeto.find(c);
        if (iValor == std::string::npos) {
            continue;  // padding
        }
        // Each character adds 6 bits at the low end, and a byte is taken off as soon as 8 are
        // waiting. For "Zg==", Z is 25 and g is 32, giving 1632 in 12 bits; shifted right by 4 it
        // is 102, the letter f, and the 4 bits left over are dropped. Older bits shift out of the
        // unsigned accumulator, and the cast keeps just the low 8.
        iAcumulado = (iAcumulado << 6) | static_cast<uint32_t>(iValor);
        iBits += 6;
        if (iBits >= 8) {
            iBits -= 8;
            aBytes.push_back(static_cast<unsigned char>(iAcumulado >> iBits));
        }
    }
    return aBytes;
}

TEST(Vista, LaPaginaLlevaElCampoExactoYElJson) {
    for (uint32_t iSemilla : {0u, 653u}) {
        SCOPED_TRACE("seed " + std::to_string(iSemilla));
        const std::string sPagina = HtmlDeSemilla(iSemilla);
        EXPECT_EQ(sPagina.find("@@"), std::string::npos) << "a mark left unfilled";
        EXPECT_NE(sPagina.find("<title>mundo: the world of seed " + std::to_string(iSemilla) +
                               "</title>"),
                  std::string::npos);
        // With a side of 200 the field is 160000 bytes, or 213336 characters of base64, which is
        // more than half of the 409600 allowed.
        EXPECT_LT(sPagina.size(), 400u * 1024);

        // The field, point (x, y) at index y * 200 + x, float32 little-endian: Campo's bits.
        const std::vector<unsigned char> aBytes =
            DeBase64(Guion(sPagina, "<script type=\"text/plain\" id=\"campo\">"));
        ASSERT_EQ(aBytes.size(), 4u * kiLadoCampo * kiLadoCampo);
        CMundo oMundo = MundoDeSemilla(iSemilla);
        // Differences are counted and checked once, so a wrong field gives one failure instead of
        // one for each point.
        uint32_t iDistintos = 0;
        for (uint32_t y = 0; y < kiLadoCampo; ++y) {
            for (uint32_t x = 0; x < kiLadoCampo; ++x) {
                // Point (1, 2) is at index 401, so its four bytes start at 1604.
                const size_t p = 4 * (size_t{y} * kiLadoCampo + x);
                // Putting the bytes together by shifts, lowest first, gives the same number on a
                // machine of either byte order.
                const uint32_t iBits = uint32_t{aBytes[p]} | uint32_t{aBytes[p + 1]} << 8 |
                                       uint32_t{aBytes[p + 2]} << 16 |
                                       uint32_t{aBytes[p + 3]} << 24;
                iDistintos += iBits != Bits(oMundo.Campo(x, y)) ? 1u : 0u;
            }
        }
        EXPECT_EQ(iDistintos, 0u);

        // The JSON of --json, made safe for the script element and nothing else.
        std::string sJson = Guion(sPagina, "<script type=\"application/json\" id=\"mundo\">");
        // Undoes the escape, 6 characters at a time. It ends because the "<" put in never forms
        // the searched text again.
        for (size_t i; (i = sJson.find("\\u003c")) != std::string::npos;) {
            sJson.replace(i, 6, "<");
        }
        // The page carries the document without its final newline, so it is added back before
        // comparing.
        EXPECT_EQ(sJson + "\n", JsonDeSemilla(iSemilla));
    }
}

TEST(Vista, ElJsonNoPuedeCerrarElScript) {
    const std::string aCasos[] = {"</script>", "</SCRIPT >", "<!--", "a<b", "<<", "sin nada"};
    for (const std::string& sCaso : aCasos) {
        SCOPED_TRACE(sCaso);
        // dump leaves "<" as it is, so each case reaches JsonParaScript with its "<" still there.
        const std::string sJson = nlohmann::json({{"texto", sCaso}}).dump();
        const std::string sSeguro = JsonParaScript(sJson);
        // Rules out every "<", which covers both a closing tag in any letter case and the start of
        // a comment. The parse below then shows that the escaping did not change the data.
        EXPECT_EQ(sSeguro.find('<'), std::string::npos);
        EXPECT_EQ(nlohmann::json::parse(sSeguro), nlohmann::json::parse(sJson));
    }
}

TEST(Vista, Base64) {
    struct SCaso {
        std::string sBytes, sTexto;
    };
    // Lengths 0 to 6 go twice through each remainder modulo 3, and so through no padding, two
    // signs and one. The last case needs its explicit length because it starts with a null byte,
    // and its result uses both "+" and "/".
    const SCaso aCasos[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x3f", 4), "AP/+Pw=="},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        EXPECT_EQ(Base64(oCaso.sBytes.data(), oCaso.sBytes.size()), oCaso.sTexto);
    }
    // Little-endian bits, whatever the machine: 1.0f is 0x3F800000.
    EXPECT_EQ(CampoEnBase64({1.0f, -0.0f}), Base64("\x00\x00\x80\x3f\x00\x00\x00\x80", 8));
}

}  // namespace
