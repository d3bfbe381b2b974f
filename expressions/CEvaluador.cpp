#include "expressions/CEvaluador.h"

#include <cstdint>

#include "expressions/Recorrido.h"
#include "expressions/Reglas.h"
#include "expressions/Vectores.h"

namespace evaluador {

namespace {

// What a byte can be where the walk expects an operand: its value is that of
// ValorOperando in a slot that refers to none before it.
enum EClase : uint8_t {
    kNumero,  // a digit, ".", a stray character: its value is the same at every point
    kX,       // the variable x
    kY,       // the variable y
    kAbre,    // "(": a group
    kAjena    // anything the walk does not take there
};

constexpr EClase ClaseDe(char c) {
    if (c == '\0' || Limpio(c) != c || EsOperador(c) || c == ')' || c == kcMarca) {
        return kAjena;
    }
    return c == '(' ? kAbre : c == 'x' ? kX : c == 'y' ? kY : kNumero;
}

struct STablaClases {
    EClase aClase[256];
    float aNumero[256];
};

constexpr STablaClases TablaClases() {
    STablaClases oTabla{};
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<char>(static_cast<uint8_t>(i));
        oTabla.aClase[i] = ClaseDe(c);
        oTabla.aNumero[i] = ValorOperando(c, 0, 0.0f, 0.0f, nullptr);
    }
    return oTabla;
}

constexpr STablaClases kaClases = TablaClases();

constexpr char kcNada = '\0';  // where a walk that gives up reads on: the end

// The walk holds its values in the first lane of vector registers (expressions/Vectores.h),
// so that choosing one of two is three bit operations instead of a jump: the operators of a
// text come in no order that a predictor could learn, and a jump on each would often go the
// wrong way. The other lanes carry values nobody reads.

constexpr VFlotante kvUno = {1.0f, 1.0f, 1.0f, 1.0f};

// A slot as the walk holds it while reading it: what each of the three steps of Suma
// (expressions/Reglas.h) has so far. The sum starts at -0.0, to which adding the first
// term gives the term itself, bit for bit (-0.0 + +0.0 is +0.0), as Suma starts from it;
// a term's product starts at 1, by which multiplying the first chain gives the chain
// itself. The operator in front of the current term is "-" under mMenos, "+" elsewhere.
struct SMarco {
    VDoble vSuma;
    VMascaraDoble mMenos;
    VFlotante vProducto;
    VFlotante vCociente;  // the current chain's, once it has an operand
    VMascara mDivide;     // set when the next operand is a divisor of the chain
};

// What an operator does to a slot, as masks: "/" goes on with the chain, "*" multiplies
// the chain into the term, and the others (mSuma) add the term to the sum.
struct SOperador {
    VMascara mDivide;
    VMascara mMultiplica;
    VMascara mSuma;
    VMascaraDoble mSumaDoble;
    VMascaraDoble mMenos;
};
constexpr SOperador Operador(char c) {
    const bool bSuma = c != '/' && c != '*';
    return {Mascara(c == '/'), Mascara(c == '*'), Mascara(bSuma), MascaraDoble(bSuma),
            MascaraDoble(c == '-')};
}
// The four operators the walk takes, after a place for any other byte, and each byte's
// place among them. "^", whose term drops out of the sum, is left to the three operations:
// no world writes it, and a third operator in front of a term would cost every other
// text a choice more.
constexpr uint8_t kiNoEsOperador = 0;
constexpr SOperador kaOperadores[] = {
    {}, Operador('+'), Operador('-'), Operador('*'), Operador('/')};
struct SIndiceOperadores {
    uint8_t a[256];
};
constexpr SIndiceOperadores IndiceOperadores() {
    SIndiceOperadores o{};
    o.a[static_cast<uint8_t>('+')] = 1;
    o.a[static_cast<uint8_t>('-')] = 2;
    o.a[static_cast<uint8_t>('*')] = 3;
    o.a[static_cast<uint8_t>('/')] = 4;
    return o;
}
constexpr SIndiceOperadores kaIndiceOperadores = IndiceOperadores();

// A slot's frame as it starts: the sum from -0.0 with "+" in front of the first term, or,
// after a leading "-", from +0.0 with that "-" in front of it, as Suma starts from its "0".
constexpr SMarco kaMarcosNuevos[2] = {
    {VDoble{-0.0, -0.0}, MascaraDoble(false), kvUno, VFlotante{}, VMascara{}},
    {VDoble{+0.0, +0.0}, MascaraDoble(true), kvUno, VFlotante{}, VMascara{}}};

// The frame of a slot that starts at pc, which it moves past a leading "-".
[[gnu::always_inline]] inline SMarco Abrir(const char*& pc) {
    const bool bCeroDelante = *pc == '-';
    pc += bCeroDelante;
    return kaMarcosNuevos[bCeroDelante];
}

// The term vTermino added to the sum by the operator in front of it.
[[gnu::always_inline]] inline VDoble Sumar(const SMarco& oMarco, VFlotante vTermino) {
    const VDoble vTerminoDoble =
        __builtin_convertvector(__builtin_shufflevector(vTermino, vTermino, 0, 1), VDoble);
    return Elegir(oMarco.mMenos, oMarco.vSuma - vTerminoDoble, oMarco.vSuma + vTerminoDoble);
}

// An operand's value taken by the slot: the first of a chain, or its next divisor. A
// divisor that is no divisor sets mCero, and the quotient then means nothing, as the
// value of the whole text does.
[[gnu::always_inline]] inline void Tomar(SMarco& oMarco, VFlotante vOperando, VMascara& mCero) {
    mCero |= oMarco.mDivide & ~EsDivisorValido(vOperando);
    const VFlotante vDividendo = Elegir(oMarco.mDivide, oMarco.vCociente, vOperando);
    const VFlotante vDivisor = Elegir(oMarco.mDivide, vOperando, kvUno);
    oMarco.vCociente = vDividendo / vDivisor;
}

// An operator after an operand, as SOperador says; after one of the sum's, the next term
// starts from 1.
[[gnu::always_inline]] inline void Operar(SMarco& oMarco, const SOperador& oOperador) {
    const VFlotante vTermino = oMarco.vProducto * oMarco.vCociente;
    oMarco.vSuma = Elegir(oOperador.mSumaDoble, Sumar(oMarco, vTermino), oMarco.vSuma);
    oMarco.vProducto =
        Elegir(oOperador.mMultiplica, vTermino, Elegir(oOperador.mSuma, kvUno, oMarco.vProducto));
    oMarco.mMenos = Elegir(oOperador.mSumaDoble, oOperador.mMenos, oMarco.mMenos);
    oMarco.mDivide = oOperador.mDivide;
}

// The slot's value at its end, rounded to single precision as a stored slot is.
[[gnu::always_inline]] inline float Cerrar(const SMarco& oMarco) {
    return static_cast<float>(Sumar(oMarco, oMarco.vProducto * oMarco.vCociente)[0]);
}

// The operands and operators of a text, a group's value read as one operand, each value
// one per lane of kiCarriles points: the TLector of SumaEnCarriles (expressions/Reglas.h).
// At the first character that breaks the shape it gives up: bFallo is set and it reads on
// from an empty text, so every step ends at once.
struct SLectorCarriles {
    [[gnu::always_inline]] SCarriles Operando() {
        const auto c = static_cast<uint8_t>(*pc);
        const EClase eClase = kaClases.aClase[c];
        if (eClase < kAbre) {
            ++pc;
            const float fNumero = kaClases.aNumero[c];
            for (float& fCarril : aFuentes[kNumero].af) {
                fCarril = fNumero;
            }
            return aFuentes[eClase];
        }
        return eClase == kAbre ? Grupo() : Rendirse();
    }
    char Operador() const { return *pc; }
    void Tomar() { ++pc; }

