#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "semilla/Corrida.h"

// The conditions of --donde: comparisons of a world's table columns, and of two measures
// over its organisms, with integers, all of which must hold.
//
//   condition  = comparison {"," comparison}
//   comparison = column operator integer      (blanks allowed around each part)
//   column     = "generaciones" | "cambio_0" ... "cambio_9" | "muerte_0" ... "muerte_9"
//              | "ultimos" | "ganan"
//   operator   = "=" | "!=" | "<" | "<=" | ">" | ">="
//   integer    = ["-"] digit {digit}

// The columns a comparison can name, in the order of their numbers: the run's length, each
// organism's change and generation of death, then the measures over the organisms.
constexpr uint32_t kiColumnaGeneraciones = 0;
constexpr uint32_t kiPrimeraColumnaCambio = 1;
constexpr uint32_t kiPrimeraColumnaMuerte = kiPrimeraColumnaCambio + kiMaxOrganismos;
constexpr uint32_t kiColumnaUltimos = kiPrimeraColumnaMuerte + kiMaxOrganismos;  // die last
constexpr uint32_t kiColumnaGanan = kiColumnaUltimos + 1;                        // gain energy
constexpr uint32_t kiNumColumnas = kiColumnaGanan + 1;

// The most comparisons one condition may join: more than one per column and operator
// would only repeat themselves.
constexpr size_t kiMaxComparaciones = 64;

enum class EOperador : uint8_t { Igual, Distinto, Menor, MenorIgual, Mayor, MayorIgual };

struct SComparacion {
    uint32_t iColumna;
    EOperador eOperador;
    int64_t iValor;

    bool operator==(const SComparacion& oOtra) const {
        return iColumna == oOtra.iColumna && eOperador == oOtra.eOperador && iValor == oOtra.iValor;
    }
};

struct SCondicion {
    std::vector<SComparacion> aComparaciones;
};

// The name of column iColumna as a condition writes it.
std::string NombreDeColumna(uint32_t iColumna);

// The least and the greatest value column iColumna takes in any world, from the world's
// rules: a change is a sum of five reactions of +1 or -1, a death follows from a change
// under the bounds every organism starts with, a run lasts until its last death.
int64_t MinimoDeColumna(uint32_t iColumna);
int64_t MaximoDeColumna(uint32_t iColumna);

// Reads sTexto into oCondicion; on a mistake returns false with a one-line description
// of it in sError (what is wrong and where), leaving oCondicion empty. A value outside
// what its column takes in any world is a mistake.
bool LeerCondicion(const std::string& sTexto, SCondicion& oCondicion, std::string& sError);

// The two measures over a world's organisms, as --donde compares them and a summary counts
// them: the organisms that die in the run's last generation (1 to kiMaxOrganismos), and
// those whose energy grows each generation (0 to kiMaxOrganismos).
int64_t UltimosDe(const SMundoResumido& oMundo);
int64_t GananDe(const SMundoResumido& oMundo);

// The value of column iColumna in oMundo.
int64_t ValorDeColumna(const SMundoResumido& oMundo, uint32_t iColumna);

// Whether oMundo meets every comparison of oCondicion.
bool Cumple(const SCondicion& oCondicion, const SMundoResumido& oMundo);
