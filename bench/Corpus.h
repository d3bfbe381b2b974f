#pragma once

#include <cstdint>
#include <vector>

#include "common/Plataforma.h"
#include "simulation/CAmbiente.h"

// The evaluations that one generation of a world makes, for a range of seeds: every text
// with the points at which the run evaluates it. The texts are the worlds' own, stored
// once each; they are generated, so already clean, and Evaluar leaves them as they are.

struct STexto {
    char sTexto[kiLongitudExpresion];
};

struct SEvaluacion {
    uint32_t iTexto;  // index into SCorpus::aTextos
    float fX;
    float fY;
    bool bZona;  // a zone's text at a material's point, not a material's behaviour
};

struct SCorpus {
    std::vector<STexto> aTextos;
    std::vector<SEvaluacion> aEvaluaciones;  // in the order in which a generation makes them
};

// For every world of the seeds iDesde to iHasta, both included: each living organism, each
// of its materials in order, the text of every zone that contains the material's point at
// that point, then the material's behaviour at its stimulus (the field at its point) and
// 0. The texts of a world that no evaluation reads are left out.
SCorpus CorpusDeSemillas(TSegundos iDesde, TSegundos iHasta);

// One zone text of one world and the points at which the corpus evaluates it, in order.
struct SZonaEnPuntos {
    uint32_t iTexto;
    std::vector<float> afX;
    std::vector<float> afY;
};

// The zone evaluations of oCorpus grouped by text, in the order of each text's first
// evaluation. With iPuntos above 0, every text at exactly iPuntos points: its own points
// from the first, taken again from the first as many times as it needs.
std::vector<SZonaEnPuntos> ZonasEnPuntos(const SCorpus& oCorpus, uint32_t iPuntos);
