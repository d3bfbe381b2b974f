#pragma once

#include <cstdint>
#include <cstdio>

// Shows how far a long job has come on one line of a terminal, rewritten in place. The
// line is cleared before anything else is printed (Limpiar, or LimpiarActivo from code
// that does not hold the object) and when the job ends, so that no message runs on from
// it and no stale figure is left behind.
class CAvance {
  public:
    // Shows progress on pSalida when bVisible: in the program, standard error when it is a
    // terminal.
    CAvance(uint64_t iTotal, std::FILE* pSalida, bool bVisible);
    ~CAvance();
    CAvance(const CAvance&) = delete;
    CAvance& operator=(const CAvance&) = delete;

    void operator()(uint64_t iHechas);
    // Blanks the line shown, if any, and leaves the cursor at its start.
    void Limpiar();
    // Limpiar on the progress line that is showing now, if any.
    static void LimpiarActivo();

  private:
    uint64_t m_iTotal;
    std::FILE* m_pSalida;
    bool m_bVisible;
    int m_iLargo = 0;  // characters of the line shown; 0 when none is
    CAvance* m_pAnterior;
};
