// --donde and the page of a survey as a user runs them: the lines found equal the table's
// lines filtered by the test itself, the count said on standard error, the refusals and
// the failed writes; and the pages of --resumen and --unir carry the text forms as they
// print.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "semilla/Donde.h"
#include "simulation/CMundo.h"
#include "tests/ApoyoPaginas.h"
#include "tests/ApoyoProgramas.h"
#include "tests/ApoyoTabla.h"

namespace {

// The name of this file's scratch files.
const char* const ksPrueba = "donde";

// The header and the lines of a table that pfCumple keeps, and how many.
std::string Filtrada(const std::string& sTabla, const std::function<bool(const SFila&)>& pfCumple,
                     size_t& iCuantas) {
    // The first line is copied without being parsed, since LeerFila is meant for rows of seeds.
    // getline drops each newline, so it is put back to keep the result comparable byte for byte
    // with the program's output.
    std::istringstream oEntrada(sTabla);
    std::string sLinea, sTexto;
    std::getline(oEntrada, sLinea);
    sTexto = sLinea + "\n";
    // The count starts from zero here, whatever the caller held, and leaves the header out.
    iCuantas = 0;
    while (std::getline(oEntrada, sLinea)) {
        // The row is parsed only to decide; what is kept is the original text, so a difference in
        // formatting shows up as well as a wrong choice of rows.
        if (pfCumple(LeerFila(sLinea))) {
            sTexto += sLinea + "\n";
            ++iCuantas;
        }
    }
    return sTexto;
}

TEST(DondePrograma, EsLaTablaFiltrada) {
    struct SCaso {
        const char* sRango;
        const char* sCondicion;
        std::function<bool(const SFila&)> pfCumple;
    };
    const SCaso aCasos[] = {
        {"0 19999", "generaciones=17", [](const SFila& f) { return f.iGeneraciones == 17; }},
        {"0 1999", "cambio_3>0,muerte_3=51",
         [](const SFila& f) { return f.aCambio[3] > 0 && f.aMuerte[3] == 51; }},
        {"0 1999", "ganan=0", [](const SFila& f) { return f.Ganan() == 0; }},
        {"0 1999", "ultimos >= 3", [](const SFila& f) { return f.Ultimos() >= 3; }},
        {"1000 2999", "muerte_0!=41,cambio_9<=-3",
         [](const SFila& f) { return f.aMuerte[0] != 41 && f.aCambio[9] <= -3; }},
        {"2147482648 2147484647", "generaciones<51",
         [](const SFila& f) { return f.iGeneraciones < 51; }},
        {"4294965296 4294967295", "cambio_5>=3,ganan>4",
         [](const SFila& f) { return f.aCambio[5] >= 3 && f.Ganan() > 4; }},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sRango) + " " + oCaso.sCondicion);
        const SCorrida oTabla =
            CorrerMundoSemilla(std::string("--resumen ") + oCaso.sRango + " --tabla");
        ASSERT_EQ(oTabla.iEstado, 0);
        size_t iCuantas = 0;
        const std::string sEsperado = Filtrada(oTabla.sSalida, oCaso.pfCumple, iCuantas);
        const SCorrida oDonde = CorrerMundoSemilla(std::string("--resumen ") + oCaso.sRango +
                                                   " --donde '" + oCaso.sCondicion + "'");
        EXPECT_EQ(oDonde.iEstado, iCuantas > 0 ? 0 : 1);
        EXPECT_EQ(oDonde.sSalida, sEsperado);
        const std::string sRango(oCaso.sRango);
        const std::string sSemillas =
            std::to_string(std::stoull(sRango.substr(sRango.find(' '))) - std::stoull(sRango) + 1);
        // The count right after the program's name: "1 of" is not found inside "11 of".
        EXPECT_TRUE(UnaLineaDeSemilla(
            oDonde.sErrores, "mundo-semilla: " + std::to_string(iCuantas) + " of " + sSemillas +
                                 " seeds meet the condition"));
    }
}

// The rows of measure sMedida in the summary sResumen: value, count and lowest seed.
std::map<int64_t, std::pair<uint64_t, uint32_t>> Filas(const std::string& sResumen,
                                                       const std::string& sMedida) {
    std::map<int64_t, std::pair<uint64_t, uint32_t>> aFilas;
    std::istringstream oEntrada(sResumen);
    std::string sLinea;
    while (std::getline(oEntrada, sLinea)) {
        std::istringstream oCampos(sLinea);
        std::string sNombre;
        int64_t iValor = 0;
        std::pair<uint64_t, uint32_t> oCuenta;
        if (std::getline(oCampos, sNombre, '\t') && sNombre == sMedida &&
            oCampos >> iValor >> oCuenta.first >> oCuenta.second) {
            aFilas[iValor] = oCuenta;
        }
    }
    return aFilas;
}

