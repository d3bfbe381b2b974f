/*
 * Runs mundo-semilla with whole command lines and checks its JSON and HTML views of a seed. Good
 * runs must print just what JsonDeSemilla and HtmlDeSemilla return in the test itself, so an error
 * inside those functions would not show here. Bad runs are judged by EsRechazo.
 */
#include <gtest/gtest.h>

#include <string>

#include "semilla/Vista.h"
#include "tests/ApoyoProgramas.h"

namespace {

TEST(MundoSemillaVista, JsonYHtmlDeUnaSemilla) {
    struct SCaso {
        std::string sArgumentos;
        std::string sEsperado;
    };
    // The option comes before or after the seed, and 0 and 4294967295 are the ends of the unsigned
    // 32-bit range.
    const SCaso aCasos[] = {
        {"0 --json", JsonDeSemilla(0)},
        {"--json 4294967295", JsonDeSemilla(4294967295u)},
        {"653 --html", HtmlDeSemilla(653)},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        const SCorrida oCorrida = CorrerMundoSemilla(oCaso.sArgumentos);
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(oCorrida.sErrores, "");
        EXPECT_TRUE(oCorrida.sSalida == oCaso.sEsperado);  // pages are too long to print
    }
}

TEST(MundoSemillaVista, UnaEscrituraFallidaSeDice) {
    // On Linux every write to /dev/full fails for lack of space, so the run fails only at its
    // output.
    for (const char* sArgumentos : {"0 --json >/dev/full", "0 --html >/dev/full"}) {
        SCOPED_TRACE(sArgumentos);
        EXPECT_TRUE(
            EsRechazo(CorrerMundoSemilla(sArgumentos), "cannot write the output: No space left"));
    }
}

TEST(MundoSemillaVista, LasCombinacionesMalasSeRechazanConEstadoDos) {
    // Two views, no seed, two seeds, a negative one, an unknown option, and views mixed with other
    // modes.
    const char* aCasos[] = {
        "--json --html 0",
        "0 --html --json",
        "--json",
        "--html",
        "--json 1 2",
        "--json -5",
        "0 --json --xml",
        "--buscar x --json",
        "--json --buscar x",
        "--resumen 1 2 --json",
        "--unir a --html",
    };
    for (const char* sArgumentos : aCasos) {
        SCOPED_TRACE(sArgumentos);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla(sArgumentos)));
    }
}

TEST(MundoSemillaVista, LaAyudaNombraAmbas) {
    const SCorrida oAyuda = CorrerMundoSemilla("--help");
    EXPECT_EQ(oAyuda.iEstado, 0);
    EXPECT_NE(oAyuda.sSalida.find("mundo-semilla SEMILLA --json"), std::string::npos);
    EXPECT_NE(oAyuda.sSalida.find("mundo-semilla SEMILLA --html"), std::string::npos);
}

}  // namespace
