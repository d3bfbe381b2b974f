#include <gtest/gtest.h>

#include <cstdint>

#include "simulation/ZonasConPunto.h"

// Which of a batch's points a zone contains, in the form the field uses and in the plain
// one, against Contiene: bounds and points at both ends of the unsigned range and on
// either side of its sign bit (where a signed compare alone would order them wrongly),
// rectangles whose end comes before their start, and every count of points a batch may have.
namespace {

// Bounds and coordinates from a fixed sequence, the same on every run, among values at both
// ends of the unsigned range and on either side of its sign bit.
struct SValores {
    uint32_t iAzar = 54321;

    uint32_t operator()() {
        static constexpr uint32_t kaValores[] = {0u,          1u,          2u,          199u,
                                                 200u,        0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                                 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
        iAzar = iAzar * 1103515245u + 12345u;
        return kaValores[(iAzar >> 16) % (sizeof kaValores / sizeof kaValores[0])];
    }
};

CAmbiente ZonaSorteada(SValores& fSiguiente) {
    CAmbiente oZona;
    oZona.m_iXini = fSiguiente();
    oZona.m_iYini = fSiguiente();
    oZona.m_iXfin = fSiguiente();
    oZona.m_iYfin = fSiguiente();
    return oZona;
}

// A batch's worth of points.
struct SPuntos {
    uint32_t aiX[kiPuntosPorTanda];
    uint32_t aiY[kiPuntosPorTanda];

    explicit SPuntos(SValores& fSiguiente) : aiX{}, aiY{} {
        for (uint32_t i = 0; i < kiPuntosPorTanda; ++i) {
            aiX[i] = fSiguiente();
            aiY[i] = fSiguiente();
        }
    }
};

}  // namespace

TEST(PuntosEnZona, LasFormasDanLosPuntosDeContiene) {
    SValores fSiguiente;
    uint32_t iDentro = 0;
    uint32_t iFuera = 0;
    for (uint32_t iJuego = 0; iJuego < 2000; ++iJuego) {
        const CAmbiente oZona = ZonaSorteada(fSiguiente);
        const SPuntos oPuntosPedidos(fSiguiente);
        const uint32_t* aiX = oPuntosPedidos.aiX;
        const uint32_t* aiY = oPuntosPedidos.aiY;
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

// Every zone's points at once, as the field asks them, against PuntosEnZonaLlano zone by
// zone: the ten zones of a world and fewer, every count of points from none, and nothing written
// for the zones past those asked.
TEST(PuntosEnZona, TodasLasZonasDanLosPuntosDeCadaUna) {
    SValores fSiguiente;
    constexpr uint64_t kiSinEscribir = 0x5A5A5A5A5A5A5A5Aull;
    for (uint32_t iJuego = 0; iJuego < 1000; ++iJuego) {
        CAmbiente aZonas[kiMaxAmbientes];
        for (CAmbiente& oZona : aZonas) {
            oZona = ZonaSorteada(fSiguiente);
        }
        const SPuntos oPuntos(fSiguiente);
        const uint32_t iNum = iJuego % (kiPuntosPorTanda + 1);
        const uint32_t iNumZonas = iJuego % 3 == 0 ? iJuego % kiMaxAmbientes + 1 : kiMaxAmbientes;
        uint64_t aiDentro[kiMaxAmbientes];
        for (uint64_t& iDentro : aiDentro) {
            iDentro = kiSinEscribir;
        }
        PuntosEnZonas(aZonas, iNumZonas, oPuntos.aiX, oPuntos.aiY, iNum, aiDentro);
        for (uint32_t k = 0; k < kiMaxAmbientes; ++k) {
            const uint64_t iEsperados =
                k < iNumZonas ? PuntosEnZonaLlano(aZonas[k], oPuntos.aiX, oPuntos.aiY, iNum)
                              : kiSinEscribir;
            ASSERT_EQ(aiDentro[k], iEsperados) << "set " << iJuego << ", zone " << k;
        }
    }
}
