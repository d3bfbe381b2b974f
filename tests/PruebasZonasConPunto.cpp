#include <gtest/gtest.h>

#include <cstdint>

#include "simulation/ZonasConPunto.h"

// Which of a batch's points a zone contains, in the form the field uses and in the plain
// one, against Contiene: bounds and points at both ends of the unsigned range and on
// either side of its sign bit (where a signed compare alone would order them wrongly),
// rectangles whose end comes before their start, and every count of points a batch may have.
TEST(PuntosEnZona, LasFormasDanLosPuntosDeContiene) {
    const uint32_t aValores[] = {0u,          1u,          2u,          199u,
                                 200u,        0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    constexpr uint32_t kiValores = sizeof aValores / sizeof aValores[0];
    uint32_t iAzar = 54321;  // a fixed sequence, the same on every run
    const auto fSiguiente = [&iAzar, &aValores]() {
        iAzar = iAzar * 1103515245u + 12345u;
        return aValores[(iAzar >> 16) % kiValores];
    };
    uint32_t iDentro = 0;
    uint32_t iFuera = 0;
    for (uint32_t iJuego = 0; iJuego < 2000; ++iJuego) {
        CAmbiente oZona;
        oZona.m_iXini = fSiguiente();
        oZona.m_iYini = fSiguiente();
        oZona.m_iXfin = fSiguiente();
        oZona.m_iYfin = fSiguiente();
        uint32_t aiX[kiPuntosPorTanda];
        uint32_t aiY[kiPuntosPorTanda];
        for (uint32_t i = 0; i < kiPuntosPorTanda; ++i) {
            aiX[i] = fSiguiente();
            aiY[i] = fSiguiente();
        }
        const uint32_t iNum = iJuego % kiPuntosPorTanda + 1;  // a batch is never empty
        uint64_t iEsperados = 0;
        for (uint32_t i = 0; i < iNum; ++i) {
            iEsperados |= static_cast<uint64_t>(oZona.Contiene(aiX[i], aiY[i])) << i;
        }
        iDentro += static_cast<uint32_t>(__builtin_popcountll(iEsperados));
        iFuera += iNum - static_cast<uint32_t>(__builtin_popcountll(iEsperados));
        ASSERT_EQ(PuntosEnZonaLlano(oZona, aiX, aiY, iNum), iEsperados) << "set " << iJuego;
        const SPuntosDeTanda oPuntos(aiX, aiY, iNum);
        ASSERT_EQ(PuntosEnZona(oZona, oPuntos, iNum), iEsperados) << "set " << iJuego;
    }
    EXPECT_GT(iDentro, 1000u);  // both answers come up often
    EXPECT_GT(iFuera, 1000u);
}
