#pragma once

#include <cstdint>

#include "common/Plataforma.h"

// The current thread's clock shows the second before tSemilla for its first 1 + iEsperas
// readings and tSemilla from then on: a world constructed meanwhile waits through
// iEsperas readings and is seeded with tSemilla, exactly as with the real clock, without
// waiting for real time. The clock it replaces is put back when it goes, so that these
// nest: the innermost one holds.
class CRelojDeSemilla {
  public:
    explicit CRelojDeSemilla(TSegundos tSemilla, uint32_t iEsperas = 0)
        : m_tSemilla(tSemilla),
          m_iLecturasAntes(1 + iEsperas),
          m_oAnterior(CambiarReloj({Leer, this})) {}
    ~CRelojDeSemilla() { CambiarReloj(m_oAnterior); }
    CRelojDeSemilla(const CRelojDeSemilla&) = delete;
    CRelojDeSemilla& operator=(const CRelojDeSemilla&) = delete;

    // How many times the clock has been read so far.
    uint32_t Lecturas() const { return m_iLecturas; }

  private:
    static TSegundos Leer(void* pContexto) {
        auto* pReloj = static_cast<CRelojDeSemilla*>(pContexto);
        const bool bAntes = pReloj->m_iLecturas < pReloj->m_iLecturasAntes;
        ++pReloj->m_iLecturas;
        return bAntes ? pReloj->m_tSemilla - 1
                      : pReloj->m_tSemilla;  // unsigned: 0 follows 2^32 - 1
    }

    TSegundos m_tSemilla;
    uint32_t m_iLecturasAntes;
    uint32_t m_iLecturas = 0;
    SReloj m_oAnterior;
};
