// The preparation of the reference form: cleaning the caller's text and flattening it
// into slots.

#include <cstring>
#include <utility>

#include "expressions/CEvaluador.h"
#include "expressions/Reglas.h"

using evaluador::kcAbierto;
using evaluador::kcMarca;
using evaluador::Limpio;

namespace {

// The first character of every slot, one store each.
template <size_t... K>
void VaciarSlots(char (&sSlots)[kiNumSlots][kiLongitudSlot], std::index_sequence<K...>) {
    ((sSlots[K][0] = '\0'), ...);
}

}  // namespace

void CEvaluador::Preparar(char* sTexto) {
    m_cUltima = 0;
    m_bDesborde = 0;
    VaciarSlots(m_sSubexpresiones, std::make_index_sequence<kiNumSlots>());
    // The caller's text is cleaned whatever its length; the capacity applies to the result.
    const size_t iLongitud = Normalizar(sTexto);
    if (iLongitud > static_cast<size_t>(kiMaxTexto)) {
        Desbordar();
        return;
    }
    if (Aplanar(sTexto, static_cast<int32_t>(iLongitud), kcMarca)) {
        Completar();
    }
}

void CEvaluador::PasarMinusculas(char* sTexto) {
    for (char* pc = sTexto; *pc != '\0'; ++pc) {
        if (*pc >= 'A' && *pc <= 'Z') {
            *pc = static_cast<char>(*pc - 'A' + 'a');
        }
    }
}

size_t CEvaluador::Limpiar(char* sTexto) {
    // The kept characters move down over the removed ones: the text never grows.
    size_t w = 0;
    for (size_t r = 0; sTexto[r] != '\0'; ++r) {
        const int8_t cValor = static_cast<int8_t>(sTexto[r]);
        if (cValor > 30 && sTexto[r] != ' ') {
            sTexto[w++] = sTexto[r];
        }
    }
    sTexto[w] = '\0';
    return w;
}

size_t CEvaluador::Normalizar(char* sTexto) {
    // Lower-casing changes only 'A' to 'Z', which cleaning keeps, so one pass that keeps a
    // byte lower-cased does both. Nothing is written up to the first byte that changes.
    size_t r = 0;
    while (sTexto[r] != '\0' && Limpio(sTexto[r]) == sTexto[r]) {
        ++r;
    }
    if (sTexto[r] == '\0') {
        return r;
    }
    // From there on, a removed byte writes a 0 that the next kept byte or the terminator
    // overwrites: w never passes r.
    size_t w = r;
    for (; sTexto[r] != '\0'; ++r) {
        const char c = Limpio(sTexto[r]);
        sTexto[w] = c;
        w += c != '\0' ? 1 : 0;
    }
    sTexto[w] = '\0';
    if (w != r) {
        // What lies behind the new terminator is what the two passes leave there: the
        // rest of the text lower-cased.
        PasarMinusculas(sTexto + w + 1);
    }
    return w;
}

void CEvaluador::Desanidar(char (&sCopia)[kiLongitudCopia]) {
    const auto iLongitud = static_cast<int32_t>(strnlen(sCopia, kiLongitudCopia));
    if (iLongitud == kiLongitudCopia) {
        Desbordar();  // no terminator inside the copy
        return;
    }
    if (iLongitud == 0) {
        m_sSubexpresiones[m_cUltima][0] = '\0';  // no marker either: an empty slot
        return;
    }
    // Position 0 holds the marker and is never examined.
    if (Aplanar(sCopia + 1, iLongitud - 1, sCopia[0])) {
        // What is left, marker included, as the top-level slot holds it.
        const char* sResto = m_sSubexpresiones[m_cUltima];
        std::memcpy(sCopia, sResto, strnlen(sResto, kiLongitudSlot) + 1);
    }
}

bool CEvaluador::Aplanar(const char* sTexto, int32_t iLongitud, char cMarca) {
    // The text is read from right to left and what is left of it is built from right to
    // left in sResto, pResto pointing at its first character. A '(' meets the groups to
    // its right already replaced by their references, and its partner, the first ')'
    // after it, is the last one put in aCierres that no '(' has taken yet. Cutting a group
    // out writes its reference over the last two places of the group, so nothing that
    // lies to the right of it moves.
    char sResto[kiLongitudCopia];
    char* aCierres[kiMaxTexto];  // the ')' of sResto that no '(' has taken yet
    int32_t iCierres = 0;
    char* const pFin = sResto + kiLongitudCopia - 1;
    char* pResto = pFin;
    *pFin = '\0';
    for (const char* pc = sTexto + iLongitud; pc != sTexto;) {
        const char c = *--pc;
        if (c != '(') {
            *--pResto = c;
            if (c == ')') {
                aCierres[iCierres++] = pResto;
            }
            continue;
        }
        if (iCierres == 0) {
            *--pResto = kcAbierto;  // no partner: the '<' stays in the top-level text
            continue;
        }
        char* const pCierre = aCierres[--iCierres];
        const int8_t k = m_cUltima;
        if (k == kiMaxPares || !GuardarSlot(k, pResto, static_cast<int32_t>(pCierre - pResto))) {
            Desbordar();
            return false;
        }
        pCierre[-1] = kcMarca;
        pCierre[0] = static_cast<char>('A' + k);
        pResto = pCierre - 1;
        m_cUltima = static_cast<int8_t>(k + 1);
    }
    // The top-level text, with the marker in front.
    *--pResto = cMarca;
    if (!GuardarSlot(m_cUltima, pResto, static_cast<int32_t>(pFin - pResto))) {
        Desbordar();
        return false;
    }
    return true;
}

bool CEvaluador::GuardarSlot(int32_t k, const char* sTexto, int32_t iLongitud) {
    if (iLongitud > kiMaxTextoSlot) {
        return false;
    }
    std::memcpy(m_sSubexpresiones[k], sTexto, static_cast<size_t>(iLongitud));
    m_sSubexpresiones[k][iLongitud] = '\0';
    return true;
}

void CEvaluador::Completar() {
    CopiarResto(m_sSubexpresiones[m_cUltima], 2);  // the marker goes
    for (int32_t k = 0; k <= m_cUltima; ++k) {
        if (m_sSubexpresiones[k][0] != '-') {
            continue;
        }
        if (strnlen(m_sSubexpresiones[k], kiLongitudSlot) == kiMaxTextoSlot) {
            Desbordar();  // no room for the "0"
            return;
        }
        AnteponerCero(k);
    }
}

void CEvaluador::Desbordar() {
    for (int32_t k = 0; k <= m_cUltima && k < kiNumSlots; ++k) {
        m_sSubexpresiones[k][0] = '\0';
    }
    m_cUltima = 0;
    m_bDesborde = 1;
}

void CEvaluador::CopiarResto(char (&sTexto)[kiLongitudSlot], int32_t iPos) {
    int32_t r = 0;
    while (r < iPos - 1 && sTexto[r] != '\0') {
        ++r;  // a text shorter than iPos - 1 leaves nothing
    }
    int32_t w = 0;
    for (; sTexto[r] != '\0'; ++r) {
        sTexto[w++] = sTexto[r];
    }
    sTexto[w] = '\0';
}

void CEvaluador::AnteponerCero(int32_t k) {
    char(&sTexto)[kiLongitudSlot] = m_sSubexpresiones[k];
    const int32_t iLongitud = static_cast<int32_t>(strnlen(sTexto, kiLongitudSlot));
    for (int32_t i = iLongitud; i >= 0; --i) {
        sTexto[i + 1] = sTexto[i];
    }
    sTexto[0] = '0';
}
