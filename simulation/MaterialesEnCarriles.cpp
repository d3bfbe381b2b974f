#include "simulation/MaterialesEnCarriles.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/TextoDelMundo.h"
#include "simulation/Coordenadas.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MUNDO_CARRILES_AVX2 1
// The lanes' code, made of AVX2 instructions whatever the rest of the program targets:
// it runs only where HayCarriles() says the processor has them.
#define MUNDO_EN_CARRILES [[gnu::target("avx2"), gnu::always_inline]] inline
#else
#define MUNDO_CARRILES_AVX2 0
#define MUNDO_EN_CARRILES inline
#endif

namespace {

using TPool = generador::SPoolFijo<kMezclaMaterial>;
constexpr const TPool& koPool = generador::koPoolFijo<kMezclaMaterial>;

// The remainder of a draw by a constant without a division, which no lane has: the
// quotient is the draw times kiMultiplicador / 2^kiDesplaza, a little above 1 / kiDivisor
// and close enough to it for every draw (checked below). For a draw or a lane of draws.
template <uint32_t kiDivisor, uint32_t kiMultiplicador, uint32_t kiDesplaza, typename T>
MUNDO_EN_CARRILES constexpr T RestoDeDraw(T d) {
    const T q = (d * kiMultiplicador) >> kiDesplaza;
    return d - q * kiDivisor;
}
template <uint32_t kiDivisor, uint32_t kiMultiplicador, uint32_t kiDesplaza>
constexpr bool RestoExacto() {
    static_assert(static_cast<uint64_t>(kiAzarMaximo) * kiMultiplicador < (1ull << 32),
                  "the product in 32 bits");
    for (uint32_t d = 0; d <= static_cast<uint32_t>(kiAzarMaximo); ++d) {
        if (RestoDeDraw<kiDivisor, kiMultiplicador, kiDesplaza>(d) != d % kiDivisor) {
            return false;
        }
    }
    return true;
}

// A coordinate: the draw by the field's side, as SortearCoordenada reduces it.
template <typename T>
MUNDO_EN_CARRILES constexpr T CoordenadaDeDraw(T d) {
    return RestoDeDraw<kiLadoCampo, 5243, 20>(d);
}
// A symbol's position in the material pool, as SimboloDeDraw takes it.
template <typename T>
MUNDO_EN_CARRILES constexpr T PosicionDeDraw(T d) {
    return RestoDeDraw<kiNumSimbolos, 5243, 19>(d);
}
// An operand's position among the pool's operands, as the last operand of a text is picked.
template <typename T>
MUNDO_EN_CARRILES constexpr T PosicionDeOperando(T d) {
    return RestoDeDraw<TPool::kiNumOperandos, 63551, 22>(d);
}
static_assert(RestoExacto<kiLadoCampo, 5243, 20>() && RestoExacto<kiNumSimbolos, 5243, 19>() &&
                  RestoExacto<TPool::kiNumOperandos, 63551, 22>(),
              "every draw's remainder");

// The material pool holds the x first, then the digits from "1" round to "9": an operand's
// number from its position is 0 in the x block, else its place in the digit block modulo
// 9, plus 1. DigitoDePosicion gives the latter for a position in the digit block.
constexpr uint32_t kiNumX = kMezclaMaterial.iNumX;
static_assert(kMezclaMaterial.iNumY == 0, "no y among a behaviour's operands");
template <typename T>
MUNDO_EN_CARRILES constexpr T DigitoDePosicion(T iPosicion) {
    const T t = iPosicion - kiNumX;
    const T q = (t * 57u) >> 9;  // t / 9 for t below 57
    return t - q * 9u + 1u;
}
constexpr bool CodigosDePosicion() {
    static_assert(TPool::kiNumOperandos - kiNumX <= 57, "the digit block's quotient");
    for (uint32_t k = 0; k < TPool::kiNumOperandos; ++k) {
        const uint32_t iCodigo = k < kiNumX ? 0 : DigitoDePosicion(k);
        if (iCodigo != CodigoDeOperando(koPool.sSimbolos[k]) ||
            (k < kiNumX) != (koPool.sSimbolos[k] == 'x')) {
            return false;
        }
    }
    return true;
}
static_assert(CodigosDePosicion(), "the operand numbers of the material pool");

}  // namespace

#if MUNDO_CARRILES_AVX2

