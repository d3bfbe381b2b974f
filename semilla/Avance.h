#pragma once

#include <cstdint>
#include <cstdio>

// Where progress goes: a line rewritten in place on a terminal (bTerminal), or else, for a
// log that nobody watches, a whole line every iSegundos seconds with the rate and the time
// left (0: nothing). pfAhora gives the seconds of a steady clock; null: the system's.
struct SVistaAvance {
    bool bTerminal = false;
    unsigned iSegundos = 0;
    double (*pfAhora)() = nullptr;
};

// Shows how far a long job has come on one line of a terminal, rewritten in place. The
// line is cleared before anything else is printed (Limpiar, or LimpiarActivo from code
// that does not hold the object) and when the job ends, so that no message runs on from
// it and no stale figure is left behind.
class CAvance {
  public:
    // Shows progress on pSalida when bVisible: in the program, standard error when it is a
    // terminal.
    CAvance(uint64_t iTotal, std::FILE* pSalida, bool bVisible);
    CAvance(uint64_t iTotal, std::FILE* pSalida, const SVistaAvance& oVista);
    ~CAvance();
    CAvance(const CAvance&) = delete;
    CAvance& operator=(const CAvance&) = delete;

    void operator()(uint64_t iHechas);
    // Blanks the line shown, if any, and leaves the cursor at its start.
    void Limpiar();
    // Limpiar on the progress line that is showing now, if any.
    static void LimpiarActivo();

  private:
    // A line for the log, when iSegundos have passed since the last one.
    void Registrar(uint64_t iHechas);

    uint64_t m_iTotal;
    std::FILE* m_pSalida;
    bool m_bVisible;
    int m_iLargo = 0;  // characters of the line shown; 0 when none is
    SVistaAvance m_oVista;
    double m_fInicio = 0, m_fUltima = 0;  // when the job began, and the last log line
    CAvance* m_pAnterior;
};
