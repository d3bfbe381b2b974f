#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

#include "simulation/CMundo.h"

// A line of the table of --tabla, read back into numbers by the test itself, and the two
// measures written out over it.
struct SFila {
    uint32_t iSemilla = 0;
    int iGeneraciones = 0;
    int aCambio[kiMaxOrganismos] = {};
    int aMuerte[kiMaxOrganismos] = {};

    int Ultimos() const {
        return static_cast<int>(std::count(std::begin(aMuerte), std::end(aMuerte), iGeneraciones));
    }
    int Ganan() const {
        return static_cast<int>(
            std::count_if(std::begin(aCambio), std::end(aCambio), [](int c) { return c > 0; }));
    }
};

inline SFila LeerFila(const std::string& sLinea) {
    std::istringstream oEntrada(sLinea);
    SFila oFila;
    oEntrada >> oFila.iSemilla >> oFila.iGeneraciones;
    for (int& iCambio : oFila.aCambio) {
        oEntrada >> iCambio;
    }
    for (int& iMuerte : oFila.aMuerte) {
        oEntrada >> iMuerte;
    }
    EXPECT_TRUE(oEntrada) << sLinea;
    return oFila;
}
