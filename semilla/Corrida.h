#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/Plataforma.h"
#include "simulation/CMundo.h"
#include "simulation/MaterialesEnCarriles.h"

// Runs the world of one seed exactly as mundo runs it, the clock aside: set up from
// tSemilla by PoblarConSemilla, the step that follows mundo's wait for the clock, and run
// to the end, printing to the current thread's output. Returns what Ejecutar returned.
int32_t CorrerSemilla(TSegundos tSemilla);

// The world of tSemilla, set up as mundo sets it up, with its printing discarded (nothing
// is formatted): ready to run or to survey.
CMundo MundoEnSilencio(TSegundos tSemilla);

// The whole output of the world of tSemilla.
std::string SalidaDeSemilla(TSegundos tSemilla);

// The first zone's four report lines for tSemilla: the start of its output, made with
// a fraction of the work of a whole world.
std::string InicioDeSemilla(TSegundos tSemilla);

// The generation of death of an organism whose energy moves by iCambio a generation, under
// the bounds every organism starts with.
uint32_t MuerteDeCambio(int32_t iCambio);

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

// ResumirSemilla of the iNumSemillas seeds from iPrimera on, in order (after 2^32 - 1
// comes 0), into aResumenes. Where the processor has the lanes, eight worlds' materials
// are set up at once (simulation/MaterialesEnCarriles.h): the same results, in a fraction
// of the time.
void ResumirSemillas(uint32_t iPrimera, uint32_t iNumSemillas, SMundoResumido* aResumenes);

// A function that surveys iNumSemillas seeds in a row from iPrimera, as ResumirSemillas does.
using FResumirMundos = void (*)(uint32_t iPrimera, uint32_t iNumSemillas,
                                SMundoResumido* aResumenes);

// fMundo(iSemilla, oMundo) for every seed from iDesde to iHasta (both below 2^32), in order,
// the worlds surveyed by pfResumir some dozens at a time, so that ResumirSemillas can set
// their materials up together.
template <class FMundo>
void ResumirEnTandas(uint64_t iDesde, uint64_t iHasta, FMundo fMundo,
                     FResumirMundos pfResumir = ResumirSemillas) {
    constexpr uint32_t kiTanda = 8 * kiMundosEnCarriles;
    SMundoResumido aMundos[kiTanda];
    for (uint64_t s = iDesde; s <= iHasta;) {
        const auto iNum = static_cast<uint32_t>(std::min<uint64_t>(kiTanda, iHasta - s + 1));
        pfResumir(static_cast<uint32_t>(s), iNum, aMundos);
        for (uint32_t i = 0; i < iNum; ++i) {
            fMundo(static_cast<uint32_t>(s + i), aMundos[i]);
        }
        s += iNum;
    }
}
