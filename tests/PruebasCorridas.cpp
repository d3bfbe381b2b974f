#include <gtest/gtest.h>

#include <string>

#include "semilla/Corrida.h"
#include "tests/ApoyoProgramas.h"

namespace {

// Worlds that hold what seed 0 does not: in seed 4 a zone text that changes when x and y
// trade places decides a material's reaction; in seed 5877 the field at a material's
// point depends on the order in which the zones are added.
TEST(Corridas, LaSalidaEnteraDeSemillasElegidas) {
    for (uint32_t iSemilla : {0u, 4u, 5877u}) {
        const std::string sSemilla = std::to_string(iSemilla);
        SCOPED_TRACE(sSemilla);
        const std::string sEsperada =
            LeerFichero(MUNDO_DATOS_PRUEBA "/semilla_" + sSemilla + ".txt");
        ASSERT_FALSE(sEsperada.empty());
        const SCorrida oCorrida = CorrerMundoSemilla(sSemilla);
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(oCorrida.sErrores, "");
        EXPECT_TRUE(oCorrida.sSalida == sEsperada)
            << "the output of seed " << sSemilla << " differs from its expected file";
        EXPECT_TRUE(SalidaDeSemilla(iSemilla) == sEsperada);
    }
}

// Output that cannot be written is a failure, whatever wrote it.
TEST(Corridas, UnaSalidaQueNoSePuedeEscribirEsUnError) {
    const char* aOrdenes[] = {
        "0",                       // the replay of a seed
        "--resumen 0 9",           // a summary, short
        "--resumen 0 99 --tabla",  // a table, longer than a buffer
        "--resumen 0 0 --tabla",   // a table of one line
        "--help",
    };
    for (const char* sOrden : aOrdenes) {
        SCOPED_TRACE(sOrden);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla(std::string(sOrden) + " >/dev/full"),
                              "cannot write the output: No space left on device"));
    }
}

TEST(Corridas, LosHilosVanDeUnoAMilVeinticuatro) {
    const std::string sEsperada = CorrerMundoSemilla("--resumen 7 9").sSalida;
    ASSERT_FALSE(sEsperada.empty());
    for (const char* sHilos : {"1", "2", "1024", "0001024"}) {
        SCOPED_TRACE(sHilos);
        const SCorrida oCorrida =
            CorrerMundoSemilla(std::string("--resumen 7 9 --hilos ") + sHilos);
        EXPECT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
        EXPECT_EQ(oCorrida.sSalida, sEsperada);
    }
    for (const char* sHilos : {"0", "1025", "4294967296", "-1"}) {
        SCOPED_TRACE(sHilos);
        const SCorrida oCorrida =
            CorrerMundoSemilla(std::string("--resumen 7 9 --hilos ") + sHilos);
        EXPECT_TRUE(EsRechazo(oCorrida, std::string("'") + sHilos + "'"));
        EXPECT_NE(oCorrida.sErrores.find("1024"), std::string::npos) << oCorrida.sErrores;
    }
}

}  // namespace
