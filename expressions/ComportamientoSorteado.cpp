#include "expressions/ComportamientoSorteado.h"

#include <cstddef>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "expressions/TextoDelMundo.h"

namespace {

// Values in the first lane of vector registers, so that choosing one of two is bit
// operations instead of a jump: the operators come from draws that no predictor could
// learn. The other lanes carry values nobody reads.
using VFlotante = float __attribute__((vector_size(16)));
using VMascara = int32_t __attribute__((vector_size(16)));
using VDoble = double __attribute__((vector_size(16)));

template <typename T>
[[gnu::always_inline]] inline VMascara Bits(T v) {
    return reinterpret_cast<VMascara>(v);
}
[[gnu::always_inline]] inline VFlotante Flotante(VMascara m) {
    return reinterpret_cast<VFlotante>(m);
}

constexpr VMascara Mascara(bool b) {
    return VMascara{} - VMascara{b, b, b, b};
}
constexpr VFlotante Repetir(float f) {
    return VFlotante{f, f, f, f};
}
constexpr VMascara kmMagnitud = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};

// A text's slot as the walk of Evaluar computes it (expressions/CEvaluador.cpp): the sum
// of its terms in double precision, the current term as the product of its chains so far,
// each chain its operands divided out left to right, rounded to single precision as
// formed. Here the term's product starts at the sign of the operator in front of it, +1 or
// -1, instead of 1 with the sign kept apart: multiplying by -1 is exact and rounding is
// symmetric, so the term comes out negated bit for bit, and adding it is subtracting it.
// Only not-a-number values can differ, in their sign, and a reaction is the same for
// every not-a-number: a value that is one stays one, and as a divisor it is none.
struct SMarco {
    VDoble vSuma;         // from -0.0, to which adding the first term gives the term
    VFlotante vProducto;  // the term so far, with its sign
    VFlotante vCociente;  // the current chain's, once it has an operand
    VMascara mDivide;     // set when the next operand divides the chain
};

constexpr SMarco kMarcoNuevo = {VDoble{-0.0, -0.0}, Repetir(1.0f), VFlotante{}, VMascara{}};

// What an operator does to a slot, as masks and the values it brings in: "+" and "-" add
// the term to the sum and start the next from +1 or -1; "*" multiplies the chain into the
// term; "/" keeps the term and goes on with the chain. The sum of the others takes -0.0,
// which leaves every sum as it is.
struct SOperador {
    VMascara mSuma;
    VFlotante vNoSuma;
    VMascara mMultiplica;
    VMascara mMantiene;
    VFlotante vProductoNuevo;
    VMascara mDivide;
};
constexpr SOperador Operador(char c) {
    const bool bSuma = c == '+' || c == '-';
    const float fNuevo = c == '+' ? 1.0f : c == '-' ? -1.0f : 0.0f;
    return {Mascara(bSuma),    Repetir(bSuma ? 0.0f : -0.0f),
            Mascara(c == '*'), Mascara(c == '/'),
            Repetir(fNuevo),   Mascara(c == '/')};
}
// In the order of kcOperadores, which the operator's draw indexes.
constexpr SOperador kaOperadores[] = {
    Operador(generador::kcOperadores[0]), Operador(generador::kcOperadores[1]),
    Operador(generador::kcOperadores[2]), Operador(generador::kcOperadores[3])};
static_assert(std::size(kaOperadores) == std::size(generador::kcOperadores), "every operator");

// Where a "(" opens, the frame of the slot around it is pushed and a new one starts; where
// none does, the same frame goes on: chosen by these.
constexpr VMascara kaAbre[2] = {Mascara(false), Mascara(true)};

// An operand symbol's value by tables rather than by tests, which would jump on a symbol
// that is a random pick: a digit's number, and where the value comes from (0 for the
// number, 1 for x).
struct SSimbolos {
    float afCifra[256];
    uint8_t aiFuente[256];
};
constexpr SSimbolos TablaSimbolos() {
    SSimbolos o{};
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<char>(static_cast<uint8_t>(i));
        o.afCifra[i] = CEvaluador::ValorNumerico(c);
        o.aiFuente[i] = c == 'x' ? 1 : 0;
    }
    return o;
}
constexpr SSimbolos kaSimbolos = TablaSimbolos();

// The value of a slot at its end, rounded to single precision as a stored slot is.
[[gnu::always_inline]] inline float Valor(const SMarco& oMarco) {
    const VFlotante vTermino = oMarco.vProducto * oMarco.vCociente;
    return static_cast<float>(oMarco.vSuma[0] + static_cast<double>(vTermino[0]));
}

// Computes the behaviour as LeerTextoDelMundo reads its symbols, one slot frame for each
// parenthesis open.
struct SCalculo {
    using TPool = generador::SPoolFijo<kMezclaMaterial>;

