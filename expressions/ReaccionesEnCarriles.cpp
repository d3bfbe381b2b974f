#include "expressions/ReaccionesEnCarriles.h"

#include <cstddef>
#include <cstring>

#include "expressions/CarrilesPortables.h"
#include "expressions/ComportamientoSorteado.h"
#include "expressions/TextoDelMundo.h"
#include "expressions/TextosEnCarriles.h"

namespace {

constexpr uint32_t kiCarriles = kiReaccionesEnCarriles;

// The entries of eight behaviours pass by pass, a lane each, as the lanes read them (see
// Reacciones in expressions/ReaccionGenerica.h). A behaviour that the lanes do not take is
// left to ReaccionSorteada. A lane's entry keeps the record's run of "(", operand and ")"
// (its bits below kiDesplazaOperador), and says what its operator does, and where it takes
// an operand, each with a bit of its own, which a shift to the top makes a mask of: the
// lanes choose by the top bit, and the entry of 16 bits is widened with its top bit copied.
constexpr uint32_t kiBitResta = kiDesplazaOperador;  // "-", the sign of the next term
constexpr uint32_t kiBitMultiplica = kiBitResta + 1;
constexpr uint32_t kiBitDivide = kiBitMultiplica + 1;
constexpr uint32_t kiBitSuma = kiBitDivide + 1;  // "+" or "-": the term is added
constexpr uint32_t kiBitOpera = kiBitSuma + 1;   // an operator follows the operand
constexpr uint32_t kiBitToma = kiBitOpera + 1;   // the lane takes an operand
static_assert(kiBitToma == 15, "the top bit of an entry of 16 bits");

// The lane's entry of a pass whose record's entry is iPaso (EmpaquetarPaso's).
constexpr uint16_t EntradaDeCarril(uint32_t iPaso) {
    static_assert(generador::kcOperadores[0] == '+' && generador::kcOperadores[1] == '-' &&
                      generador::kcOperadores[2] == '*' && generador::kcOperadores[3] == '/',
                  "the operators' indexes");
    const uint32_t iOperador = iPaso >> kiDesplazaOperador & 3u;
    const uint32_t iDelRegistro = iPaso & ((1u << kiDesplazaOperador) - 1);
    return static_cast<uint16_t>(
        iDelRegistro | static_cast<uint32_t>(iOperador == 1) << kiBitResta |
        static_cast<uint32_t>(iOperador == 2) << kiBitMultiplica |
        static_cast<uint32_t>(iOperador == 3) << kiBitDivide |
        static_cast<uint32_t>(iOperador < 2) << kiBitSuma | 1u << kiBitOpera | 1u << kiBitToma);
}

// The high byte of a lane's entry by the four bits above the record's low byte, which are
// all the record's entry holds above it (the operand's top bit, the ")" and the operator):
// the table of the AVX2 form's byte shuffle, twice, one for each half of a register.
struct SAltos {
    uint8_t a[32];
};
constexpr SAltos AltosDeCarril() {
    SAltos o{};
    for (uint32_t i = 0; i < 32; ++i) {
        o.a[i] = static_cast<uint8_t>(EntradaDeCarril((i % 16) << 8) >> 8);
    }
    return o;
}
constexpr SAltos kaAltos = AltosDeCarril();
constexpr bool EntradaPorBytes() {
    for (uint32_t iPaso = 0; iPaso < 1u << (kiDesplazaOperador + 2); ++iPaso) {
        if (EntradaDeCarril(iPaso) != ((iPaso & 0xFFu) | uint32_t{kaAltos.a[iPaso >> 8]} << 8)) {
            return false;
        }
    }
    return true;
}
static_assert(kiDesplazaOperador + 2 <= 12 && EntradaPorBytes(),
              "a lane's entry: the record's low byte, and the table's by the next four bits");

// The "(" a lane takes in all: its stack holds as many rows.
constexpr uint32_t kiMaxAperturas = 10;
// A row for each pass and the last operand, and one more, empty, that fills the last pair
// of rows: the AVX2 form writes two rows at a time.
constexpr uint32_t kiFilasEntradas = 8;
static_assert(kiFilasEntradas >= kiMaxPasos + 1 && kiFilasEntradas % 2 == 0,
              "the passes and the last operand in pairs of rows");
struct SEntradas {
    uint16_t aaiEntradas[kiFilasEntradas][kiCarriles];
    uint32_t aiCierres[kiCarriles];
    uint32_t iMaxPasos;
    uint32_t iMaxCierres;
    uint32_t iSolos;    // a bit for each lane that ReaccionSorteada computes
    uint32_t iCierran;  // a bit for each pass where some lane's ")" follows its operand
    uint32_t iAbren;    // a bit for each pass where some lane opens a "(" before its operand
};

// Eight entries of 16 bits: a behaviour's passes, or a pass of eight behaviours.
using VFila = uint16_t __attribute__((vector_size(16)));
using VFila32 = uint32_t __attribute__((vector_size(16)));
using VFila64 = uint64_t __attribute__((vector_size(16)));

// A behaviour's entries as a lane reads them, pass i in element i: its passes' lane entries,
// its last operand at its number of passes, which it takes, and zero after it; a behaviour computed
// as its text, nothing. The entries are read with the four counts after them, which the masks leave
// out.
VFila FilaDe(const SComportamientoSorteado& o) {
    static_assert(offsetof(SComportamientoSorteado, iNumPasos) ==
                          offsetof(SComportamientoSorteado, aiPasos) + size_t{kiMaxPasos} * 2 &&
                      size_t{kiMaxPasos} * 2 + 4 == sizeof(VFila) &&
                      offsetof(SComportamientoSorteado, bComoTexto) + 1 ==
                          offsetof(SComportamientoSorteado, aiPasos) + sizeof(VFila),
                  "the entries and the counts in 16 bytes");
    VFila v;
    std::memcpy(&v, o.aiPasos, sizeof v);
    const auto iSigue = static_cast<uint16_t>(!o.bComoTexto);
    const auto iPasos = static_cast<uint16_t>(o.iNumPasos);
    const auto iUltimo = static_cast<uint16_t>(
        static_cast<unsigned>(o.iUltimo) << kiDesplazaOperando | 1u << kiBitToma);
    const VFila vIndices = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto mAntes = reinterpret_cast<VFila>(vIndices < iPasos);
    const auto mUltimo = reinterpret_cast<VFila>(vIndices == iPasos);
    const auto iTodo = static_cast<uint16_t>(0u - iSigue);
    VFila vPasos = {};
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kiCarriles; ++i) {
        vPasos[i] = EntradaDeCarril(v[i]);
    }
    return ((vPasos & mAntes) | (mUltimo & iUltimo)) & iTodo;
}

