/*
 * Redraws a progress count in place and blanks it on request; live objects form a stack linked
 * through m_pAnterior with the newest on top, so they must be destroyed in reverse order of
 * construction.
 */
#include "semilla/Avance.h"

namespace {

// The progress line on the screen now: the latest CAvance still alive.
CAvance* g_pActivo = nullptr;

}  // namespace

CAvance::CAvance(uint64_t iTotal, std::FILE* pSalida, bool bVisible)
    : m_iTotal(iTotal), m_pSalida(pSalida), m_bVisible(bVisible), m_pAnterior(g_pActivo) {
    g_pActivo = this;
}

CAvance::~CAvance() {
    Limpiar();
    g_pActivo = m_pAnterior;
}

void CAvance::operator()(uint64_t iHechas) {
    if (!m_bVisible) {
        return;
    }
    const double fPorCiento =
        m_iTotal == 0 ? 100.0
                      : 100.0 * static_cast<double>(iHechas) / static_cast<double>(m_iTotal);
    const int iLargo = std::fprintf(m_pSalida, "\r%llu / %llu seeds (%.1f %%)",
                                    static_cast<unsigned long long>(iHechas),
                                    static_cast<unsigned long long>(m_iTotal), fPorCiento);
    // A failed print returns a negative number and leaves the width alone. The width only grows
    // until Limpiar, so blanking covers the tail of a longer earlier line; "5 / 10 seeds (50.0 %)"
    // returns 22 and needs 21.
    if (iLargo > 1 && iLargo - 1 > m_iLargo) {
        m_iLargo = iLargo - 1;  // the carriage return takes no column
    }
    std::fflush(m_pSalida);
}

void CAvance::Limpiar() {
    // A hidden object never prints, so its width stays 0 and nothing is written here.
    if (m_iLargo == 0) {
        return;
    }
    std::fprintf(m_pSalida, "\r%*s\r", m_iLargo, "");
    std::fflush(m_pSalida);
    m_iLargo = 0;
}

void CAvance::LimpiarActivo() {
    if (g_pActivo != nullptr) {
        g_pActivo->Limpiar();
    }
}
