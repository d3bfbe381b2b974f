#include "semilla/Vista.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "expressions/CEvaluador.h"
#include "semilla/Corrida.h"
#include "semilla/VistaPlantilla.h"  // ksPlantillaVista, made at build time from Vista.html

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
// double by an algorithm that may give more digits than needed), so the standard
// library's shortest conversion writes the number, and the library carries its text as a
// string between two kcMarca bytes, which SoltarNumeros turns back into the bare number.
// JSON has no infinities or NaN: those are the strings "inf", "-inf" and "nan".
constexpr char kcMarca = '\x01';  // no generated text holds it: their symbols are printable
constexpr char ksMarcaEscrita[] = "\\u0001";  // how the library writes kcMarca in a string

JsonVista Numero(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    if (std::isinf(f)) {
        return f > 0 ? "inf" : "-inf";
    }
    char sCifras[32];
    const std::to_chars_result oFin = std::to_chars(sCifras, sCifras + sizeof sCifras, f);
    return kcMarca + std::string(sCifras, oFin.ptr) + kcMarca;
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

// The JSON text on one line, without a final newline. Texts that are not UTF-8 are
// written with replacement characters rather than failing.
std::string TextoJson(const SVista& oVista) {
    JsonVista oDocumento = {{"semilla", oVista.tSemilla},
                            {"generaciones", oVista.iGeneraciones},
                            {"ambientes", JsonAmbientes(oVista.oMundo)},
                            {"materiales", JsonMateriales(oVista)},
                            {"organismos", JsonOrganismos(oVista)},
                            {"sobreviven", oVista.aSobreviven}};
    return SoltarNumeros(oDocumento.dump(-1, ' ', false, JsonVista::error_handler_t::replace));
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
