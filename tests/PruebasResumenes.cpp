#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "semilla/Corrida.h"
#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"
#include "tests/ApoyoProgramas.h"

namespace {

// The name of this file's scratch files.
const char* const ksPrueba = "resumenes";

// The generations of a world's run, counted on its whole output: one survivors line
// before each generation and one after the last.
uint32_t GeneracionesDeLaSalida(uint32_t iSemilla) {
    const std::string sSalida = SalidaDeSemilla(iSemilla);
    uint32_t iLineas = 0;
    // The ++i steps past the newline just matched; without it find would return the same position
    // for ever. The pattern starts with that newline, so only text at the start of a line counts.
    for (size_t i = 0; (i = sSalida.find("\nSobreviven: ", i)) != std::string::npos; ++i) {
        ++iLineas;
    }
    // 18 survivors lines mean 17 generations. The subtraction is unsigned, so it relies on the
    // output having at least one such line.
    return iLineas - 1;
}

// The line of sTexto that begins with sMedida and a tab.
std::string Linea(const std::string& sTexto, const std::string& sMedida) {
    std::istringstream oFlujo(sTexto);
    for (std::string sLinea; std::getline(oFlujo, sLinea);) {
        // Searching backwards from position 0 can only match at the start of the line. The tab
        // makes the whole first column match, not just a prefix of a longer name.
        if (sLinea.rfind(sMedida + "\t", 0) == 0) {
            return sLinea;
        }
    }
    return "";
}

// Seed 5584 lasts 17 generations, its neighbours 41 or 51: the longest and the shortest
// runs differ, and are checked against the runs themselves.
TEST(Resumenes, LaCorridaMasLargaYLaMasCorta) {
    for (const auto& [iDesde, iHasta] : {std::pair{5570u, 5600u}, std::pair{5584u, 5590u}}) {
        SCOPED_TRACE(std::to_string(iDesde) + ".." + std::to_string(iHasta));
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> aLargos;  // length: count, first
        for (uint32_t s = iDesde; s <= iHasta; ++s) {
            auto& [iCantidad, iPrimera] =
                aLargos.try_emplace(GeneracionesDeLaSalida(s), 0, s).first->second;
            ++iCantidad;
            iPrimera = std::min(iPrimera, s);
        }
        ASSERT_GE(aLargos.size(), 2u);
        const auto Esperada = [](const char* sMedida, const auto& oLargo) {
            return std::string(sMedida) + "\t" + std::to_string(oLargo.first) + "\t" +
                   std::to_string(oLargo.second.first) + "\t" +
                   std::to_string(oLargo.second.second);
        };
        const SCorrida oCorrida = CorrerMundoSemilla("--resumen " + std::to_string(iDesde) + " " +
                                                     std::to_string(iHasta) + " --hilos 2");
        EXPECT_EQ(oCorrida.iEstado, 0);
        EXPECT_EQ(Linea(oCorrida.sSalida, "mas_larga"), Esperada("mas_larga", *aLargos.rbegin()));
        EXPECT_EQ(Linea(oCorrida.sSalida, "mas_corta"), Esperada("mas_corta", *aLargos.begin()));

        // Merged from its two halves, the summary names the same runs.
        const uint32_t iMitad = iDesde + (iHasta - iDesde) / 2;
        const std::string sPrimera = RutaTemporal(ksPrueba, "primera.tsv");
        const std::string sSegunda = RutaTemporal(ksPrueba, "segunda.tsv");
        EscribirFichero(sPrimera, CorrerMundoSemilla("--resumen " + std::to_string(iDesde) + " " +
                                                     std::to_string(iMitad))
                                      .sSalida);
        EscribirFichero(sSegunda, CorrerMundoSemilla("--resumen " + std::to_string(iMitad + 1) +
                                                     " " + std::to_string(iHasta))
                                      .sSalida);
        const SCorrida oUnido = CorrerMundoSemilla("--unir '" + sSegunda + "' '" + sPrimera + "'");
        EXPECT_EQ(oUnido.iEstado, 0);
        EXPECT_EQ(oUnido.sSalida, oCorrida.sSalida);
    }
}

// A summary with one bad line, in any column, is refused, naming the file and the line.
TEST(Resumenes, UnirRechazaCadaColumnaMala) {
    const std::string sBueno = CorrerMundoSemilla("--resumen 0 4").sSalida;
    const int iLineasBuenas = static_cast<int>(std::count(sBueno.begin(), sBueno.end(), '\n'));
    ASSERT_GT(iLineasBuenas, 5);
    const std::string aMalas[] = {
        "semillas\tfoo\t4\t0",     "semillas\ttodas\tx\t0",
        "semillas\ttodas\t4\t-1",  "semillas\ttodas\t4",
        "cambio\tx\t1\t0",         "cambio\t1\t1x\t0",
        "cambio\t1\t1\t",          "muerte\t\t1\t0",
        "generaciones\t51\t-1\t0", "generacion\t51\t1\t0",
        "mas_larga\t51\tx\t0",     "mas_corta\t17\t1\t4294967296",
        "cambio\t1\t1\t0\t0",      "",
    };
    const std::string sRuta = RutaTemporal(ksPrueba, "malo.tsv");
    const std::string sOtro = RutaTemporal(ksPrueba, "bueno.tsv");
    EscribirFichero(sOtro, sBueno);
    for (const std::string& sMala : aMalas) {
        // The bad line right after the header, and after the whole good summary.
        for (const bool bAlFinal : {false, true}) {
            SCOPED_TRACE("'" + sMala + (bAlFinal ? "' at the end" : "' first"));
            const size_t iTrasCabecera = sBueno.find('\n') + 1;
            const std::string sTexto = bAlFinal ? sBueno + sMala + "\n"
                                                : sBueno.substr(0, iTrasCabecera) + sMala + "\n" +
                                                      sBueno.substr(iTrasCabecera);
            EscribirFichero(sRuta, sTexto);
            const int iLinea = bAlFinal ? iLineasBuenas + 1 : 2;
            const SCorrida oCorrida = CorrerMundoSemilla("--unir '" + sOtro + "' '" + sRuta + "'");
            EXPECT_TRUE(EsRechazo(
                oCorrida, sRuta + " is not a summary: line " + std::to_string(iLinea) + " "));

            SResumen oResumen;
            std::string sError;
            EXPECT_FALSE(LeerResumen(sTexto, oResumen, sError));
            EXPECT_NE(sError.find("line " + std::to_string(iLinea) + " "), std::string::npos)
                << sError;
        }
    }
}

// Seed 0 said to run 9 generations, its ten organisms at -5 a generation: a summary that
// every check of its text passes, though the world of seed 0 runs 51. --unir computes that
// world again and refuses the summary, naming its row.
TEST(Resumenes, UnirRechazaUnResumenQueSuMundoDesmiente) {
    SResumen oFalso;
    oFalso.oSemillas = {1, 0};
    oFalso.aRangos = {{0, 0}};
    oFalso.aGeneraciones = {{9, {1, 0}}};
    oFalso.aCambios = {{-5, {10, 0}}};
    oFalso.aMuertes = {{9, {10, 0}}};
    oFalso.aUltimos = {{10, {1, 0}}};
    oFalso.aGanan = {{0, {1, 0}}};
    const std::string sFalso = RutaTemporal(ksPrueba, "falso.tsv");
    const std::string sOtro = RutaTemporal(ksPrueba, "otro.tsv");
    EscribirFichero(sFalso, EscribirResumen(oFalso));
    EscribirFichero(sOtro, CorrerMundoSemilla("--resumen 1 9").sSalida);
    EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sOtro + "' '" + sFalso + "'"),
                          sFalso + " line 4 names seed 0 as the lowest of generaciones 9, but the "
                                   "world of that seed gives generaciones 51"));
    // The true summary of seed 0 is merged with the other.
    EscribirFichero(sFalso, CorrerMundoSemilla("--resumen 0 0").sSalida);
    EXPECT_EQ(CorrerMundoSemilla("--unir '" + sOtro + "' '" + sFalso + "'").sSalida,
              CorrerMundoSemilla("--resumen 0 9").sSalida);
}

