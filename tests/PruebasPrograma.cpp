/*
 * Runs the program through CorrerMundo and checks the captured exit status and text of a whole
 * run. Both tests hand their SCorrida to one checker, which reads the output by fixed line
 * positions, so any line added or dropped shifts everything after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ApoyoProgramas.h"

namespace {

bool Empieza(const std::string& sLinea, const std::string& sInicio) {
    return sLinea.compare(0, sInicio.size(), sInicio) == 0;
}

// Ten zone blocks, a hundred material lines, an empty line, then the survivors lines, the
// first listing all ten organisms and the last nobody, and a final newline.
void ComprobarCorridaEntera(const SCorrida& oCorrida) {
    EXPECT_EQ(oCorrida.iEstado, 1);
    const std::vector<std::string> aLineas = Lineas(oCorrida.sSalida);
    // Stops here when the output is too short, since the fixed indices below, up to 151, would
    // otherwise run past the vector.
    ASSERT_GE(aLineas.size(), 50u + 100 + 1 + 2);
    for (size_t i = 0; i < 10; ++i) {
        const std::string* pBloque = &aLineas[i * 5];
        EXPECT_EQ(pBloque[0], "Este es el ambiente [" + std::to_string(i) + "]");
        EXPECT_TRUE(Empieza(pBloque[1], "m_iXini=[")) << pBloque[1];
        EXPECT_TRUE(Empieza(pBloque[2], "m_iXfin=[")) << pBloque[2];
        // F3 is the Latin-1 byte for ó; the escape ends there because n is not a hex digit.
        EXPECT_TRUE(Empieza(pBloque[3], "Expresi\xF3n [")) << pBloque[3];
        EXPECT_EQ(pBloque[3].back(), ']');
        EXPECT_EQ(pBloque[4], "");
    }
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_TRUE(Empieza(aLineas[50 + i], "Material [" + std::to_string(i) + "] m_iPosX=["))
            << aLineas[50 + i];
    }
    EXPECT_EQ(aLineas[150], "");
    EXPECT_EQ(aLineas[151], "Sobreviven: 0,1,2,3,4,5,6,7,8,9,");
    const size_t iSobreviven = aLineas.size() - 151;
    EXPECT_GE(iSobreviven, 2u);
    EXPECT_LE(iSobreviven, 52u);
    for (size_t i = 151; i < aLineas.size(); ++i) {
        EXPECT_TRUE(Empieza(aLineas[i], "Sobreviven: ")) << aLineas[i];
        // The prefix is 12 characters long, so the search starts at the list; a line with nobody
        // has nothing left and gives npos.
        EXPECT_EQ(aLineas[i].find_first_not_of("0123456789,", 12), std::string::npos);
    }
    EXPECT_EQ(aLineas.back(), "Sobreviven: ");
    EXPECT_EQ(oCorrida.sSalida.back(), '\n');  // the output ends with a newline
}

TEST(Programa, UnaCorridaEnteraTerminaConEstadoUno) {
    ComprobarCorridaEntera(CorrerMundo(""));
}

TEST(Programa, NoLeeArgumentosNiEntrada) {
    ComprobarCorridaEntera(CorrerMundo("--help 12345 < /dev/null"));
}

}  // namespace
