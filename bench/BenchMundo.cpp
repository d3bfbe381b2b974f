// The system's hot paths under Google Benchmark: the evaluator on the texts of real
// worlds at the points where the runs evaluate them, a whole world, the generator and the
// survey's fast path; and, when the machine has muparser, its parse-and-evaluate of the
// same texts at the same points, as the reference a general-purpose library gives.
//
// Printing is discarded wherever a world is built or run. The evaluator's allocation
// counter counts every heap allocation the program makes during its evaluations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "apoyo/ContarAsignaciones.h"
#include "bench/Corpus.h"
#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "semilla/Corrida.h"

#ifdef MUNDO_MUPARSER
#include "bench/Referencia.h"
#endif

namespace {

// The least time of the repetitions: on a shared machine, the run least disturbed.
double Minimo(const std::vector<double>& aTiempos) {
    return *std::min_element(aTiempos.begin(), aTiempos.end());
}

constexpr TSegundos kiPrimeraSemilla = 0;
constexpr TSegundos kiUltimaSemilla = 99;

SCorpus& Corpus() {
    static SCorpus oCorpus = CorpusDeSemillas(kiPrimeraSemilla, kiUltimaSemilla);
    return oCorpus;
}

// One pass over the corpus per iteration, each text evaluated in place on a fresh
// evaluator, as CAmbiente::Valor and CMaterial::Reaccion do.
void BM_Evaluar(benchmark::State& oEstado) {
    SCorpus& oCorpus = Corpus();
    uint64_t iAsignaciones = 0;
    for (auto _ : oEstado) {
        const uint64_t iAntes = Asignaciones();
        for (const SEvaluacion& oEvaluacion : oCorpus.aEvaluaciones) {
            CEvaluador oEvaluador;
            benchmark::DoNotOptimize(oEvaluador.Evaluar(oCorpus.aTextos[oEvaluacion.iTexto].sTexto,
                                                        oEvaluacion.fX, oEvaluacion.fY));
        }
        iAsignaciones += Asignaciones() - iAntes;
    }
    const auto iEvaluaciones = static_cast<int64_t>(oEstado.iterations()) *
                               static_cast<int64_t>(oCorpus.aEvaluaciones.size());
    oEstado.SetItemsProcessed(iEvaluaciones);
    oEstado.counters["textos"] = static_cast<double>(oCorpus.aTextos.size());
    oEstado.counters["evaluaciones"] = static_cast<double>(oCorpus.aEvaluaciones.size());
    oEstado.counters["asignaciones_por_evaluar"] =
        static_cast<double>(iAsignaciones) / static_cast<double>(iEvaluaciones);
}
BENCHMARK(BM_Evaluar)->ComputeStatistics("min", Minimo);

// The zone texts of the corpus, each at its points (argument 0) or at exactly as many
// points as the argument: Evaluar at each point on a fresh evaluator, as the field at a
// single point does, or EvaluarEnPuntos at all of them at once (argument 1 of the pair, 0 or 1).
// Items are points.
void BM_ZonasEnPuntos(benchmark::State& oEstado) {
    SCorpus& oCorpus = Corpus();
    const auto iPuntos = static_cast<uint32_t>(oEstado.range(0));
    const bool bEnCarriles = oEstado.range(1) == 1;
    const std::vector<SZonaEnPuntos> aZonas = ZonasEnPuntos(oCorpus, iPuntos);
    size_t iTotal = 0;
    for (const SZonaEnPuntos& oZona : aZonas) {
        iTotal += oZona.afX.size();
    }
    std::vector<float> afValores(iTotal);
    for (auto _ : oEstado) {
        float* pValor = afValores.data();
        for (const SZonaEnPuntos& oZona : aZonas) {
            char* sTexto = oCorpus.aTextos[oZona.iTexto].sTexto;
            const auto iNumPuntos = static_cast<uint32_t>(oZona.afX.size());
            if (bEnCarriles) {
                CEvaluador oEvaluador;
                oEvaluador.EvaluarEnPuntos(sTexto, oZona.afX.data(), oZona.afY.data(), iNumPuntos,
                                           pValor);
            } else {
                for (uint32_t i = 0; i < iNumPuntos; ++i) {
                    CEvaluador oEvaluador;
                    pValor[i] = oEvaluador.Evaluar(sTexto, oZona.afX[i], oZona.afY[i]);
                }
            }
            pValor += iNumPuntos;
        }
        benchmark::DoNotOptimize(afValores.data());
        benchmark::ClobberMemory();
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()) *
                              static_cast<int64_t>(iTotal));
    oEstado.counters["textos"] = static_cast<double>(aZonas.size());
    oEstado.counters["puntos_por_texto"] =
        static_cast<double>(iTotal) / static_cast<double>(aZonas.size());
    oEstado.SetLabel(bEnCarriles ? "en carriles" : "punto a punto");
}
BENCHMARK(BM_ZonasEnPuntos)
    ->ArgsProduct({{0, 1, 2, 4, 6, 8}, {0, 1}})
    ->ComputeStatistics("min", Minimo);