// Eight rows of eight entries turned into eight columns, in three rounds of taking the
// elements of two rows in turn: of 16 bits, of 32 and of 64, the low halves' and the high
// halves'.
void Trasponer(VFila (&a)[kiCarriles]) {
    VFila b[kiCarriles];
#pragma GCC unroll 8
    for (uint32_t r = 0; r < kiCarriles; r += 2) {
        b[r / 2] = __builtin_shufflevector(a[r], a[r + 1], 0, 8, 1, 9, 2, 10, 3, 11);
        b[r / 2 + 4] = __builtin_shufflevector(a[r], a[r + 1], 4, 12, 5, 13, 6, 14, 7, 15);
    }
#pragma GCC unroll 8
    for (uint32_t r = 0; r < kiCarriles; r += 2) {
        const auto x = reinterpret_cast<VFila32>(b[r]);
        const auto y = reinterpret_cast<VFila32>(b[r + 1]);
        a[r / 2] = reinterpret_cast<VFila>(__builtin_shufflevector(x, y, 0, 4, 1, 5));
        a[r / 2 + 4] = reinterpret_cast<VFila>(__builtin_shufflevector(x, y, 2, 6, 3, 7));
    }
#pragma GCC unroll 8
    for (uint32_t r = 0; r < kiCarriles; r += 2) {
        const auto x = reinterpret_cast<VFila64>(a[r]);
        const auto y = reinterpret_cast<VFila64>(a[r + 1]);
        b[r / 2] = reinterpret_cast<VFila>(__builtin_shufflevector(x, y, 0, 2));
        b[r / 2 + 4] = reinterpret_cast<VFila>(__builtin_shufflevector(x, y, 1, 3));
    }
    // Each round sends the pair of rows r, r + 1 to place r / 2 and r / 2 + 4: after three,
    // column c is in b[kaOrden[c]].
    constexpr uint32_t kaOrden[kiCarriles] = {0, 4, 2, 6, 1, 5, 3, 7};
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kiCarriles; ++c) {
        a[c] = b[kaOrden[c]];
    }
}

// The passes where some lane opens and where some lane closes, as bits, from the rows before
// they are turned: one word, a behaviour's passes its elements.
void PasosQueAbrenYCierran(const VFila (&aFilas)[kiCarriles], SEntradas& o) {
    VFila vTodas = {};
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiCarriles; ++k) {
        vTodas |= aFilas[k];
    }
    o.iAbren = 0;
    o.iCierran = 0;
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kiMaxPasos; ++i) {
        const uint32_t iEntrada = vTodas[i];
        o.iAbren |= static_cast<uint32_t>((iEntrada & ((1u << kiBitsRacha) - 1)) != 0) << i;
        o.iCierran |= (iEntrada >> kiDesplazaCierre & 1u) << i;
    }
}

