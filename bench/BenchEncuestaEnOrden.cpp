// The survey in the random source's order on one core, to set beside BM_ResumirSemillas
// (bench_mundo): one set of caches for the whole walk, as a block of the whole space's
// survey holds them, so that items per second are worlds per second per core once the
// caches are filled.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "semilla/Corrida.h"
#include "semilla/EncuestaEnOrden.h"

namespace {

// The share of lookups of a cache that found their entry.
double Tasa(const SAciertos& o) {
    const uint64_t iTotal = o.iAciertos + o.iFallos;
    return iTotal == 0 ? 0.0 : static_cast<double>(o.iAciertos) / static_cast<double>(iTotal);
}

void BM_EncuestaEnOrden(benchmark::State& oEstado) {
    constexpr int64_t kiTanda = 64;
    CEncuestaEnOrden oEncuesta;
    uint32_t iSemilla = 0;
    for (auto _ : oEstado) {
        RecorrerCiclo(oEncuesta, iSemilla, uint64_t{kiTanda},
                      [](uint32_t /*iSemilla*/, const SMundoResumido& oMundo) {
                          benchmark::DoNotOptimize(oMundo);
                      });
        iSemilla = EstadoTrasPasos(iSemilla, uint64_t{kiTanda});
    }
    oEstado.SetItemsProcessed(oEstado.iterations() * kiTanda);
    const SAciertosEncuesta o = oEncuesta.Aciertos();
    oEstado.counters["zonas"] = Tasa(o.oZonas);
    oEstado.counters["materiales"] = Tasa(o.oMateriales);
    oEstado.counters["elecciones"] = Tasa(o.oElecciones);
    oEstado.counters["valores"] = Tasa(o.oValores);
    oEstado.counters["reacciones"] = Tasa(o.oReacciones);
    oEstado.counters["mundos"] = Tasa(o.oMundos);
}
BENCHMARK(BM_EncuestaEnOrden);

}  // namespace

BENCHMARK_MAIN();
