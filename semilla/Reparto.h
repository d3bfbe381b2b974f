#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// A block of consecutive seeds, both ends included. Ends are 64-bit so that a range can
// end at the last 32-bit seed without wrapping.
struct SBloque {
    uint64_t iDesde;
    uint64_t iHasta;
};

constexpr uint64_t kiSemillasPorBloque = 1024;
// The most threads a walk starts, and the most --hilos accepts: more would only wait for
// blocks.
constexpr uint32_t kiMaxHilos = 1024;
// Blocks computed ahead of the one being delivered, per thread: room for a thread that
// finishes early to take another block while a slower one holds up delivery.
constexpr uint32_t kiBloquesEnVueloPorHilo = 2;

// Computes pfTrabajar(pfBloque(i)) for the blocks i = 0 to iNumBloques - 1 on up to iHilos
// threads (the calling thread among them) that live for the whole walk, each taking the
// next block as soon as it has finished one, and hands the results to pfEntregar in block
// order, whatever the number of threads: one result at a time, by whichever thread finds
// the next one ready, so that no thread waits for another to be scheduled just to deliver.
// At most kiBloquesEnVueloPorHilo blocks per thread are computed or held at once, so memory
// does not grow with the number of blocks. pfEntregar may return false to stop the walk:
// nothing is delivered and no block is started after that, and the function returns false
// once every thread has finished the block it holds; it returns true when every result
// was delivered.
template <class TResultado, class FBloque, class FTrabajar, class FEntregar>
bool RecorrerBloques(uint64_t iNumBloques, FBloque pfBloque, uint32_t iHilos, FTrabajar pfTrabajar,
                     FEntregar pfEntregar) {
    if (iNumBloques == 0) {
        return true;
    }
    const auto iNumHilos =
        static_cast<uint32_t>(std::min<uint64_t>(std::clamp(iHilos, 1u, kiMaxHilos), iNumBloques));
    const uint64_t iVentana = uint64_t{iNumHilos} * kiBloquesEnVueloPorHilo;

    std::mutex oCerrojo;
    std::condition_variable oHayLugar;  // the window has moved on, or the walk stops
    std::vector<std::optional<TResultado>> aVentana(iVentana);
    uint64_t iSiguiente = 0;   // next block to take
    uint64_t iEntregados = 0;  // blocks delivered so far
    bool bEntregando = false;  // a thread is delivering
    bool bParar = false;

    // Delivers, in order, every result ready at the head of the window; called with the
    // lock held, by a thread that has just filed a result.
    const auto EntregarListos = [&](std::unique_lock<std::mutex>& oLlave) {
        while (!bEntregando && !bParar && iEntregados < iNumBloques &&
               aVentana[iEntregados % iVentana].has_value()) {
            std::optional<TResultado>& oCasilla = aVentana[iEntregados % iVentana];
            TResultado oResultado = std::move(*oCasilla);
            oCasilla.reset();
            bEntregando = true;
            oLlave.unlock();
            bool bSeguir = true;
            if constexpr (std::is_void_v<decltype(pfEntregar(std::move(oResultado)))>) {
                pfEntregar(std::move(oResultado));
            } else {
                bSeguir = pfEntregar(std::move(oResultado));
            }
            oLlave.lock();
            bEntregando = false;
            ++iEntregados;
            bParar = bParar || !bSeguir;
            oHayLugar.notify_all();
        }
    };
    const auto Trabajar = [&] {
        std::unique_lock<std::mutex> oLlave(oCerrojo);
        for (;;) {
            oHayLugar.wait(oLlave, [&] {
                return bParar || iSiguiente >= iNumBloques || iSiguiente < iEntregados + iVentana;
            });
            if (bParar || iSiguiente >= iNumBloques) {
                return;
            }
            const uint64_t i = iSiguiente++;
            oLlave.unlock();
            TResultado oResultado = pfTrabajar(pfBloque(i));
            oLlave.lock();
            aVentana[i % iVentana].emplace(std::move(oResultado));
            EntregarListos(oLlave);
        }
    };
    std::vector<std::thread> aHilos;
    aHilos.reserve(iNumHilos - 1);
    for (uint32_t h = 1; h < iNumHilos; ++h) {
        aHilos.emplace_back(Trabajar);
    }
    Trabajar();  // the calling thread works too
    for (std::thread& oHilo : aHilos) {
        oHilo.join();
    }
    return iEntregados == iNumBloques;
}

// How often, in blocks, the walks below report their progress.
constexpr uint64_t kiBloquesPorAvance = 8;

// Cuts [iDesde, iHasta] into blocks of kiSemillasPorBloque seeds and walks them with
// RecorrerBloques; pfAvance(seeds delivered) is called every few blocks and after the
// last one delivered. Returns what RecorrerBloques returns.
template <class TResultado, class FTrabajar, class FEntregar, class FAvance>
bool RecorrerEnOrden(uint64_t iDesde, uint64_t iHasta, uint32_t iHilos, FTrabajar pfTrabajar,
                     FEntregar pfEntregar, FAvance pfAvance) {
    if (iDesde > iHasta) {
        return true;
    }
    const uint64_t iNumBloques = (iHasta - iDesde) / kiSemillasPorBloque + 1;
    uint64_t iEntregados = 0;
    return RecorrerBloques<TResultado>(
        iNumBloques,
        [&](uint64_t i) {
            const uint64_t iInicio = iDesde + i * kiSemillasPorBloque;
            return SBloque{iInicio, std::min(iHasta, iInicio + kiSemillasPorBloque - 1)};
        },
        iHilos, pfTrabajar,
        [&](TResultado&& oResultado) {
            bool bSeguir = true;
            if constexpr (std::is_void_v<decltype(pfEntregar(std::move(oResultado)))>) {
                pfEntregar(std::move(oResultado));
            } else {
                bSeguir = pfEntregar(std::move(oResultado));
            }
            ++iEntregados;
            if (iEntregados % kiBloquesPorAvance == 0 || iEntregados == iNumBloques) {
                pfAvance(std::min(iHasta - iDesde + 1, iEntregados * kiSemillasPorBloque));
            }
            return bSeguir;
        });
}
