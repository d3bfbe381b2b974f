// The organisms' picks of eight worlds in lanes, over a lane policy TCarriles (see
// expressions/TextoGenerico.h): no include guard, as simulation/OrganismosEnCarriles.cpp
// reads this file once for the AVX2 registers and once for the portable lanes
// (expressions/CarrilesPortables.h), each in a namespace whose rules are those of its
// lanes. It declares functions alone.

// A lane's taken materials in words of 32 bits: bit b of word w of lane k is material
// 32 w + b of world k.
constexpr uint32_t kiPalabrasTomados = (kiMaxMateriales + 31) / 32;
static_assert(kiPalabrasTomados == 4, "the words of a lane's taken materials, one by one");

// Each lane's word of its pick, chosen among the four by the pick's high bits.
template <class TCarriles>
MUNDO_REGLA typename TCarriles::V PalabraDe(const typename TCarriles::V (&avTomados)[4],
                                            const typename TCarriles::V& vPalabra) {
    typename TCarriles::V vBits = avTomados[0];
    vBits = TCarriles::Elegir(vPalabra == 1u, avTomados[1], vBits);
    vBits = TCarriles::Elegir(vPalabra == 2u, avTomados[2], vBits);
    return TCarriles::Elegir(vPalabra == 3u, avTomados[3], vBits);
}

// The lanes whose pick is taken.
template <class TCarriles>
MUNDO_REGLA typename TCarriles::M Tomados(const typename TCarriles::V (&avTomados)[4],
                                          const typename TCarriles::V& vPick) {
    const typename TCarriles::V vBits = PalabraDe<TCarriles>(avTomados, vPick >> 5u);
    return ((vBits >> (vPick & 31u)) & 1u) == 1u;
}

// Each lane's pick taken, its bit set in its word.
template <class TCarriles>
MUNDO_REGLA void Tomar(typename TCarriles::V (&avTomados)[4], const typename TCarriles::V& vPick) {
    using V = typename TCarriles::V;
    const V vUno = V{} + 1u;
    const V vBit = vUno << (vPick & 31u);
    const V vPalabra = vPick >> 5u;
    avTomados[0] |= TCarriles::Elegir(vPalabra == 0u, vBit, V{});
    avTomados[1] |= TCarriles::Elegir(vPalabra == 1u, vBit, V{});
    avTomados[2] |= TCarriles::Elegir(vPalabra == 2u, vBit, V{});
    avTomados[3] |= TCarriles::Elegir(vPalabra == 3u, vBit, V{});
}

// PoblarOrganismosConMascara's picks in every lane, from the states vEstado, among
// iNumMateriales free materials (kiMaxMateriales where kbTodos): for each of iNumPicks
// picks, every lane draws, and the lanes whose pick is taken draw again while the others
// hold, until none is taken. Pick i of lane k is avPicks[i][k]; vEstado is left each
// lane's state after its picks.
template <class TCarriles, bool kbTodos>
MUNDO_REGLA void SortearPicksEntre(typename TCarriles::V& vEstado, uint32_t iNumMateriales,
                                   uint32_t iNumPicks, typename TCarriles::V* avPicks) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    const uint32_t iDivisor = kbTodos ? kiMaxMateriales : iNumMateriales;
    V avTomados[kiPalabrasTomados] = {};
    for (uint32_t i = 0; i < iNumPicks; ++i) {
        vEstado = SiguienteEstadoAzar(vEstado);
        V vPick = Resto<kiMaxMateriales>(SorteoDeEstado(vEstado), iDivisor);
        M mSigue = Tomados<TCarriles>(avTomados, vPick);
        while (TCarriles::Alguno(mSigue)) {
            const V vSiguiente = SiguienteEstadoAzar(vEstado);
            vEstado = TCarriles::Elegir(mSigue, vSiguiente, vEstado);
            vPick = TCarriles::Elegir(
                mSigue, Resto<kiMaxMateriales>(SorteoDeEstado(vSiguiente), iDivisor), vPick);
            // A lane that held has a pick that is not taken.
            mSigue = Tomados<TCarriles>(avTomados, vPick);
        }
        Tomar<TCarriles>(avTomados, vPick);
        avPicks[i] = vPick;
    }
}

// The same, the remainder by a world's kiMaxMateriales without a division.
template <class TCarriles>
MUNDO_REGLA void SortearPicks(typename TCarriles::V& vEstado, uint32_t iNumMateriales,
                              uint32_t iNumPicks, typename TCarriles::V* avPicks) {
    if (iNumMateriales == kiMaxMateriales) {
        SortearPicksEntre<TCarriles, true>(vEstado, iNumMateriales, iNumPicks, avPicks);
    } else {
        SortearPicksEntre<TCarriles, false>(vEstado, iNumMateriales, iNumPicks, avPicks);
    }
}
