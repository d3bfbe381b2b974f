// The materials of eight worlds set up in lanes, over a lane policy TCarriles (see
// expressions/TextoGenerico.h): no include guard, as simulation/MaterialesEnCarriles.cpp
// reads this file once for the AVX2 registers and once for the portable lanes
// (expressions/CarrilesPortables.h), each in a namespace whose rules and walk are those of
// its lanes. It declares functions and the records' writer alone, over the namespace's
// EscribirFilas(a, b, c, d, fDestino), which writes lane k of the four values, as four
// words in that order, to the 16 bytes at fDestino(k).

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

// Where lane k's row goes: world k's record of material i's draws, or that material.
struct SSorteoDelMundo {
    MUNDO_REGLA void* operator()(uint32_t k) const { return &aMundos[k].aSorteados[i]; }
    SMundoEncuestado (&aMundos)[kiMundosEnCarriles];
    uint32_t i;
};
struct SMaterialDelMundo {
    MUNDO_REGLA void* operator()(uint32_t k) const { return &aMundos[k].oMundo.m_aMateriales[i]; }
    SMundoEncuestado (&aMundos)[kiMundosEnCarriles];
    uint32_t i;
};

// Two passes' entries in one word, the first in the low half. An entry fits its 16 bits
// in every lane whose record is read: only a run of "(" that reaches the limit could
// overflow them, and that lane's world is set up again by itself.
template <typename T>
MUNDO_REGLA T ParDeEntradas(T vPrimera, T vSegunda) {
    return vPrimera | vSegunda << 16;
}

// Keeps what the lanes' reading of material iMaterial's behaviour picks in each world's
// record, as SRegistro (expressions/ComportamientoSorteado.cpp) keeps what
// LeerTextoDelMundo picks: an operand's number from the draw that picks it, among all the
// pool's symbols for an operand of a pass, or among its operands alone for the last. The
// passes' entries wait in aEntradas, a register's store each, and every lane's record is
// written at the end of the text in five words: a store of each lane's entry to its own
// world took a move out of the register and a store for every lane, in every pass.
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
        // A pass moves the text on by two characters at least and starts within the bound:
        // kiMaxPasos at most in every lane that goes on. The others' entries are not read.
        assert(iPaso < kiMaxPasos);
        aEntradas[iPaso] = EmpaquetarPaso(vRacha, vOperando, vCierre, vIndice);
    }

    // The record of every lane: the state its draws start from, the entries, and the four
    // bytes after them, in the record's order, as SRegistro::Fin sets them. Entries past a
    // lane's passes are an earlier text's, or the zeros aEntradas starts with: not read.
    MUNDO_REGLA void Fin(V p, V vEstado, V vAbiertos, V vPasos) {
        const V vUltimo = CodigoDePosicion<TCarriles>(
            RestoDeSorteo<TPool::kiNumOperandos>(SorteoDeEstado(vEstado)));
        const V vComoTexto =
            TCarriles::Uno(p + 1u + vAbiertos > static_cast<uint32_t>(kiMaxTextoRecorrido));
        static_assert(offsetof(SComportamientoSorteado, aiPasos) == sizeof(uint32_t) &&
                          kiMaxPasos == 6 &&
                          offsetof(SComportamientoSorteado, iNumPasos) == 4 * sizeof(uint32_t),
                      "the state and the six entries in four words");
        static_assert(offsetof(SComportamientoSorteado, iUltimo) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 1 &&
                          offsetof(SComportamientoSorteado, iCierres) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 2 &&
                          offsetof(SComportamientoSorteado, bComoTexto) ==
                              offsetof(SComportamientoSorteado, iNumPasos) + 3,
                      "the counts together");
        EscribirFilas(vInicio, ParDeEntradas(aEntradas[0], aEntradas[1]),
                      ParDeEntradas(aEntradas[2], aEntradas[3]),
                      ParDeEntradas(aEntradas[4], aEntradas[5]),
                      SSorteoDelMundo{aMundos, iMaterial});
        const V vCuentas = vPasos | vUltimo << 8 | vAbiertos << 16 | vComoTexto << 24;
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            const uint32_t iCuentas = vCuentas[k];
            std::memcpy(&aMundos[k].aSorteados[iMaterial].iNumPasos, &iCuentas, sizeof iCuentas);
        }
    }

    SMundoEncuestado (&aMundos)[kiMundosEnCarriles];
    uint32_t iMaterial = 0;
    V vInicio{};  // the state the material's draws start from
    V vRacha{};
    V vOperando{};
    V vCierre{};
    V aEntradas[kiMaxPasos]{};
};

// The point of material i in every lane, as SortearPunto draws it in a field from 0, and
// the state its behaviour's draws start from. The number, the point and the text's first
// bytes are one row of four words, the text's end at once; the rest of the text is not
// written.
template <class TCarriles>
MUNDO_REGLA void SortearPuntos(typename TCarriles::V& vEstado,
                               SMundoEncuestado (&aMundos)[kiMundosEnCarriles], uint32_t i) {
    using V = typename TCarriles::V;
    static_assert(offsetof(CMaterial, m_iId) == 0 &&
                      offsetof(CMaterial, m_iPosX) == sizeof(uint32_t) &&
                      offsetof(CMaterial, m_iPosY) == 2 * sizeof(uint32_t) &&
                      offsetof(CMaterial, m_sComportamiento) == 3 * sizeof(uint32_t) &&
                      kiLongitudExpresion >= sizeof(uint32_t),
                  "the number, the point and the text's first four bytes in four words");
    vEstado = SiguienteEstadoAzar(vEstado);
    const V vX = CoordenadaDeSorteo(SorteoDeEstado(vEstado), 0, kiLadoCampo);
    vEstado = SiguienteEstadoAzar(vEstado);
    const V vY = CoordenadaDeSorteo(SorteoDeEstado(vEstado), 0, kiLadoCampo);
    EscribirFilas(V{} + i, vX, vY, V{}, SMaterialDelMundo{aMundos, i});
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
        aMundos[k].oMundo.m_aMateriales[i].m_bAsignado = 0;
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
    SRegistrosGenericos<TCarriles> oRegistros{aMundos};
    for (uint32_t i = 0; i < iNumMateriales; ++i) {
        SortearPuntos<TCarriles>(vEstado, aMundos, i);
        oRegistros.iMaterial = i;
        oRegistros.vInicio = vEstado;
        LeerTextosGenericos<TCarriles, kMezclaMaterial>(vEstado, mRepetir, oRegistros);
    }
    std::memcpy(aiEstados, &vEstado, sizeof vEstado);
    return TCarriles::Bits(mRepetir);
}
