// The walk: Suma (expressions/Reglas.h) read straight from a cleaned text, at one point or
// at kiCarriles points in lanes.

#include "expressions/Recorrido.h"

#include <cstdint>
#include <cstring>

#include "expressions/CEvaluador.h"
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

// The operands and operators of the text, a group's value read as one operand: the
// TLector of Suma for the walk, its values of type TValor (a float, or SCarriles for
// kiCarriles points at once). At the first character that breaks the shape it gives up:
// bFallo is set and it reads on from an empty text, so every step ends at once.
template <class TValor, class TBanderas>
struct SLectorTexto {
    // operand = "(" slot ")" | a character
    [[gnu::always_inline]] TValor Operando() {
        const auto c = static_cast<uint8_t>(*pc);
        const EClase eClase = kaClases.aClase[c];
        if (eClase < kAbre) {
            ++pc;
            Rellenar(aFuentes[kNumero], kaClases.aNumero[c]);
            return aFuentes[eClase];
        }
        return eClase == kAbre ? Grupo() : Rendirse();
    }
    char Operador() const { return *pc; }
    void Tomar() { ++pc; }

    // slot = ["-"] operand {operator operand}, up to its ')' or the end, which stays
    // unread. Its value is rounded to single precision, as a stored slot is.
    TValor Slot() { return Redondear(Suma(*this, *pc == '-')); }

    // "(" slot ")". A group that would take the text past the walk's length is left to
    // the long way, which also bounds the depth of the calls.
    [[gnu::always_inline]] TValor Grupo() {
        if (++pc - pcInicio > kiMaxTextoRecorrido) {
            return Rendirse();
        }
        const TValor vValor = Slot();
        return *pc++ == ')' ? vValor : Rendirse();
    }

    TValor Rendirse() {
        bFallo = true;
        pc = &kcNada;
        return TValor{};
    }

    // The whole text read: no ')' without its '(' left, and within the walk's length.
    bool Tomado() const { return !bFallo && *pc == '\0' && pc - pcInicio <= kiMaxTextoRecorrido; }

    const char* pc;
    const char* pcInicio;
    TValor aFuentes[kAbre];  // the value of an operand by its class: its number's, x, y
    TBanderas bCero;
    bool bFallo;
};

// One walk for up to kiCarriles points; the lanes beyond iNumPuntos compute at (0, 0).
bool RecorrerCarriles(const char* sTexto, const float* afX, const float* afY, uint32_t iNumPuntos,
                      float* afValores) {
    SLectorTexto<SCarriles, SBanderas> oLector{sTexto, sTexto, {}, {}, false};
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        oLector.aFuentes[kX].af[i] = afX[i];
        oLector.aFuentes[kY].af[i] = afY[i];
    }
    const SCarriles oValor = oLector.Slot();
    if (!oLector.Tomado()) {
        return false;
    }
    for (uint32_t i = 0; i < iNumPuntos; ++i) {
        afValores[i] = oLector.bCero.ai[i] != 0 ? 0.0f : oValor.af[i];
    }
    return true;
}

// One walk for a whole group of kiCarriles points, its lanes taken and given as they are.
bool RecorrerGrupo(const char* sTexto, const float* afX, const float* afY, float* afValores) {
    SLectorTexto<SCarriles, SBanderas> oLector{sTexto, sTexto, {}, {}, false};
    std::memcpy(oLector.aFuentes[kX].af, afX, sizeof(SCarriles));
    std::memcpy(oLector.aFuentes[kY].af, afY, sizeof(SCarriles));
    const SCarriles oValor = oLector.Slot();
    if (!oLector.Tomado()) {
        return false;
    }
    SCarriles oValores;
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        oValores.af[c] = oLector.bCero.ai[c] != 0 ? 0.0f : oValor.af[c];
    }
    std::memcpy(afValores, oValores.af, sizeof oValores);
    return true;
}

}  // namespace

bool RecorrerEnPunto(const char* sTexto, float fX, float fY, float& fValor, bool& bCero) {
    SLectorTexto<float, bool> oLector{sTexto, sTexto, {0.0f, fX, fY}, false, false};
    fValor = oLector.Slot();
    bCero = oLector.bCero;
    return oLector.Tomado();
}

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

bool RecorrerEnGrupos(const char* sTexto, const float* afX, const float* afY, uint32_t iNumGrupos,
                      float* afValores) {
    for (uint32_t g = 0; g < iNumGrupos; ++g) {
        const uint32_t i = g * kiCarriles;
        if (!RecorrerGrupo(sTexto, afX + i, afY + i, afValores + i)) {
            return false;
        }
    }
    return true;
}

}  // namespace evaluador
