#pragma once

#include <cstdint>
#include <string>

#include "common/Plataforma.h"
#include "simulation/CMundo.h"

// Runs the world of one seed exactly as mundo runs it, the clock aside: constructed,
// seeded through the clock path with tSemilla, set up and run to the end, printing to
// the current thread's output. Returns what Ejecutar returned.
int32_t CorrerSemilla(TSegundos tSemilla);

// The whole output of the world of tSemilla.
std::string SalidaDeSemilla(TSegundos tSemilla);

// The first zone's four report lines for tSemilla: the start of its output, made with
// a fraction of the work of a whole world.
std::string InicioDeSemilla(TSegundos tSemilla);

// What a survey records of one world.
struct SMundoResumido {
    uint32_t iGeneraciones = 0;              // generations until nobody is alive
    int32_t aCambio[kiMaxOrganismos] = {};   // each organism's energy change per generation
    uint32_t aMuerte[kiMaxOrganismos] = {};  // each organism's generation of death
};

// The survey of the world of tSemilla, computed without running its generations: zones
// and materials never change after set-up, so every material reacts the same way in
// every generation and each organism's energy moves by the same amount each time.
SMundoResumido ResumirSemilla(TSegundos tSemilla);

// The generation in which an organism that starts at iEnergia and moves by iCambio each
// generation first ends outside [iMin, iMax]; iCambio must not be 0.
uint32_t GeneracionDeMuerte(uint32_t iEnergia, int32_t iCambio, uint32_t iMin, uint32_t iMax);
