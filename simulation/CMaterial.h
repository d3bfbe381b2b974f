#pragma once

#include <cstdint>

#include "simulation/CAmbiente.h"

// A material: a point of the field carrying a behaviour expression in x.
class CMaterial {
  public:
    // Draws the point within [xmin, xmax) x [ymin, ymax) and the behaviour; prints the
    // material's report line.
    void Inicializar(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);
    // The report's line: the material's number, its point and its behaviour.
    static constexpr char ksInforme[] =
        "Material [%d] m_iPosX=[%d] m_iPosY=[%d] Comportamiento [%s]\n";

    // +1 when the behaviour at x = fEstimulo, y = 0 is above zero; -1 otherwise (zero of
    // either sign, negative, not a number, or a division by zero).
    int32_t Reaccion(float fEstimulo);
    // The number and the point, drawn, and no organism yet: the start of Inicializar and
    // of the survey's set-up (simulation/MundoEncuestado.h).
    void SortearPunto(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);

    uint32_t m_iId;
    uint32_t m_iPosX;
    uint32_t m_iPosY;
    char m_sComportamiento[kiLongitudExpresion];
    uint32_t m_bAsignado;  // 1 once an organism has taken the material
};
