#pragma once

#include <cstdint>
#include <type_traits>

// The random source of a run: a 32-bit linear congruential generator. Every random choice
// of a world comes from here, in the order in which set-up asks for it.
//
// Each thread has its own state, so that separate threads can build separate worlds at
// once; within one thread it behaves as the one shared source of the run.

// Largest value a draw can return.
constexpr int32_t kiAzarMaximo = 32767;

// The rules that the survey also computes over lanes, eight worlds at once
// (simulation/MaterialesEnCarriles.cpp), are written once, over the type T of their values:
// a uint32_t, or a vector of them, a value in each lane. Each such file of rules is read
// twice: once by its header, with MUNDO_REGLA as below, for the plain forms; and once more
// by expressions/TextosEnCarriles.h, in a namespace of its own, with MUNDO_REGLA giving
// the lanes' target: a function that takes or returns the lanes' registers must carry the
// target they belong to, or its calling convention changes, and a function that carries it
// cannot be inlined where the processor may lack it. A file of rules includes nothing and
// declares functions alone: what they use, its header declares before reading it.
#define MUNDO_REGLA_LLANA [[gnu::always_inline]] inline

// A value of the random source's rules: 32 unsigned bits, or lanes of them, in which
// arithmetic wraps modulo 2^32 (an int would take a signed step).
template <typename T>
constexpr bool kbValorDeAzar = std::is_same_v<decltype(T{} * 1u), T> &&
                               (sizeof(T) == 4 || sizeof(T) >= 16);

// kiPasos steps of the source as one (below).
template <uint32_t kiPasos>
struct SSaltoAzar;

// The multiplier and shift that divide every value from 0 to kiMaximo by kiDivisor (below).
template <uint32_t kiDivisor, uint32_t kiMaximo>
struct SDivisionSinDivision;

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "common/AzarGenerico.h"
#undef MUNDO_REGLA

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

static_assert(SorteoDeEstado(0xFFFFFFFFu) == static_cast<uint32_t>(kiAzarMaximo) &&
                  SorteoDeEstado(0x8001FFFFu) == 1 && SorteoDeEstado(0x7FFF0000u) == 0x7FFF,
              "bits 16 to 30");

// What a draw returns for the state it has just set, as a signed value: SorteoDeEstado.
constexpr int32_t ValorDeEstadoAzar(uint32_t iEstado) {
    return static_cast<int32_t>(SorteoDeEstado(iEstado));
}

// A multiplier and a shift: value * iMultiplicador >> iDesplaza.
struct SMultiplicacion {
    uint32_t iMultiplicador;
    uint32_t iDesplaza;
};

// Whether value * iMultiplicador >> iDesplaza, in 32 bits as a lane multiplies, is
// value / iDivisor for every value from 0 to iMaximo, tried one by one.
constexpr bool DivideSinErrar(SMultiplicacion oMultiplicacion, uint32_t iDivisor,
                              uint32_t iMaximo) {
    if (uint64_t{oMultiplicacion.iMultiplicador} * iMaximo > UINT32_MAX) {
        return false;
    }
    for (uint32_t i = 0; i <= iMaximo; ++i) {
        if ((i * oMultiplicacion.iMultiplicador) >> oMultiplicacion.iDesplaza != i / iDivisor) {
            return false;
        }
    }
    return true;
}

// The smallest shift s, and m = 2^s / iDivisor rounded up, that divide so; a multiplier of
// 0 where none does. m / 2^s errs above 1 / iDivisor by less than 1 / 2^s, so that a large
// enough shift keeps the floor of every product the quotient's, while the product fits.
constexpr SMultiplicacion BuscarDivision(uint32_t iDivisor, uint32_t iMaximo) {
    for (uint32_t s = 0; s < 32; ++s) {
        const uint64_t iPotencia = uint64_t{1} << s;
        const SMultiplicacion oMultiplicacion = {
            static_cast<uint32_t>((iPotencia + iDivisor - 1) / iDivisor), s};
        if (DivideSinErrar(oMultiplicacion, iDivisor, iMaximo)) {
            return oMultiplicacion;
        }
    }
    return {0, 0};
}

template <uint32_t kiDivisor, uint32_t kiMaximo>
struct SDivisionSinDivision {
    static constexpr SMultiplicacion koMultiplicacion = BuscarDivision(kiDivisor, kiMaximo);
    static_assert(koMultiplicacion.iMultiplicador != 0, "a division within 32 bits");
    static constexpr uint32_t kiMultiplicador = koMultiplicacion.iMultiplicador;
    static constexpr uint32_t kiDesplaza = koMultiplicacion.iDesplaza;
};
static_assert(SDivisionSinDivision<200, 32767>::kiMultiplicador == 5243 &&
                  SDivisionSinDivision<200, 32767>::kiDesplaza == 20,
              "a coordinate's draw: the least shift whose multiplier is exact");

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

// Draws from a state the caller holds as a value, iEstado: the same draws in the same
// order as SacarAzar from that state. The state is held in the object for its lifetime,
// where it can stay in a register, and left in iEstado when the object ends.
class CAzarLocal {
  public:
    explicit CAzarLocal(uint32_t& iEstado) : m_rEstado(iEstado), m_iEstado(iEstado) {}
    ~CAzarLocal() { m_rEstado = m_iEstado; }
    CAzarLocal(const CAzarLocal&) = delete;
    CAzarLocal& operator=(const CAzarLocal&) = delete;

    int32_t Sacar() {
        m_iEstado = SiguienteEstadoAzar(m_iEstado);
        return ValorDeEstadoAzar(m_iEstado);
    }
    // A draw as an unsigned value, ready for a remainder.
    uint32_t SacarSinSigno() { return static_cast<uint32_t>(Sacar()); }

  private:
    uint32_t& m_rEstado;
    uint32_t m_iEstado;
};

// The two bridges between the functions that take the random state as a value and the
// thread's source, which SembrarAzar, LeerEstadoAzar and SacarAzar reach: nothing else
// moves a state between them.

// fSorteos(iEstado) with the thread's state: it draws from iEstado, which it takes by
// reference and advances, and the thread's state is then what it leaves there. Returns
// what fSorteos returns.
template <class FSorteos>
inline auto SortearDelHilo(FSorteos fSorteos) {
    uint32_t iEstado = LeerEstadoAzar();
    if constexpr (std::is_void_v<decltype(fSorteos(iEstado))>) {
        fSorteos(iEstado);
        SembrarAzar(iEstado);
    } else {
        const auto oResultado = fSorteos(iEstado);
        SembrarAzar(iEstado);
        return oResultado;
    }
}

// fSorteos(), which draws from the thread's source by SacarAzar, from the state iEstado
// on: returns the state its draws leave.
template <class FSorteos>
inline uint32_t SortearDesde(uint32_t iEstado, FSorteos fSorteos) {
    SembrarAzar(iEstado);
    fSorteos();
    return LeerEstadoAzar();
}