// The entries of eight behaviours in lanes. A behaviour computed as its text, or whose
// parentheses open more than a lane's stack holds, is left: nothing in its lane, and its bit
// in iSolos.
void Transponer(const SComportamientoSorteado* const* apComportamientos, SEntradas& o) {
    VFila aFilas[kiCarriles];
    uint32_t iComoTexto = 0;
    o.iMaxPasos = 0;
    o.iMaxCierres = 0;
    // A lane left for its depth takes its counts all the same: its rows hold nothing, and
    // what its closes pop nobody reads.
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiCarriles; ++k) {
        const SComportamientoSorteado& oComportamiento = *apComportamientos[k];
        aFilas[k] = FilaDe(oComportamiento);
        // A behaviour computed as its text may hold no counts at all (its draws stopped
        // at the parenthesis limit): its lane takes none.
        const bool bComoTexto = oComportamiento.bComoTexto;
        const uint32_t iPasos = bComoTexto ? 0 : oComportamiento.iNumPasos;
        const uint32_t iCierres = bComoTexto ? 0 : oComportamiento.iCierres;
        o.aiCierres[k] = iCierres;
        o.iMaxPasos = iPasos > o.iMaxPasos ? iPasos : o.iMaxPasos;
        o.iMaxCierres = iCierres > o.iMaxCierres ? iCierres : o.iMaxCierres;
        iComoTexto |= static_cast<uint32_t>(bComoTexto) << k;
    }
    PasosQueAbrenYCierran(aFilas, o);
    Trasponer(aFilas);
    // The "(" each lane opens in all, its passes' runs added up.
    VFila vAperturas = {};
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kiMaxPasos; ++i) {
        vAperturas += aFilas[i] & static_cast<uint16_t>((1u << kiBitsRacha) - 1);
    }
    const auto mDeja = reinterpret_cast<VFila>(vAperturas > kiMaxAperturas);
    o.iSolos = iComoTexto;
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kiCarriles; ++k) {
        o.iSolos |= (mDeja[k] & 1u) << k;
    }
    static_assert(kiFilasEntradas == kiCarriles, "a row for each element of a behaviour's");
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kiFilasEntradas; ++i) {
        const VFila vFila = aFilas[i] & ~mDeja;
        std::memcpy(o.aaiEntradas[i], &vFila, sizeof vFila);
    }
}

}  // namespace

// ----------------------------------------------------------------------------------------
// Eight scalars in an array (expressions/CarrilesPortables.h), for every processor.

