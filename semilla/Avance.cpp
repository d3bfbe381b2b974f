/*
 * Reports how far a job has come, as one screen line rewritten in place or as periodic log lines.
 * Each call with the count done takes one form or the other by m_bVisible, which is fixed at
 * construction. Live objects form a stack linked by m_pAnterior with g_pActivo on top, so they
 * must be destroyed in the reverse order of their construction.
 */
#include "semilla/Avance.h"

#include <chrono>
#include <cmath>

namespace {

double AhoraDelSistema() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds as a reader of a log says them: 2 h 05 min, 4 min 10 s, 12 s.
void EscribirDuracion(std::FILE* pSalida, uint64_t iSegundos) {
    // Leftover seconds are dropped, not rounded: 7530 s gives 2 h 05 min.
    if (iSegundos >= 3600) {
        std::fprintf(pSalida, "%llu h %02llu min",
                     static_cast<unsigned long long>(iSegundos / 3600),
                     static_cast<unsigned long long>(iSegundos % 3600 / 60));
    } else if (iSegundos >= 60) {
        std::fprintf(pSalida, "%llu min %02llu s", static_cast<unsigned long long>(iSegundos / 60),
                     static_cast<unsigned long long>(iSegundos % 60));
    } else {
        std::fprintf(pSalida, "%llu s", static_cast<unsigned long long>(iSegundos));
    }
}

// The progress line on the screen now: the latest CAvance still alive.
CAvance* g_pActivo = nullptr;

}  // namespace

CAvance::CAvance(uint64_t iTotal, std::FILE* pSalida, bool bVisible)
    : m_iTotal(iTotal), m_pSalida(pSalida), m_bVisible(bVisible), m_pAnterior(g_pActivo) {
    g_pActivo = this;
}

CAvance::CAvance(uint64_t iTotal, std::FILE* pSalida, const SVistaAvance& oVista)
    : CAvance(iTotal, pSalida, oVista.bTerminal) {
    m_oVista = oVista;
    if (m_oVista.pfAhora == nullptr) {
        m_oVista.pfAhora = AhoraDelSistema;
    }
    // Both times start equal, so the first log line waits a full iSegundos.
    m_fInicio = m_fUltima = m_oVista.pfAhora();
}

CAvance::~CAvance() {
    Limpiar();
    g_pActivo = m_pAnterior;
}

void CAvance::operator()(uint64_t iHechas) {
    if (!m_bVisible) {
        Registrar(iHechas);
        return;
    }
    const double fPorCiento =
        m_iTotal == 0 ? 100.0
                      : 100.0 * static_cast<double>(iHechas) / static_cast<double>(m_iTotal);
    const int iLargo = std::fprintf(m_pSalida, "\r%llu / %llu seeds (%.1f %%)",
                                    static_cast<unsigned long long>(iHechas),
                                    static_cast<unsigned long long>(m_iTotal), fPorCiento);
    // Keeps the widest line so far, so that Limpiar also covers the tail of a longer one; a failed
    // fprintf returns a negative count and is ignored.
    if (iLargo > 1 && iLargo - 1 > m_iLargo) {
        m_iLargo = iLargo - 1;  // the carriage return takes no column
    }
    std::fflush(m_pSalida);
}

void CAvance::Registrar(uint64_t iHechas) {
    // Must precede the clock call: the bVisible constructor leaves pfAhora null and iSegundos 0.
    if (m_oVista.iSegundos == 0) {
        return;
    }
    const double fAhora = m_oVista.pfAhora();
    if (fAhora - m_fUltima < m_oVista.iSegundos) {
        return;
    }
    m_fUltima = fAhora;
    // The average since the start, not since the last line: 600 of 3000 seeds in 60 s is 10
    // seeds/s, so 2400 remain for 4 min 00 s.
    const double fRitmo = static_cast<double>(iHechas) / (fAhora - m_fInicio);
    std::fprintf(
        m_pSalida, "%llu / %llu seeds (%.1f %%), %.0f seeds/s, ",
        static_cast<unsigned long long>(iHechas), static_cast<unsigned long long>(m_iTotal),
        m_iTotal == 0 ? 100.0
                      : 100.0 * static_cast<double>(iHechas) / static_cast<double>(m_iTotal),
        fRitmo);
    // With nothing done the rate is 0 and cannot divide what remains.
    if (iHechas == 0) {
        std::fprintf(m_pSalida, "time left not known yet\n");
    } else {
        EscribirDuracion(
            m_pSalida,
            static_cast<uint64_t>(std::llround(static_cast<double>(m_iTotal - iHechas) / fRitmo)));
        std::fprintf(m_pSalida, " left\n");
    }
    std::fflush(m_pSalida);
}

void CAvance::Limpiar() {
    // Log mode never sets m_iLargo, so no carriage returns or blanks reach a log.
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