// The ultimos and ganan rows of a summary are --donde's: for each value a world can give,
// as many worlds as it finds (twice as many with --parejas), the first of them the lowest
// seed, and no row where it finds none.
TEST(DondePrograma, LasFilasDeUltimosYGananSonLasDeDonde) {
    const struct {
        const char* sRango;
        bool bParejas;
    } aCasos[] = {{"0 2999", false}, {"2147482648 2147484647", false}, {"5000 6999", true}};
    for (const auto& oCaso : aCasos) {
        const std::string sRango(oCaso.sRango);
        const SCorrida oResumen =
            CorrerMundoSemilla("--resumen " + sRango + (oCaso.bParejas ? " --parejas" : ""));
        ASSERT_EQ(oResumen.iEstado, 0) << oResumen.sErrores;
        for (const uint32_t iColumna : {kiColumnaUltimos, kiColumnaGanan}) {
            const std::string sMedida = NombreDeColumna(iColumna);
            SCOPED_TRACE(sRango + " " + sMedida);
            const auto aFilas = Filas(oResumen.sSalida, sMedida);
            size_t iConFila = 0;
            for (int64_t v = MinimoDeColumna(iColumna); v <= MaximoDeColumna(iColumna); ++v) {
                const SCorrida oDonde = CorrerMundoSemilla("--resumen " + sRango + " --donde " +
                                                           sMedida + "=" + std::to_string(v));
                std::istringstream oLineas(oDonde.sSalida);
                std::string sLinea, sPrimera;
                size_t iLineas = 0;
                std::getline(oLineas, sLinea);  // the header
                while (std::getline(oLineas, sLinea)) {
                    sPrimera = iLineas++ == 0 ? sLinea.substr(0, sLinea.find('\t')) : sPrimera;
                }
                const auto it = aFilas.find(v);
                if (iLineas == 0) {
                    EXPECT_EQ(it, aFilas.end()) << v;
                    continue;
                }
                ++iConFila;
                ASSERT_NE(it, aFilas.end()) << v;
                EXPECT_EQ(it->second.first, (oCaso.bParejas ? 2 : 1) * iLineas) << v;
                EXPECT_EQ(std::to_string(it->second.second), sPrimera) << v;
            }
            EXPECT_EQ(iConFila, aFilas.size());
            EXPECT_GT(aFilas.size(), 3u);
        }
    }
}

TEST(DondePrograma, NingunaYLosHilos) {
    const SCorrida oNinguna = CorrerMundoSemilla("--resumen 0 999 --donde generaciones=10");
    EXPECT_EQ(oNinguna.iEstado, 1);
    EXPECT_EQ(oNinguna.sSalida.find('\n') + 1, oNinguna.sSalida.size());  // the header alone
    EXPECT_EQ(oNinguna.sErrores.rfind("mundo-semilla: 0 of 1000 seeds meet the condition", 0), 0u)
        << oNinguna.sErrores;
    const SCorrida oUno = CorrerMundoSemilla("--resumen 0 4999 --donde ganan=5 --hilos 1");
    ASSERT_EQ(oUno.iEstado, 0);
    for (const char* sHilos : {"--hilos 3", "--hilos=64", ""}) {
        EXPECT_EQ(
            CorrerMundoSemilla(std::string("--resumen 0 4999 --donde ganan=5 ") + sHilos).sSalida,
            oUno.sSalida)
            << sHilos;
    }
    EXPECT_EQ(CorrerMundoSemilla("--donde=ganan=5 --resumen 0 4999").sSalida, oUno.sSalida);
    EXPECT_EQ(CorrerMundoSemilla("--resumen 0 4999 --donde ' ganan = 5 '").sSalida, oUno.sSalida);
}

