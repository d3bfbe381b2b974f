#include "semilla/Vista.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "expressions/CEvaluador.h"
#include "semilla/Cifras.h"
#include "semilla/Corrida.h"
#include "semilla/VistaPlantilla.h"  // ksPlantillaVista, made at build time from Vista.html
#include "simulation/NumerosDelMundo.h"

namespace {

// Keys in the order written.
using JsonVista = nlohmann::ordered_json;

void VerMateriales(SVista& oVista) {
    CMundo& oMundo = oVista.oMundo;
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        for (uint32_t iNumero : oMundo.m_aOrganismos[i].m_iMateriales) {
            oVista.aMateriales[iNumero].iOrganismo = static_cast<int32_t>(i);
        }
    }
    for (uint32_t i = 0; i < oMundo.m_iNumMateriales; ++i) {
        CMaterial& oMaterial = oMundo.m_aMateriales[i];
        SMaterialVisto& oVisto = oVista.aMateriales[i];
        oVisto.fEstimulo = oMundo.Campo(oMaterial.m_iPosX, oMaterial.m_iPosY);
        oVisto.iReaccion = oMaterial.Reaccion(oVisto.fEstimulo);
        // The value Reaccion takes the sign of, on a copy: Evaluar rewrites its text.
        char sTexto[sizeof oMaterial.m_sComportamiento];
        std::memcpy(sTexto, oMaterial.m_sComportamiento, sizeof sTexto);
        CEvaluador oEvaluador;
        oVisto.fRespuesta = oEvaluador.Evaluar(sTexto, oVisto.fEstimulo, 0.0f);
    }
}

// Runs a copy of the world generation by generation, noting who is alive before each
// one and every living organism's energy after it.
void VerCorrida(SVista& oVista) {
    CMundo oCorrida = oVista.oMundo;
    for (uint32_t i = 0; i < oCorrida.m_iNumOrganismos; ++i) {
        oVista.aOrganismos[i].aEnergia = {oCorrida.m_aOrganismos[i].m_iEnergia};
    }
    for (;;) {
        std::vector<uint32_t> aVivos;
        for (uint32_t i = 0; i < oCorrida.m_iNumOrganismos; ++i) {
            if (oCorrida.m_aOrganismos[i].m_bVivo == 1) {
                aVivos.push_back(i);
            }
        }
        oVista.aSobreviven.push_back(aVivos);
        if (aVivos.empty()) {
            break;
        }
        oCorrida.Generacion();
        for (uint32_t i : aVivos) {
            oVista.aOrganismos[i].aEnergia.push_back(oCorrida.m_aOrganismos[i].m_iEnergia);
        }
    }
    oVista.iGeneraciones = static_cast<uint32_t>(oVista.aSobreviven.size() - 1);
}

void VerCampo(SVista& oVista) {
    oVista.aCampo.resize(size_t{kiLadoCampo} * kiLadoCampo);
    for (uint32_t y = 0; y < kiLadoCampo; ++y) {
        for (uint32_t x = 0; x < kiLadoCampo; ++x) {
            oVista.aCampo[size_t{y} * kiLadoCampo + x] = oVista.oMundo.Campo(x, y);
        }
    }
}

// A single-precision value as the shortest decimal that reads back as the same float32.
// The library's writer does not always find the shortest one (it writes a float32 or a
// double by an algorithm that may give more digits than needed), so CifrasMasCortas
// writes the number, and the library carries its text as a
// string between two kcMarca bytes, which SoltarNumeros turns back into the bare number.
// JSON has no infinities or NaN: those are the strings "inf", "-inf" and "nan". Negative
// zero is written "-0.0": a reader that takes "-0" for the integer 0 would lose its sign.
constexpr char kcMarca = '\x01';  // no generated text holds it: their symbols are printable
constexpr char ksMarcaEscrita[] = "\\u0001";  // how the library writes kcMarca in a string

// The shortest decimal that reads back as f, "-0" for negative zero, or "inf", "-inf",
// "nan": how the page shows a single-precision value.
std::string TextoDeValor(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    return CifrasMasCortas(f);
}

JsonVista Numero(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    if (std::isinf(f)) {
        return f > 0 ? "inf" : "-inf";
    }
    if (f == 0.0f && std::signbit(f)) {
        return kcMarca + std::string("-0.0") + kcMarca;
    }
    return kcMarca + TextoDeValor(f) + kcMarca;
}