namespace {

// Eight lanes of 32 bits: a lane is a world. A mask lane is all ones or zero.
using VCarriles = uint32_t __attribute__((vector_size(32)));
using VMascaraCarriles = int32_t __attribute__((vector_size(32)));
static_assert(sizeof(VCarriles) == kiMundosEnCarriles * sizeof(uint32_t), "a lane a world");

// kiPasos steps of every lane's random source, as SaltarEstadoAzar takes them.
template <uint32_t kiPasos>
MUNDO_EN_CARRILES VCarriles Saltar(VCarriles vEstado) {
    return vEstado * SSaltoAzar<kiPasos>::kiMultiplicador + SSaltoAzar<kiPasos>::kiIncremento;
}
MUNDO_EN_CARRILES VCarriles Draw(VCarriles vEstado) {
    return (vEstado << 1) >> 17;  // as generador::DrawDeEstado
}
// evaluador::Elegir for the lanes: a function on these registers must carry the lanes'
// target, or its calling convention would change with the instructions it is built for.
MUNDO_EN_CARRILES VCarriles Elegir(VMascaraCarriles m, VCarriles a, VCarriles b) {
    const auto mBits = reinterpret_cast<VCarriles>(m);
    return (mBits & a) | (~mBits & b);
}
MUNDO_EN_CARRILES VCarriles Uno(VMascaraCarriles m) {
    return reinterpret_cast<VCarriles>(m) & 1u;
}
MUNDO_EN_CARRILES bool Alguno(VMascaraCarriles m) {
    const auto i = reinterpret_cast<__m256i>(m);
    return _mm256_testz_si256(i, i) == 0;
}
// TPool::AbreParentesis and TPool::EsCierre of every lane's draw.
MUNDO_EN_CARRILES VMascaraCarriles AbreParentesis(VCarriles vDraw) {
    return vDraw * TPool::kiCentesimo >= TPool::kiNumOperandos * TPool::kiCentesimo;
}
MUNDO_EN_CARRILES VMascaraCarriles EsCierre(VCarriles vDraw) {
    return AbreParentesis(vDraw) & (((vDraw ^ TPool::kiNumOperandos) & 1u) != 0u);
}
// The operand's number (CodigoDeOperando) at a position among the operands.
MUNDO_EN_CARRILES VCarriles CodigoDePosicion(VCarriles vPosicion) {
    return reinterpret_cast<VCarriles>(vPosicion >= kiNumX) & DigitoDePosicion(vPosicion);
}

MUNDO_EN_CARRILES VCarriles Cargar(const uint32_t (&ai)[kiMundosEnCarriles]) {
    VCarriles v;
    std::memcpy(&v, ai, sizeof v);
    return v;
}

// One behaviour of every lane whose mSigue is set, from the state vEstado, as
// SortearComportamiento reads it with LeerTextoDelMundo: a pass in every lane whose text
// goes on, until none does. Lanes whose draws reach the parenthesis limit are added to
// mRepetir and left; the others' records get the entries and vEstado the state after.
MUNDO_EN_CARRILES void SortearComportamientos(VCarriles& vEstado, VMascaraCarriles& mRepetir,
                                              CMundo (&aMundos)[kiMundosEnCarriles],
                                              uint32_t iMaterial) {
    VMascaraCarriles mSigue = ~mRepetir;
    VCarriles vLongitud{};  // the text's length so far
    VCarriles vAbiertos{};
    VCarriles vPasos{};
    uint32_t iPaso = 0;
    do {
        const VCarriles s1 = Saltar<1>(vEstado);
        const VCarriles s2 = Saltar<2>(vEstado);
        const VMascaraCarriles mAbre = AbreParentesis(Draw(s1));
        VCarriles vOperando = Elegir(mAbre, s2, s1);
        VCarriles vRacha = Uno(mAbre);
        const VMascaraCarriles mRacha = mSigue & mAbre & AbreParentesis(Draw(s2));
        if (Alguno(mRacha)) {
            // Runs of two "(" or more, on from the second, a draw at a time in every lane
            // whose run goes on.
            VCarriles vCuenta = vRacha + 1u;
            VCarriles vSiguiente = Saltar<1>(s2);
            VMascaraCarriles mMas = mRacha & AbreParentesis(Draw(vSiguiente));
            while (Alguno(mMas)) {
                vCuenta += Uno(mMas);
                vSiguiente = Elegir(mMas, Saltar<1>(vSiguiente), vSiguiente);
                mMas &= AbreParentesis(Draw(vSiguiente));
            }
            vRacha = Elegir(mRacha, vCuenta, vRacha);
            vOperando = Elegir(mRacha, vSiguiente, vOperando);
            const VMascaraCarriles mLimite = mRacha & (vAbiertos + vRacha > kiMaxAbiertos);
            mRepetir |= mLimite;
            mSigue &= ~mLimite;
        }
        const VCarriles sCierre = Saltar<1>(vOperando);
        const VCarriles sOperador = Saltar<2>(vOperando);
        const VCarriles vAbiertosConRacha = vAbiertos + vRacha;
        const VCarriles vCierra = Uno((vAbiertosConRacha > 0u) & EsCierre(Draw(sCierre)));
        const VCarriles vCodigo = CodigoDePosicion(PosicionDeDraw(Draw(vOperando)));
        static_assert(std::size(generador::kcOperadores) == 4,
                      "an operator by the draw's low bits");
        const VCarriles vOperador = Draw(sOperador) & 3u;  // % std::size(kcOperadores)
        const VCarriles vEntradas = (vRacha | vCodigo << kiDesplazaOperando |
                                     vCierra << kiDesplazaCierre | vOperador << kiDesplazaOperador);
        // A pass moves the text on by two characters at least and starts within the bound:
        // kiMaxPasos at most in every lane that goes on. The others' entries are not read.
        assert(iPaso < kiMaxPasos);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            aMundos[k].m_aMateriales[iMaterial].m_oSorteado.aiPasos[iPaso] =
                static_cast<uint16_t>(vEntradas[k]);
        }
        ++iPaso;
        vEstado = Elegir(mSigue, sOperador, vEstado);
        vAbiertos = Elegir(mSigue, vAbiertosConRacha - vCierra, vAbiertos);
        vLongitud = Elegir(mSigue, vLongitud + vRacha + 2u + vCierra, vLongitud);
        vPasos += Uno(mSigue);
        mSigue &= vLongitud <= kiLimiteDelMundo;
    } while (Alguno(mSigue));
    // The last operand, from the operands alone, and the closing run.
    vEstado = Saltar<1>(vEstado);
    const VCarriles vUltimo = CodigoDePosicion(PosicionDeOperando(Draw(vEstado)));
    const VCarriles vComoTexto =
        Uno(vLongitud + 1u + vAbiertos > static_cast<uint32_t>(kiMaxTextoRecorrido));
    // The four bytes after the entries, in the record's order.
    static_assert(offsetof(SComportamientoSorteado, iUltimo) ==
                          offsetof(SComportamientoSorteado, iNumPasos) + 1 &&
                      offsetof(SComportamientoSorteado, iCierres) ==
                          offsetof(SComportamientoSorteado, iNumPasos) + 2 &&
                      offsetof(SComportamientoSorteado, bComoTexto) ==
                          offsetof(SComportamientoSorteado, iNumPasos) + 3,
                  "the counts together");
    const VCarriles vCuentas = vPasos | vUltimo << 8 | vAbiertos << 16 | vComoTexto << 24;
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        const uint32_t iCuentas = vCuentas[k];
        std::memcpy(&aMundos[k].m_aMateriales[iMaterial].m_oSorteado.iNumPasos, &iCuentas,
                    sizeof iCuentas);
    }
}

