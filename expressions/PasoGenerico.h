// A pass's entry, packed from what its draws pick, over a value type T (see MUNDO_REGLA in
// common/Azar.h): no include guard, as this file is read once for each target its rules
// are built for.

// The run of "(" opened before the operand, the operand's number (CodigoDeOperando), 1
// where a ")" follows it, else 0, and the operator's index in kcOperadores.
template <typename T>
MUNDO_REGLA constexpr T EmpaquetarPaso(T iRacha, T iOperando, T iCierre, T iOperador) {
    return iRacha | iOperando << kiDesplazaOperando | iCierre << kiDesplazaCierre |
           iOperador << kiDesplazaOperador;
}
