// Fuzz target for LeerCondicion, the reader of --donde's conditions: the input is the
// condition's text. Aborts unless, for every input: a second reading gives the same
// outcome and the same comparisons or message; a refusal has a message and leaves no
// comparison; an accepted condition has from one to the most comparisons, each naming a
// column with a value its column can take, and written back as text it reads back the
// same; and a world meets it exactly when it meets each of its comparisons alone.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "semilla/Corrida.h"
#include "semilla/Donde.h"

namespace {

void Exigir(bool bCumple, const char* sQue) {
    if (!bCumple) {
        std::fprintf(stderr, "condition reader check failed: %s\n", sQue);
        std::abort();
    }
}

const char* TextoDe(EOperador eOperador) {
    switch (eOperador) {
        case EOperador::Igual:
            return "=";
        case EOperador::Distinto:
            return "!=";
        case EOperador::Menor:
            return "<";
        case EOperador::MenorIgual:
            return "<=";
        case EOperador::Mayor:
            return ">";
        case EOperador::MayorIgual:
            return ">=";
    }
    return "?";
}

std::string Escrita(const SCondicion& oCondicion) {
    std::string sTexto;
    for (const SComparacion& o : oCondicion.aComparaciones) {
        sTexto += (sTexto.empty() ? "" : ",") + NombreDeColumna(o.iColumna) + TextoDe(o.eOperador) +
                  std::to_string(o.iValor);
    }
    return sTexto;
}

// Two worlds to evaluate conditions on: seed 0's, and one with every organism alike.
SMundoResumido MundoParejo() {
    SMundoResumido oMundo;
    oMundo.iGeneraciones = 17;
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        oMundo.aCambio[i] = 3;
        oMundo.aMuerte[i] = 17;
    }
    return oMundo;
}

void ExigirCumpleCadaUna(const SCondicion& oCondicion, const SMundoResumido& oMundo) {
    bool bTodas = true;
    for (const SComparacion& o : oCondicion.aComparaciones) {
        bTodas = bTodas && Cumple(SCondicion{{o}}, oMundo);
    }
    Exigir(Cumple(oCondicion, oMundo) == bTodas, "a world meets all or it fails one");
}

void ExigirAceptada(const SCondicion& oCondicion) {
    const size_t iNum = oCondicion.aComparaciones.size();
    Exigir(iNum >= 1 && iNum <= kiMaxComparaciones, "one to the most comparisons");
    for (const SComparacion& o : oCondicion.aComparaciones) {
        Exigir(o.iColumna < kiNumColumnas, "a column of the table or a measure");
        Exigir(o.iValor >= MinimoDeColumna(o.iColumna) && o.iValor <= MaximoDeColumna(o.iColumna),
               "a value its column takes");
    }
    SCondicion oOtra;
    std::string sError;
    Exigir(LeerCondicion(Escrita(oCondicion), oOtra, sError), "written back, it is read");
    Exigir(oOtra.aComparaciones == oCondicion.aComparaciones, "written back, it is the same");
    static const SMundoResumido oCero = ResumirSemilla(0);
    ExigirCumpleCadaUna(oCondicion, oCero);
    ExigirCumpleCadaUna(oCondicion, MundoParejo());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
    const std::string sTexto(reinterpret_cast<const char*>(pDatos), iTamano);
    SCondicion oPrimera, oSegunda;
    std::string sPrimero, sSegundo;
    const bool bPrimera = LeerCondicion(sTexto, oPrimera, sPrimero);
    const bool bSegunda = LeerCondicion(sTexto, oSegunda, sSegundo);
    Exigir(bPrimera == bSegunda, "a second reading gives the same outcome");
    if (bPrimera) {
        Exigir(oPrimera.aComparaciones == oSegunda.aComparaciones, "the same comparisons");
        ExigirAceptada(oPrimera);
    } else {
        Exigir(!sPrimero.empty() && sPrimero == sSegundo, "a refusal says why, the same way");
        Exigir(oPrimera.aComparaciones.empty(), "a refusal leaves no comparison");
    }
    return 0;
}
