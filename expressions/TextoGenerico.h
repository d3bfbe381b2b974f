// The walk over the draws of a text of the world, written once over a lane policy
// TCarriles (see MUNDO_REGLA in common/Azar.h): no include guard, as this file is read once
// for each target its rules are built for. A policy gives the value type V, 32 unsigned
// bits in each of its lanes (one for a text alone), the mask type M of the lanes, the type
// L of a length or a count (V, or a size_t for a text alone, which then indexes its text
// without a step of 32 bits between) and the few choices the walk makes between them:
//   Elegir(m, a, b)          a in the lanes of m, b elsewhere, without a jump
//   Uno(m)                   1 in the lanes of m, else 0
//   Alguno(m)                whether any lane of m is set
//   Ambas(a, b)              a and b, as one operation on both (no jump on either)
//   Sin(a, b)                a and not b
//   No(m)                    not m
//   Sostener(mSigue, a, b)   a in the lanes whose text goes on, b where it has ended and
//                            waits; a text alone never waits: its walk ends with it
//   Sale(mLimite)            whether the walk stops at once where a text reaches the
//                            parenthesis limit, as a text alone does, instead of leaving
//                            those lanes and going on with the others.
// It declares the walk's functions alone, which use the random source's and the pool's
// rules of the namespace it is read in.

// What the walk keeps, lane by lane, and the lanes whose text goes on: a lane whose text
// has ended keeps its values until every text has.
template <class TCarriles>
struct SLecturaGenerica {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    using L = typename TCarriles::L;
    V vEstado;
    M mSigue;
    L vLongitud;  // the text's length so far
    L vAbiertos;
    L vPasos;  // the passes made
};

// Runs of two "(" or more, in the lanes of mRacha, whose second pick is s2: on from the
// second, a draw at a time in every lane whose run goes on. Returns the "(" after the
// first, in the lanes of mRacha, else 0; vOperando becomes, in those lanes, the state that
// picks the operand after the run.
template <class TCarriles, typename TPool>
MUNDO_REGLA typename TCarriles::L RachaLargaGenerica(typename TCarriles::V s2,
                                                     typename TCarriles::M mRacha,
                                                     typename TCarriles::V& vOperando) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    typename TCarriles::L vMas = TCarriles::Uno(mRacha);
    V vSiguiente = SaltarEstadoAzar<1>(s2);
    M mMas = mRacha & AbreParentesis<TPool>(SorteoDeEstado(vSiguiente));
    while (TCarriles::Alguno(mMas)) {
        vMas += TCarriles::Uno(mMas);
        vSiguiente = TCarriles::Elegir(mMas, SaltarEstadoAzar<1>(vSiguiente), vSiguiente);
        mMas = mMas & AbreParentesis<TPool>(SorteoDeEstado(vSiguiente));
    }
    vOperando = TCarriles::Elegir(mRacha, vSiguiente, vOperando);
    return vMas;
}

