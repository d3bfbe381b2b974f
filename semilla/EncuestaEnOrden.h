#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Azar.h"
#include "semilla/Corrida.h"

// The survey in the random source's own order. Every record of a world (a zone, a
// material, the organisms' picks) is a function of the random state its draws start from,
// and so are a zone's value at a point and a behaviour's reaction to a stimulus. The worlds
// of seeds that follow one another in the source's cycle (s, then s * 214013 + 2531011, and
// so on) start their chains of records one draw apart, and the chains soon join: most of
// what a world needs, a world just before it has computed. CEncuestaEnOrden keeps those
// results in small direct-mapped caches keyed by the whole starting state, so that a world
// asks each of them and computes only what it does not find. A cache's slot holds one key
// and what that key gives, and a lookup that finds another key computes its own: what is
// kept or thrown away changes how fast a world is surveyed, never what it gives.

// The low 31 bits of a random state: a draw reads bits 16 to 30, and bit 31 changes only
// bit 31 of the states after it, so two states that differ only there draw the same numbers
// and give the same records.
constexpr uint32_t kiBitsDeRegistro = 0x7FFFFFFFu;

// The state iPasos steps of the source after iEstado (2^32 steps come back to it), by
// squaring the step: a step is affine, state * a + c, and so is any power of it.
uint32_t EstadoTrasPasos(uint32_t iEstado, uint64_t iPasos);

// The survey of a world whose organisms change their energy by aiCambio a generation: each
// dies in the generation its change leads to (MuerteDeCambio), and the run lasts until
// the last of them dies, as ResumirSemilla finds it. A change is a sum of five reactions
// of +1 or -1.
SMundoResumido MundoDeCambios(const int32_t (&aiCambio)[kiMaxOrganismos]);

// The number of slots of each cache, as powers of two. Each slot's size is fixed, so these
// bound the survey's memory (CEncuestaEnOrden::Bytes).
struct SCapacidades {
    uint32_t iBitsZonas = 10;       // zone records: bounds, text and the state after them
    uint32_t iBitsMateriales = 12;  // material records: point, behaviour's draws, state after
    uint32_t iBitsElecciones = 8;   // the organisms' picks from the state after the materials
    uint32_t iBitsValores = 14;     // a zone's value at a point
    uint32_t iBitsReacciones = 14;  // a behaviour's reaction to a stimulus
    uint32_t iBitsMundos = 4;       // whole worlds, by their first material's state
};

// Lookups of one cache: those that found their key, and those that computed it.
struct SAciertos {
    uint64_t iAciertos = 0;
    uint64_t iFallos = 0;
};

// The lookups of every cache so far.
struct SAciertosEncuesta {
    SAciertos oZonas;
    SAciertos oMateriales;
    SAciertos oElecciones;
    SAciertos oValores;
    SAciertos oReacciones;
    SAciertos oMundos;
};

// The survey of worlds by their seeds, any seeds in any order, through the caches above:
// each world's result is ResumirSemilla's. The caches pay where the seeds follow the
// source's cycle. One object is used by one thread at a time; it draws from the thread's
// random source and leaves its state undefined.
class CEncuestaEnOrden {
  public:
    explicit CEncuestaEnOrden(const SCapacidades& oCapacidades = SCapacidades{});
    ~CEncuestaEnOrden();
    CEncuestaEnOrden(const CEncuestaEnOrden&) = delete;
    CEncuestaEnOrden& operator=(const CEncuestaEnOrden&) = delete;

    SMundoResumido Resumir(uint32_t iSemilla);
    // Resumir of two worlds, whose chains of records are walked side by side: into
    // aMundos[0] the world of iSemilla, into aMundos[1] that of iOtra.
    void ResumirDos(uint32_t iSemilla, uint32_t iOtra, SMundoResumido (&aMundos)[2]);

    SAciertosEncuesta Aciertos() const;
    // The bytes the caches take.
    uint64_t Bytes() const;

  private:
    struct SCaches;
    struct SRegistros;
    std::unique_ptr<SCaches> m_pCaches;
};

// fMundo(iSemilla, oMundo) for iNumPosiciones positions of the source's cycle in order,
// the first the world of iSemilla, each next one the world of the state after the seed
// before: the seeds iSemilla, EstadoTrasPasos(iSemilla, 1), and so on.
// Two positions at a time (ResumirDos).
template <class FMundo>
void RecorrerCiclo(CEncuestaEnOrden& oEncuesta, uint32_t iSemilla, uint64_t iNumPosiciones,
                   FMundo fMundo) {
    uint64_t i = 0;
    for (; i + 2 <= iNumPosiciones; i += 2) {
        const uint32_t iOtra = SiguienteEstadoAzar(iSemilla);
        SMundoResumido aMundos[2];
        oEncuesta.ResumirDos(iSemilla, iOtra, aMundos);
        fMundo(iSemilla, aMundos[0]);
        fMundo(iOtra, aMundos[1]);
        iSemilla = SiguienteEstadoAzar(iOtra);
    }
    if (i < iNumPosiciones) {
        fMundo(iSemilla, oEncuesta.Resumir(iSemilla));
    }
}
