// The materials of eight worlds set up in lanes, over a lane policy TCarriles (see
// expressions/TextoGenerico.h): no include guard, as simulation/MaterialesEnCarriles.cpp
// reads this file once for the AVX2 registers and once for the portable lanes
// (expressions/CarrilesPortables.h), each in a namespace whose rules and walk are those of
// its lanes. It declares functions and the records' writer alone.

// The material pool holds the x first, then the digits from "1" round to "9": an operand's
// number from its position is 0 in the x block, else its place in the digit block modulo
// 9, plus 1. The lanes take it so from the draw, where a behaviour's reading takes it from
// the pool's table and CodigoDeOperando (expressions/ComportamientoSorteado.cpp).
template <typename T>
MUNDO_REGLA constexpr T DigitoDePosicion(T iPosicion) {
    return RestoSinDivision<9, kMezclaMaterial.iNumDigitos - 1>(iPosicion - kMezclaMaterial.iNumX) +
           1u;
}
template <class TCarriles>
MUNDO_REGLA typename TCarriles::V CodigoDePosicion(typename TCarriles::V vPosicion) {
    using V = typename TCarriles::V;
    return TCarriles::Elegir(vPosicion >= kMezclaMaterial.iNumX, DigitoDePosicion(vPosicion), V{});
}

// Keeps what the lanes' reading of material iMaterial's behaviour picks in each world's
// record, as SRegistro (expressions/ComportamientoSorteado.cpp) keeps what
// LeerTextoDelMundo picks: an operand's number from the draw that picks it, among all the
// pool's symbols for an operand of a pass, or among its operands alone for the last.
template <class TCarriles>
struct SRegistrosGenericos {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    using TPool = generador::SPoolFijo<kMezclaMaterial>;

    MUNDO_REGLA void Abrir(V /*p*/, M mAbre) { vRacha = TCarriles::Uno(mAbre); }
    MUNDO_REGLA void AbrirMas(V /*p*/, V vMas) { vRacha += vMas; }
    MUNDO_REGLA void Operando(V /*p*/, V vEstado) {
        vOperando =
            CodigoDePosicion<TCarriles>(RestoDeSorteo<kiNumSimbolos>(SorteoDeEstado(vEstado)));
    }
    MUNDO_REGLA void Cerrar(V /*p*/, V vCierra) { vCierre = vCierra; }
    MUNDO_REGLA void Operador(V /*p*/, V vIndice, uint32_t iPaso) {
        const V vEntradas = EmpaquetarPaso(vRacha, vOperando, vCierre, vIndice);
        // A pass moves the text on by two characters at least and starts within the bound:
        // kiMaxPasos at most in every lane that goes on. The others' entries are not read.
        assert(iPaso < kiMaxPasos);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            Sorteado(k).aiPasos[iPaso] = static_cast<uint16_t>(vEntradas[k]);
        }
    }

    // The four bytes after the entries, in the record's order, as SRegistro::Fin sets them.
    MUNDO_REGLA void Fin(V p, V vEstado, V vAbiertos, V vPasos) {
        const V vUltimo = CodigoDePosicion<TCarriles>(
            RestoDeSorteo<TPool::kiNumOperandos>(SorteoDeEstado(vEstado)));
        const V vComoTexto =
            TCarriles::Uno(p + 1u + vAbiertos > static_cast<uint32_t>(kiMaxTextoRecorrido));
        static_assert(offsetof(SComportamientoSorteado, iUltimo) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 1 &&
                          offsetof(SComportamientoSorteado, iCierres) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 2 &&
                          offsetof(SComportamientoSorteado, bComoTexto) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 3,
                      "the counts together");
        const V vCuentas = vPasos | vUltimo << 8 | vAbiertos << 16 | vComoTexto << 24;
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
    V vRacha{};
    V vOperando{};
    V vCierre{};
};

// The point of material i in every lane, as SortearPunto draws it in a field from 0, and
// the state its behaviour's draws start from.
template <class TCarriles>
MUNDO_REGLA void SortearPuntos(typename TCarriles::V& vEstado,
                               SMundoEncuestado (&aMundos)[kiMundosEnCarriles], uint32_t i) {
    using V = typename TCarriles::V;
    vEstado = SiguienteEstadoAzar(vEstado);
    const V vX = CoordenadaDeSorteo(SorteoDeEstado(vEstado), 0, kiLadoCampo);
    vEstado = SiguienteEstadoAzar(vEstado);
    const V vY = CoordenadaDeSorteo(SorteoDeEstado(vEstado), 0, kiLadoCampo);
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

// The materials of the worlds in lanes, as SortearMaterialesEnCarriles sets them up:
// returns the lanes, a bit each, that reach the parenthesis limit.
template <class TCarriles>
MUNDO_REGLA uint32_t SortearMaterialesGenericos(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                                SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                                uint32_t iNumMateriales) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    static_assert(sizeof(V) == sizeof aiEstados, "a lane a world");
    V vEstado;
    std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    M mRepetir{};
    for (uint32_t i = 0; i < iNumMateriales; ++i) {
        SortearPuntos<TCarriles>(vEstado, aMundos, i);
        SRegistrosGenericos<TCarriles> oRegistros{aMundos, i};
        LeerTextosGenericos<TCarriles, kMezclaMaterial>(vEstado, mRepetir, oRegistros);
    }
    std::memcpy(aiEstados, &vEstado, sizeof vEstado);
    return TCarriles::Bits(mRepetir);
}
