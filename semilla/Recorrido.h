#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// A block of consecutive seeds, both ends included. Ends are 64-bit so that a range can
// end at the last 32-bit seed without wrapping.
struct SBloque {
    uint64_t iDesde;
    uint64_t iHasta;
};

constexpr uint64_t kiSemillasPorBloque = 1024;
constexpr uint64_t kiBloquesPorHiloYLote = 8;

// Cuts [iDesde, iHasta] into blocks, computes pfTrabajar(block) for each on iHilos
// threads and hands the results to pfEntregar(result) on the calling thread, in the order
// of the blocks, whatever the number of threads. Works in batches of a few blocks per
// thread, so that only one batch of results is held at a time; pfAvance(seeds done) is
// called after every batch.
template <class TResultado, class FTrabajar, class FEntregar, class FAvance>
void RecorrerEnOrden(uint64_t iDesde, uint64_t iHasta, uint32_t iHilos, FTrabajar pfTrabajar,
                     FEntregar pfEntregar, FAvance pfAvance) {
    iHilos = std::max(iHilos, 1u);
    const uint64_t iBloquesPorLote = iHilos * kiBloquesPorHiloYLote;
    std::vector<TResultado> aResultados;
    for (uint64_t iLote = iDesde; iLote <= iHasta;) {
        std::vector<SBloque> aBloques;
        for (; iLote <= iHasta && aBloques.size() < iBloquesPorLote; iLote += kiSemillasPorBloque) {
            aBloques.push_back({iLote, std::min(iHasta, iLote + kiSemillasPorBloque - 1)});
        }
        aResultados.assign(aBloques.size(), TResultado{});
        std::atomic<size_t> iSiguiente{0};
        auto Trabajar = [&] {
            for (size_t i; (i = iSiguiente.fetch_add(1)) < aBloques.size();) {
                aResultados[i] = pfTrabajar(aBloques[i]);
            }
        };
        std::vector<std::thread> aHilos;
        const size_t iNumHilos = std::min<size_t>(iHilos, aBloques.size());
        for (size_t h = 1; h < iNumHilos; ++h) {
            aHilos.emplace_back(Trabajar);
        }
        Trabajar();  // the calling thread works too
        for (std::thread& oHilo : aHilos) {
            oHilo.join();
        }
        for (TResultado& oResultado : aResultados) {
            pfEntregar(std::move(oResultado));
        }
        pfAvance(aBloques.back().iHasta - iDesde + 1);
    }
}
