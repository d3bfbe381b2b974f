// The reactions of eight behaviours to their stimuli at once, a (behaviour, stimulus) pair in
// each lane: the frame without jumps at the end of expressions/Reglas.h, driven by the
// passes of expressions/ComportamientoSorteado.h as ReaccionSorteada drives it, over lane
// types that the including file gives (see expressions/ReaccionesEnCarriles.cpp), with
// MUNDO_REGLA their functions' attributes. No include guard: the file is read once for each
// lane type. The including namespace gives:
//   TFlotantes, TEnteros (uint32_t), TDobles  eight lanes of each, with the arithmetic and
//                                             bit operators of their scalars
//   Repetir(uint32_t), RepetirDobles(double)  the same value in every lane
//   Igual(a, b), Menor(a, b)                  masks (all ones where true) of TEnteros, the
//                                             second of values below 2^31; Positivo(v) of
//                                             v > 0
//   Bits(v), Flotantes(m), AFlotantes(m)      a float's bits and back, a number's float
//   Ensanchar(ai)                             eight entries of 16 bits in the lanes, each's
//                                             top bit copied into the bits above it
//   SumarDobles(d, v), Redondeado(d, v)       d += v in double precision; d + v rounded to
//                                             single precision
//   Elegir(m, a, b), ElegirDobles(m, a, b)    a where m's top bit is set, else b, for
//                                             TEnteros and TDobles
//   Recoger(oGuardados, vFila)                lane k of the row vFila[k] of oGuardados, in
//                                             every lane
//   SFila, with the members vSuma, vProducto, vCociente, mDivide   a frame in lanes
// and the constants and record of the lanes' entries: kiCarriles, kiMaxAperturas, the bits
// of an entry (kiBitResta, kiBitMultiplica, kiBitDivide, kiBitSuma, kiBitOpera, kiBitToma)
// and SEntradas (see Reacciones below).
//
// Each lane's operators, runs of "(" and ")" differ: a lane whose text has no pass i takes
// its last operand at pass i and nothing after it, and every choice is a mask, whose top
// bit chooses: an entry's bit shifted to the top is one. The frames
// around the current one are not pushed lane by lane: the frame of every lane is saved in
// row i at pass i, and each lane keeps a stack of row numbers, three bits each, in a 32-bit
// lane: where a "(" opens, the row of its pass, and for each further "(" of its run row
// kiFilaNueva, a new frame. A close takes the row on top of its lane's stack. A lane whose
// parentheses open more than the stack holds is left to its caller, as the lanes are
// given: x alone.

constexpr uint32_t kiBitsFila = 3;
constexpr uint32_t kiFilaNueva = (1u << kiBitsFila) - 1;
constexpr uint32_t kiFilas = kiFilaNueva + 1;
static_assert(kiMaxAperturas * kiBitsFila <= 32, "every \"(\" of a lane on its stack");
static_assert(kiMaxPasos + 1 <= kiFilaNueva, "a row for each pass and the last operand");

// The frames saved by the passes, and a new frame in row kiFilaNueva: each member of the
// rows in an array of its own, where a lane's member of row r is that array's element
// kiCarriles * r plus the lane's.
struct SMarcosGuardados {
    TDobles aSumas[kiFilas];
    TFlotantes aProductos[kiFilas];
    TFlotantes aCocientes[kiFilas];
    TEnteros aDivide[kiFilas];
};
MUNDO_REGLA void Guardar(SMarcosGuardados& oGuardados, uint32_t iFila, const SFila& oFila) {
    oGuardados.aSumas[iFila] = oFila.vSuma;
    oGuardados.aProductos[iFila] = oFila.vProducto;
    oGuardados.aCocientes[iFila] = oFila.vCociente;
    oGuardados.aDivide[iFila] = oFila.mDivide;
}
MUNDO_REGLA SFila Fila(const SMarcosGuardados& oGuardados, uint32_t iFila) {
    SFila o;
    o.vSuma = oGuardados.aSumas[iFila];
    o.vProducto = oGuardados.aProductos[iFila];
    o.vCociente = oGuardados.aCocientes[iFila];
    o.mDivide = oGuardados.aDivide[iFila];
    return o;
}

// a where m's top bit is set, b elsewhere, bit for bit.
MUNDO_REGLA TFlotantes Elegir(TEnteros m, TFlotantes a, TFlotantes b) {
    return Flotantes(Elegir(m, Bits(a), Bits(b)));
}
MUNDO_REGLA SFila Elegir(TEnteros m, const SFila& a, const SFila& b) {
    SFila o;
    o.vSuma = ElegirDobles(m, a.vSuma, b.vSuma);
    o.vProducto = Elegir(m, a.vProducto, b.vProducto);
    o.vCociente = Elegir(m, a.vCociente, b.vCociente);
    o.mDivide = Elegir(m, a.mDivide, b.mDivide);
    return o;
}

