// The zones of eight worlds set up in lanes, over a lane policy TCarriles (see
// expressions/TextoGenerico.h): no include guard, as simulation/ZonasEnCarriles.cpp reads
// this file once for the AVX2 registers and once for the portable lanes
// (expressions/CarrilesPortables.h), each in a namespace whose rules and walk are those of
// its lanes. It declares functions and the texts' writer alone.

// SortearIntervalo (simulation/CAmbiente.cpp) in every lane, in a field from 0: both ends
// drawn again in the lanes whose first is not below the second, the others held.
template <class TCarriles>
MUNDO_REGLA void SortearIntervalos(typename TCarriles::V& vEstado, typename TCarriles::V& vIni,
                                   typename TCarriles::V& vFin) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    M mSigue = TCarriles::No(M{});
    vIni = V{};
    vFin = V{};
    do {
        const V s1 = SiguienteEstadoAzar(vEstado);
        const V s2 = SiguienteEstadoAzar(s1);
        vIni =
            TCarriles::Elegir(mSigue, CoordenadaDeSorteo(SorteoDeEstado(s1), 0, kiLadoCampo), vIni);
        vFin =
            TCarriles::Elegir(mSigue, CoordenadaDeSorteo(SorteoDeEstado(s2), 0, kiLadoCampo), vFin);
        vEstado = TCarriles::Elegir(mSigue, s2, vEstado);
        mSigue = mSigue & (vIni >= vFin);
    } while (TCarriles::Alguno(mSigue));
}

// A text's place in a lane's room, its low bits: where a lane's draws reach the
// parenthesis limit its places in that pass mean nothing (its text is written again by
// itself), and they are kept within the room. Every text's own places lie below it.
constexpr uint32_t kiMascaraSitio = 127;
static_assert(kiLongitudExpresion <= kiMascaraSitio, "a text's places are their own");
// The open ones at the end, likewise: every text's below it.
constexpr uint32_t kiMascaraAbiertos = 31;
static_assert(kiMaxAbiertos <= kiMascaraAbiertos, "the open ones are their own");
constexpr uint32_t kiSitioDeTexto = kiMascaraSitio + 1 + kiMascaraAbiertos + 1;

// Writes the symbols of the lanes' walk in each lane's room, symbol for symbol as
// SEscritura (expressions/CGenerador.cpp) writes a text alone: a ")" after the operand in
// any case, the operator after it or over it, the operand over the "(" where none opens,
// and at the end kiMaxAbiertos ")" at once with the terminator after the ones open. A run
// of "(" is written kiMaxAbiertos long, the places after it written over by what follows.
// A lane whose text has ended is told of the passes of the others at its end, where the
// end then writes over what they left.
template <class TCarriles>
struct SEscriturasGenericas {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    using TSitios = uint32_t[kiMundosEnCarriles];

    static constexpr char kaAperturas[] = "((((((((((((((((((((";
    static constexpr char kaCierres[] = "))))))))))))))))))))";
    static_assert(sizeof kaAperturas == kiMaxAbiertos + 1 && sizeof kaCierres == kiMaxAbiertos + 1,
                  "one for every parenthesis open");

    // The lanes' values, each as a plain value.
    MUNDO_REGLA static void Carriles(V v, TSitios& ai) { std::memcpy(ai, &v, sizeof ai); }

