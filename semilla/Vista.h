#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Plataforma.h"
#include "simulation/CMundo.h"

// What one material does in the world: the field at its point and what its behaviour
// makes of it. Unowned materials are never asked during a run, but the values are the
// same pure function of the world, so they are shown too.
struct SMaterialVisto {
    float fEstimulo = 0.0f;   // the field at the material's point, as Campo gives it
    float fRespuesta = 0.0f;  // the behaviour's value at x = fEstimulo, y = 0
    int32_t iReaccion = 0;    // +1 or -1, as Reaccion gives it
    int32_t iOrganismo = -1;  // the owning organism's number, -1 when unowned
};

// One organism over its run.
struct SOrganismoVisto {
    int32_t iCambio = 0;             // energy change per generation
    uint32_t iMuerte = 0;            // the generation in which its energy left the bounds
    std::vector<uint32_t> aEnergia;  // before generation 1, then after each of 1 to iMuerte
};

// The world of one seed, set up and run to the end, with everything a reader of the run
// may want to see of it.
struct SVista {
    SVista(TSegundos tDeSemilla, const CMundo& oPoblado) : tSemilla(tDeSemilla), oMundo(oPoblado) {}

    TSegundos tSemilla;
    CMundo oMundo;  // as set-up left it, before the first generation
    uint32_t iGeneraciones = 0;
    SMaterialVisto aMateriales[kiMaxMateriales];
    SOrganismoVisto aOrganismos[kiMaxOrganismos];
    std::vector<std::vector<uint32_t>> aSobreviven;  // the organisms of each survivors line
    std::vector<float> aCampo;  // the field at (x, y) in aCampo[y * kiLadoCampo + x]
};

// Builds and runs the world of tSemilla with its printing silenced.
SVista VerSemilla(TSegundos tSemilla);

// The world as one JSON object on one line, with a final newline.
std::string JsonDeVista(const SVista& oVista);
std::string JsonDeSemilla(TSegundos tSemilla);

// The world as one self-contained HTML page: the field as a map with the zones and the
// materials, the organisms' energies by generation and a table of the organisms.
std::string HtmlDeVista(const SVista& oVista);
std::string HtmlDeSemilla(TSegundos tSemilla);

// JSON text made safe to stand inside an HTML script element: every "<" becomes the
// escape \u003c, which reads back as the same text, so no "</script" or "<!--" can
// appear. "<" can only occur inside JSON strings, where the escape is valid.
std::string JsonParaScript(const std::string& sJson);

// Standard base64 (RFC 4648, with padding) of iLongitud bytes at pDatos.
std::string Base64(const void* pDatos, size_t iLongitud);

// The field's values as float32 bits, little-endian, one point after another in the
// order of SVista::aCampo, in base64: how the page carries the field.
std::string CampoEnBase64(const std::vector<float>& aCampo);

// The template with every mark replaced by its value, scanning left to right: a value
// put in is never searched for marks.
std::string Rellenar(const std::string& sPlantilla,
                     const std::vector<std::pair<std::string, std::string>>& aMarcas);