    SCarriles Slot() {
        const SCarrilesDobles oSuma = SumaEnCarriles(*this, *pc == '-');
        SCarriles oValor;
        for (uint32_t c = 0; c < kiCarriles; ++c) {
            oValor.af[c] = static_cast<float>(oSuma.ad[c]);
        }
        return oValor;
    }

    [[gnu::always_inline]] SCarriles Grupo();
    SCarriles Rendirse();

    const char* pc;
    const char* pcInicio;
    SCarriles aFuentes[kAbre];  // by class: the operand's number in every lane, x, y
    uint32_t aiCero[kiCarriles];
    bool bFallo;
};

inline SCarriles SLectorCarriles::Grupo() {
    if (++pc - pcInicio > kiMaxTextoRecorrido) {
        return Rendirse();
    }
    const SCarriles oValor = Slot();
    return *pc++ == ')' ? oValor : Rendirse();
}

SCarriles SLectorCarriles::Rendirse() {
    bFallo = true;
    pc = &kcNada;
    return SCarriles{};
}

// One walk for up to kiCarriles points; the lanes beyond iNumPuntos compute at (0, 0).
bool RecorrerCarriles(const char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                      float* afValores) {
    SLectorCarriles oLector{sTexto, sTexto, {}, {}, false};
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        oLector.aFuentes[kX].af[i] = afX[i];
        oLector.aFuentes[kY].af[i] = afY[i];
    }
    const SCarriles oValor = oLector.Slot();
    if (oLector.bFallo || *oLector.pc != '\0' || oLector.pc - sTexto > kiMaxTextoRecorrido) {
        return false;
    }
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        afValores[i] = oLector.aiCero[i] != 0 ? 0.0f : oValor.af[i];
    }
    return true;
}

}  // namespace

