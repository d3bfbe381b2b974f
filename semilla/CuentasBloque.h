#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>

#include "semilla/Corrida.h"
#include "semilla/Donde.h"
#include "semilla/Resumen.h"

// A histogram over the values from kiMin to kiMax in a fixed array, for the counts of one
// block; a value outside it goes to aFuera, which no world of the program reaches.
template <int64_t kiMin, int64_t kiMax>
struct SHistogramaFijo {
    SCuenta aCuentas[static_cast<size_t>(kiMax - kiMin + 1)];

    void Agregar(int64_t iValor, uint32_t iSemilla, uint64_t iVeces,
                 std::map<int64_t, SCuenta>& aFuera) {
        if (iValor < kiMin || iValor > kiMax) {
            aFuera[iValor].Agregar(iSemilla, iVeces);
        } else {
            aCuentas[static_cast<size_t>(iValor - kiMin)].Agregar(iSemilla, iVeces);
        }
    }

    void Volcar(std::map<int64_t, SCuenta>& aDestino) const {
        for (size_t i = 0; i < std::size(aCuentas); ++i) {
            if (aCuentas[i].iCantidad > 0) {
                aDestino[kiMin + static_cast<int64_t>(i)].Unir(aCuentas[i]);
            }
        }
    }
};

// The latest generation of an organism's death, and so of a world's run: one unit a
// generation toward the farther bound, crossed one generation after it is reached. A
// change lies within one unit per material of 0.
constexpr int64_t kiMaxGeneracionFija =
    std::max(kiEnergiaMaxima - kiEnergiaInicial, kiEnergiaInicial - kiEnergiaMinima) + 1;
constexpr int64_t kiMaxCambioFijo = kiMaterialesPorOrganismo;

// What a block adds to the survey, counted in fixed arrays and turned into a summary once
// per block.
struct SCuentasBloque {
    SCuenta oSemillas;
    SHistogramaFijo<0, kiMaxGeneracionFija> oGeneraciones;
    SHistogramaFijo<-kiMaxCambioFijo, kiMaxCambioFijo> oCambios;
    SHistogramaFijo<0, kiMaxGeneracionFija> oMuertes;
    SHistogramaFijo<0, kiMaxOrganismos> oUltimos;
    SHistogramaFijo<0, kiMaxOrganismos> oGanan;
    SResumen oFuera;

    // The world oMundo counted for iVeces seeds, the lowest of them iSemilla.
    void Agregar(uint32_t iSemilla, uint64_t iVeces, const SMundoResumido& oMundo) {
        oSemillas.Agregar(iSemilla, iVeces);
        oGeneraciones.Agregar(oMundo.iGeneraciones, iSemilla, iVeces, oFuera.aGeneraciones);
        for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
            oCambios.Agregar(oMundo.aCambio[i], iSemilla, iVeces, oFuera.aCambios);
            oMuertes.Agregar(oMundo.aMuerte[i], iSemilla, iVeces, oFuera.aMuertes);
        }
        oUltimos.Agregar(UltimosDe(oMundo), iSemilla, iVeces, oFuera.aUltimos);
        oGanan.Agregar(GananDe(oMundo), iSemilla, iVeces, oFuera.aGanan);
    }

    SResumen Resumen() const {
        SResumen oResumen = oFuera;
        oResumen.oSemillas.Unir(oSemillas);
        oGeneraciones.Volcar(oResumen.aGeneraciones);
        oCambios.Volcar(oResumen.aCambios);
        oMuertes.Volcar(oResumen.aMuertes);
        oUltimos.Volcar(oResumen.aUltimos);
        oGanan.Volcar(oResumen.aGanan);
        return oResumen;
    }
};