namespace portatiles {
namespace {

static_assert(kiCarriles == kiReaccionesEnCarriles, "a pair a lane");
using TFlotantes = SOcho<float>;
using TEnteros = SOcho<uint32_t>;
using TDobles = SOcho<double>;

#define MUNDO_REGLA MUNDO_REGLA_LLANA

MUNDO_REGLA TEnteros Repetir(uint32_t i) {
    TEnteros o;
    for (uint32_t& iCarril : o.a) {
        iCarril = i;
    }
    return o;
}
MUNDO_REGLA TDobles RepetirDobles(double d) {
    TDobles o;
    for (double& dCarril : o.a) {
        dCarril = d;
    }
    return o;
}
// The lanes' comparisons give all ones where true, as a signed mask.
MUNDO_REGLA TEnteros Igual(const TEnteros& a, const TEnteros& b) {
    return Convertir<uint32_t>(a == b);
}
MUNDO_REGLA TEnteros Menor(const TEnteros& a, const TEnteros& b) {
    return Convertir<uint32_t>(a < b);
}
MUNDO_REGLA TEnteros Positivo(const TFlotantes& v) {
    return Convertir<uint32_t>(v > 0.0f);
}
MUNDO_REGLA TEnteros Bits(const TFlotantes& v) {
    TEnteros o;
    std::memcpy(&o, &v, sizeof o);
    return o;
}
MUNDO_REGLA TFlotantes Flotantes(const TEnteros& m) {
    TFlotantes o;
    std::memcpy(&o, &m, sizeof o);
    return o;
}
MUNDO_REGLA TFlotantes AFlotantes(const TEnteros& m) {
    return Convertir<float>(m);
}
MUNDO_REGLA void SumarDobles(TDobles& d, const TFlotantes& v) {
    d += Convertir<double>(v);
}
MUNDO_REGLA TFlotantes Redondeado(const TDobles& d, const TFlotantes& v) {
    return Convertir<float>(d + Convertir<double>(v));
}
// Each entry's top bit copied into the bits above it, as a signed widening does.
MUNDO_REGLA TEnteros Ensanchar(const uint16_t (&ai)[kiCarriles]) {
    SOcho<int16_t> o;
    std::memcpy(&o, ai, sizeof o);
    return Convertir<uint32_t>(Convertir<int32_t>(o));
}
// The lanes choose by the mask's top bit, as AVX2's blends do.
MUNDO_REGLA SOcho<uint8_t> Arriba(const TEnteros& m) {
    return Convertir<uint8_t>(m >> 31);
}
MUNDO_REGLA TEnteros Elegir(const TEnteros& m, const TEnteros& a, const TEnteros& b) {
    return ElegirPorCarril(Arriba(m), a, b);
}
MUNDO_REGLA TDobles ElegirDobles(const TEnteros& m, const TDobles& a, const TDobles& b) {
    return ElegirPorCarril(Arriba(m), a, b);
}

struct SFila {
    TDobles vSuma;
    TFlotantes vProducto;
    TFlotantes vCociente;
    TEnteros mDivide;
};

// SMarcosGuardados is the rule file's: a row's members each in an array of its own.
template <class SGuardados>
MUNDO_REGLA SFila Recoger(const SGuardados& oGuardados, const TEnteros& vFila) {
    SFila o{};
    for (uint32_t k = 0; k < kiCarriles; ++k) {
        const uint32_t iFila = vFila.a[k];
        o.vSuma.a[k] = oGuardados.aSumas[iFila].a[k];
        o.vProducto.a[k] = oGuardados.aProductos[iFila].a[k];
        o.vCociente.a[k] = oGuardados.aCocientes[iFila].a[k];
        o.mDivide.a[k] = oGuardados.aDivide[iFila].a[k];
    }
    return o;
}

#include "expressions/ReaccionGenerica.h"
#undef MUNDO_REGLA

}  // namespace
}  // namespace portatiles

// ----------------------------------------------------------------------------------------
// AVX2's eight-wide registers, where the build can make them; used where the processor
// has them.

#if MUNDO_CARRILES_AVX2

namespace avx2 {

using TFlotantes = float __attribute__((vector_size(32)));
using TEnteros = uint32_t __attribute__((vector_size(32)));
using TConSigno = int32_t __attribute__((vector_size(32)));
// Two registers of four: a 64-byte vector type would change the calling convention.
struct TDobles {
    __m256d a;  // lanes 0 to 3
    __m256d b;  // lanes 4 to 7
};

#define MUNDO_REGLA MUNDO_EN_CARRILES

MUNDO_REGLA TEnteros Repetir(uint32_t i) {
    return TEnteros{} + i;
}
MUNDO_REGLA TDobles RepetirDobles(double d) {
    return {_mm256_set1_pd(d), _mm256_set1_pd(d)};
}
MUNDO_REGLA TEnteros Igual(TEnteros a, TEnteros b) {
    return reinterpret_cast<TEnteros>(a == b);
}
// Of values below 2^31, which a signed comparison orders as an unsigned one, in one
// instruction.
MUNDO_REGLA TEnteros Menor(TEnteros a, TEnteros b) {
    return reinterpret_cast<TEnteros>(reinterpret_cast<TConSigno>(a) <
                                      reinterpret_cast<TConSigno>(b));
}
MUNDO_REGLA TEnteros Positivo(TFlotantes v) {
    return reinterpret_cast<TEnteros>(v > TFlotantes{});
}
MUNDO_REGLA TEnteros Bits(TFlotantes v) {
    return reinterpret_cast<TEnteros>(v);
}
MUNDO_REGLA TFlotantes Flotantes(TEnteros m) {
    return reinterpret_cast<TFlotantes>(m);
}
MUNDO_REGLA TFlotantes AFlotantes(TEnteros m) {
    return __builtin_convertvector(reinterpret_cast<TConSigno>(m), TFlotantes);
}
// The lanes 0 to 3 and 4 to 7 of v in double precision, exactly.
MUNDO_REGLA __m256d Bajos(TFlotantes v) {
    return _mm256_cvtps_pd(_mm256_castps256_ps128(reinterpret_cast<__m256>(v)));
}
MUNDO_REGLA __m256d Altos(TFlotantes v) {
    return _mm256_cvtps_pd(_mm256_extractf128_ps(reinterpret_cast<__m256>(v), 1));
}
MUNDO_REGLA void SumarDobles(TDobles& d, TFlotantes v) {
    d.a = _mm256_add_pd(d.a, Bajos(v));
    d.b = _mm256_add_pd(d.b, Altos(v));
}
MUNDO_REGLA TFlotantes Redondeado(const TDobles& d, TFlotantes v) {
    const __m128 vBajos = _mm256_cvtpd_ps(_mm256_add_pd(d.a, Bajos(v)));
    const __m128 vAltos = _mm256_cvtpd_ps(_mm256_add_pd(d.b, Altos(v)));
    return reinterpret_cast<TFlotantes>(_mm256_set_m128(vAltos, vBajos));
}
MUNDO_REGLA TEnteros Ensanchar(const uint16_t (&ai)[kiCarriles]) {
    __m128i i;
    std::memcpy(&i, ai, sizeof i);
    return reinterpret_cast<TEnteros>(_mm256_cvtepi16_epi32(i));
}
MUNDO_REGLA TEnteros Elegir(TEnteros m, TEnteros a, TEnteros b) {
    return reinterpret_cast<TEnteros>(_mm256_blendv_ps(
        reinterpret_cast<__m256>(b), reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(m)));
}
MUNDO_REGLA TDobles ElegirDobles(TEnteros m, const TDobles& a, const TDobles& b) {
    const auto i = reinterpret_cast<__m256i>(m);
    const __m256d mBajos = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(i)));
    const __m256d mAltos =
        _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(i, 1)));
    return {_mm256_blendv_pd(b.a, a.a, mBajos), _mm256_blendv_pd(b.b, a.b, mAltos)};
}