#ifdef MUNDO_MUPARSER
// The same texts at the same points through the reference (bench/Referencia.h).
void BM_EvaluarMuparser(benchmark::State& oEstado) {
    const SCorpus& oCorpus = Corpus();
    CReferencia oReferencia(oCorpus);
    uint64_t iAsignaciones = 0;
    int64_t iErrores = 0;
    for (auto _ : oEstado) {
        const uint64_t iAntes = Asignaciones();
        for (const SEvaluacion& oEvaluacion : oCorpus.aEvaluaciones) {
            double dValor = 0.0;
            if (!oReferencia.EvaluarConMuparser(oEvaluacion, dValor)) {
                ++iErrores;
            }
            benchmark::DoNotOptimize(dValor);
        }
        iAsignaciones += Asignaciones() - iAntes;
    }
    const auto iEvaluaciones = static_cast<int64_t>(oEstado.iterations()) *
                               static_cast<int64_t>(oCorpus.aEvaluaciones.size());
    oEstado.SetItemsProcessed(iEvaluaciones);
    oEstado.counters["errores"] = static_cast<double>(iErrores);
    oEstado.counters["asignaciones_por_evaluar"] =
        static_cast<double>(iAsignaciones) / static_cast<double>(iEvaluaciones);
}
BENCHMARK(BM_EvaluarMuparser)->ComputeStatistics("min", Minimo);
#endif

// The world of seed 0 from set-up to the last survivors line.
void BM_MundoSemilla0(benchmark::State& oEstado) {
    CSalidaDescartada oSilencio;
    for (auto _ : oEstado) {
        benchmark::DoNotOptimize(CorrerSemilla(0));
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()));
}
BENCHMARK(BM_MundoSemilla0);

// One text per iteration from the pool of a zone (argument 0) or a material (1), drawing
// on from one seed.
void BM_Generador(benchmark::State& oEstado) {
    const bool bMaterial = oEstado.range(0) == 1;
    const SMezcla& oMezcla = bMaterial ? kMezclaMaterial : kMezclaZona;
    SembrarAzar(0);
    for (auto _ : oEstado) {
        CGenerador oGenerador;
        oGenerador.PrepararSimbolos(oMezcla.iNumDigitos, oMezcla.iNumX, oMezcla.iNumY,
                                    oMezcla.iNumParentesis);
        oGenerador.Generar(oMezcla.iNumDigitos, oMezcla.iNumX, oMezcla.iNumY,
                           oMezcla.iNumParentesis, kiLimiteDelMundo);
        benchmark::DoNotOptimize(oGenerador.m_sSalida);
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()));
    oEstado.SetLabel(bMaterial ? "material" : "zona");
}
BENCHMARK(BM_Generador)->Arg(0)->Arg(1);

// One text per iteration as a record's set-up writes it: the pool built once, the text
// written straight into the record's field.
void BM_GenerarTexto(benchmark::State& oEstado) {
    const bool bMaterial = oEstado.range(0) == 1;
    char sTexto[kiLongitudMaximaTexto + 1];
    SembrarAzar(0);
    for (auto _ : oEstado) {
        benchmark::DoNotOptimize(bMaterial ? GenerarTextoDeMaterial(sTexto)
                                           : GenerarTextoDeZona(sTexto));
        benchmark::DoNotOptimize(sTexto);
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()));
    oEstado.SetLabel(bMaterial ? "material" : "zona");
}
BENCHMARK(BM_GenerarTexto)->Arg(0)->Arg(1);

// The survey's fast path on one core, one seed after another: items per second are
// worlds per second per core.
void BM_ResumirSemilla(benchmark::State& oEstado) {
    TSegundos tSemilla = 0;
    for (auto _ : oEstado) {
        benchmark::DoNotOptimize(ResumirSemilla(tSemilla++));
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()));
}
BENCHMARK(BM_ResumirSemilla);

// The survey's path as its workers take it: seeds in a row, 64 at a time, eight worlds'
// materials set up at once where the processor has the lanes. Items per second are worlds
// per second per core.
void BM_ResumirSemillas(benchmark::State& oEstado) {
    constexpr uint32_t kiTanda = 64;
    SMundoResumido aResumenes[kiTanda];
    uint32_t iSemilla = 0;
    for (auto _ : oEstado) {
        ResumirSemillas(iSemilla, kiTanda, aResumenes);
        benchmark::DoNotOptimize(aResumenes);
        iSemilla += kiTanda;
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations() * kiTanda));
}
BENCHMARK(BM_ResumirSemillas);

}  // namespace

BENCHMARK_MAIN();