[[gnu::target("avx2")]] uint32_t SortearEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                                   CMundo (&aMundos)[kiMundosEnCarriles],
                                                   uint32_t iNumMateriales) {
    VCarriles vEstado = Cargar(aiEstados);
    VMascaraCarriles mRepetir{};
    for (uint32_t i = 0; i < iNumMateriales; ++i) {
        // The point, as SortearPunto draws it in a field from 0.
        vEstado = Saltar<1>(vEstado);
        const VCarriles vX = CoordenadaDeDraw(Draw(vEstado));
        vEstado = Saltar<1>(vEstado);
        const VCarriles vY = CoordenadaDeDraw(Draw(vEstado));
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            CMaterial& oMaterial = aMundos[k].m_aMateriales[i];
            oMaterial.m_iId = i;
            oMaterial.m_iPosX = vX[k];
            oMaterial.m_iPosY = vY[k];
            oMaterial.m_bAsignado = 0;
            oMaterial.m_sComportamiento[0] = '\0';  // not written
            oMaterial.m_oSorteado.iEstado = vEstado[k];
        }
        SortearComportamientos(vEstado, mRepetir, aMundos, i);
    }
    std::memcpy(aiEstados, &vEstado, sizeof vEstado);
    return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(mRepetir)));
}

}  // namespace

bool HayCarriles() {
    return __builtin_cpu_supports("avx2") != 0;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                     CMundo (&aMundos)[kiMundosEnCarriles]) {
    for (const CMundo& oMundo : aMundos) {
        assert(oMundo.m_iNumMateriales == aMundos[0].m_iNumMateriales);
        assert(oMundo.m_iXmin == 0 && oMundo.m_iYmin == 0 && oMundo.m_iXmax == kiLadoCampo &&
               oMundo.m_iYmax == kiLadoCampo);
        static_cast<void>(oMundo);
    }
    return SortearEnCarriles(aiEstados, aMundos, aMundos[0].m_iNumMateriales);
}

#else

bool HayCarriles() {
    return false;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&/*aiEstados*/)[kiMundosEnCarriles],
                                     CMundo (&/*aMundos*/)[kiMundosEnCarriles]) {
    return (1u << kiMundosEnCarriles) - 1;  // every world by itself
}

#endif

#undef MUNDO_EN_CARRILES