    // c(k) at place p[k] of every lane k.
    template <class FSimbolo>
    MUNDO_REGLA void Escribir(V p, FSimbolo fSimbolo) {
        TSitios aiSitios;
        Carriles(p & kiMascaraSitio, aiSitios);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            aasTextos[k][aiSitios[k]] = fSimbolo(k);
        }
    }

    MUNDO_REGLA void Abrir(V p, M /*mAbre*/) {
        Escribir(p, [](uint32_t /*k*/) { return '('; });
    }
    // A run starts from a pass's first place, within the bound: the whole run fits.
    MUNDO_REGLA void AbrirMas(V p, V /*vMas*/) {
        TSitios aiSitios;
        Carriles(p & kiMascaraSitio, aiSitios);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            std::memcpy(aasTextos[k] + aiSitios[k], kaAperturas, kiMaxAbiertos);
        }
    }
    MUNDO_REGLA void Operando(V p, V vEstado) {
        TSitios aiSorteos;
        Carriles(SorteoDeEstado(vEstado), aiSorteos);
        Escribir(p, [&aiSorteos](uint32_t k) {
            return generador::koPoolFijo<kMezclaZona>.SimboloDeSorteo(aiSorteos[k]);
        });
    }
    MUNDO_REGLA void Cerrar(V p, V /*vCierra*/) {
        Escribir(p, [](uint32_t /*k*/) { return ')'; });
    }
    MUNDO_REGLA void Operador(V p, V vIndice, uint32_t /*iPaso*/) {
        TSitios aiIndices;
        Carriles(vIndice, aiIndices);
        Escribir(p, [&aiIndices](uint32_t k) { return generador::kcOperadores[aiIndices[k]]; });
    }
    MUNDO_REGLA void Fin(V p, V vEstado, V vAbiertos, V /*vPasos*/) {
        TSitios aiSitios;
        TSitios aiEstados;
        TSitios aiAbiertos;
        Carriles(p & kiMascaraSitio, aiSitios);
        Carriles(vEstado, aiEstados);
        Carriles(vAbiertos & kiMascaraAbiertos, aiAbiertos);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            char* sTexto = aasTextos[k] + aiSitios[k];
            sTexto[0] = generador::koPoolFijo<kMezclaZona>.Operando(aiEstados[k]);
            std::memcpy(sTexto + 1, kaCierres, kiMaxAbiertos);
            sTexto[1 + aiAbiertos[k]] = '\0';
        }
    }

    char aasTextos[kiMundosEnCarriles][kiSitioDeTexto];
};

// The zones of the worlds in lanes, as PoblarZonas sets them up from the states aiEstados
// (their seeds) in a field from 0 to kiLadoCampo: each zone's rectangle, then its text,
// zone by zone. A lane whose text reaches the parenthesis limit has that zone set up by
// itself, from the state it starts from, by the world's own set-up. Leaves in
// aiEstados the states after the zones.
template <class TCarriles>
MUNDO_REGLA void SortearZonasGenericas(uint32_t (&aiEstados)[kiMundosEnCarriles],
                                       SMundoEncuestado (&aMundos)[kiMundosEnCarriles],
                                       uint32_t iNumZonas) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    static_assert(sizeof(V) == sizeof aiEstados, "a lane a world");
    V vEstado;
    std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    for (uint32_t i = 0; i < iNumZonas; ++i) {
        uint32_t aiAntes[kiMundosEnCarriles];
        std::memcpy(aiAntes, &vEstado, sizeof aiAntes);
        V vXini;
        V vXfin;
        V vYini;
        V vYfin;
        SortearIntervalos<TCarriles>(vEstado, vXini, vXfin);
        SortearIntervalos<TCarriles>(vEstado, vYini, vYfin);
        M mRepetir{};
        SEscriturasGenericas<TCarriles> oEscrituras;
        LeerTextosGenericos<TCarriles, kMezclaZona>(vEstado, mRepetir, oEscrituras);
        const uint32_t iRepetir = TCarriles::Bits(mRepetir);
        std::memcpy(aiEstados, &vEstado, sizeof vEstado);
        for (uint32_t k = 0; k < kiMundosEnCarriles; ++k) {
            CAmbiente& oZona = aMundos[k].oMundo.m_aAmbientes[i];
            oZona.m_iId = i;
            oZona.m_iXini = vXini[k];
            oZona.m_iXfin = vXfin[k];
            oZona.m_iYini = vYini[k];
            oZona.m_iYfin = vYfin[k];
            if ((iRepetir >> k & 1u) != 0) {
                aiEstados[k] = SortearDesde(aiAntes[k], [&oZona, i] {
                    oZona.Inicializar(i, 0, 0, kiLadoCampo, kiLadoCampo);
                });
            } else {
                std::memcpy(oZona.m_sExpresion, oEscrituras.aasTextos[k], kiLongitudExpresion);
            }
        }
        std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    }
}
