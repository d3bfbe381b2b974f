#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/Resumen.h"

// Half of the seed space. The worlds of seeds S and S xor 2^31 are the same world, byte
// for byte: the random source's state bit 31 only ever changes bit 31 of the next state
// (carries run upwards and the multiplier is odd), and a draw returns bits 16 to 30.
constexpr uint64_t kiMitadDeSemillas = uint64_t{1} << 31;

// A run of keys from iDesde to iHasta, each standing for iVeces seeds with the same world:
// the lowest of them is key + iDesplazamiento.
struct STramo {
    uint64_t iDesde;
    uint64_t iHasta;
    uint64_t iDesplazamiento;
    uint32_t iVeces;
};

// The seeds of [iDesde, iHasta] as runs of keys below iMitad in which every seed whose
// partner (seed xor iMitad) is also in the range appears once, counted twice under the
// lower of the two: together the runs stand for every seed of the range exactly once.
// iMitad is a power of two, and iHasta lies below twice it.
std::vector<STramo> TramosDeRango(uint64_t iDesde, uint64_t iHasta,
                                  uint64_t iMitad = kiMitadDeSemillas);

// Surveys the worlds of the runs on iHilos threads: each key's world is computed once and
// counted iVeces times. The result does not depend on the number of threads.
// pfAvance(seeds counted) is called now and then.
SResumen ResumirTramos(const std::vector<STramo>& aTramos, uint32_t iHilos,
                       const std::function<void(uint64_t)>& pfAvance);

// Surveys the seeds of [iDesde, iHasta], which lies below kiMitadDeSemillas, together
// with their partners of [iDesde + kiMitadDeSemillas, iHasta + kiMitadDeSemillas]: each
// world is computed once and counted for both seeds. The result covers both ranges.
SResumen ResumirParejas(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                        const std::function<void(uint64_t)>& pfAvance);

// The positions of the random source's cycle that a block of ResumirCiclo surveys with one
// set of caches: enough that the worlds the caches are filled for at its start are few.
constexpr uint64_t kiPosicionesPorBloque = uint64_t{1} << 18;

// Surveys iNumPosiciones positions of the random source's cycle from the seed iSemilla
// (semilla/EncuestaEnOrden.h), at most kiMitadDeSemillas of them, on iHilos threads, each
// world counted for both seeds of its pair, the lower first: positions that follow one
// another hold pairs that differ, and kiMitadDeSemillas of them hold every pair, so that
// the survey of that many is the survey of every seed there is. Each block of
// iPorBloque positions is surveyed through caches of its own; the result does not depend
// on the number of threads or on the blocks. pfAvance(seeds counted) is called now and then.
SResumen ResumirCiclo(uint32_t iSemilla, uint64_t iNumPosiciones, uint32_t iHilos,
                      const std::function<void(uint64_t)>& pfAvance,
                      uint64_t iPorBloque = kiPosicionesPorBloque);

// The positions of the random source's cycle that --resumen --posiciones counts: position k
// is the world of the state k steps after seed 0, counted for both seeds of its pair, and
// positions 0 to kiUltimaPosicion hold every pair once.
constexpr uint32_t kiUltimaPosicion = static_cast<uint32_t>(kiMitadDeSemillas - 1);

// The lower seed of the pair at position iPosicion (below kiMitadDeSemillas).
uint32_t SemillaDePosicion(uint64_t iPosicion);

// The position that holds the pair of iSemilla: the k below kiMitadDeSemillas whose lower
// seed is iSemilla's. Found a bit at a time: the state after k steps, modulo 2^m, depends
// on k modulo 2^m alone and takes every value once as k does, so each bit of k follows
// from the bits below it; 31 steps by squaring, no walk.
uint32_t PosicionDeSemilla(uint32_t iSemilla);

// Surveys positions iDesde to iHasta of the cycle (iDesde <= iHasta <= kiUltimaPosicion) as
// ResumirCiclo does. The result names what it covers: those positions, or, when they are
// all of them, every seed as the range 0 to 2^32 - 1, as --resumen 0 4294967295 writes it.
SResumen ResumirPosiciones(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                           const std::function<void(uint64_t)>& pfAvance);

// The per-seed table of --tabla: its header and one line of it.
std::string CabeceraTabla();
std::string LineaTabla(uint32_t iSemilla, const SMundoResumido& oMundo);

// Surveys the worlds of [iDesde, iHasta] on iHilos threads; the result does not depend on
// the number of threads. Without bTabla the symmetry above halves the work of a range
// that holds both seeds of a pair. With bTabla, pfTabla receives the table lines of every
// seed, in ascending order, a block at a time, and every seed is computed: holding the
// lines of one half until the other came would take memory in proportion to the range.
// pfTabla may return false (a failed write) to stop the survey at once; the result then
// holds what was delivered. pfAvance(seeds done) is called now and then.
SResumen ResumirRango(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos, bool bTabla,
                      const std::function<bool(const std::string&)>& pfTabla,
                      const std::function<void(uint64_t)>& pfAvance);