struct SFila {
    TDobles vSuma;
    TFlotantes vProducto;
    TFlotantes vCociente;
    TEnteros mDivide;
};

// Each lane's own member of its row, gathered: lane k of row r of each member's array (see
// SMarcosGuardados in the rule file) is its element kiCarriles * r + k, the doubles' as the
// floats'.
template <class SGuardados>
MUNDO_REGLA SFila Recoger(const SGuardados& oGuardados, TEnteros vFila) {
    static_assert(sizeof oGuardados.aSumas[0] == kiCarriles * sizeof(double) &&
                      offsetof(TDobles, b) == kiCarriles / 2 * sizeof(double),
                  "a row's doubles in the order of their lanes");
    const TEnteros vCarril = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto iIndices = reinterpret_cast<__m256i>((vFila * kiCarriles) | vCarril);
    const auto* pSumas = reinterpret_cast<const double*>(oGuardados.aSumas);
    // The masked gathers, from zero in every lane: the plain ones start from a register
    // that the compiler takes for uninitialised.
    const __m256d mTodosDobles = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
    const __m256 mTodos = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    SFila o;
    o.vSuma.a = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), pSumas,
                                         _mm256_castsi256_si128(iIndices), mTodosDobles, 8);
    o.vSuma.b = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), pSumas,
                                         _mm256_extracti128_si256(iIndices, 1), mTodosDobles, 8);
    o.vProducto = reinterpret_cast<TFlotantes>(_mm256_mask_i32gather_ps(
        _mm256_setzero_ps(), reinterpret_cast<const float*>(oGuardados.aProductos), iIndices,
        mTodos, 4));
    o.vCociente = reinterpret_cast<TFlotantes>(_mm256_mask_i32gather_ps(
        _mm256_setzero_ps(), reinterpret_cast<const float*>(oGuardados.aCocientes), iIndices,
        mTodos, 4));
    o.mDivide = reinterpret_cast<TEnteros>(_mm256_mask_i32gather_ps(
        _mm256_setzero_ps(), reinterpret_cast<const float*>(oGuardados.aDivide), iIndices, mTodos,
        4));
    return o;
}

// The entries of eight behaviours in lanes, as Transponer sets them, in AVX2's registers: two
// behaviours a register, j in the low half and j + 4 in the high half, each read in 16 bytes
// from its passes to its four counts, its lane entries made (the high byte by kaAltos) and
// masked by its number of passes as FilaDe makes and masks them, every element at once;
// then turned by three rounds of interleaving (elements of 16 bits, of 32, of 64 across the
// halves), which leave passes 2r and 2r + 1 in register r, and the counts of all eight,
// the last 32 bits of every half, taken in one go; the lanes left, those computed as text
// among them, emptied in the passes' registers. The passes where some lane opens or closes
// may count those of a lane computed as text: a pass more, which reads the same.
constexpr uint32_t kiPorMitad = kiCarriles / 2;
constexpr auto kiRacha = static_cast<int16_t>((1u << kiBitsRacha) - 1);

// The 16 bytes of behaviours a and b, from their passes to their four counts, in the low and
// the high half.
MUNDO_REGLA __m256i Leer(const SComportamientoSorteado& a, const SComportamientoSorteado& b) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b.aiPasos),
                               reinterpret_cast<const __m128i*>(a.aiPasos));
}

