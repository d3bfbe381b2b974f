#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ApoyoPruebas.h"

namespace {

// A world with only the zones a test puts in.
class CCampoHecho : public ::testing::Test {
  protected:
    CCampoHecho() : m_oReloj(1) { m_oMundo.m_iNumAmbientes = 0; }

    CAmbiente& PonerZona(uint32_t iXini, uint32_t iYini, uint32_t iXfin, uint32_t iYfin,
                         const char* sExpresion) {
        return ::PonerZona(m_oMundo, iXini, iYini, iXfin, iYfin, sExpresion);
    }

    CRelojDeSemilla m_oReloj;
    CMundo m_oMundo;
};

// Texts that change when x and y trade places, taken at points where x != y: x is the
// first coordinate and y the second.
TEST_F(CCampoHecho, LaZonaTomaXEYEnSuOrden) {
    struct SCaso {
        const char* sExpresion;
        uint32_t x, y;
        float fValor;
    };
    const SCaso aCasos[] = {
        {"x-y", 9, 2, 7.0f},   {"x-y", 2, 9, -7.0f}, {"y-x", 9, 2, -7.0f}, {"x/y", 12, 3, 4.0f},
        {"y/x", 12, 3, 0.25f}, {"x", 17, 5, 17.0f},  {"y", 17, 5, 5.0f},   {"x-y-y", 30, 4, 22.0f},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sExpresion) + " at " + std::to_string(oCaso.x) + "," +
                     std::to_string(oCaso.y));
        m_oMundo.m_iNumAmbientes = 0;
        CAmbiente& oZona = PonerZona(0, 0, 40, 40, oCaso.sExpresion);
        EXPECT_EQ(oZona.Valor(oCaso.x, oCaso.y), oCaso.fValor);
        std::strcpy(oZona.m_sExpresion, oCaso.sExpresion);
        EXPECT_EQ(m_oMundo.Campo(oCaso.x, oCaso.y), oCaso.fValor);
    }
}

// A rectangle wider than high: the point is in it only with x and y as given.
TEST_F(CCampoHecho, ElRectanguloNoSeTraspone) {
    CAmbiente& oZona = PonerZona(10, 0, 50, 5, "x+1");
    EXPECT_EQ(oZona.Valor(20, 3), 21.0f);
    EXPECT_EQ(oZona.Valor(3, 20), 0.0f);
    EXPECT_EQ(m_oMundo.Campo(20, 3), 21.0f);
    EXPECT_EQ(m_oMundo.Campo(3, 20), 0.0f);
}

// In single precision 1e8 + 1 is 1e8, so the sum of 1e8, -1e8 and 1 depends on the order
// of addition: zone 0 first gives 1, zone 2 first gives 0.
TEST_F(CCampoHecho, LasZonasSeSumanEnSuOrden) {
    PonerZona(0, 0, 199, 199, "x*x*x*x");    // 1e8 at x = 100
    PonerZona(0, 0, 199, 199, "0-x*x*x*x");  // -1e8
    PonerZona(0, 0, 199, 199, "1");
    ASSERT_EQ(m_oMundo.m_aAmbientes[0].Valor(100, 7), 1e8f);
    ASSERT_EQ(m_oMundo.m_aAmbientes[1].Valor(100, 7), -1e8f);
    EXPECT_EQ(m_oMundo.Campo(100, 7), 1.0f);

    // The small value first: it is lost in the large one.
    m_oMundo.m_iNumAmbientes = 0;
    PonerZona(0, 0, 199, 199, "1");
    PonerZona(0, 0, 199, 199, "x*x*x*x");
    PonerZona(0, 0, 199, 199, "0-x*x*x*x");
    EXPECT_EQ(m_oMundo.Campo(100, 7), 0.0f);
}

}  // namespace