// The bit iBit of each lane of v at the top of its lane: a mask to choose by.
MUNDO_REGLA TEnteros Mascara(TEnteros v, uint32_t iBit) {
    return v << (31 - iBit);
}

// The frame's state besides the frame itself: the division-by-zero flag (in each lane's top
// bit, as the frame's mDivide) and each lane's stack of rows.
struct SPilas {
    TEnteros mCero;
    TEnteros vPila;
};

// Set in the lanes whose value divides (EsDivisorValido): its magnitude above +0.0.
MUNDO_REGLA TEnteros DivisorValido(TFlotantes v) {
    return Positivo(Flotantes(Bits(v) & Repetir(uint32_t{INT32_MAX})));
}

// TomarSinSalto in the lanes of mToma: the operand v starts the chain, or divides it.
MUNDO_REGLA void Tomar(SFila& oMarco, TFlotantes v, TEnteros mToma, TEnteros& mCero) {
    const TEnteros mDivide = oMarco.mDivide & mToma;
    mCero = mCero | (mDivide & ~DivisorValido(v));
    oMarco.vCociente = Elegir(mDivide, oMarco.vCociente / v, Elegir(mToma, v, oMarco.vCociente));
}

// OperarSinSalto in the lanes whose entry vEntrada says an operator follows (its bit
// kiBitOpera), each as its entry's bits for the operator say: the term added where "+" or
// "-" (kiBitSuma) and -0.0 added elsewhere, which leaves the sum as it is; the next term
// from +1 or -1 (kiBitResta), the product so far times the chain (kiBitMultiplica), or the
// product kept; a division ahead where "/" (kiBitDivide).
MUNDO_REGLA void Operar(SFila& oMarco, TEnteros vEntrada) {
    const TFlotantes kMenosCero = Flotantes(Repetir(0x80000000u));
    const TFlotantes kUno = Flotantes(Repetir(0x3F800000u));       // the bits of 1.0f
    const TFlotantes kMenosUno = Flotantes(Repetir(0xBF800000u));  // and of -1.0f
    const TFlotantes vTermino = oMarco.vProducto * oMarco.vCociente;
    const TEnteros mSuma = Mascara(vEntrada, kiBitSuma);
    SumarDobles(oMarco.vSuma, Elegir(mSuma, vTermino, kMenosCero));
    const TFlotantes vNuevo = Elegir(Mascara(vEntrada, kiBitResta), kMenosUno, kUno);
    const TFlotantes vSeguido =
        Elegir(Mascara(vEntrada, kiBitMultiplica), vTermino, oMarco.vProducto);
    oMarco.vProducto = Elegir(mSuma, vNuevo, vSeguido);
    oMarco.mDivide =
        Elegir(Mascara(vEntrada, kiBitOpera), Mascara(vEntrada, kiBitDivide), oMarco.mDivide);
}

// ValorSinSalto in every lane.
MUNDO_REGLA TFlotantes Valor(const SFila& oMarco) {
    return Redondeado(oMarco.vSuma, oMarco.vProducto * oMarco.vCociente);
}

// The ")" of the lanes of mCierra: the group's value taken by the frame on top of the lane's
// stack.
MUNDO_REGLA void Cerrar(SFila& oMarco, SPilas& oPilas, const SMarcosGuardados& oGuardados,
                        TEnteros mCierra) {
    const TFlotantes vGrupo = Valor(oMarco);
    SFila oFuera = Recoger(oGuardados, oPilas.vPila & Repetir(kiFilaNueva));
    Tomar(oFuera, vGrupo, mCierra, oPilas.mCero);
    oMarco = Elegir(mCierra, oFuera, oMarco);
    oPilas.vPila = Elegir(mCierra, oPilas.vPila >> kiBitsFila, oPilas.vPila);
}

// A ")" after the last operand, where the frame is done with but for its value: the value
// of the group it ends, in the lanes of mCierra, each lane's vValor elsewhere. A lane that
// does not close here closes no more, and its stack is not read again: every lane's is popped.
MUNDO_REGLA TFlotantes CerrarAlFinal(TFlotantes vValor, SPilas& oPilas,
                                     const SMarcosGuardados& oGuardados, TEnteros mCierra) {
    SFila oFuera = Recoger(oGuardados, oPilas.vPila & Repetir(kiFilaNueva));
    Tomar(oFuera, vValor, mCierra, oPilas.mCero);
    oPilas.vPila = oPilas.vPila >> kiBitsFila;
    return Elegir(mCierra, Valor(oFuera), vValor);
}