// A byte of each half in every 16-bit element of it, the other byte zero (an index with its
// top bit set gives zero): a count by its offset from the passes.
MUNDO_REGLA __m256i Difundir(size_t iMiembro) {
    return _mm256_set1_epi16(
        static_cast<int16_t>(0x8000u | (iMiembro - offsetof(SComportamientoSorteado, aiPasos))));
}

// FilaDe of the two behaviours read in v, but for their being computed as text.
MUNDO_REGLA __m256i Filas(__m256i v) {
    const __m256i vIndices = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i vAltos = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kaAltos.a));
    const __m256i vPasos =
        _mm256_shuffle_epi8(v, Difundir(offsetof(SComportamientoSorteado, iNumPasos)));
    const __m256i vUltimo = _mm256_or_si256(
        _mm256_slli_epi16(
            _mm256_shuffle_epi8(v, Difundir(offsetof(SComportamientoSorteado, iUltimo))),
            kiDesplazaOperando),
        _mm256_set1_epi16(static_cast<int16_t>(1u << kiBitToma)));
    const __m256i vEntradas =
        _mm256_or_si256(_mm256_and_si256(v, _mm256_set1_epi16(0xFF)),
                        _mm256_slli_epi16(_mm256_shuffle_epi8(vAltos, _mm256_srli_epi16(v, 8)), 8));
    return _mm256_or_si256(_mm256_and_si256(vEntradas, _mm256_cmpgt_epi16(vPasos, vIndices)),
                           _mm256_and_si256(vUltimo, _mm256_cmpeq_epi16(vPasos, vIndices)));
}

// The passes where some lane opens and where some lane closes, a bit each, from the entries
// of all lanes or'ed, vTodas: the closes' bit moved to the top of its element, both packed
// to bytes, each byte's top bit.
MUNDO_REGLA void PasosQueAbrenYCierran(__m256i vTodas, SEntradas& o) {
    const __m128i vJuntas =
        _mm_or_si128(_mm256_castsi256_si128(vTodas), _mm256_extracti128_si256(vTodas, 1));
    const __m128i mNoAbren =
        _mm_cmpeq_epi16(_mm_and_si128(vJuntas, _mm_set1_epi16(kiRacha)), _mm_setzero_si128());
    const __m128i vCierran = _mm_slli_epi16(vJuntas, 15 - kiDesplazaCierre);
    const auto iPasos =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(mNoAbren, vCierran)));
    constexpr uint32_t kiTodosLosPasos = (1u << kiMaxPasos) - 1;
    o.iAbren = ~iPasos & kiTodosLosPasos;
    o.iCierran = (iPasos >> kiCarriles) & kiTodosLosPasos;
}

// Behaviours 0 to 3 (4 to 7 in the high halves) in turn, element by element, by two, then
// by four, pass by pass; the quarters 0, 2, 1, 3 give passes 2r and 2r + 1 in aPasos[r].
MUNDO_REGLA void Trasponer(const __m256i (&aFilas)[kiPorMitad], __m256i (&aPasos)[kiPorMitad]) {
    const __m256i a0 = _mm256_unpacklo_epi16(aFilas[0], aFilas[1]);
    const __m256i a1 = _mm256_unpackhi_epi16(aFilas[0], aFilas[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(aFilas[2], aFilas[3]);
    const __m256i a3 = _mm256_unpackhi_epi16(aFilas[2], aFilas[3]);
    aPasos[0] = _mm256_permute4x64_epi64(_mm256_unpacklo_epi32(a0, a2), 0xD8);
    aPasos[1] = _mm256_permute4x64_epi64(_mm256_unpackhi_epi32(a0, a2), 0xD8);
    aPasos[2] = _mm256_permute4x64_epi64(_mm256_unpacklo_epi32(a1, a3), 0xD8);
    aPasos[3] = _mm256_permute4x64_epi64(_mm256_unpackhi_epi32(a1, a3), 0xD8);
}

// Each behaviour's counts in its lane, from the behaviours read: the number of passes in the
// low 8 bits, the closes in bits 16 to 23, whether as text in the top 8. As text, it takes
// none. Gives the lanes not computed as text, a mask of 16 bits each.
MUNDO_REGLA __m128i Cuentas(const __m256i (&aLeidas)[kiPorMitad], SEntradas& o) {
    const __m256i vCuentas = _mm256_unpackhi_epi64(_mm256_unpackhi_epi32(aLeidas[0], aLeidas[1]),
                                                   _mm256_unpackhi_epi32(aLeidas[2], aLeidas[3]));
    const __m256i mSigue = _mm256_cmpeq_epi32(
        _mm256_and_si256(vCuentas, _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u))),
        _mm256_setzero_si256());
    const __m256i vTomadas =
        _mm256_and_si256(_mm256_and_si256(vCuentas, _mm256_set1_epi32(0x00FF00FF)), mSigue);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o.aiCierres), _mm256_srli_epi32(vTomadas, 16));
    // The most of either count: of every 16 bits, halves, then quarters, then eighths.
    __m128i vMas =
        _mm_max_epu16(_mm256_castsi256_si128(vTomadas), _mm256_extracti128_si256(vTomadas, 1));
    vMas = _mm_max_epu16(vMas, _mm_shuffle_epi32(vMas, 0x4E));
    vMas = _mm_max_epu16(vMas, _mm_shuffle_epi32(vMas, 0xB1));
    const auto iMas = static_cast<uint32_t>(_mm_cvtsi128_si32(vMas));
    o.iMaxPasos = iMas & 0xFFFFu;
    o.iMaxCierres = iMas >> 16;
    return _mm_packs_epi32(_mm256_castsi256_si128(mSigue), _mm256_extracti128_si256(mSigue, 1));
}

