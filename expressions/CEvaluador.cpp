#include "expressions/CEvaluador.h"

#include <cstdint>

#include "expressions/Recorrido.h"
#include "expressions/Reglas.h"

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
    bool aOperador[256];
    float aNumero[256];
};

constexpr STablaClases TablaClases() {
    STablaClases oTabla{};
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<char>(static_cast<uint8_t>(i));
        oTabla.aClase[i] = ClaseDe(c);
        oTabla.aOperador[i] = EsOperador(c);
        oTabla.aNumero[i] = ValorOperando(c, 0, 0.0f, 0.0f, nullptr);
    }
    return oTabla;
}

constexpr STablaClases kaClases = TablaClases();

constexpr char kcNada = '\0';  // where a walk that gives up reads on: the end

// The operands and operators of the text, a group's value read as one operand: the
// TLector of Suma for the walk. At the first character that breaks the shape it gives
// up: bFallo is set and it reads on from an empty text, so every step ends at once.
struct SLectorTexto {
    // operand = "(" slot ")" | a character
    [[gnu::always_inline]] float Operando() {
        const auto c = static_cast<uint8_t>(*pc);
        const EClase eClase = kaClases.aClase[c];
        if (eClase < kAbre) {
            ++pc;
            aFuentes[kNumero] = kaClases.aNumero[c];
            return aFuentes[eClase];
        }
        return eClase == kAbre ? Grupo() : Rendirse();
    }
    char Operador() const { return *pc; }
    void Tomar() { ++pc; }

    // slot = ["-"] operand {operator operand}, up to its ')' or the end, which stays
    // unread. Its value is rounded to single precision, as a stored slot is.
    float Slot() { return static_cast<float>(Suma(*this, *pc == '-')); }

    [[gnu::always_inline]] float Grupo();
    float Rendirse();

    const char* pc;
    const char* pcInicio;
    float aFuentes[kAbre];  // the value of an operand by its class: its number's, x, y
    bool bCero;
    bool bFallo;
};

// "(" slot ")". A group that would take the text past the walk's length is left to the
// long way, which also bounds the depth of the calls.
inline float SLectorTexto::Grupo() {
    if (++pc - pcInicio > kiMaxTextoRecorrido) {
        return Rendirse();
    }
    const float fValor = Slot();
    return *pc++ == ')' ? fValor : Rendirse();
}

float SLectorTexto::Rendirse() {
    bFallo = true;
    pc = &kcNada;
    return 0.0f;
}

// SLectorTexto for kiCarriles points at once: the same characters, classes and steps,
// each operand's value one per lane (SumaEnCarriles, expressions/Reglas.h).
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

bool Recorrer(const char* sTexto, float fX, float fY, float& fValor, bool& bCero) {
    SLectorTexto oLector{sTexto, sTexto, {0.0f, fX, fY}, false, false};
    fValor = oLector.Slot();
    bCero = oLector.bCero;
    // The whole text read: no ')' without its '(' left, and within the walk's length.
    return !oLector.bFallo && *oLector.pc == '\0' && oLector.pc - sTexto <= kiMaxTextoRecorrido;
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