// Every "\u0001...\u0001" string of the library's output becomes the number it holds.
std::string SoltarNumeros(const std::string& sJson) {
    const std::string sAbre = std::string("\"") + ksMarcaEscrita;
    const std::string sCierra = ksMarcaEscrita + std::string("\"");
    std::string sTexto;
    size_t iDesde = 0;
    for (size_t iAbre; (iAbre = sJson.find(sAbre, iDesde)) != std::string::npos;) {
        const size_t iCifras = iAbre + sAbre.size();
        const size_t iCierra = sJson.find(sCierra, iCifras);
        sTexto.append(sJson, iDesde, iAbre - iDesde);
        sTexto.append(sJson, iCifras, iCierra - iCifras);
        iDesde = iCierra + sCierra.size();
    }
    sTexto.append(sJson, iDesde, std::string::npos);
    return sTexto;
}

JsonVista JsonAmbientes(const CMundo& oMundo) {
    JsonVista aAmbientes = JsonVista::array();
    for (uint32_t i = 0; i < oMundo.m_iNumAmbientes; ++i) {
        const CAmbiente& oAmbiente = oMundo.m_aAmbientes[i];
        aAmbientes.push_back({{"id", oAmbiente.m_iId},
                              {"xini", oAmbiente.m_iXini},
                              {"yini", oAmbiente.m_iYini},
                              {"xfin", oAmbiente.m_iXfin},
                              {"yfin", oAmbiente.m_iYfin},
                              {"expresion", oAmbiente.m_sExpresion}});
    }
    return aAmbientes;
}

JsonVista JsonMateriales(const SVista& oVista) {
    JsonVista aMateriales = JsonVista::array();
    for (uint32_t i = 0; i < oVista.oMundo.m_iNumMateriales; ++i) {
        const CMaterial& oMaterial = oVista.oMundo.m_aMateriales[i];
        const SMaterialVisto& oVisto = oVista.aMateriales[i];
        const JsonVista oOrganismo =
            oVisto.iOrganismo < 0 ? JsonVista() : JsonVista(oVisto.iOrganismo);
        aMateriales.push_back({{"id", oMaterial.m_iId},
                               {"x", oMaterial.m_iPosX},
                               {"y", oMaterial.m_iPosY},
                               {"comportamiento", oMaterial.m_sComportamiento},
                               {"organismo", oOrganismo},
                               {"estimulo", Numero(oVisto.fEstimulo)},
                               {"respuesta", Numero(oVisto.fRespuesta)},
                               {"reaccion", oVisto.iReaccion}});
    }
    return aMateriales;
}

JsonVista JsonOrganismos(const SVista& oVista) {
    JsonVista aOrganismos = JsonVista::array();
    for (uint32_t i = 0; i < oVista.oMundo.m_iNumOrganismos; ++i) {
        const SOrganismoVisto& oVisto = oVista.aOrganismos[i];
        aOrganismos.push_back({{"id", i},
                               {"materiales", oVista.oMundo.m_aOrganismos[i].m_iMateriales},
                               {"cambio", oVisto.iCambio},
                               {"muerte", oVisto.iMuerte},
                               {"energia", oVisto.aEnergia}});
    }
    return aOrganismos;
}

// The world's numbers, which every world shares: the page draws with them.
JsonVista JsonNumeros() {
    return {{"lado_campo", kiLadoCampo},
            {"max_ambientes", kiMaxAmbientes},
            {"max_materiales", kiMaxMateriales},
            {"max_organismos", kiMaxOrganismos},
            {"materiales_por_organismo", kiMaterialesPorOrganismo},
            {"energia_inicial", kiEnergiaInicial},
            {"energia_minima", kiEnergiaMinima},
            {"energia_maxima", kiEnergiaMaxima}};
}

// The JSON text on one line, without a final newline. Texts that are not UTF-8 are
// written with replacement characters rather than failing.
std::string TextoJson(const SVista& oVista) {
    JsonVista oDocumento = {{"semilla", oVista.tSemilla},
                            {"generaciones", oVista.iGeneraciones},
                            {"ambientes", JsonAmbientes(oVista.oMundo)},
                            {"materiales", JsonMateriales(oVista)},
                            {"organismos", JsonOrganismos(oVista)},
                            {"sobreviven", oVista.aSobreviven},
                            {"numeros", JsonNumeros()}};
    return SoltarNumeros(oDocumento.dump(-1, ' ', false, JsonVista::error_handler_t::replace));
}

// The minus sign the page writes, U+2212, in UTF-8.
constexpr char ksMenos[] = "\xE2\x88\x92";