// Shards of positions of the cycle, as --unir merges them: where they meet, the summary of
// both; where they leave a gap, the gap said as positions; beside a summary of seeds or
// one that covers the same positions, refused with one line that names both files.
TEST(Resumenes, UnirLosTrozosDePosiciones) {
    const auto Trozo = [](const char* sNombre, const char* sPosiciones) {
        const std::string sRuta = RutaTemporal(ksPrueba, sNombre);
        EscribirFichero(
            sRuta,
            CorrerMundoSemilla(std::string("--resumen ") + sPosiciones + " --posiciones").sSalida);
        return sRuta;
    };
    const std::string sA = Trozo("a.tsv", "0 99"), sB = Trozo("b.tsv", "100 249"),
                      sC = Trozo("c.tsv", "400 499"), sAb = Trozo("ab.tsv", "0 249"),
                      sSolapa = Trozo("solapa.tsv", "90 120");
    const std::string sSemillas = RutaTemporal(ksPrueba, "semillas.tsv");
    EscribirFichero(sSemillas, CorrerMundoSemilla("--resumen 0 99").sSalida);

    const SCorrida oJuntos = CorrerMundoSemilla("--unir '" + sB + "' '" + sA + "'");
    EXPECT_EQ(oJuntos.iEstado, 0) << oJuntos.sErrores;
    EXPECT_EQ(oJuntos.sErrores, "");
    EXPECT_EQ(oJuntos.sSalida, LeerFichero(sAb));

    const SCorrida oHueco = CorrerMundoSemilla("--unir '" + sA + "' '" + sC + "'");
    EXPECT_EQ(oHueco.iEstado, 0) << oHueco.sErrores;
    EXPECT_TRUE(UnaLineaDeSemilla(oHueco.sErrores,
                                  "mundo-semilla: no summary covers positions 100 to 399: the "
                                  "merged summary lists the positions it covers"));
    EXPECT_EQ(Linea(oHueco.sSalida, "posiciones"), Linea(LeerFichero(sA), "posiciones"));

    EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sA + "' '" + sSolapa + "'"),
                          sSolapa + " line 3 covers positions 90 to 120, and " + sA +
                              " line 3 covers positions 0 to 99: a seed may be counted once "
                              "only"));
    EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sSemillas + "' '" + sA + "'"),
                          sA + " covers positions of the random source's cycle, and " + sSemillas +
                              " does not: summaries of positions merge only with one another"));
    EXPECT_TRUE(EsRechazo(CorrerMundoSemilla("--unir '" + sA + "' '" + sSemillas + "'"),
                          sSemillas +
                              " does not cover positions of the random source's cycle, "
                              "and " +
                              sA + " does: summaries of positions merge only with one another"));
}

}  // namespace