TEST(DondePrograma, RechazosDeUnaLinea) {
    struct SCaso {
        const char* sArgumentos;
        const char* sMensaje;
    };
    const SCaso aCasos[] = {
        {"--resumen 0 4294967295 --donde generacion=17", "unknown column \"generacion\""},
        {"--resumen 0 4294967295 --donde generaciones=", "has no value after its operator"},
        {"--resumen 0 4294967295 --donde ganan=11", "11 is out of range (ganan is 0 to 10"},
        {"--resumen 0 4294967295 --donde 'ganan=1,generaciones'", "has no operator"},
        {"--resumen 0 4294967295 --donde ''", "the condition is empty"},
        {"--resumen 0 4294967295 --donde", "--donde"},
        {"--resumen 0 9 --donde ganan=1 --tabla", "--donde"},
        {"--resumen 0 9 --donde ganan=1 --parejas", "--donde"},
        {"--resumen 0 9 --donde ganan=1 --html", "--donde"},
        {"--unir a.tsv --donde ganan=1", "--donde"},
        {"5 --donde ganan=1", "--donde"},
        {"--resumen 0 9 --tabla --html", "--html"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sArgumentos);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla(oCaso.sArgumentos), oCaso.sMensaje));
    }
}

TEST(DondePrograma, ParaEnLaPrimeraEscrituraFallida) {
    // Every seed matches the first condition, none of the range the second: the header's
    // failed write stops the walk before any seed, and no count of them is said.
    for (const char* sCondicion : {"generaciones>=9", "generaciones=9"}) {
        SCOPED_TRACE(sCondicion);
        const SCorrida oLlena = CorrerMundoSemilla("--resumen 0 199999 --donde '" +
                                                   std::string(sCondicion) + "' >/dev/full");
        EXPECT_EQ(oLlena.iEstado, 2);
        EXPECT_EQ(oLlena.sErrores,
                  "mundo-semilla: cannot write the output: No space left on device\n");
    }
    // A closed pipe stops it too: every seed matches, and all but one seed would take
    // minutes (every seed's lines come out only once they are all found and sorted, so the
    // walk that writes as it goes is one seed short of them).
    const SCorrida oTubo = CorrerPrograma(
        "/bin/sh", std::string("-c '\"") + MUNDO_SEMILLA +
                       "\" --resumen 0 4294967294 --donde \"ganan>=0\" | head -c 1000'");
    EXPECT_EQ(oTubo.iEstado, 0);
    EXPECT_EQ(oTubo.sSalida.size(), 1000u);
}

TEST(DondePrograma, LasPaginasLlevanElResumenTalCual) {
    const SCorrida oResumen = CorrerMundoSemilla("--resumen 0 2999");
    const SCorrida oPagina = CorrerMundoSemilla("--html --resumen 0 2999 --hilos 3");
    ASSERT_EQ(oPagina.iEstado, 0) << oPagina.sErrores;
    EXPECT_EQ(oPagina.sErrores, "");
    EXPECT_FALSE(oResumen.sSalida.empty());
    EXPECT_EQ(ResumenIncrustado(oPagina.sSalida), oResumen.sSalida);
    EXPECT_EQ(oPagina.sSalida.rfind("<!DOCTYPE html>", 0), 0u);

    const SCorrida oParejas = CorrerMundoSemilla("--resumen 0 999 --parejas");
    EXPECT_EQ(ResumenIncrustado(CorrerMundoSemilla("--resumen 0 999 --parejas --html").sSalida),
              oParejas.sSalida);

    const std::string sA = RutaTemporal(ksPrueba, "a.tsv"), sB = RutaTemporal(ksPrueba, "b.tsv");
    EscribirFichero(sA, CorrerMundoSemilla("--resumen 0 999").sSalida);
    EscribirFichero(sB, CorrerMundoSemilla("--resumen 2000 2999").sSalida);
    const SCorrida oUnion = CorrerMundoSemilla("--unir '" + sA + "' '" + sB + "'");
    const SCorrida oUnionPagina = CorrerMundoSemilla("--unir '" + sA + "' '" + sB + "' --html");
    EXPECT_EQ(oUnionPagina.iEstado, 0);
    EXPECT_EQ(ResumenIncrustado(oUnionPagina.sSalida), oUnion.sSalida);
    // The gap is said on standard error as the text form says it.
    EXPECT_EQ(oUnionPagina.sErrores, oUnion.sErrores);
    EXPECT_NE(oUnion.sErrores.find("no summary covers seeds 1000 to 1999"), std::string::npos);
}

TEST(DondePrograma, LasPaginasParanEnLaEscrituraFallida) {
    for (const char* sOrden : {"--resumen 0 99 --html", "--resumen 0 99 --parejas --html"}) {
        SCOPED_TRACE(sOrden);
        EXPECT_TRUE(EsRechazo(CorrerMundoSemilla(std::string(sOrden) + " >/dev/full"),
                              "cannot write the output: No space left on device"));
    }
}

}  // namespace
