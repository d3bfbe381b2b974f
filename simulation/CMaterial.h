#pragma once

#include <cstdint>

#include "expressions/ComportamientoSorteado.h"
#include "simulation/CAmbiente.h"

// A material: a point of the field carrying a behaviour expression in x.
class CMaterial {
  public:
    // Draws the point within [xmin, xmax) x [ymin, ymax) and the behaviour; prints the
    // material's report line.
    void Inicializar(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);

    // +1 when the behaviour at x = fEstimulo, y = 0 is above zero; -1 otherwise (zero of
    // either sign, negative, not a number, or a division by zero).
    int32_t Reaccion(float fEstimulo);
    // As Inicializar with printing discarded, but the behaviour is not written: its draws
    // are taken and what they pick is kept, from which ReaccionSinTexto gives what
    // Reaccion would.
    void InicializarSinTexto(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                             uint32_t ymax);
    int32_t ReaccionSinTexto(float fEstimulo) const;

    uint32_t m_iId;
    uint32_t m_iPosX;
    uint32_t m_iPosY;
    char m_sComportamiento[kiLongitudExpresion];
    uint32_t m_bAsignado;                 // 1 once an organism has taken the material
    SComportamientoSorteado m_oSorteado;  // set by InicializarSinTexto alone

  private:
    // The number and the point, drawn, and no organism yet: the start of both set-ups.
    void SortearPunto(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);
};