std::string ConSigno(int32_t i) {
    return (i > 0 ? std::string("+") : std::string(ksMenos)) + std::to_string(i < 0 ? -i : i);
}

// A material of an organism's row: its number, its stimulus and its reaction (kept on one
// line), and its behaviour's value when that is not finite.
std::string CeldaMaterial(const SVista& oVista, uint32_t iMaterial) {
    const SMaterialVisto& oVisto = oVista.aMateriales[iMaterial];
    std::string sCelda = "<td>" + std::to_string(iMaterial) + ": <span class=\"valor\">" +
                         TextoDeValor(oVisto.fEstimulo) + "&nbsp;<span class=\"" +
                         (oVisto.iReaccion > 0 ? "mas" : "menos") + "\">" +
                         ConSigno(oVisto.iReaccion) + "</span></span>";
    if (!std::isfinite(oVisto.fRespuesta)) {
        sCelda += " <span class=\"no-finito\">value " + TextoDeValor(oVisto.fRespuesta) + "</span>";
    }
    return sCelda + "</td>";
}

// How many of an organism's materials react +1 and how many -1, in words.
std::string Reacciones(uint32_t iMas) {
    static const char* const kaNumeros[] = {"no", "one", "two", "three", "four", "five"};
    static_assert(std::size(kaNumeros) == kiMaterialesPorOrganismo + 1,
                  "a word for every count of an organism's materials");
    if (iMas == 0 || iMas == kiMaterialesPorOrganismo) {
        return std::string("all ") + kaNumeros[kiMaterialesPorOrganismo] + " materials react " +
               (iMas == 0 ? ksMenos : "+") + "1";
    }
    const uint32_t iMenos = kiMaterialesPorOrganismo - iMas;
    return std::string(kaNumeros[iMas]) +
           (iMas == 1 ? " material reacts +1 and " : " materials react +1 and ") +
           kaNumeros[iMenos] + " " + ksMenos + "1";
}

// Why organism i dies, in one line: "energy 105 at generation 11, above 100: all five
// materials react +1, +5 each generation".
std::string CausaDeMuerte(const SVista& oVista, uint32_t i) {
    const SOrganismoVisto& oVisto = oVista.aOrganismos[i];
    const COrganismo& oOrganismo = oVista.oMundo.m_aOrganismos[i];
    if (oVisto.aEnergia.size() != size_t{oVisto.iMuerte} + 1) {
        return "";  // it never died: no world does that
    }
    const uint32_t iEnergia = oVisto.aEnergia.back();
    uint32_t iMas = 0;
    for (uint32_t iMaterial : oOrganismo.m_iMateriales) {
        iMas += oVista.aMateriales[iMaterial].iReaccion > 0 ? 1u : 0u;
    }
    const std::string sCota = iEnergia > oOrganismo.m_iEnergiaMax
                                  ? "above " + std::to_string(oOrganismo.m_iEnergiaMax)
                                  : "below " + std::to_string(oOrganismo.m_iEnergiaMin);
    return "energy " + std::to_string(iEnergia) + " at generation " +
           std::to_string(oVisto.iMuerte) + ", " + sCota + ": " + Reacciones(iMas) + ", " +
           ConSigno(oVisto.iCambio) + " each generation";
}

// The organisms' table rows, as the page shows them before (and without) its script.
std::string FilasDeOrganismos(const SVista& oVista) {
    std::string sFilas;
    for (uint32_t i = 0; i < oVista.oMundo.m_iNumOrganismos; ++i) {
        const std::string sNumero = std::to_string(i);
        sFilas.append("<tr><th scope=\"row\"><span class=\"muestra\" style=\"background:var(--o")
            .append(sNumero)
            .append(")\"></span>")
            .append(sNumero)
            .append("</th>");
        for (uint32_t iMaterial : oVista.oMundo.m_aOrganismos[i].m_iMateriales) {
            sFilas += CeldaMaterial(oVista, iMaterial);
        }
        sFilas.append("<td class=\"numero\">")
            .append(ConSigno(oVista.aOrganismos[i].iCambio))
            .append("</td><td class=\"numero\">")
            .append(std::to_string(oVista.aOrganismos[i].iMuerte))
            .append("</td><td class=\"causa\">")
            .append(CausaDeMuerte(oVista, i))
            .append("</td></tr>\n");
    }
    return sFilas;
}

}  // namespace