    // The first "(" of a pass without a jump: the frame is saved in any case, and counts
    // as pushed only where the "(" opens.
    [[gnu::always_inline]] void Abrir(size_t /*p*/, bool bAbre) {
        aPila[iProfundidad] = oMarco;
        iProfundidad += bAbre;
        const VMascara mAbre = kaAbre[bAbre];
        oMarco.vSuma = reinterpret_cast<VDoble>((Bits(oMarco.vSuma) & ~mAbre) |
                                                (Bits(kMarcoNuevo.vSuma) & mAbre));
        oMarco.vProducto =
            Flotante((Bits(oMarco.vProducto) & ~mAbre) | (Bits(kMarcoNuevo.vProducto) & mAbre));
        oMarco.mDivide &= ~mAbre;
    }
    void AbrirMas(size_t /*p*/, size_t iMas) {
        for (size_t i = 0; i < iMas; ++i) {
            aPila[iProfundidad++] = kMarcoNuevo;
        }
    }
    [[gnu::always_inline]] void Operando(size_t /*p*/, uint32_t iEstado) {
        Tomar(ValorDeSimbolo(koPool.SimboloDeDraw(generador::DrawDeEstado(iEstado))));
    }
    [[gnu::always_inline]] void Cerrar(size_t /*p*/, size_t iCierra) {
        if (iCierra != 0) {
            CerrarGrupo();
        }
    }
    [[gnu::always_inline]] void Operador(size_t /*p*/, uint32_t iIndice) {
        const SOperador& oOperador = kaOperadores[iIndice];
        const VFlotante vTermino = oMarco.vProducto * oMarco.vCociente;
        const VFlotante vSumando =
            Flotante((Bits(vTermino) & oOperador.mSuma) | Bits(oOperador.vNoSuma));
        oMarco.vSuma[0] += static_cast<double>(vSumando[0]);
        oMarco.vProducto = Flotante((Bits(vTermino) & oOperador.mMultiplica) |
                                    (Bits(oMarco.vProducto) & oOperador.mMantiene) |
                                    Bits(oOperador.vProductoNuevo));
        oMarco.mDivide = oOperador.mDivide;
    }
    void Fin(size_t p, uint32_t iEstado, size_t iAbiertos) {
        Tomar(ValorDeSimbolo(koPool.Operando(iEstado)));
        while (iProfundidad > 0) {
            CerrarGrupo();
        }
        iLargo = p + 1 + iAbiertos;
    }

    [[gnu::always_inline]] VFlotante ValorDeSimbolo(char c) {
        const auto i = static_cast<uint8_t>(c);
        afFuentes[0] = kaSimbolos.afCifra[i];
        return Repetir(afFuentes[kaSimbolos.aiFuente[i]]);
    }
    // The operand taken by the slot: the first of a chain, or its next divisor. A divisor
    // of zero, of either sign, or not a number sets mCero, and the quotient then means
    // nothing, as the value does.
    [[gnu::always_inline]] void Tomar(VFlotante vOperando) {
        const VMascara mValido = VFlotante{} < Flotante(Bits(vOperando) & kmMagnitud);
        mCero |= oMarco.mDivide & ~mValido;
        const VFlotante vCociente = oMarco.vCociente / vOperando;
        oMarco.vCociente =
            Flotante((Bits(vCociente) & oMarco.mDivide) | (Bits(vOperando) & ~oMarco.mDivide));
    }
    [[gnu::always_inline]] void CerrarGrupo() {
        const float fGrupo = Valor(oMarco);
        oMarco = aPila[--iProfundidad];
        Tomar(Repetir(fGrupo));
    }

    static constexpr const generador::SPoolFijo<kMezclaMaterial>& koPool =
        generador::koPoolFijo<kMezclaMaterial>;

    SMarco oMarco;
    VMascara mCero;
    size_t iProfundidad;
    size_t iLargo;
    float afFuentes[2];  // an operand's value: a digit's, or x
    // The frames of the slots around the current one, and a place for the frame saved
    // where no "(" opens, which the next one overwrites.
    SMarco aPila[kiMaxAbiertos + 1];
};

// The reaction of the text itself, written from the state and evaluated.
[[gnu::noinline, gnu::cold]] int32_t ReaccionDelTexto(uint32_t iEstado, float fX) {
    const uint32_t iAntes = LeerEstadoAzar();
    SembrarAzar(iEstado);
    char sTexto[kiLongitudMaximaTexto + 1];
    GenerarTextoDeMaterial(sTexto);
    SembrarAzar(iAntes);
    CEvaluador oEvaluador;
    return oEvaluador.Evaluar(sTexto, fX, 0.0f) > 0.0f ? +1 : -1;
}

}  // namespace

int32_t ReaccionSorteada(uint32_t iEstado, float fX) {
    SCalculo oCalculo;
    oCalculo.oMarco = kMarcoNuevo;  // the text never starts with "-"
    oCalculo.mCero = VMascara{};
    oCalculo.iProfundidad = 0;
    oCalculo.iLargo = 0;
    oCalculo.afFuentes[1] = fX;
    uint32_t iEstadoFinal = iEstado;
    if (!generador::LeerTextoDelMundo<kMezclaMaterial>(iEstadoFinal, oCalculo) ||
        oCalculo.iLargo > static_cast<size_t>(kiMaxTextoRecorrido)) {
        return ReaccionDelTexto(iEstado, fX);
    }
    // Evaluar gives 0 after a division by zero.
    return oCalculo.mCero[0] == 0 && Valor(oCalculo.oMarco) > 0.0f ? +1 : -1;
}
