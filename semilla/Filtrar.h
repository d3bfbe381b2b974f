#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "semilla/Corrida.h"
#include "semilla/Donde.h"

// The most worlds of upper seeds a filter holds while it walks the lower half: some
// 88 bytes each, about 23 MB in all.
constexpr size_t kiMaxMundosApartados = size_t{1} << 18;

// The most worlds that meet the condition a filter of every seed collects in the random
// source's order (FiltrarRango): 16 bytes each, 64 MB in all. Past it, the filter goes
// through the seeds in their order instead.
constexpr size_t kiMaxHallazgosEnOrden = size_t{1} << 22;

// What a filter of a range did.
struct SFiltrado {
    uint64_t iHallados = 0;    // seeds whose world met the condition, their lines delivered
    uint64_t iCalculados = 0;  // worlds computed
    bool bCompleto = true;     // false when pfLineas stopped it
};

// The --tabla lines of the seeds of [iDesde, iHasta] whose worlds meet oCondicion, handed
// to pfLineas in ascending seed order, a block at a time, from iHilos threads (the lines
// do not depend on their number). pfLineas may return false (a failed write) to stop at
// once. pfAvance(seeds done) is called now and then.
//
// Seeds S and S + 2^31 have the same world. The lower half's seeds come first: each of
// their worlds is computed once, and when its partner is in the range too and the world
// meets the condition, the world is held for the partner's line, up to iMaxApartados
// worlds. The upper half's seeds then take the held worlds, in order, and compute only
// the seeds past the last pair held: a condition that matches few worlds costs what the
// summary costs, and memory is bounded by iMaxApartados for any range and any condition.
//
// Every seed, 0 to 2^32 - 1, is filtered in the random source's order (ResumirCiclo): the
// worlds that meet the condition are collected, up to iMaxHallazgos of them, sorted by
// their lower seeds, and their lines delivered in the same order, the lower seeds' and
// then their partners'. A condition that more worlds meet stops that walk as soon as they
// are more, and the seeds are filtered in their order as for any other range.
SFiltrado FiltrarRango(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                       const SCondicion& oCondicion,
                       const std::function<bool(const std::string&)>& pfLineas,
                       const std::function<void(uint64_t)>& pfAvance,
                       size_t iMaxApartados = kiMaxMundosApartados,
                       size_t iMaxHallazgos = kiMaxHallazgosEnOrden);

// The collecting filter of FiltrarRango over iNumPosiciones positions of the cycle from
// iSemilla, at most kiMitadDeSemillas: the lines of both seeds of every pair whose world
// meets the condition, the lower seeds' in ascending order and then the upper ones'.
// Nothing, with nothing delivered, when more than iMaxHallazgos worlds meet it. iPorBloque
// as for ResumirCiclo.
std::optional<SFiltrado> FiltrarCiclo(uint32_t iSemilla, uint64_t iNumPosiciones, uint32_t iHilos,
                                      const SCondicion& oCondicion,
                                      const std::function<bool(const std::string&)>& pfLineas,
                                      const std::function<void(uint64_t)>& pfAvance,
                                      size_t iMaxHallazgos, uint64_t iPorBloque);

// FiltrarRango over worlds that repeat every iMitad seeds (a power of two, with iHasta
// below twice it), computed by pfResumir: how the tests hold the walk's bookkeeping to a
// plain filter over ranges that hold both seeds of many pairs. FiltrarRango is this with
// 2^31 and ResumirSemillas.
SFiltrado FiltrarRangoCon(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                          const SCondicion& oCondicion,
                          const std::function<bool(const std::string&)>& pfLineas,
                          const std::function<void(uint64_t)>& pfAvance, size_t iMaxApartados,
                          uint64_t iMitad, FResumirMundos pfResumir);
