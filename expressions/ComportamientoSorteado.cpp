#include "expressions/ComportamientoSorteado.h"

#include <cstddef>
#include <iterator>

#include "common/Azar.h"
#include "expressions/CEvaluador.h"
#include "expressions/CGenerador.h"
#include "expressions/Reglas.h"
#include "expressions/TextoDelMundo.h"
#include "expressions/Vectores.h"

namespace {

using evaluador::Elegir;
using evaluador::kMarcoNuevo;
using evaluador::Mascara;
using evaluador::SMarco;
using evaluador::SOperador;
using evaluador::VFlotante;
using evaluador::VMascara;

// A value in the first lane, zero in the others.
[[gnu::always_inline]] inline VFlotante EnPrimera(float f) {
    return VFlotante{f};
}

// In the order of kcOperadores, which the operator's draw indexes.
constexpr SOperador kaOperadores[] = {evaluador::OperadorSinSalto(generador::kcOperadores[0]),
                                      evaluador::OperadorSinSalto(generador::kcOperadores[1]),
                                      evaluador::OperadorSinSalto(generador::kcOperadores[2]),
                                      evaluador::OperadorSinSalto(generador::kcOperadores[3])};
static_assert(std::size(kaOperadores) == std::size(generador::kcOperadores), "every operator");

// Where a "(" opens, the frame of the slot around it is pushed and a new one starts; where
// none does, the same frame goes on: chosen by these.
constexpr VMascara kaAbre[2] = {Mascara(false), Mascara(true)};

// CodigoDeOperando of every character, for one load.
struct SCodigos {
    uint8_t a[256];
};
constexpr SCodigos CodigosDeOperando() {
    SCodigos o{};
    for (int i = 0; i < 256; ++i) {
        o.a[i] = static_cast<uint8_t>(CodigoDeOperando(static_cast<char>(static_cast<uint8_t>(i))));
    }
    return o;
}
constexpr SCodigos kaCodigos = CodigosDeOperando();

// Keeps what the draws of LeerTextoDelMundo pick, a pass at a time.
struct SRegistro {
    using TPool = generador::SPoolFijo<kMezclaMaterial>;

    void Abrir(size_t /*p*/, bool bAbre) { iRacha = bAbre; }
    void AbrirMas(size_t /*p*/, size_t iMas) { iRacha += static_cast<uint32_t>(iMas); }
    void Operando(size_t /*p*/, uint32_t iEstado) {
        iOperando = Codigo(koPool.SimboloDeSorteo(SorteoDeEstado(iEstado)));
    }
    void Cerrar(size_t /*p*/, size_t iCierra) { iCierre = static_cast<uint32_t>(iCierra); }
    void Operador(size_t /*p*/, uint32_t iIndice, uint32_t iPaso) {
        o.aiPasos[iPaso] =
            static_cast<uint16_t>(EmpaquetarPaso(iRacha, iOperando, iCierre, iIndice));
    }
    void Fin(size_t p, uint32_t iEstado, size_t iAbiertos, size_t iPasos) {
        o.iNumPasos = static_cast<uint8_t>(iPasos);
        o.iUltimo = static_cast<uint8_t>(Codigo(koPool.Operando(iEstado)));
        o.iCierres = static_cast<uint8_t>(iAbiertos);
        // Longer than Evaluar's walk reads: the three operations give its value.
        o.bComoTexto = p + 1 + iAbiertos > static_cast<size_t>(kiMaxTextoRecorrido);
    }

    static uint32_t Codigo(char c) { return kaCodigos.a[static_cast<uint8_t>(c)]; }

    static constexpr const TPool& koPool = generador::koPoolFijo<kMezclaMaterial>;

    explicit SRegistro(SComportamientoSorteado& oDestino) : o(oDestino) {}

    SComportamientoSorteado& o;
    uint32_t iRacha = 0;
    uint32_t iOperando = 0;
    uint32_t iCierre = 0;
};

// Computes a behaviour from its entries with the frame of expressions/Reglas.h that
// mirrors Suma without jumps: one slot frame for each parenthesis open, as Evaluar's walk
// has one call of Suma for each. The frame and the flag are the caller's locals, kept in
// registers; the frames around them go to the stack.
struct SCalculo {
    // The first "(" of a pass without a jump: the frame is saved in any case, and counts
    // as pushed only where the "(" opens.
    [[gnu::always_inline]] void Abrir(bool bAbre) {
        aPila[iProfundidad] = oMarco;
        iProfundidad += bAbre;
        const VMascara mAbre = kaAbre[bAbre];
        oMarco.vSuma = Elegir(mAbre, kMarcoNuevo.vSuma, oMarco.vSuma);
        oMarco.vProducto = Elegir(mAbre, kMarcoNuevo.vProducto, oMarco.vProducto);
        oMarco.mDivide &= ~mAbre;
    }
    // The other "(" of a run, which seldom comes: each frame pushed is a new one.
    void AbrirMas(uint32_t iMas) {
        for (uint32_t i = 0; i < iMas; ++i) {
            aPila[iProfundidad++] = kMarcoNuevo;
        }
    }
    [[gnu::always_inline]] void Operador(uint32_t iIndice) {
        evaluador::OperarSinSalto(oMarco, kaOperadores[iIndice]);
    }
    [[gnu::always_inline]] void Tomar(VFlotante vOperando) {
        evaluador::TomarSinSalto(oMarco, vOperando, mCero);
    }
    [[gnu::always_inline]] void Cerrar() {
        const float fGrupo = evaluador::ValorSinSalto(oMarco);
        oMarco = aPila[--iProfundidad];
        Tomar(EnPrimera(fGrupo));
    }