MUNDO_REGLA void Disponer(const SComportamientoSorteado* const* apComportamientos, SEntradas& o) {
    __m256i aLeidas[kiPorMitad];
    __m256i aFilas[kiPorMitad];
    __m256i vTodas = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (uint32_t j = 0; j < kiPorMitad; ++j) {
        aLeidas[j] = Leer(*apComportamientos[j], *apComportamientos[j + kiPorMitad]);
        aFilas[j] = Filas(aLeidas[j]);
        vTodas = _mm256_or_si256(vTodas, aFilas[j]);
    }
    PasosQueAbrenYCierran(vTodas, o);
    __m256i aPasos[kiPorMitad];
    Trasponer(aFilas, aPasos);
    // The "(" each lane opens in all, its passes' runs added up.
    __m256i vAperturas = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (const __m256i& v : aPasos) {
        vAperturas = _mm256_add_epi16(vAperturas, _mm256_and_si256(v, _mm256_set1_epi16(kiRacha)));
    }
    // The lanes kept, in 16 bits: neither computed as text (whose entries the masks took
    // from counts that may be unset) nor deeper than a stack holds.
    const __m128i mQueda =
        _mm_andnot_si128(_mm_cmpgt_epi16(_mm_add_epi16(_mm256_castsi256_si128(vAperturas),
                                                       _mm256_extracti128_si256(vAperturas, 1)),
                                         _mm_set1_epi16(kiMaxAperturas)),
                         Cuentas(aLeidas, o));
    const __m256i mQuedaEnDos = _mm256_broadcastsi128_si256(mQueda);
    static_assert(kiFilasEntradas == 2 * kiPorMitad, "two rows a register");
#pragma GCC unroll 4
    for (size_t r = 0; r < kiPorMitad; ++r) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o.aaiEntradas[2 * r]),
                            _mm256_and_si256(mQuedaEnDos, aPasos[r]));
    }
    o.iSolos = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(mQueda, mQueda))) & 0xFFu;
}

#include "expressions/ReaccionGenerica.h"
#undef MUNDO_REGLA

}  // namespace avx2

#endif

