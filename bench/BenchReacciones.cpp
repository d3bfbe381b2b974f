// The survey's reactions from the draws on one core: the (behaviour, stimulus) pairs of the
// organisms of real worlds, each world's fifty at the field at their points, one by one by
// ReaccionSorteada (argument 0) or as many at a time as the argument says in lanes by
// ReaccionesEnCarriles.
// Items are reactions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Plataforma.h"
#include "expressions/ReaccionesEnCarriles.h"
#include "simulation/MundoEncuestado.h"

namespace {

struct SPares {
    std::vector<SComportamientoSorteado> aComportamientos;
    std::vector<float> afEstimulos;
};

// The pairs of the worlds of seeds 0 to 199, in the order their organisms take them.
const SPares& Pares() {
    static const SPares koPares = [] {
        SPares o;
        CSalidaDescartada oSilencio;
        for (uint32_t s = 0; s < 200; ++s) {
            SMundoEncuestado oEncuestado;
            PoblarSinTextos(oEncuestado, s);
            CMundo& oMundo = oEncuestado.oMundo;
            for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
                for (uint32_t iMaterial : oMundo.m_aOrganismos[i].m_iMateriales) {
                    const CMaterial& oMaterial = oMundo.m_aMateriales[iMaterial];
                    o.aComportamientos.push_back(oEncuestado.aSorteados[iMaterial]);
                    o.afEstimulos.push_back(oMundo.Campo(oMaterial.m_iPosX, oMaterial.m_iPosY));
                }
            }
        }
        return o;
    }();
    return koPares;
}

void BM_Reacciones(benchmark::State& oEstado) {
    const SPares& oPares = Pares();
    const auto iJuntas = static_cast<uint32_t>(oEstado.range(0));
    const auto iNum = static_cast<uint32_t>(oPares.afEstimulos.size()) / kiMaxReaccionesJuntas *
                      kiMaxReaccionesJuntas;
    std::vector<const SComportamientoSorteado*> apComportamientos(iNum);
    for (uint32_t p = 0; p < iNum; ++p) {
        apComportamientos[p] = &oPares.aComportamientos[p];
    }
    std::vector<int32_t> aiReacciones(iNum);
    for (auto _ : oEstado) {
        if (iJuntas == 0) {
            for (uint32_t p = 0; p < iNum; ++p) {
                aiReacciones[p] =
                    ReaccionSorteada(oPares.aComportamientos[p], oPares.afEstimulos[p]);
            }
        } else {
            for (uint32_t p = 0; p < iNum; p += iJuntas) {
                ReaccionesEnCarriles(&apComportamientos[p], &oPares.afEstimulos[p],
                                     std::min(iJuntas, iNum - p), &aiReacciones[p]);
            }
        }
        benchmark::DoNotOptimize(aiReacciones.data());
        benchmark::ClobberMemory();
    }
    oEstado.SetItemsProcessed(static_cast<int64_t>(oEstado.iterations()) * iNum);
    oEstado.SetLabel(iJuntas == 0 ? "una a una" : "en carriles");
}
// 50: a world's reactions, as the survey asks for them.
BENCHMARK(BM_Reacciones)->Arg(0)->Arg(8)->Arg(16)->Arg(32)->Arg(50)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
