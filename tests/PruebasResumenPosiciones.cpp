// Summaries of positions of the random source's cycle: the seeds a position holds and the
// position of a seed, the survey of a run of positions held to the worlds of the seeds
// they hold, its shards merged into it, and the rows that say what it covers, read and
// checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Azar.h"
#include "semilla/Encuesta.h"
#include "semilla/EncuestaEnOrden.h"
#include "semilla/FormatoResumen.h"
#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"
#include "tests/ApoyoResumen.h"

namespace {

const auto SinAvance = [](uint64_t) {};

// The seed at each position agrees with a walk of the source from seed 0, and the position
// of each seed of the walk, and of its partner, is where the walk met it.
TEST(Posiciones, SonLasDelCicloDesdeLaSemilla0) {
    uint32_t iEstado = 0;
    for (uint32_t k = 0; k < 50000; ++k) {
        ASSERT_EQ(SemillaDePosicion(k), iEstado & kiBitsDeRegistro) << k;
        ASSERT_EQ(PosicionDeSemilla(iEstado), k) << k;
        ASSERT_EQ(PosicionDeSemilla(iEstado ^ 0x80000000u), k) << k;
        iEstado = SiguienteEstadoAzar(iEstado);
    }
    // Far positions, and the cycle's half: the state 2^31 steps on is the partner.
    for (const uint64_t k : {uint64_t{1} << 20, uint64_t{123456789}, uint64_t{kiUltimaPosicion},
                             uint64_t{kiUltimaPosicion} - 1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PosicionDeSemilla(SemillaDePosicion(k)), k);
        EXPECT_EQ(EstadoTrasPasos(0, k + kiMitadDeSemillas), EstadoTrasPasos(0, k) ^ 0x80000000u);
    }
    EXPECT_EQ(SemillaDePosicion(0), 0u);
    EXPECT_EQ(SemillaDePosicion(1), 2531011u);
}

// The summary of positions by the plain path: each position's seeds walked one by one, the
// world of each surveyed alone and counted for both seeds of its pair.
SResumen PorSusSemillas(uint32_t iDesde, uint32_t iHasta) {
    SResumen oResumen;
    uint32_t iEstado = EstadoTrasPasos(0, iDesde);
    for (uint64_t k = iDesde; k <= iHasta; ++k) {
        const uint32_t iSemilla = iEstado & kiBitsDeRegistro;
        const SMundoResumido oMundo = ResumirSemilla(iSemilla);
        oResumen.Agregar(iSemilla, oMundo);
        oResumen.Agregar(iSemilla | 0x80000000u, oMundo);
        iEstado = SiguienteEstadoAzar(iEstado);
    }
    oResumen.aPosiciones = {{iDesde, iHasta}};
    return oResumen;
}

// Positions surveyed in the source's order are the worlds of the seeds they hold, and the
// summary of sixteen shards of them, merged in any order, is that of the whole run of
// positions, byte for byte, as the atlas merges its shards.
TEST(Posiciones, LosTrozosSonLaEncuestaDeSusSemillas) {
    constexpr uint32_t kiDesde = 1000003, kiCuantas = 1 << 14, kiTrozos = 16;
    constexpr uint32_t kiHasta = kiDesde + kiCuantas - 1;
    const SResumen oEntero = ResumirPosiciones(kiDesde, kiHasta, 3, SinAvance);
    EXPECT_TRUE(oEntero == PorSusSemillas(kiDesde, kiHasta));
    EXPECT_EQ(oEntero.oSemillas.iCantidad, 2 * uint64_t{kiCuantas});
    std::vector<std::string> aTrozos;
    for (uint32_t i = 0; i < kiTrozos; ++i) {  // as the atlas cuts a plan: i * N / T
        const uint32_t iDesde = kiDesde + i * kiCuantas / kiTrozos;
        const uint32_t iHasta = kiDesde + (i + 1) * kiCuantas / kiTrozos - 1;
        aTrozos.push_back(EscribirResumen(ResumirPosiciones(iDesde, iHasta, 2, SinAvance)));
    }
    std::reverse(aTrozos.begin() + 4, aTrozos.end());
    SResumen oUnido;
    std::string sError;
    for (const std::string& sTrozo : aTrozos) {
        ASSERT_TRUE(LeerResumen(sTrozo, oUnido, sError)) << sError;
    }
    EXPECT_EQ(EscribirResumen(oUnido), EscribirResumen(oEntero));
    EXPECT_TRUE(Huecos(oUnido).empty());
}

// Hand-made counts for the merge alone, which does not hold them to their worlds.
SResumen DePosiciones(std::vector<SRango> aPosiciones) {
    SResumen o;
    for (const SRango& oPosiciones : aPosiciones) {
        o.oSemillas.Unir({2 * oPosiciones.Semillas(), SemillaDePosicion(oPosiciones.iDesde)});
    }
    o.aGeneraciones[51] = o.oSemillas;
    o.aPosiciones = std::move(aPosiciones);
    return o;
}

// Shards of positions merge where they meet or leave gaps, are refused where they overlap
// or beside a summary of seeds, and together make every seed when they are the whole cycle.
// NOLINTNEXTLINE(readability-function-size): a table of merges and their outcomes.
TEST(Posiciones, LaUnionCuentaCadaPosicionUnaVez) {
    struct SCaso {
        const char* sNombre;
        SResumen oTotal, oNuevo;
        std::vector<SRango> aPosiciones, aRangos;  // of the merge, when it is made
        const char* sError;
    };
    SResumen oSemillas;
    oSemillas.oSemillas = {10, 0};
    oSemillas.aRangos = {{0, 9}};
    SResumen oSinCobertura = oSemillas;
    oSinCobertura.aRangos.clear();
    const SCaso aCasos[] = {
        {"meeting", DePosiciones({{0, 99}}), DePosiciones({{100, 199}}), {{0, 199}}, {}, ""},
        {"with a gap",
         DePosiciones({{0, 99}}),
         DePosiciones({{300, 399}}),
         {{0, 99}, {300, 399}},
         {},
         ""},
        {"filling a gap",
         DePosiciones({{0, 99}, {300, 399}}),
         DePosiciones({{100, 299}}),
         {{0, 399}},
         {},
         ""},
        {"the whole cycle",
         DePosiciones({{0, 999}, {5000, kiUltimaPosicion}}),
         DePosiciones({{1000, 4999}}),
         {},
         {{0, UINT32_MAX}},
         ""},
        {"overlapping",
         DePosiciones({{0, 99}}),
         DePosiciones({{99, 150}}),
         {},
         {},
         "it covers positions 99-150, some of which are counted already"},
        {"inside",
         DePosiciones({{0, 199}}),
         DePosiciones({{20, 30}}),
         {},
         {},
         "it covers positions 20-30, some of which are counted already"},
        {"after seeds",
         oSemillas,
         DePosiciones({{0, 9}}),
         {},
         {},
         "it covers positions of the random source's cycle, and the summaries before it do "
         "not"},
        {"before seeds",
         DePosiciones({{0, 9}}),
         oSemillas,
         {},
         {},
         "it does not cover positions of the random source's cycle, and the summaries before "
         "it do"},
        {"before a summary without ranges",
         DePosiciones({{0, 9}}),
         oSinCobertura,
         {},
         {},
         "summaries of positions merge only with one another"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        SResumen oTotal = oCaso.oTotal;
        std::string sError;
        const bool bUnido = AgregarResumen(oTotal, oCaso.oNuevo, sError);
        EXPECT_EQ(bUnido, std::string(oCaso.sError).empty()) << sError;
        if (!bUnido) {
            EXPECT_NE(sError.find(oCaso.sError), std::string::npos) << sError;
            EXPECT_TRUE(oTotal == oCaso.oTotal);
            continue;
        }
        EXPECT_TRUE(oTotal.aPosiciones == oCaso.aPosiciones);
        EXPECT_TRUE(oTotal.aRangos == oCaso.aRangos);
        EXPECT_EQ(oTotal.oSemillas.iCantidad,
                  oCaso.oTotal.oSemillas.iCantidad + oCaso.oNuevo.oSemillas.iCantidad);
    }
}

// The positions rows of a real survey, altered: each fault refused, naming its line.
// NOLINTNEXTLINE(readability-function-size): a table of texts and their messages.
TEST(Posiciones, RechazaLasFilasQueNoDicenSusSemillas) {
    const SResumen oBueno = ResumirPosiciones(100, 199, 2, SinAvance);
    const std::string sBueno = EscribirResumen(oBueno);
    const std::string sFila = "posiciones\t100-199\t200\t" + std::to_string(SemillaDePosicion(100));
    ASSERT_NE(sBueno.find(sFila + "\n"), std::string::npos) << sBueno;
    // The position of the lowest seed, which every histogram's first rows name.
    const uint32_t iPrimera = PosicionDeSemilla(oBueno.oSemillas.iPrimeraSemilla);
    ASSERT_GT(iPrimera, 100u);
    ASSERT_LT(iPrimera, 199u);
    const auto Alterado = [&](auto pfCambiar) {
        SResumen o = oBueno;
        pfCambiar(o);
        return EscribirResumen(o);
    };
    const auto ConFila = [&](const std::string& sOtra) {
        std::string s = sBueno;
        s.replace(s.find(sFila), sFila.size(), sOtra);
        return s;  // its checksum no longer holds: the row is refused before it is reached
    };
    struct SCaso {
        const char* sNombre;
        std::string sTexto;
        std::string sMensaje;
    };
    const SCaso aCasos[] = {
        {"a seed count not two a position",
         ConFila("posiciones\t100-199\t199\t" + std::to_string(SemillaDePosicion(100))),
         "line 3 is not a line of a summary: positions 100-199 hold 200 seeds"},
        {"another first seed", ConFila("posiciones\t100-199\t200\t100"),
         "line 3 is not a line of a summary: positions 100-199 hold 200 seeds, and the first "
         "holds seed " +
             std::to_string(SemillaDePosicion(100))},
        {"past the cycle's last position",
         ConFila("posiciones\t100-2147483648\t200\t" + std::to_string(SemillaDePosicion(100))),
         "line 3 is not a line"},
        {"backwards",
         ConFila("posiciones\t199-100\t200\t" + std::to_string(SemillaDePosicion(100))),
         "line 3 is not a line"},
        {"touching rows", Alterado([](SResumen& o) {
             o.aPosiciones = {{100, 149}, {150, 199}};
         }),
         "line 4 is out of place: positions come in ascending order, apart"},
        {"the whole cycle", Alterado([](SResumen& o) {
             o.aPosiciones = {{0, kiUltimaPosicion}};
         }),
         "line 3 covers every position of the cycle, which is every seed"},
        {"ranges and positions", Alterado([](SResumen& o) {
             o.aRangos = {{0, 199}};
         }),
         "line 4 follows rango rows: a summary covers ranges of seeds or positions of the "
         "cycle, not both"},
        {"positions holding more seeds", Alterado([](SResumen& o) {
             o.aPosiciones = {{100, 199}, {300, 300}};
         }),
         "line 2 counts 200 seeds, but its positions hold 202"},
        {"positions without the lowest seed's", Alterado([iPrimera](SResumen& o) {
             o.aPosiciones = {{100, iPrimera - 1}, {iPrimera + 1, 199}, {300, 300}};
         }),
         "lies outside its positions (its pair is at position " + std::to_string(iPrimera) + ")"},
        {"without its closing row", sBueno.substr(0, sBueno.rfind("fin\t")), "no closing row came"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        ExigirResumenRechazado(oCaso.sTexto, oCaso.sMensaje);
    }
    SResumen oLeido;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sBueno, oLeido, sError)) << sError;
    EXPECT_TRUE(oLeido == oBueno);
}

// The positions of the whole cycle are the survey of every seed: its summary says so as the
// survey of every seed does, with no positions row.
TEST(Posiciones, LasDeTodoElCicloSonTodasLasSemillas) {
    SResumen oTotal = DePosiciones({{0, 9}});
    std::string sError;
    ASSERT_TRUE(AgregarResumen(oTotal, DePosiciones({{10, kiUltimaPosicion}}), sError)) << sError;
    const std::string sTexto = EscribirResumen(oTotal);
    EXPECT_NE(sTexto.find("\nrango\t0-4294967295\t4294967296\t0\n"), std::string::npos) << sTexto;
    EXPECT_EQ(sTexto.find("posiciones"), std::string::npos) << sTexto;
    EXPECT_EQ(oTotal.oSemillas.iCantidad, kiTodasLasSemillas);
}

}  // namespace
