#pragma once

#include <cstdint>
#include <iterator>

#include "common/Azar.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"

// The draws of several texts of the world at once, a text in each lane of the vector
// registers, for the survey (simulation/MaterialesEnCarriles.cpp): a text's draws are a
// chain in which every state waits for the one before, and a processor runs eight such
// chains side by side in the time of one. The rules that decide each pick are those of the
// plain forms, read again here for the lanes' target (see MUNDO_REGLA in common/Azar.h);
// the walk over a text's passes mirrors LeerTextoDelMundo (expressions/TextoDelMundo.h),
// and differs from it only where lanes cannot jump as one text does.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MUNDO_CARRILES_AVX2 1
// The lanes' code, made of AVX2 instructions whatever the rest of the program targets:
// it runs only where the processor has them (HayCarriles, simulation/MaterialesEnCarriles.h).
#define MUNDO_EN_CARRILES [[gnu::target("avx2"), gnu::always_inline]] inline
#else
#define MUNDO_CARRILES_AVX2 0
#endif

#if MUNDO_CARRILES_AVX2

namespace carriles {

// Eight lanes of 32 bits: a lane is a text. A mask lane is all ones or zero.
constexpr uint32_t kiTextosEnCarriles = 8;
using VCarriles = uint32_t __attribute__((vector_size(32)));
using VMascaraCarriles = int32_t __attribute__((vector_size(32)));
static_assert(sizeof(VCarriles) == kiTextosEnCarriles * sizeof(uint32_t), "a lane a text");

// The rules, for the lanes: SiguienteEstadoAzar, SaltarEstadoAzar, SorteoDeEstado and the
// remainders without a division; AbreParentesis and EsCierre; EmpaquetarPaso.
#define MUNDO_REGLA MUNDO_EN_CARRILES
#include "common/AzarGenerico.h"
#include "expressions/PasoGenerico.h"
#include "expressions/PoolGenerico.h"
#undef MUNDO_REGLA

// evaluador::Elegir (expressions/Vectores.h) for the lanes, which must carry their target.
MUNDO_EN_CARRILES VCarriles ElegirEnCarriles(VMascaraCarriles m, VCarriles a, VCarriles b) {
    const auto mBits = reinterpret_cast<VCarriles>(m);
    return (mBits & a) | (~mBits & b);
}
// 1 in every lane of the mask, else 0.
MUNDO_EN_CARRILES VCarriles Uno(VMascaraCarriles m) {
    return reinterpret_cast<VCarriles>(m) & 1u;
}
MUNDO_EN_CARRILES bool Alguno(VMascaraCarriles m) {
    const auto i = reinterpret_cast<__m256i>(m);
    return _mm256_testz_si256(i, i) == 0;
}

// What LeerTextoDelMundo keeps in its locals, lane by lane, and the lanes whose text goes
// on: a lane whose text has ended keeps its values until every text has.
struct SLectura {
    VCarriles vEstado;
    VMascaraCarriles mSigue;
    VCarriles vLongitud;  // the text's length so far
    VCarriles vAbiertos;
    VCarriles vPasos;  // the passes made
};

// A pass's picks in every lane: the run of "(" before its operand, the state that picks the
// operand, 1 where a ")" follows it, and the operator's index in kcOperadores.
struct SPaso {
    VCarriles vRacha;
    VCarriles vOperando;
    VCarriles vCierra;
    VCarriles vOperador;
};

// Runs of two "(" or more, in the lanes of mRacha, whose second pick is s2, as
// generador::RachaLarga takes one: on from the second, a draw at a time in every lane whose
// run goes on. oPaso takes their lengths and their operands' states.
template <typename TPool>
MUNDO_EN_CARRILES void RachaLarga(VCarriles s2, VMascaraCarriles mRacha, SPaso& oPaso) {
    VCarriles vCuenta = oPaso.vRacha + 1u;
    VCarriles vSiguiente = SaltarEstadoAzar<1>(s2);
    VMascaraCarriles mMas = mRacha & AbreParentesis<TPool>(SorteoDeEstado(vSiguiente));
    while (Alguno(mMas)) {
        vCuenta += Uno(mMas);
        vSiguiente = ElegirEnCarriles(mMas, SaltarEstadoAzar<1>(vSiguiente), vSiguiente);
        mMas &= AbreParentesis<TPool>(SorteoDeEstado(vSiguiente));
    }
    oPaso.vRacha = ElegirEnCarriles(mRacha, vCuenta, oPaso.vRacha);
    oPaso.vOperando = ElegirEnCarriles(mRacha, vSiguiente, oPaso.vOperando);
}

// The run of "(" and the operand's state of a pass in every lane, from its first two
// states, as LeerTextoDelMundo takes them: a mask instead of its conditional move, and one
// jump where a run of two comes up in some lane. A lane whose run reaches the parenthesis
// limit is added to mRepetir and stops.
template <typename TPool>
MUNDO_EN_CARRILES SPaso Racha(SLectura& oLectura, VMascaraCarriles& mRepetir) {
    const VCarriles s1 = SaltarEstadoAzar<1>(oLectura.vEstado);
    const VCarriles s2 = SaltarEstadoAzar<2>(oLectura.vEstado);
    const VMascaraCarriles mAbre = AbreParentesis<TPool>(SorteoDeEstado(s1));
    SPaso oPaso = {Uno(mAbre), ElegirEnCarriles(mAbre, s2, s1), VCarriles{}, VCarriles{}};
    const VMascaraCarriles mRacha =
        oLectura.mSigue & mAbre & AbreParentesis<TPool>(SorteoDeEstado(s2));
    if (Alguno(mRacha)) {
        RachaLarga<TPool>(s2, mRacha, oPaso);
        const VMascaraCarriles mLimite =
            mRacha & (oLectura.vAbiertos + oPaso.vRacha > kiMaxAbiertos);
        mRepetir |= mLimite;
        oLectura.mSigue &= ~mLimite;
    }
    return oPaso;
}

// One pass in every lane whose text goes on, as LeerTextoDelMundo's loop makes it: the run
// and the operand, the close's and the operator's picks one and two steps after the
// operand's, and the text moved on where it goes on.
template <typename TPool>
MUNDO_EN_CARRILES SPaso LeerPaso(SLectura& oLectura, VMascaraCarriles& mRepetir) {
    SPaso oPaso = Racha<TPool>(oLectura, mRepetir);
    const VCarriles sCierre = SaltarEstadoAzar<1>(oPaso.vOperando);
    const VCarriles sOperador = SaltarEstadoAzar<2>(oPaso.vOperando);
    const VCarriles vAbiertos = oLectura.vAbiertos + oPaso.vRacha;
    oPaso.vCierra = Uno((vAbiertos > 0u) & EsCierre<TPool>(SorteoDeEstado(sCierre)));
    static_assert(std::size(generador::kcOperadores) == 4, "an operator by the draw's low bits");
    oPaso.vOperador = SorteoDeEstado(sOperador) & 3u;  // % std::size(kcOperadores)
    const VMascaraCarriles mSigue = oLectura.mSigue;
    oLectura.vEstado = ElegirEnCarriles(mSigue, sOperador, oLectura.vEstado);
    oLectura.vAbiertos = ElegirEnCarriles(mSigue, vAbiertos - oPaso.vCierra, oLectura.vAbiertos);
    oLectura.vLongitud = ElegirEnCarriles(
        mSigue, oLectura.vLongitud + oPaso.vRacha + 2u + oPaso.vCierra, oLectura.vLongitud);
    oLectura.vPasos += Uno(mSigue);
    oLectura.mSigue &= oLectura.vLongitud <= kiLimiteDelMundo;
    return oPaso;
}

// The draws of a text of the world in every lane not in mRepetir, from the states vEstado,
// as LeerTextoDelMundo<kMezcla> takes them: oTextos is told of each pass and of the end,
//   Paso(iPaso, oPaso)  the picks of pass iPaso, in every lane; read only in the lanes
//                       whose text has that pass
//   Fin(oLectura)       the last operand's state in vEstado, the length before it, the
//                       ")" still open and the passes made, in every lane.
// A lane whose draws pick a parenthesis with kiMaxAbiertos open is added to mRepetir and
// left, where LeerTextoDelMundo returns false; the others' states become the states after
// their texts.
template <const SMezcla& kMezcla, class TTextos>
MUNDO_EN_CARRILES void LeerTextosDelMundo(VCarriles& vEstado, VMascaraCarriles& mRepetir,
                                          TTextos& oTextos) {
    using TPool = generador::SPoolFijo<kMezcla>;
    SLectura oLectura = {vEstado, ~mRepetir, VCarriles{}, VCarriles{}, VCarriles{}};
    uint32_t iPaso = 0;
    do {
        oTextos.Paso(iPaso++, LeerPaso<TPool>(oLectura, mRepetir));
    } while (Alguno(oLectura.mSigue));
    oLectura.vEstado = SiguienteEstadoAzar(oLectura.vEstado);
    oTextos.Fin(oLectura);
    vEstado = oLectura.vEstado;
}

}  // namespace carriles

#endif  // MUNDO_CARRILES_AVX2
