#include "simulation/MaterialesEnCarriles.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"
#include "expressions/TextosEnCarriles.h"
#include "simulation/Coordenadas.h"

#if MUNDO_CARRILES_AVX2

namespace {

using carriles::Uno;
using carriles::VCarriles;
using carriles::VMascaraCarriles;
using TPool = generador::SPoolFijo<kMezclaMaterial>;
constexpr const TPool& koPool = generador::koPoolFijo<kMezclaMaterial>;
static_assert(carriles::kiTextosEnCarriles == kiMundosEnCarriles, "a lane a world");

// The material pool holds the x first, then the digits from "1" round to "9": an operand's
// number from its position is 0 in the x block, else its place in the digit block modulo
// 9, plus 1. The lanes take it so from the draw, where a behaviour's reading takes it from
// the pool's table and CodigoDeOperando (expressions/ComportamientoSorteado.cpp).
constexpr uint32_t kiNumX = kMezclaMaterial.iNumX;
constexpr uint32_t kiNumDigitos = kMezclaMaterial.iNumDigitos;
static_assert(kMezclaMaterial.iNumY == 0, "no y among a behaviour's operands");
template <typename T>
MUNDO_EN_CARRILES constexpr T DigitoDePosicion(T iPosicion) {
    return carriles::RestoSinDivision<9, kiNumDigitos - 1>(iPosicion - kiNumX) + 1u;
}
MUNDO_EN_CARRILES VCarriles CodigoDePosicion(VCarriles vPosicion) {
    return reinterpret_cast<VCarriles>(vPosicion >= kiNumX) & DigitoDePosicion(vPosicion);
}
// An operand's number from the draw that picks it: among all the pool's symbols, for an
// operand of a pass, or among its operands alone, for the last.
MUNDO_EN_CARRILES VCarriles CodigoDeSorteo(VCarriles vSorteo) {
    return CodigoDePosicion(carriles::RestoDeSorteo<kiNumSimbolos>(vSorteo));
}
MUNDO_EN_CARRILES VCarriles CodigoDelUltimo(VCarriles vSorteo) {
    return CodigoDePosicion(carriles::RestoDeSorteo<TPool::kiNumOperandos>(vSorteo));
}

// The pool's own number at every operand's position, a lane's reckoning one value at a
// time; the positions are the draws' remainders, which SDivisionSinDivision makes exact.
constexpr bool CodigosDePosicion() {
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

MUNDO_EN_CARRILES VCarriles Cargar(const uint32_t (&ai)[kiMundosEnCarriles]) {
    VCarriles v;
    std::memcpy(&v, ai, sizeof v);
    return v;
}

// Keeps what the lanes' reading of material iMaterial's behaviour picks in each world's
// record, as SRegistro (expressions/ComportamientoSorteado.cpp) keeps what
// LeerTextoDelMundo picks.
struct SRegistros {
    MUNDO_EN_CARRILES void Paso(uint32_t iPaso, const carriles::SPaso& oPaso) {
        const VCarriles vEntradas = carriles::EmpaquetarPaso(
            oPaso.vRacha, CodigoDeSorteo(carriles::SorteoDeEstado(oPaso.vOperando)), oPaso.vCierra,
            oPaso.vOperador);
        // A pass moves the text on by two characters at least and starts within the bound:
        // kiMaxPasos at most in every lane that goes on. The others' entries are not read.
        assert(iPaso < kiMaxPasos);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            Sorteado(k).aiPasos[iPaso] = static_cast<uint16_t>(vEntradas[k]);
        }
    }

    // The four bytes after the entries, in the record's order, as SRegistro::Fin sets them.
    MUNDO_EN_CARRILES void Fin(const carriles::SLectura& oLectura) {
        const VCarriles vUltimo = CodigoDelUltimo(carriles::SorteoDeEstado(oLectura.vEstado));
        const VCarriles vComoTexto = Uno(oLectura.vLongitud + 1u + oLectura.vAbiertos >
                                         static_cast<uint32_t>(kiMaxTextoRecorrido));
        static_assert(offsetof(SComportamientoSorteado, iUltimo) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 1 &&
                          offsetof(SComportamientoSorteado, iCierres) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 2 &&
                          offsetof(SComportamientoSorteado, bComoTexto) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 3,
                      "the counts together");
        const VCarriles vCuentas =
            oLectura.vPasos | vUltimo << 8 | oLectura.vAbiertos << 16 | vComoTexto << 24;
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            const uint32_t iCuentas = vCuentas[k];
            std::memcpy(&Sorteado(k).iNumPasos, &iCuentas, sizeof iCuentas);
        }
    }