    SMarco& oMarco;
    VMascara& mCero;
    uint32_t& iProfundidad;
    // The frames of the slots around the current one, and a place for the frame saved
    // where no "(" opens, which the next one overwrites.
    SMarco (&aPila)[kiMaxAbiertos + 1];
};

// An operand's value by its number, x's place filled for each computation.
struct SOperandos {
    float af[kiNumCodigos];
};
constexpr SOperandos Cifras() {
    SOperandos o{};
    for (uint32_t i = 1; i < kiNumCodigos; ++i) {
        o.af[i] = static_cast<float>(i);
    }
    return o;
}
constexpr SOperandos kaCifras = Cifras();

// Every operand of the material pool is x or a digit whose number's value is the one
// Evaluar reads: no "y", no "0", which would take x's number.
constexpr bool OperandosComoLosLee() {
    using TPool = generador::SPoolFijo<kMezclaMaterial>;
    for (uint32_t k = 0; k < TPool::kiNumOperandos; ++k) {
        const char c = generador::koPoolFijo<kMezclaMaterial>.sSimbolos[k];
        const uint8_t iCodigo = kaCodigos.a[static_cast<uint8_t>(c)];
        if (c == 'x' ? iCodigo != 0
                     : iCodigo == 0 || kaCifras.af[iCodigo] != CEvaluador::ValorNumerico(c)) {
            return false;
        }
    }
    return true;
}
static_assert(OperandosComoLosLee(), "x or a digit");

constexpr uint32_t Campo(uint32_t iPaso, uint32_t iDesde, uint32_t iBits) {
    return (iPaso >> iDesde) & ((1u << iBits) - 1);
}

// The reaction of the text itself, written from the state and evaluated.
[[gnu::noinline, gnu::cold]] int32_t ReaccionDelTexto(uint32_t iEstado, float fX) {
    char sTexto[kiLongitudMaximaTexto + 1];
    EscribirTextoDeMaterial(sTexto, iEstado);
    CEvaluador oEvaluador;
    return oEvaluador.Evaluar(sTexto, fX, 0.0f) > 0.0f ? +1 : -1;
}

}  // namespace

void SortearComportamiento(SComportamientoSorteado& oComportamiento, uint32_t& iEstado) {
    oComportamiento.iEstado = iEstado;
    SRegistro oRegistro(oComportamiento);
    if (!generador::LeerTextoDelMundo<kMezclaMaterial>(iEstado, oRegistro)) {
        // An operand drawn for a parenthesis: only the writer takes those draws.
        oComportamiento.bComoTexto = true;  // iEstado still the text's first
        char sTexto[kiLongitudMaximaTexto + 1];
        EscribirTextoDeMaterial(sTexto, iEstado);
    }
}

void SortearComportamiento(SComportamientoSorteado& oComportamiento) {
    SortearDelHilo(
        [&oComportamiento](uint32_t& iEstado) { SortearComportamiento(oComportamiento, iEstado); });
}

int32_t ReaccionSorteada(const SComportamientoSorteado& oComportamiento, float fX) {
    if (oComportamiento.bComoTexto) {
        return ReaccionDelTexto(oComportamiento.iEstado, fX);
    }
    SMarco oMarco = kMarcoNuevo;  // the text never starts with "-"
    VMascara mCero{};
    uint32_t iProfundidad = 0;
    SMarco aPila[kiMaxAbiertos + 1];
    SCalculo oCalculo{oMarco, mCero, iProfundidad, aPila};
    SOperandos oOperandos = kaCifras;
    oOperandos.af[0] = fX;
    for (uint32_t i = 0; i < oComportamiento.iNumPasos; ++i) {
        const uint32_t iPaso = oComportamiento.aiPasos[i];
        const uint32_t iRacha = Campo(iPaso, 0, kiBitsRacha);
        oCalculo.Abrir(iRacha != 0);
        if (__builtin_expect(iRacha > 1, 0)) {
            oCalculo.AbrirMas(iRacha - 1);
        }
        const uint32_t iOperando = Campo(iPaso, kiDesplazaOperando, kiBitsOperando);
        oCalculo.Tomar(EnPrimera(oOperandos.af[iOperando]));
        if (Campo(iPaso, kiDesplazaCierre, 1) != 0) {
            oCalculo.Cerrar();
        }
        oCalculo.Operador(Campo(iPaso, kiDesplazaOperador, 2));
    }
    oCalculo.Tomar(EnPrimera(oOperandos.af[oComportamiento.iUltimo]));
    for (uint32_t i = 0; i < oComportamiento.iCierres; ++i) {
        oCalculo.Cerrar();
    }
    // Evaluar gives 0 after a division by zero.
    return mCero[0] == 0 && evaluador::ValorSinSalto(oMarco) > 0.0f ? +1 : -1;
}
