// Whether a zone holds a point, over a value type T (see MUNDO_REGLA in common/Azar.h): no
// include guard, as this file is read once for each target its rules are built for.

// Whether (x, y) lies in the rectangle from (iXini, iYini) to (iXfin, iYfin), edges and
// corners included, unless some bound leaves it out: a bool for coordinates, a mask for
// lanes of them. Inline, as Valor: the plain form of the field's mask asks every zone at
// every point, and the fast forms make the same four comparisons per zone and point. The
// four are all made and combined without a jump: which of them fails follows no pattern
// from one zone to the next, so jumping on each would mostly go the wrong way.
template <typename T>
MUNDO_REGLA constexpr auto DentroDelRectangulo(T iXini, T iYini, T iXfin, T iYfin, T x, T y) {
    return !((x < iXini) | (iXfin < x) | (y < iYini) | (iYfin < y));
}