    SComportamientoSorteado& Sorteado(uint32_t k) {
        return aMundos[k].aSorteados[iMaterial];
    }

    SMundoEncuestado (&aMundos)[kiMundosEnCarriles];
    uint32_t iMaterial;
};

// The point of material i in every lane, as SortearPunto draws it in a field from 0, and
// the state its behaviour's draws start from.
MUNDO_EN_CARRILES void SortearPuntos(VCarriles& vEstado,
                                     SMundoEncuestado (&aMundos)[kiMundosEnCarriles], uint32_t i) {
    vEstado = carriles::SiguienteEstadoAzar(vEstado);
    const VCarriles vX = carriles::RestoDeSorteo<kiLadoCampo>(carriles::SorteoDeEstado(vEstado));
    vEstado = carriles::SiguienteEstadoAzar(vEstado);
    const VCarriles vY = carriles::RestoDeSorteo<kiLadoCampo>(carriles::SorteoDeEstado(vEstado));
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        CMaterial& oMaterial = aMundos[k].oMundo.m_aMateriales[i];
        oMaterial.m_iId = i;
        oMaterial.m_iPosX = vX[k];
        oMaterial.m_iPosY = vY[k];
        oMaterial.m_bAsignado = 0;
        oMaterial.m_sComportamiento[0] = '\0';  // not written
        aMundos[k].aSorteados[i].iEstado = vEstado[k];
    }
}

[[gnu::target("avx2")]] uint32_t SortearEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                                   SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                                   uint32_t iNumMateriales) {
    VCarriles vEstado = Cargar(aiEstados);
    VMascaraCarriles mRepetir{};
    for (uint32_t i = 0; i < iNumMateriales; ++i) {
        SortearPuntos(vEstado, aMundos, i);
        SRegistros oRegistros{aMundos, i};
        carriles::LeerTextosDelMundo<kMezclaMaterial>(vEstado, mRepetir, oRegistros);
    }
    std::memcpy(aiEstados, &vEstado, sizeof vEstado);
    return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(mRepetir)));
}

// Counted by each thread for itself: no thread waits for another to count.
thread_local uint64_t tiMundosEnCarriles = 0;

}  // namespace

bool HayCarriles() {
    return __builtin_cpu_supports("avx2") != 0;
}

uint64_t MundosSorteadosEnCarriles() {
    return tiMundosEnCarriles;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                     SMundoEncuestado (&aMundos)[kiMundosEnCarriles]) {
    for (const SMundoEncuestado& oEncuestado : aMundos) {
        const CMundo& oMundo = oEncuestado.oMundo;
        assert(oMundo.m_iNumMateriales == aMundos[0].oMundo.m_iNumMateriales);
        assert(oMundo.m_iXmin == 0 && oMundo.m_iYmin == 0 && oMundo.m_iXmax == kiLadoCampo &&
               oMundo.m_iYmax == kiLadoCampo);
        static_cast<void>(oMundo);
    }
    const uint32_t iSolos =
        SortearEnCarriles(aiEstados, aMundos, aMundos[0].oMundo.m_iNumMateriales);
    tiMundosEnCarriles += kiMundosEnCarriles - static_cast<uint32_t>(__builtin_popcount(iSolos));
    return iSolos;
}

#else

bool HayCarriles() {
    return false;
}

uint64_t MundosSorteadosEnCarriles() {
    return 0;
}

uint32_t SortearMaterialesEnCarriles(uint32_t (&/*aiEstados*/)[kiMundosEnCarriles],
                                     SMundoEncuestado (&/*aMundos*/)[kiMundosEnCarriles]) {
    return (1u << kiMundosEnCarriles) - 1;  // every world by itself
}

#endif