bool RecorrerEnPuntos(const char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                      float* afValores) {
    // Whether the walk takes the text does not depend on the points: the first group tells.
    for (uint32_t i = 0; i < iNumPuntos; i += kiCarriles) {
        const uint32_t iGrupo = iNumPuntos - i < kiCarriles ? iNumPuntos - i : kiCarriles;
        if (!RecorrerCarriles(sTexto, afX + i, afY + i, iGrupo, afValores + i)) {
            return false;
        }
    }
    return true;
}

// Each pass of the loop reads the opening parentheses in front of an operand, the operand,
// the closing ones after it, and the operator after those. An operand of a closed group
// is the group's value, taken by the slot around it.
bool Recorrer(const char* sTexto, float fX, float fY, float& fValor, bool& bCero) {
    SMarco aPila[kiMaxTextoRecorrido];  // the slots around the one being read
    uint32_t iProfundidad = 0;
    const char* pc = sTexto;
    VMascara mCero{};
    float afFuentes[kAbre] = {0.0f, fX, fY};  // an operand's value by its class
    SMarco oMarco = Abrir(pc);
    for (;;) {
        while (*pc == '(') {
            if (pc - sTexto >= kiMaxTextoRecorrido) {
                return false;
            }
            aPila[iProfundidad++] = oMarco;
            ++pc;
            oMarco = Abrir(pc);
        }
        const auto c = static_cast<uint8_t>(*pc);
        const EClase eClase = kaClases.aClase[c];
        if (eClase >= kAbre) {
            return false;
        }
        afFuentes[kNumero] = kaClases.aNumero[c];
        Tomar(oMarco, VFlotante{afFuentes[eClase]}, mCero);
        ++pc;
        while (*pc == ')') {
            if (iProfundidad == 0) {
                return false;
            }
            const float fGrupo = Cerrar(oMarco);
            oMarco = aPila[--iProfundidad];
            Tomar(oMarco, VFlotante{fGrupo}, mCero);
            ++pc;
        }
        const auto cOperador = static_cast<uint8_t>(*pc);
        const uint8_t iOperador = kaIndiceOperadores.a[cOperador];
        if (iOperador == kiNoEsOperador) {
            break;
        }
        Operar(oMarco, kaOperadores[iOperador]);
        ++pc;
    }
    fValor = Cerrar(oMarco);
    bCero = mCero[0] != 0;
    // The whole text read: every '(' closed, and within the walk's length.
    return iProfundidad == 0 && *pc == '\0' && pc - sTexto <= kiMaxTextoRecorrido;
}

}  // namespace evaluador

float CEvaluador::Evaluar(char* sTexto, float fX, float fY) {
    // The walk first; a text it does not take may only need cleaning (which leaves a
    // cleaned text as it is), and any other goes through the three operations.
    float fValor;
    bool bCero;
    if (!evaluador::Recorrer(sTexto, fX, fY, fValor, bCero)) {
        fValor = EvaluarLimpio(sTexto, fX, fY);
        bCero = m_bError == 1;
    }
    m_bError = 0;  // a division by zero shows to the caller only as the value 0
    return bCero ? 0.0f : fValor;
}

void CEvaluador::EvaluarEnPuntos(char* sTexto, const float* afX, const float* afY,
                                 uint32_t iNumPuntos, float* afValores) {
    m_bError = 0;  // as Evaluar leaves it, also where no Evaluar runs
    if (iNumPuntos < kiMinPuntosEnCarriles) {
        for (uint32_t i = 0; i < iNumPuntos; ++i) {
            afValores[i] = Evaluar(sTexto, afX[i], afY[i]);
        }
        return;
    }
    if (evaluador::RecorrerEnPuntos(sTexto, afX, afY, iNumPuntos, afValores)) {
        return;
    }
    // Not as it stands: the first point through Evaluar, which cleans the text, and the
    // others by the walk on the cleaned text, or else each through Evaluar too.
    afValores[0] = Evaluar(sTexto, afX[0], afY[0]);
    if (evaluador::RecorrerEnPuntos(sTexto, afX + 1, afY + 1, iNumPuntos - 1, afValores + 1)) {
        return;
    }
    for (uint32_t i = 1; i < iNumPuntos; ++i) {
        afValores[i] = Evaluar(sTexto, afX[i], afY[i]);
    }
}

float CEvaluador::EvaluarLimpio(char* sTexto, float fX, float fY) {
    Normalizar(sTexto);
    float fValor;
    bool bCero = false;
    if (evaluador::Recorrer(sTexto, fX, fY, fValor, bCero)) {
        m_bError = bCero ? 1 : 0;
        return fValor;
    }
    Preparar(sTexto);
    Tokenizar();
    return Calcular(fX, fY);
}
