#pragma once

#include <cstdint>

#include "common/Azar.h"
#include "expressions/CGenerador.h"

// Room for the longest text the generator writes, and its terminator.
constexpr uint32_t kiLongitudExpresion = kiLongitudMaximaTexto + 1;

#define MUNDO_REGLA MUNDO_REGLA_LLANA
#include "simulation/RectanguloGenerico.h"
#undef MUNDO_REGLA

// An environment zone: a rectangle of the field, both edges included, carrying an
// expression in x and y.
class CAmbiente {
  public:
    // Draws the rectangle within [xmin, xmax) x [ymin, ymax), at least two points wide and
    // high, and the expression; prints the zone's four report lines.
    void Inicializar(uint32_t id, uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);
    // The report's lines, in the order Inicializar prints them: the zone's number, its
    // first corner, its last corner, and its expression with an empty line after it.
    static constexpr char ksInformeNumero[] = "Este es el ambiente [%d]\n";
    static constexpr char ksInformeInicio[] = "m_iXini=[%d] m_iYini=[%d]\n";
    static constexpr char ksInformeFin[] = "m_iXfin=[%d] m_iYfin=[%d]\n";
    static constexpr char ksInformeExpresion[] =
        "Expresi\xF3n [%s]\n\n";  // 0xF3: ISO-8859-1 "o" with acute

    // 1 when (x, y) lies in the rectangle, edges and corners included; otherwise 0: the
    // rule of DentroDelRectangulo, which the field's fast forms follow too
    // (simulation/ZonasConPunto.h).
    int32_t Contiene(uint32_t x, uint32_t y) const {
        return static_cast<int32_t>(DentroDelRectangulo(m_iXini, m_iYini, m_iXfin, m_iYfin, x, y));
    }

    // The expression at (x, y) inside the rectangle; +0.0 outside, without evaluating.
    float Valor(uint32_t x, uint32_t y) {
        if (Contiene(x, y) != 1) {
            return +0.0f;
        }
        return EvaluarEn(x, y);
    }

    // The expression at (x, y), on a fresh evaluator: Valor for a point the caller has
    // already found inside.
    float EvaluarEn(uint32_t x, uint32_t y);

    // EvaluarEn at iNumPuntos points (afX[i], afY[i]), all inside, the text walked once
    // for all of them: afValores[i] bit for bit what EvaluarEn gives at point i.
    void EvaluarEnPuntos(const float* afX, const float* afY, uint32_t iNumPuntos, float* afValores);

    uint32_t m_iId;
    uint32_t m_iXini;  // the four bounds follow one another: the field reads them at once
    uint32_t m_iYini;
    uint32_t m_iXfin;
    uint32_t m_iYfin;
    char m_sExpresion[kiLongitudExpresion];
};