namespace {

constexpr uint32_t kiMaxGrupos = kiMaxReaccionesJuntas / kiCarriles;

// The behaviour of the lanes past a call's pairs: x alone, which nobody reads.
constexpr SComportamientoSorteado koVacio = {};

// The pairs of a call in groups of eight: each whole group's read where the caller holds
// them, the last, where it is not whole, copied and filled with empty behaviours; each
// group's reactions written where the caller wants them, the last group's here first.
struct SLlamada {
    const SComportamientoSorteado* const* apComportamientos[kiMaxGrupos];
    const float* apEstimulos[kiMaxGrupos];
    int32_t* apReacciones[kiMaxGrupos];
    uint32_t aiSolos[kiMaxGrupos];  // each group's lanes left to ReaccionSorteada
    uint32_t iGrupos;
    const SComportamientoSorteado* apUltimos[kiCarriles];
    float afUltimos[kiCarriles];
    int32_t aiUltimas[kiCarriles];
};

void Preparar(const SComportamientoSorteado* const* apComportamientos, const float* afEstimulos,
              uint32_t iNum, int32_t* aiReacciones, SLlamada& o) {
    o.iGrupos = (iNum + kiCarriles - 1) / kiCarriles;
    const uint32_t iEnteros = iNum / kiCarriles;
    for (uint32_t g = 0; g < iEnteros; ++g) {
        const size_t p = static_cast<size_t>(g) * kiCarriles;
        o.apComportamientos[g] = apComportamientos + p;
        o.apEstimulos[g] = afEstimulos + p;
        o.apReacciones[g] = aiReacciones + p;
    }
    if (iEnteros < o.iGrupos) {
        const uint32_t iPrimero = iEnteros * kiCarriles;
        for (uint32_t k = 0; k < kiCarriles; ++k) {
            const uint32_t p = iPrimero + k;
            o.apUltimos[k] = p < iNum ? apComportamientos[p] : &koVacio;
            o.afUltimos[k] = p < iNum ? afEstimulos[p] : 0.0f;
        }
        o.apComportamientos[iEnteros] = o.apUltimos;
        o.apEstimulos[iEnteros] = o.afUltimos;
        o.apReacciones[iEnteros] = o.aiUltimas;
    }
}

// The last group's reactions where the caller wants them, and in the place of the pairs the
// lanes left, ReaccionSorteada's.
void Completar(const SComportamientoSorteado* const* apComportamientos, const float* afEstimulos,
               uint32_t iNum, const SLlamada& o, int32_t* aiReacciones) {
    const uint32_t iPrimero = iNum / kiCarriles * kiCarriles;
    std::memcpy(aiReacciones + iPrimero, o.aiUltimas, (iNum - iPrimero) * sizeof aiReacciones[0]);
    for (uint32_t g = 0; g < o.iGrupos; ++g) {
        for (uint32_t iSolos = o.aiSolos[g]; iSolos != 0; iSolos &= iSolos - 1) {
            const uint32_t p = g * kiCarriles + static_cast<uint32_t>(__builtin_ctz(iSolos));
            if (p < iNum) {
                aiReacciones[p] = ReaccionSorteada(*apComportamientos[p], afEstimulos[p]);
            }
        }
    }
}

void GruposPortables(SLlamada& o) {
    portatiles::SMarcosGuardados oGuardados;
    portatiles::PrepararGuardados(oGuardados);
    for (uint32_t g = 0; g < o.iGrupos; ++g) {
        SEntradas oEntradas;
        Transponer(o.apComportamientos[g], oEntradas);
        o.aiSolos[g] = oEntradas.iSolos;
        portatiles::Reacciones(oEntradas, oGuardados, o.apEstimulos[g], o.apReacciones[g]);
    }
}

#if MUNDO_CARRILES_AVX2
[[gnu::target("avx2")]] void GruposEnAVX2(SLlamada& o) {
    avx2::SMarcosGuardados oGuardados;
    avx2::PrepararGuardados(oGuardados);
    for (uint32_t g = 0; g < o.iGrupos; ++g) {
        SEntradas oEntradas;
        avx2::Disponer(o.apComportamientos[g], oEntradas);
        o.aiSolos[g] = oEntradas.iSolos;
        avx2::Reacciones(oEntradas, oGuardados, o.apEstimulos[g], o.apReacciones[g]);
    }
}
#endif

}  // namespace

void ReaccionesEnCarrilesPortables(const SComportamientoSorteado* const* apComportamientos,
                                   const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones) {
    SLlamada oLlamada;
    Preparar(apComportamientos, afEstimulos, iNum, aiReacciones, oLlamada);
    GruposPortables(oLlamada);
    Completar(apComportamientos, afEstimulos, iNum, oLlamada, aiReacciones);
}

bool HayReaccionesEnAVX2() {
#if MUNDO_CARRILES_AVX2
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

void ReaccionesEnAVX2(const SComportamientoSorteado* const* apComportamientos,
                      const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones) {
#if MUNDO_CARRILES_AVX2
    SLlamada oLlamada;
    Preparar(apComportamientos, afEstimulos, iNum, aiReacciones, oLlamada);
    GruposEnAVX2(oLlamada);
    Completar(apComportamientos, afEstimulos, iNum, oLlamada, aiReacciones);
#else
    ReaccionesEnCarrilesPortables(apComportamientos, afEstimulos, iNum, aiReacciones);
#endif
}

void ReaccionesEnCarriles(const SComportamientoSorteado* const* apComportamientos,
                          const float* afEstimulos, uint32_t iNum, int32_t* aiReacciones) {
    if (HayReaccionesEnAVX2()) {
        ReaccionesEnAVX2(apComportamientos, afEstimulos, iNum, aiReacciones);
        return;
    }
    // Without AVX2 the portable lanes take longer than the plain form one pair at a time
    // (in the browser's build too), so the plain form computes them.
    for (uint32_t p = 0; p < iNum; ++p) {
        aiReacciones[p] = ReaccionSorteada(*apComportamientos[p], afEstimulos[p]);
    }
}
