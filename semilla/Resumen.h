#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "semilla/Corrida.h"

// How many seeds show one value of a measure, and the lowest of them.
struct SCuenta {
    uint64_t iCantidad = 0;
    uint32_t iPrimeraSemilla = UINT32_MAX;

    void Agregar(uint32_t iSemilla, uint64_t iVeces = 1);
    void Unir(const SCuenta& oOtra);
    bool operator==(const SCuenta& oOtra) const {
        return iCantidad == oOtra.iCantidad && iPrimeraSemilla == oOtra.iPrimeraSemilla;
    }
};

// The survey of a set of worlds: histograms that add up across separate ranges.
struct SResumen {
    SCuenta oSemillas;                         // every world surveyed
    std::map<int64_t, SCuenta> aGeneraciones;  // run length in generations
    std::map<int64_t, SCuenta> aCambios;       // an organism's energy change per generation
    std::map<int64_t, SCuenta> aMuertes;       // an organism's generation of death

    void Agregar(uint32_t iSemilla, const SMundoResumido& oMundo);
    void Unir(const SResumen& oOtro);
    bool operator==(const SResumen& oOtro) const;
};

// The survey as tab-separated lines under a header: one line per measure and value with
// its count and its lowest seed, then the longest and the shortest runs.
std::string EscribirResumen(const SResumen& oResumen);

// Reads what EscribirResumen wrote, adding it to oResumen; false with a one-line
// description of the first fault otherwise.
bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError);
