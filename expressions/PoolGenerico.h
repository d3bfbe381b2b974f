// What a draw picks from a pool of the world, TPool a SPoolFijo, over a value type T (see
// MUNDO_REGLA in common/Azar.h): no include guard, as this file is read once for each
// target its rules are built for. Each gives a bool for a draw, and a mask for lanes.

// Whether the draw picks a parenthesis, position S or past it, without a load, so that the
// jump on it is settled as soon as the state is: draw * kiCentesimo compares as (draw mod
// 100) * kiCentesimo does.
template <typename TPool, typename T>
MUNDO_REGLA constexpr auto AbreParentesis(T iSorteo) {
    return iSorteo * TPool::kiCentesimo >= TPool::kiNumOperandos * TPool::kiCentesimo;
}

// Whether the draw picks a ")", without a load: the parentheses alternate from a "(" at
// position S, so a ")" stands where the position is S or past it and differs from S in
// parity, and a position has the draw's parity (draw mod 100 is the draw less an even
// number): the draw's low bit is the other of S's, one compare of a bit.
template <typename TPool, typename T>
MUNDO_REGLA constexpr auto EsCierre(T iSorteo) -> decltype(iSorteo != iSorteo) {
    return AbreParentesis<TPool>(iSorteo) & ((iSorteo & 1u) == ((TPool::kiNumOperandos & 1u) ^ 1u));
}
