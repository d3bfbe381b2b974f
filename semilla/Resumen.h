#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// Consecutive seeds, both ends included.
struct SRango {
    uint32_t iDesde = 0;
    uint32_t iHasta = 0;

    uint64_t Semillas() const { return uint64_t{iHasta} - iDesde + 1; }
    bool operator==(const SRango& oOtro) const {
        return iDesde == oOtro.iDesde && iHasta == oOtro.iHasta;
    }
};

// Every seed there is: a summary counts at most this many worlds.
constexpr uint64_t kiTodasLasSemillas = uint64_t{UINT32_MAX} + 1;

// The survey of a set of worlds: histograms that add up across separate ranges.
struct SResumen {
    SCuenta oSemillas;                         // every world surveyed
    std::map<int64_t, SCuenta> aGeneraciones;  // run length in generations
    std::map<int64_t, SCuenta> aCambios;       // an organism's energy change per generation
    std::map<int64_t, SCuenta> aMuertes;       // an organism's generation of death
    // A world's organisms that die in its run's last generation, and those that gain
    // energy (UltimosDe and GananDe of semilla/Donde.h). Both are empty in a summary that
    // counts seeds without them: one written before summaries counted them, or merged
    // with one.
    std::map<int64_t, SCuenta> aUltimos;
    std::map<int64_t, SCuenta> aGanan;
    // The seeds surveyed, ascending, neither overlapping nor touching; empty when not known
    // (a summary written before summaries recorded them, or merged with one).
    std::vector<SRango> aRangos;
    // Or, for a survey in the random source's order, the positions of its cycle surveyed
    // (semilla/Encuesta.h), ascending, neither overlapping nor touching, never all of them:
    // those are every seed, said as a range.
    std::vector<SRango> aPosiciones;

    void Agregar(uint32_t iSemilla, const SMundoResumido& oMundo);
    // Whether it counts the ultimos and ganan of its worlds (a summary of no seeds does).
    bool TieneMedidasDeMundo() const { return oSemillas.iCantidad == 0 || !aUltimos.empty(); }
    // Adds the counts of oOtro; the ranges and positions are left as they are. The ultimos and
    // ganan are kept only when both have them: a count of part of the worlds is no count.
    void Unir(const SResumen& oOtro);
    bool operator==(const SResumen& oOtro) const;
};

// The longest line a summary can hold; a longer one is refused as soon as it is seen.
constexpr size_t kiMaxLineaResumen = 128;
// The most range rows one summary may have: more than any set of shards leaves.
constexpr size_t kiMaxRangosResumen = 1 << 16;

// The survey as tab-separated lines under a header: the seed count, the ranges or the
// positions covered,
// one line per measure and value with its count and its lowest seed, the longest and the
// shortest runs, and a closing row with the number of rows and a checksum of the text.
std::string EscribirResumen(const SResumen& oResumen);