// One pass in every lane whose text goes on, from its first two states, each straight
// from the pass's state: whether the first picks a parenthesis tells, without a jump,
// which is the operand's pick when no second parenthesis follows, and only a run of two
// "(" or more, which seldom comes, jumps (once for all lanes); the close's and the
// operator's picks come one and two steps after the operand's. A lane whose run reaches
// kiMaxAbiertos is added to mRepetir and stops; returns false where the walk stops then.
template <class TCarriles, typename TPool, class TTexto>
MUNDO_REGLA bool LeerPasoGenerico(SLecturaGenerica<TCarriles>& o, typename TCarriles::M& mRepetir,
                                  TTexto& oTexto, uint32_t iPaso) {
    using V = typename TCarriles::V;
    using M = typename TCarriles::M;
    using L = typename TCarriles::L;
    const V s1 = SaltarEstadoAzar<1>(o.vEstado);
    const V s2 = SaltarEstadoAzar<2>(o.vEstado);
    const M mAbre = AbreParentesis<TPool>(SorteoDeEstado(s1));
    L vRacha = TCarriles::Uno(mAbre);
    V vOperando = TCarriles::Elegir(mAbre, s2, s1);
    oTexto.Abrir(o.vLongitud, mAbre);
    const M mRacha = TCarriles::Ambas(mAbre, AbreParentesis<TPool>(SorteoDeEstado(s2))) & o.mSigue;
    if (__builtin_expect(TCarriles::Alguno(mRacha), 0)) {
        const L vMas = RachaLargaGenerica<TCarriles, TPool>(s2, mRacha, vOperando);
        vRacha += vMas;
        // Only a run this long can reach the limit: a pass starts with at most
        // kiLimiteDelMundo characters written, so that many open at most.
        const M mLimite = mRacha & (o.vAbiertos + vRacha > kiMaxAbiertos);
        mRepetir |= mLimite;
        o.mSigue = TCarriles::Sin(o.mSigue, mLimite);
        if (TCarriles::Sale(mLimite)) {
            return false;
        }
        oTexto.AbrirMas(o.vLongitud + 1u, vMas);
    }
    static_assert(kiLimiteDelMundo + 1 <= kiMaxAbiertos, "a run of one never reaches the limit");
    const L p = o.vLongitud + vRacha;
    const V sCierre = SaltarEstadoAzar<1>(vOperando);
    const V sOperador = SaltarEstadoAzar<2>(vOperando);
    const L vAbiertos = o.vAbiertos + vRacha;
    oTexto.Operando(p, vOperando);
    const L vCierra = TCarriles::Uno((vAbiertos > 0u) & EsCierre<TPool>(SorteoDeEstado(sCierre)));
    oTexto.Cerrar(p + 1u, vCierra);
    static_assert(std::size(generador::kcOperadores) == 4, "an operator by the draw's low bits");
    oTexto.Operador(p + 1u + vCierra, SorteoDeEstado(sOperador) & 3u, iPaso);  // % 4
    const M mSigue = o.mSigue;
    o.vEstado = TCarriles::Sostener(mSigue, sOperador, o.vEstado);
    o.vAbiertos = TCarriles::Sostener(mSigue, vAbiertos - vCierra, o.vAbiertos);
    o.vLongitud = TCarriles::Sostener(mSigue, p + 2u + vCierra, o.vLongitud);
    o.vPasos += TCarriles::Uno(mSigue);
    o.mSigue = o.mSigue & (o.vLongitud <= kiLimiteDelMundo);
    return true;
}

// The draws of a text of the world in every lane not in mRepetir, from the states vEstado,
// as Escribir (expressions/CGenerador.cpp) takes them with the world's bound: oTexto is
// told of each symbol, at its place in the text, in the order of the text, in every lane
// (read only in the lanes whose text has it):
//   Abrir(p, mAbre)        a "(" at p where mAbre; where none, the operand comes at p
//   AbrirMas(p, vMas)      vMas more "(" from p, after the first (seldom)
//   Operando(p, vEstado)   the operand picked by the state
//   Cerrar(p, vCierra)     a ")" at p where vCierra is 1
//   Operador(p, vIndice, iPaso)  the operator kcOperadores[vIndice] at p, which ends
//                          pass iPaso
//   Fin(p, vEstado, vAbiertos, vPasos)  the last operand, picked by the state from the
//                          operands, at p, then vAbiertos ")": the text is p + 1 +
//                          vAbiertos long, in vPasos passes.
// A lane whose draws pick a parenthesis with kiMaxAbiertos open is added to mRepetir, and
// its state is not the state after its text: its place takes an operand drawn from the
// operand block, which only Escribir writes. Where the policy stops there, oTexto is told
// of no end and vEstado is as it was; else the others' states become the states after
// their texts.
template <class TCarriles, const SMezcla& kMezcla, class TTexto>
MUNDO_REGLA void LeerTextosGenericos(typename TCarriles::V& vEstado,
                                     typename TCarriles::M& mRepetir, TTexto& oTexto) {
    using TPool = generador::SPoolFijo<kMezcla>;
    using L = typename TCarriles::L;
    SLecturaGenerica<TCarriles> o = {vEstado, TCarriles::No(mRepetir), L{}, L{}, L{}};
    uint32_t iPaso = 0;
    do {
        if (!LeerPasoGenerico<TCarriles, TPool>(o, mRepetir, oTexto, iPaso++)) {
            return;
        }
    } while (TCarriles::Alguno(o.mSigue));
    o.vEstado = SiguienteEstadoAzar(o.vEstado);
    oTexto.Fin(o.vLongitud, o.vEstado, o.vAbiertos, o.vPasos);
    vEstado = o.vEstado;
}