// The run of "(" vRacha of each lane before its operand at pass i: the frame saved in row
// i, and on each lane's stack row i and then kiFilaNueva for the rest of the run; the
// lanes that open start a new frame. No lane opens more than kiMaxAperturas in all.
MUNDO_REGLA void Abrir(SFila& oMarco, SPilas& oPilas, SMarcosGuardados& oGuardados, uint32_t i,
                       TEnteros vRacha) {
    Guardar(oGuardados, i, oMarco);
    const TEnteros mAbre = Menor(Repetir(0u), vRacha);
    const TEnteros vDesplaza = vRacha * Repetir(kiBitsFila);
    const TEnteros vMas = vDesplaza - (Repetir(kiBitsFila) & mAbre);  // the rest of the run
    const TEnteros vEncima = (Repetir(i) << vMas) | ((Repetir(1u) << vMas) - Repetir(1u));
    oPilas.vPila = Elegir(mAbre, (oPilas.vPila << vDesplaza) | vEncima, oPilas.vPila);
    oMarco = Elegir(mAbre, Fila(oGuardados, kiFilaNueva), oMarco);
}

// The frames saved before a call's first group: row kiFilaNueva the new frame, which no pass
// writes, and row 0 the same. A lane gathers only rows it pushed, which its group wrote
// before, row kiFilaNueva, and row 0 where its stack is empty, whose numbers its masks then
// leave: row 0 as a group before left it, or as here.
MUNDO_REGLA void PrepararGuardados(SMarcosGuardados& oGuardados) {
    SFila oNueva;
    oNueva.vSuma = RepetirDobles(-0.0);
    oNueva.vProducto = Flotantes(Repetir(0x3F800000u));  // 1.0f
    oNueva.vCociente = Flotantes(Repetir(0u));
    oNueva.mDivide = Repetir(0u);
    Guardar(oGuardados, kiFilaNueva, oNueva);
    Guardar(oGuardados, 0, oNueva);
}

// The reactions of eight lanes, +1 or -1 each into aiReacciones, as ReaccionSorteada gives
// them at the stimuli afX, from the entries of oEntradas (SEntradas is the including file's:
// each pass's entries, a lane each, where a lane whose text has no pass i holds its last
// operand at its own number of passes and zero after it, up to kiMaxPasos, each entry with
// the bits of what its operator does, and kiBitToma, where the lane takes an operand (see
// expressions/ReaccionesEnCarriles.cpp); aiCierres, the ")" still open after the last operand;
// iMaxPasos and iMaxCierres, the most of each lane; iAbren and iCierran, the passes where some lane
// opens or closes). The frame and the stacks are locals, which the compiler keeps in registers; the
// frames saved are in memory, where each lane reads its own, set up by PrepararGuardados.
MUNDO_REGLA void Reacciones(const SEntradas& oEntradas, SMarcosGuardados& oGuardados,
                            const float* afX, int32_t* aiReacciones) {
    TFlotantes vX;
    std::memcpy(&vX, afX, sizeof vX);
    SFila oMarco = Fila(oGuardados, kiFilaNueva);  // the text never starts with "-"
    SPilas oPilas = {Repetir(0u), Repetir(0u)};
    for (uint32_t i = 0; i <= oEntradas.iMaxPasos; ++i) {
        const TEnteros vEntrada = Ensanchar(oEntradas.aaiEntradas[i]);
        // Where no lane opens, the "(" is left out: no lane pushes its row, nor reads it.
        if ((oEntradas.iAbren >> i & 1u) != 0) {
            Abrir(oMarco, oPilas, oGuardados, i, vEntrada & Repetir((1u << kiBitsRacha) - 1));
        }
        const TEnteros vCodigo =
            (vEntrada >> kiDesplazaOperando) & Repetir((1u << kiBitsOperando) - 1);
        const TFlotantes vOperando = Elegir(Igual(vCodigo, Repetir(0u)), vX, AFlotantes(vCodigo));
        Tomar(oMarco, vOperando, Mascara(vEntrada, kiBitToma), oPilas.mCero);
        // Where no lane closes, the close is left out: its masks would choose nothing.
        if ((oEntradas.iCierran >> i & 1u) != 0) {
            Cerrar(oMarco, oPilas, oGuardados, Mascara(vEntrada, kiDesplazaCierre));
        }
        Operar(oMarco, vEntrada);
    }
    TEnteros vCierres;
    std::memcpy(&vCierres, oEntradas.aiCierres, sizeof vCierres);
    TFlotantes vValor = Valor(oMarco);
    for (uint32_t c = 0; c < oEntradas.iMaxCierres; ++c) {
        vValor = CerrarAlFinal(vValor, oPilas, oGuardados, Menor(Repetir(c), vCierres));
    }
    // Evaluar gives 0 after a division by zero.
    const TEnteros mPositiva = Positivo(vValor) & ~oPilas.mCero;
    const TEnteros vReacciones = ((mPositiva >> 30) & Repetir(2u)) - Repetir(1u);
    std::memcpy(aiReacciones, &vReacciones, sizeof vReacciones);
}