SVista VerSemilla(TSegundos tSemilla) {
    SVista oVista(tSemilla, MundoEnSilencio(tSemilla));
    // The change and the generation of death as the survey counts them; the energies
    // come from the run itself.
    const SMundoResumido oResumen = ResumirSemilla(tSemilla);
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        oVista.aOrganismos[i].iCambio = oResumen.aCambio[i];
        oVista.aOrganismos[i].iMuerte = oResumen.aMuerte[i];
    }
    VerMateriales(oVista);
    VerCorrida(oVista);
    VerCampo(oVista);
    return oVista;
}

std::string JsonDeVista(const SVista& oVista) {
    return TextoJson(oVista) + "\n";
}

std::string JsonDeSemilla(TSegundos tSemilla) {
    return JsonDeVista(VerSemilla(tSemilla));
}

std::string HtmlDeVista(const SVista& oVista) {
    return Rellenar(ksPlantillaVista, {{"@@SEMILLA@@", std::to_string(oVista.tSemilla)},
                                       {"@@GENERACIONES@@", std::to_string(oVista.iGeneraciones)},
                                       {"@@FILAS@@", FilasDeOrganismos(oVista)},
                                       {"@@ENERGIA_MINIMA@@", std::to_string(kiEnergiaMinima)},
                                       {"@@ENERGIA_MAXIMA@@", std::to_string(kiEnergiaMaxima)},
                                       {"@@JSON@@", JsonParaScript(TextoJson(oVista))},
                                       {"@@CAMPO@@", CampoEnBase64(oVista.aCampo)}});
}

std::string HtmlDeSemilla(TSegundos tSemilla) {
    return HtmlDeVista(VerSemilla(tSemilla));
}

std::string JsonParaScript(const std::string& sJson) {
    std::string sSeguro;
    sSeguro.reserve(sJson.size());
    for (char c : sJson) {
        if (c == '<') {
            sSeguro += "\\u003c";
        } else {
            sSeguro += c;
        }
    }
    return sSeguro;
}

std::string Base64(const void* pDatos, size_t iLongitud) {
    static constexpr char ksAlfabeto[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* pBytes = static_cast<const unsigned char*>(pDatos);
    std::string sTexto;
    sTexto.reserve((iLongitud + 2) / 3 * 4);
    for (size_t i = 0; i < iLongitud; i += 3) {
        // Three bytes, the missing ones as zero, make four six-bit digits.
        const size_t iQuedan = iLongitud - i;
        uint32_t iGrupo = uint32_t{pBytes[i]} << 16;
        if (iQuedan > 1) {
            iGrupo |= uint32_t{pBytes[i + 1]} << 8;
        }
        if (iQuedan > 2) {
            iGrupo |= pBytes[i + 2];
        }
        sTexto += ksAlfabeto[(iGrupo >> 18) & 63];
        sTexto += ksAlfabeto[(iGrupo >> 12) & 63];
        sTexto += iQuedan > 1 ? ksAlfabeto[(iGrupo >> 6) & 63] : '=';
        sTexto += iQuedan > 2 ? ksAlfabeto[iGrupo & 63] : '=';
    }
    return sTexto;
}

std::string CampoEnBase64(const std::vector<float>& aCampo) {
    std::vector<unsigned char> aBytes;
    aBytes.reserve(aCampo.size() * 4);
    for (float f : aCampo) {
        uint32_t iBits;
        std::memcpy(&iBits, &f, sizeof iBits);
        for (int iByte = 0; iByte < 4; ++iByte) {
            aBytes.push_back(static_cast<unsigned char>(iBits >> (8 * iByte)));
        }
    }
    return Base64(aBytes.data(), aBytes.size());
}

// The template with every mark replaced by its value, scanning left to right: a value
// put in is never searched for marks.
std::string Rellenar(const std::string& sPlantilla,
                     const std::vector<std::pair<std::string, std::string>>& aMarcas) {
    std::string sTexto;
    size_t iDesde = 0;
    for (;;) {
        size_t iMarca = std::string::npos;
        const std::pair<std::string, std::string>* pMarca = nullptr;
        for (const auto& oMarca : aMarcas) {
            const size_t i = sPlantilla.find(oMarca.first, iDesde);
            if (i < iMarca) {
                iMarca = i;
                pMarca = &oMarca;
            }
        }
        if (pMarca == nullptr) {
            break;
        }
        sTexto.append(sPlantilla, iDesde, iMarca - iDesde);
        sTexto += pMarca->second;
        iDesde = iMarca + pMarca->first.size();
    }
    sTexto.append(sPlantilla, iDesde, std::string::npos);
    return sTexto;
}
