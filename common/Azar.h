#pragma once

#include <cstdint>

// The random source of a run: a 32-bit linear congruential generator. Every random choice
// of a world comes from here, in the order in which set-up asks for it.
//
// Each thread has its own state, so that separate threads can build separate worlds at
// once; within one thread it behaves as the one shared source of the run.

// Largest value a draw can return.
constexpr int32_t kiAzarMaximo = 32767;

// One step of the source: state * 214013 + 2531011, modulo 2^32 (unsigned arithmetic wraps).
constexpr uint32_t SiguienteEstadoAzar(uint32_t iEstado) {
    return iEstado * 214013u + 2531011u;
}

// The state after iPasos steps from iEstado, one at a time.
constexpr uint32_t EstadoAzarTras(uint32_t iEstado, uint32_t iPasos) {
    for (uint32_t i = 0; i < iPasos; ++i) {
        iEstado = SiguienteEstadoAzar(iEstado);
    }
    return iEstado;
}

// kiPasos steps of the source as one: a step is affine, and so are its powers, state *
// 214013^kiPasos + the increments carried through, modulo 2^32. A writer can then draw the
// state several steps ahead without going through the ones between.
template <uint32_t kiPasos>
struct SSaltoAzar {
    // From 0 the steps give the increment alone; from 1, the multiplier on top of it.
    static constexpr uint32_t kiIncremento = EstadoAzarTras(0, kiPasos);
    static constexpr uint32_t kiMultiplicador = EstadoAzarTras(1, kiPasos) - kiIncremento;
};
template <uint32_t kiPasos>
constexpr uint32_t SaltarEstadoAzar(uint32_t iEstado) {
    return iEstado * SSaltoAzar<kiPasos>::kiMultiplicador + SSaltoAzar<kiPasos>::kiIncremento;
}

// What a draw returns for the state it has just set: bits 16 to 30, 0 to kiAzarMaximo.
constexpr int32_t ValorDeEstadoAzar(uint32_t iEstado) {
    return static_cast<int32_t>((iEstado >> 16) & 0x7FFFu);
}

// The current thread's state. It starts at 1 until a seed is sown; a constant initial
// value, so that reaching it needs no initialisation check.
inline uint32_t& EstadoAzar() {
    static thread_local uint32_t iEstado = 1;
    return iEstado;
}

// Sets the state to the seed's 32 bits.
inline void SembrarAzar(uint32_t iSemilla) {
    EstadoAzar() = iSemilla;
}

// The current thread's state, as the next draw will advance it.
inline uint32_t LeerEstadoAzar() {
    return EstadoAzar();
}

// Advances the state and returns its bits 16 to 30: a value from 0 to kiAzarMaximo.
inline int32_t SacarAzar() {
    uint32_t& iEstado = EstadoAzar();
    iEstado = SiguienteEstadoAzar(iEstado);
    return ValorDeEstadoAzar(iEstado);
}

// For the lifetime of the object, draws come from a copy of the thread's state held in
// the object, and the state is given back when it ends: the same draws in the same order
// as SacarAzar, without reaching the thread's state for each of them. Nothing else may
// draw from the thread's source meanwhile.
class CAzarLocal {
  public:
    CAzarLocal() : m_iEstado(LeerEstadoAzar()) {}
    ~CAzarLocal() { SembrarAzar(m_iEstado); }
    CAzarLocal(const CAzarLocal&) = delete;
    CAzarLocal& operator=(const CAzarLocal&) = delete;

    int32_t Sacar() {
        m_iEstado = SiguienteEstadoAzar(m_iEstado);
        return ValorDeEstadoAzar(m_iEstado);
    }
    // A draw as an unsigned value, ready for a remainder.
    uint32_t SacarSinSigno() { return static_cast<uint32_t>(Sacar()); }

  private:
    uint32_t m_iEstado;
};
