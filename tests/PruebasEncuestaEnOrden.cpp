// The survey in the random source's order: the jump along the cycle, and the cached
// survey held to ResumirSemilla world by world, whatever its caches keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Azar.h"
#include "semilla/Corrida.h"
#include "semilla/Donde.h"
#include "semilla/Encuesta.h"
#include "semilla/EncuestaEnOrden.h"
#include "semilla/Filtrar.h"
#include "tests/ApoyoPruebas.h"

namespace {

TEST(EstadoTrasPasos, EsLaSumaDeSusPasos) {
    const uint32_t aEstados[] = {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu};
    const uint64_t aPasos[] = {0, 1, 2, 3, 7, 64, 1000, 4097};
    for (uint32_t iEstado : aEstados) {
        for (uint64_t iPasos : aPasos) {
            EXPECT_EQ(EstadoTrasPasos(iEstado, iPasos),
                      EstadoAzarTras(iEstado, static_cast<uint32_t>(iPasos)))
                << iEstado << " after " << iPasos;
        }
        // The whole cycle comes back; half of it changes bit 31 alone, so that 2^31
        // positions in a row hold one seed of each pair {S, S + 2^31}.
        EXPECT_EQ(EstadoTrasPasos(iEstado, uint64_t{1} << 32), iEstado);
        EXPECT_EQ(EstadoTrasPasos(iEstado, uint64_t{1} << 31), iEstado ^ 0x80000000u);
        const uint64_t iMucho = (uint64_t{1} << 32) - 5;
        EXPECT_EQ(EstadoTrasPasos(EstadoTrasPasos(iEstado, iMucho), 5), iEstado);
    }
}

// The worlds of iNum positions of the cycle from iSemilla, each held to ResumirSemilla.
void CompararVentana(CEncuestaEnOrden& oEncuesta, uint32_t iSemilla, uint64_t iNum) {
    uint64_t iPosicion = 0;
    RecorrerCiclo(oEncuesta, iSemilla, iNum,
                  [&iPosicion, iSemilla](uint32_t iSemillaMundo, const SMundoResumido& oMundo) {
                      ASSERT_TRUE(oMundo == ResumirSemilla(iSemillaMundo))
                          << "seed " << iSemillaMundo << ", position " << iPosicion << " from "
                          << iSemilla;
                      ++iPosicion;
                  });
    EXPECT_EQ(iPosicion, iNum);
}

// Each cache's lookups that computed their entry: past the slots there are, some entry was
// thrown away for another.
uint64_t Fallos(const SAciertosEncuesta& o) {
    return o.oZonas.iFallos + o.oMateriales.iFallos + o.oElecciones.iFallos + o.oValores.iFallos +
           o.oReacciones.iFallos + o.oMundos.iFallos;
}

// The cached survey as its caches are sized for the whole space, and with caches of a few
// slots, so that entries a world asked for leave while it is still being surveyed: windows
// that start anywhere, one across seed 0 (after 2^32 - 1 positions comes the first again)
// and one across the seeds whose bit 31 has just changed. With one slot of whole worlds,
// the two worlds surveyed together always share it.
TEST(EncuestaEnOrden, EsResumirSemillaDeCadaPosicion) {
    struct SCaso {
        uint32_t iSemilla;
        uint64_t iNum;
    };
    const SCaso aCasos[] = {{0, 1500},
                            {3000000000u, 701},
                            {EstadoTrasPasos(0, (uint64_t{1} << 32) - 250), 500},
                            {EstadoTrasPasos(7, (uint64_t{1} << 31) - 100), 200}};
    const SCapacidades oMinimas{1, 2, 1, 2, 2, 1};
    const SCapacidades oUnMundo{1, 2, 1, 2, 2, 0};
    for (const SCapacidades& oCapacidades : {SCapacidades{}, oMinimas, oUnMundo}) {
        CEncuestaEnOrden oEncuesta(oCapacidades);
        for (const SCaso& oCaso : aCasos) {
            CompararVentana(oEncuesta, oCaso.iSemilla, oCaso.iNum);
        }
        EXPECT_GT(Fallos(oEncuesta.Aciertos()), oEncuesta.Bytes() / 64);
    }
}

// Seeds in no order of the cycle, through caches full of other worlds: a run of numbers
// around 25264, whose fifth material's draws pick a parenthesis with twenty open, and the
// last seeds before 2^32.
TEST(EncuestaEnOrden, EsResumirSemillaDeSemillasSueltas) {
    CEncuestaEnOrden oEncuesta;
    CompararVentana(oEncuesta, 99, 300);
    for (uint32_t iSemilla : {25257u, 25264u, 25270u, 4294967290u, 4294967295u, 0u, 25264u}) {
        for (uint32_t i = 0; i < 8; ++i) {
            ASSERT_TRUE(oEncuesta.Resumir(iSemilla + i) == ResumirSemilla(iSemilla + i))
                << iSemilla + i;
        }
    }
}

// The survey of positions counts each world for both seeds of its pair, under the lower,
// whatever the threads and blocks: held to the summary of the seeds themselves, each world
// by ResumirSemilla. A start just before seed 0's position in the cycle, and a count that
// is no multiple of the blocks.
TEST(ResumirCiclo, CuentaLasDosSemillasDeCadaPosicion) {
    const uint32_t iSemilla = EstadoTrasPasos(0, (uint64_t{1} << 31) - 700);
    constexpr uint64_t kiNum = 2500;
    SResumen oEsperado;
    uint32_t s = iSemilla;
    for (uint64_t i = 0; i < kiNum; ++i, s = SiguienteEstadoAzar(s)) {
        const SMundoResumido oMundo = ResumirSemilla(s);
        oEsperado.Agregar(s & kiBitsDeRegistro, oMundo);
        oEsperado.Agregar(s | ~kiBitsDeRegistro, oMundo);
    }
    for (uint32_t iHilos : {1u, 3u}) {
        uint64_t iAvance = 0;
        const SResumen oResumen = ResumirCiclo(
            iSemilla, kiNum, iHilos, [&iAvance](uint64_t i) { iAvance = i; }, 333);
        EXPECT_TRUE(oResumen == oEsperado) << iHilos << " threads";
        EXPECT_EQ(iAvance, 2 * kiNum);
    }
}

// The filter in the source's order gives the lines a filter of the seeds themselves would:
// both seeds of every pair whose world meets the condition, the lower ones ascending and
// then their partners, whatever the threads and blocks; nothing when more worlds meet it
// than it may hold; a stop where the lines cannot be written.
TEST(FiltrarCiclo, DaLasLineasDeLasSemillasEnOrden) {
    SCondicion oCondicion;
    std::string sError;
    ASSERT_TRUE(LeerCondicion("generaciones<51", oCondicion, sError)) << sError;
    const uint32_t iSemilla = 4000000000u;
    constexpr uint64_t kiNum = 3000;
    std::vector<uint32_t> aBajas;
    uint32_t s = iSemilla;
    for (uint64_t i = 0; i < kiNum; ++i, s = SiguienteEstadoAzar(s)) {
        if (Cumple(oCondicion, ResumirSemilla(s))) {
            aBajas.push_back(s & kiBitsDeRegistro);
        }
    }
    std::sort(aBajas.begin(), aBajas.end());
    ASSERT_GT(aBajas.size(), 10u);
    std::string sEsperado;
    for (uint32_t iMas : {0u, ~kiBitsDeRegistro}) {
        for (uint32_t iBaja : aBajas) {
            sEsperado += LineaTabla(iBaja + iMas, ResumirSemilla(iBaja + iMas));
        }
    }
    const auto fNada = [](uint64_t) {};
    for (uint32_t iHilos : {1u, 4u}) {
        std::string sLineas;
        const auto oFiltrado = FiltrarCiclo(
            iSemilla, kiNum, iHilos, oCondicion,
            [&sLineas](const std::string& sTexto) {
                sLineas += sTexto;
                return true;
            },
            fNada, aBajas.size(), 256);
        ASSERT_TRUE(oFiltrado.has_value());
        EXPECT_EQ(sLineas, sEsperado);
        EXPECT_EQ(oFiltrado->iHallados, 2 * aBajas.size());
        EXPECT_TRUE(oFiltrado->bCompleto);
    }
    const auto fTodo = [](const std::string&) { return true; };
    EXPECT_FALSE(FiltrarCiclo(iSemilla, kiNum, 2, oCondicion, fTodo, fNada, aBajas.size() - 1, 256)
                     .has_value());
    const auto oParado = FiltrarCiclo(
        iSemilla, kiNum, 2, oCondicion, [](const std::string&) { return false; }, fNada,
        aBajas.size(), 256);
    ASSERT_TRUE(oParado.has_value());
    EXPECT_FALSE(oParado->bCompleto);
}

}  // namespace
