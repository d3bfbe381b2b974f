#include "semilla/Opciones.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "semilla/Reparto.h"

namespace {

constexpr uint32_t kiUltimaSemillaBaja = 2147483647;  // the lower half: 0 to 2^31 - 1

// The values getopt_long returns for the long options; 'h' is also -h.
enum EOpcion : int {
    kiOpcionAyuda = 'h',
    kiOpcionBuscar = 256,  // above every character, as getopt_long wants
    kiOpcionResumen,
    kiOpcionUnir,
    kiOpcionVersion,
    kiOpcionDesde,
    kiOpcionHasta,
    kiOpcionHilos,
    kiOpcionTabla,
    kiOpcionParejas,
    kiOpcionJson,
    kiOpcionHtml,
    kiOpcionDonde,
    kiOpcionPosiciones,
};

constexpr option kaOpciones[] = {
    // The modes' first operand may also follow them after "=" (--buscar=FICHERO).
    {"buscar", optional_argument, nullptr, kiOpcionBuscar},
    {"resumen", optional_argument, nullptr, kiOpcionResumen},
    {"unir", optional_argument, nullptr, kiOpcionUnir},
    {"help", no_argument, nullptr, kiOpcionAyuda},
    {"version", no_argument, nullptr, kiOpcionVersion},
    {"desde", required_argument, nullptr, kiOpcionDesde},
    {"hasta", required_argument, nullptr, kiOpcionHasta},
    {"hilos", required_argument, nullptr, kiOpcionHilos},
    {"tabla", no_argument, nullptr, kiOpcionTabla},
    {"parejas", no_argument, nullptr, kiOpcionParejas},
    {"json", no_argument, nullptr, kiOpcionJson},
    {"html", no_argument, nullptr, kiOpcionHtml},
    {"donde", required_argument, nullptr, kiOpcionDonde},
    {"posiciones", no_argument, nullptr, kiOpcionPosiciones},
    {nullptr, 0, nullptr, 0},
};
// "-": operands come back in order as option 1, so nothing is permuted and the argument
// being read is always known; ":": a missing value comes back as ':', not as '?'.
constexpr const char* ksOpcionesCortas = "-:h";

// The pointer returned is into the constant table, so it and its name may be kept for as long as
// the program runs. Values that are not in the table, such as 1 for an operand, give null.
const option* BuscarOpcion(int iValor) {
    for (const option& oOpcion : kaOpciones) {
        if (oOpcion.name != nullptr && oOpcion.val == iValor) {
            return &oOpcion;
        }
    }
    return nullptr;
}

// The name is looked up by value, so a message gives the full long name even when the user typed
// -h or a shortened form.
std::string NombreDe(int iValor) {
    const option* pOpcion = BuscarOpcion(iValor);
    return pOpcion != nullptr ? std::string("--") + pOpcion->name : "-h";
}

// Accepts digits only, with leading zeros allowed: "007" is 7. A number too big for 32 bits, such
// as 4294967296, makes from_chars report an error and leave iValor as it was.
bool LeerNumero(const std::string& sTexto, uint32_t& iValor) {
    if (sTexto.empty() || sTexto.find_first_not_of("0123456789") != std::string::npos) {
        return false;  // from_chars alone would take a leading "-" or stop at junk
    }
    const char* pFin = sTexto.data() + sTexto.size();
    const auto oResultado = std::from_chars(sTexto.data(), pFin, iValor);
    return oResultado.ec == std::errc() && oResultado.ptr == pFin;
}

std::string NoEsSemilla(const std::string& sTexto) {
    return "'" + sTexto + "' is not a seed (a decimal number from 0 to 4294967295)";
}

// The one-line message for what getopt_long refused in sArgumento: an unknown or
// ambiguous option, or a value given to an option that takes none.
std::string Rechazo(const std::string& sArgumento, int iOpcion) {
    // optopt holds the option's own value when a known long option was given a value it does not
    // take ("--tabla=1"), 0 when a long option is unknown or ambiguous, and the character itself
    // for an unknown short option.
    if (iOpcion != 0 && BuscarOpcion(iOpcion) != nullptr) {
        return "option " + NombreDe(iOpcion) + " takes no value";
    }
    if (iOpcion >= '0' && iOpcion <= '9') {  // optopt may be a negative char: no isdigit
        return NoEsSemilla(sArgumento);      // "-5": a negative number where a seed goes
    }
    // Without "=", find returns npos, and npos - 2 is still past any length, so substr runs to the
    // end. For "--h=3" it finds position 3, and 3 - 2 leaves the one character "h", which begins
    // help, hasta, hilos and html: four candidates to list.
    if (iOpcion == 0 && sArgumento.rfind("--", 0) == 0) {
        const std::string sNombre = sArgumento.substr(2, sArgumento.find('=') - 2);
        std::string sPosibles;
        int iPosibles = 0;
        for (const option& oOpcion : kaOpciones) {
            if (oOpcion.name != nullptr && std::string(oOpcion.name).rfind(sNombre, 0) == 0) {
                sPosibles += std::string(iPosibles++ == 0 ? "" : ", ") + "--" + oOpcion.name;
            }
        }
        if (iPosibles > 1) {
            return "option '" + sArgumento + "' is ambiguous: it may be " + sPosibles;
        }
    }
    return "unknown option '" + sArgumento + "' (see --help)";
}

// What the command line says, option by option, before it is checked as a whole.
struct SLectura {
    // Null means that no mode option was read yet, which oOrden.eModo alone cannot tell, since it
    // starts at a mode of its own.
    const char* sModo = nullptr;              // the option that chose the mode, if any
    std::vector<int> aDadas;                  // every option given, in order
    std::vector<std::string> aValoresDeModo;  // given as --buscar=VALOR: the first operands
    std::vector<std::string> aOperandos;
};

// Giving the same mode twice is accepted, as in "-h --help"; only a different one is a conflict.
// sModo is tested first because eModo already holds Repetir before any option is read, and the
// first mode option would otherwise clash with that default.
bool TomarModo(SLectura& oLectura, SOrden& oOrden, EModo eModo, int iOpcion, std::string& sError) {
    const option* pOpcion = BuscarOpcion(iOpcion);
    const char* sNombre = pOpcion != nullptr ? pOpcion->name : "help";
    if (oLectura.sModo != nullptr && oOrden.eModo != eModo) {
        sError =
            std::string("--") + oLectura.sModo + " and --" + sNombre + " cannot be used together";
        return false;
    }
    oLectura.sModo = sNombre;
    oOrden.eModo = eModo;
    return true;
}

// A mode given with its first operand after "=".
bool TomarModoConValor(SLectura& oLectura, SOrden& oOrden, EModo eModo, int iOpcion,
                       std::string& sError) {
    // optarg is null when the mode came without "=". Its operands then arrive by themselves, as
    // entries of aOperandos.
    if (optarg != nullptr) {
        oLectura.aValoresDeModo.emplace_back(optarg);
    }
    return TomarModo(oLectura, oOrden, eModo, iOpcion, sError);
}

bool TomarSemilla(const std::string& sValor, uint32_t& iSemilla, std::string& sError) {
    if (!LeerSemilla(sValor, iSemilla)) {
        sError = NoEsSemilla(sValor);
        return false;
    }
    return true;
}

// A position of the cycle, for --posiciones: there are 2^31, which hold every pair of seeds.
bool TomarPosicion(const std::string& sValor, uint32_t& iPosicion, std::string& sError) {
    if (!LeerNumero(sValor, iPosicion) || iPosicion > kiUltimaSemillaBaja) {
        sError = "'" + sValor + "' is not a position of the cycle (a decimal number from 0 to " +
                 std::to_string(kiUltimaSemillaBaja) + ")";
        return false;
    }
    return true;
}

bool TomarHilos(const std::string& sValor, uint32_t& iHilos, std::string& sError) {
    // LeerNumero has already written iHilos when the range is tested, so after a false return it
    // may hold a refused count; the caller drops the whole order in that case.
    if (!LeerNumero(sValor, iHilos) || iHilos == 0 || iHilos > kiMaxHilos) {
        sError = "'" + sValor + "' is not a thread count (1 to " + std::to_string(kiMaxHilos) + ")";
        return false;
    }
    return true;
}

// The condition of --donde, read as it is given, so that a mistake in it is told before
// any world is computed; one condition only, its comparisons joined by commas.
bool TomarDonde(const std::string& sValor, SOrden& oOrden, std::string& sError) {
    if (oOrden.bDonde) {
        sError = "--donde is given twice: join its comparisons with ',' in one condition";
        return false;
    }
    oOrden.bDonde = true;
    if (!LeerCondicion(sValor, oOrden.oDonde, sError)) {
        sError = "--donde: " + sError;
        return false;
    }
    return true;
}

// The options that take no value and set one flag of the order.
struct SBandera {
    int iOpcion;
    bool SOrden::*pBandera;
};
constexpr SBandera kaBanderas[] = {
    {kiOpcionTabla, &SOrden::bTabla},
    {kiOpcionParejas, &SOrden::bParejas},
    {kiOpcionPosiciones, &SOrden::bPosiciones},
    {kiOpcionJson, &SOrden::bJson},
    {kiOpcionHtml, &SOrden::bHtml},
};

bool TomarBandera(int iOpcion, const std::string& sArgumento, SOrden& oOrden, std::string& sError) {
    for (const SBandera& oBandera : kaBanderas) {
        if (oBandera.iOpcion == iOpcion) {
            oOrden.*oBandera.pBandera = true;
            return true;
        }
    }
    sError = "unknown option '" + sArgumento + "' (see --help)";
    return false;
}

// One option or operand that getopt_long returned; sArgumento is the argument it read.
bool TomarOpcion(int iOpcion, const std::string& sArgumento, SLectura& oLectura, SOrden& oOrden,
                 std::string& sError) {
    const std::string sValor = optarg != nullptr ? optarg : "";
    switch (iOpcion) {
        case 1:
            oLectura.aOperandos.push_back(sValor);
            return true;
        case ':':
            sError = "option " + NombreDe(optopt) + " needs a value";
            return false;
        case '?':
            sError = Rechazo(sArgumento, optopt);
            return false;
        case kiOpcionAyuda:
            return TomarModo(oLectura, oOrden, EModo::Ayuda, iOpcion, sError);
        case kiOpcionVersion:
            return TomarModo(oLectura, oOrden, EModo::Version, iOpcion, sError);
        case kiOpcionBuscar:
            return TomarModoConValor(oLectura, oOrden, EModo::Buscar, iOpcion, sError);
        case kiOpcionResumen:
            return TomarModoConValor(oLectura, oOrden, EModo::Resumen, iOpcion, sError);
        case kiOpcionUnir:
            return TomarModoConValor(oLectura, oOrden, EModo::Unir, iOpcion, sError);
        case kiOpcionDesde:
            oOrden.bDesde = true;
            return TomarSemilla(sValor, oOrden.iDesde, sError);
        case kiOpcionHasta:
            oOrden.bHasta = true;
            return TomarSemilla(sValor, oOrden.iHasta, sError);
        case kiOpcionHilos:
            return TomarHilos(sValor, oOrden.iHilos, sError);
        case kiOpcionDonde:
            return TomarDonde(sValor, oOrden, sError);
        default:
            return TomarBandera(iOpcion, sArgumento, oOrden, sError);
    }
}

// Every argument through getopt_long; those after "--" are operands whatever they hold.
bool Leer(const std::vector<std::string>& aArgumentos, SLectura& oLectura, SOrden& oOrden,
          std::string& sError) {
    // getopt_long starts at index 1, so index 0 needs a program name. It also wants writable char
    // pointers, which the constant arguments cannot give; hence the copies.
    std::vector<std::string> aCopias{"mundo-semilla"};
    aCopias.insert(aCopias.end(), aArgumentos.begin(), aArgumentos.end());
    std::vector<char*> aPunteros;
    aPunteros.reserve(aCopias.size() + 1);
    // The pointers lead into the strings of aCopias, and so does optarg later, so from here on
    // aCopias must neither grow nor change until the reading is over.
    for (std::string& sCopia : aCopias) {
        aPunteros.push_back(sCopia.data());
    }
    // An argv ends with a null pointer that iNum does not count.
    aPunteros.push_back(nullptr);
    const int iNum = static_cast<int>(aCopias.size());

    optind = 0;  // glibc: start afresh, whatever an earlier call left
    opterr = 0;  // the messages are ours
    for (;;) {
        // The index of the argument about to be read, taken before the call because getopt_long
        // moves optind on. Before the first call optind is 0, which stands for a fresh start and
        // not for an argument, hence the 1. Within a group of short options optind stays put, so
        // "-hx" is named whole when its x is refused.
        const int iAntes = std::max(optind, 1);
        const int iOpcion =
            getopt_long(iNum, aPunteros.data(), ksOpcionesCortas, kaOpciones, nullptr);
        // Returned at the end of the arguments or just after a "--".
        if (iOpcion == -1) {
            break;
        }
        const std::string sArgumento = iAntes < iNum ? aCopias[static_cast<size_t>(iAntes)] : "";
        // Only recognised options are recorded, for ComprobarOpciones to hold against the mode
        // once that is known.
        if (iOpcion != 1 && iOpcion != ':' && iOpcion != '?') {
            oLectura.aDadas.push_back(iOpcion);
        }
        if (!TomarOpcion(iOpcion, sArgumento, oLectura, oOrden, sError)) {
            return false;
        }
    }
    // Operands before a "--" have already come back as option 1, so what remains here is what
    // follows the "--", taken without looking for options in it.
    for (int i = optind; i < iNum; ++i) {
        oLectura.aOperandos.push_back(aCopias[static_cast<size_t>(i)]);
    }
    // The values given with "=" go in front of the operands wherever they stood: both "--resumen=5
    // 9" and "9 --resumen=5" give 5 and then 9.
    oLectura.aOperandos.insert(oLectura.aOperandos.begin(), oLectura.aValoresDeModo.begin(),
                               oLectura.aValoresDeModo.end());
    return true;
}

// The modes an option belongs to, and how its message names them.
bool OpcionDeModo(int iOpcion, EModo eModo, const char*& sPara) {
    switch (iOpcion) {
        case kiOpcionDesde:
        case kiOpcionHasta:
            sPara = "--buscar";
            return eModo == EModo::Buscar;
        case kiOpcionHilos:
            sPara = "--resumen and --buscar";
            return eModo == EModo::Resumen || eModo == EModo::Buscar;
        case kiOpcionTabla:
        case kiOpcionParejas:
        case kiOpcionDonde:
        case kiOpcionPosiciones:
            sPara = "--resumen";
            return eModo == EModo::Resumen;
        case kiOpcionJson:
            sPara = "the replay of a seed (mundo-semilla SEMILLA)";
            return eModo == EModo::Repetir;
        case kiOpcionHtml:
            sPara = "the replay of a seed (mundo-semilla SEMILLA), --resumen and --unir";
            return eModo == EModo::Repetir || eModo == EModo::Resumen || eModo == EModo::Unir;
        default:
            return true;  // the options that choose the mode
    }
}

// --parejas counts each seed of the range for its partner in the upper half too: the range
// must lie in the lower half, and a table, which has a line per seed in order, cannot be
// made that way.
bool ComprobarParejas(const SOrden& oOrden, std::string& sError) {
    // Looking at the end of the range is enough, because ComprobarOpciones has already refused a
    // range whose start lies past its end. Seed 2147483648 is the first one refused: its partner
    // 2^31 further on would be 4294967296, which no 32-bit seed can hold.
    if (!oOrden.bParejas) {
        return true;
    }
    if (oOrden.iHasta > kiUltimaSemillaBaja) {
        sError = "--parejas needs a range within 0 to " + std::to_string(kiUltimaSemillaBaja) +
                 ", the lower half of the seeds";
        return false;
    }
    return true;
}

// --donde prints table lines, and --tabla prints a line a seed: neither is a summary to
// shard or to show as a page, nor is --donde another table.
bool ComprobarSalida(const SOrden& oOrden, std::string& sError) {
    const struct {
        bool bUna, bOtra;
        const char* sMensaje;
    } aIncompatibles[] = {
        {oOrden.bDonde, oOrden.bTabla,
         "--donde and --tabla cannot be used together: --donde prints table lines already"},
        {oOrden.bDonde, oOrden.bParejas,
         "--donde and --parejas cannot be used together: --donde prints the table lines of "
         "the range's own seeds"},
        {oOrden.bDonde, oOrden.bHtml,
         "--donde and --html cannot be used together: --donde prints table lines"},
        {oOrden.bTabla, oOrden.bHtml,
         "--tabla and --html cannot be used together: the page shows a summary"},
        {oOrden.bParejas, oOrden.bTabla, "--parejas and --tabla cannot be used together"},
        {oOrden.bPosiciones, oOrden.bParejas,
         "--posiciones and --parejas cannot be used together: each position counts both "
         "seeds of its pair already"},
        {oOrden.bPosiciones, oOrden.bTabla,
         "--posiciones and --tabla cannot be used together: a table has a line per seed in "
         "order"},
        {oOrden.bPosiciones, oOrden.bDonde,
         "--posiciones and --donde cannot be used together: --donde prints the table lines "
         "of a range's own seeds"},
    };
    for (const auto& oPar : aIncompatibles) {
        if (oPar.bUna && oPar.bOtra) {
            sError = oPar.sMensaje;
            return false;
        }
    }
    return true;
}

bool ComprobarOpciones(const SLectura& oLectura, const SOrden& oOrden, std::string& sError) {
    for (const int iOpcion : oLectura.aDadas) {
        const char* sPara = "";
        if (!OpcionDeModo(iOpcion, oOrden.eModo, sPara)) {
            sError = "option " + NombreDe(iOpcion) + " is only for " + sPara;
            return false;
        }
    }
    if (oOrden.bJson && oOrden.bHtml) {
        sError = "--json and --html cannot be used together";
        return false;
    }
    // "-" is standard input, which can be read once.
    if (std::count(oOrden.aFicheros.begin(), oOrden.aFicheros.end(), "-") > 1) {
        sError = "standard input ('-') is given more than once: it can be read once";
        return false;
    }
    if (oOrden.bDesde && oOrden.bHasta && oOrden.iDesde > oOrden.iHasta) {
        sError = "the range starts at " + std::to_string(oOrden.iDesde) + ", past its end " +
                 std::to_string(oOrden.iHasta);
        return false;
    }
    return ComprobarSalida(oOrden, sError) && ComprobarParejas(oOrden, sError);
}

// The first two operands as the range of --resumen: seeds, or with --posiciones positions.
bool TomarRango(const std::vector<std::string>& aOperandos, SOrden& oOrden, std::string& sError) {
    if (aOperandos.size() < 2) {
        sError = oOrden.bPosiciones ? "--resumen --posiciones needs the first and the last position"
                                    : "--resumen needs the first and the last seed of the range";
        return false;
    }
    oOrden.bDesde = oOrden.bHasta = true;
    const auto pfTomar = oOrden.bPosiciones ? TomarPosicion : TomarSemilla;
    return pfTomar(aOperandos[0], oOrden.iDesde, sError) &&
           pfTomar(aOperandos[1], oOrden.iHasta, sError);
}

// The operands the mode takes: a seed, a file, a range, or one or more files.
bool TomarOperandos(const std::vector<std::string>& aOperandos, SOrden& oOrden,
                    std::string& sError) {
    size_t iUsados = 0;
    switch (oOrden.eModo) {
        case EModo::Repetir:
            if (aOperandos.empty()) {
                sError = "no seed given (see --help)";
                return false;
            }
            iUsados = 1;
            if (!TomarSemilla(aOperandos[0], oOrden.iSemilla, sError)) {
                return false;
            }
            break;
        case EModo::Buscar:
            if (aOperandos.empty()) {
                sError = "option --buscar needs a value";
                return false;
            }
            iUsados = 1;
            oOrden.sFichero = aOperandos[0];
            break;
        case EModo::Resumen:
            iUsados = 2;
            if (!TomarRango(aOperandos, oOrden, sError)) {
                return false;
            }
            break;
        case EModo::Unir:
            if (aOperandos.empty()) {
                sError = "--unir needs at least one summary file";
                return false;
            }
            iUsados = aOperandos.size();
            oOrden.aFicheros = aOperandos;
            break;
        case EModo::Ayuda:
        case EModo::Version:
            break;
    }
    if (aOperandos.size() > iUsados) {
        sError = "unexpected argument '" + aOperandos[iUsados] + "'";
        return false;
    }
    return true;
}

}  // namespace

// TomarSemilla reads the command line's seeds through this too, so a seed is accepted by one rule
// everywhere in this code. On false, iSemilla holds no seed that was read.
bool LeerSemilla(const std::string& sTexto, uint32_t& iSemilla) {
    return LeerNumero(sTexto, iSemilla);
}

// oOrden is reset first, so nothing from an earlier reading survives in it. After a false return
// it may be half filled and only sError is of use. The && chain stops at the first step that
// fails, which leaves that step's message in place.
bool LeerOrden(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError) {
    oOrden = SOrden{};
    oOrden.eModo = EModo::Repetir;  // unless an option chooses another mode
    SLectura oLectura;
    return Leer(aArgumentos, oLectura, oOrden, sError) &&
           TomarOperandos(oLectura.aOperandos, oOrden, sError) &&
           ComprobarOpciones(oLectura, oOrden, sError);
}

namespace {

// The length of the UTF-8 form of one character at sTexto[i], with the character in
// iCaracter; 0 when the bytes there are no such form (a byte of another encoding).
size_t CaracterUtf8(const std::string& sTexto, size_t i, uint32_t& iCaracter) {
    // char may be signed, and a byte such as 0xC3 would then compare as negative; every test below
    // needs its value from 0 to 255. The caller must pass an i within the text.
    const auto Byte = [&](size_t k) { return static_cast<unsigned char>(sTexto[k]); };
    const unsigned char cPrimero = Byte(i);
    // The first byte gives the length. 0x80 to 0xBF can only continue a character, 0xC0 and 0xC1
    // could only begin an overlong form, and from 0xF5 on the character would lie past U+10FFFF.
    const size_t iLargo = cPrimero >= 0xF5   ? 0
                          : cPrimero >= 0xF0 ? 4
                          : cPrimero >= 0xE0 ? 3
                          : cPrimero >= 0xC2 ? 2
                                             : 0;
    // A character cut off by the end of the text counts as no character, which also keeps the loop
    // below from reading past the end.
    if (iLargo == 0 || sTexto.size() - i < iLargo) {
        return 0;
    }
    // The shift leaves the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9 this gives 3, and the loop then makes it 3 * 64 + 0x29 = 0xE9, the
    // letter U+00E9.
    iCaracter = cPrimero & (0x7Fu >> iLargo);
    for (size_t k = 1; k < iLargo; ++k) {
        if ((Byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        iCaracter = (iCaracter << 6) | (Byte(i + k) & 0x3Fu);
    }
    // Indexed by the length: the smallest character that needs that many bytes. E0 80 80 decodes
    // to 0, below 0x800, and is refused.
    constexpr uint32_t kaMenor[] = {0, 0, 0x80, 0x800, 0x10000};  // the shortest form only
    // The surrogates of UTF-16 are not characters, though their three-byte pattern looks well
    // formed: ED A0 80 decodes to 0xD800.
    const bool bSustituto = iCaracter >= 0xD800 && iCaracter <= 0xDFFF;
    return iCaracter < kaMenor[iLargo] || iCaracter > 0x10FFFF || bSustituto ? 0 : iLargo;
}

void AgregarEscapado(std::string& sLinea, unsigned char cByte) {
    // Four characters and the closing null are written, since a byte never needs more than two
    // hexadecimal digits.
    char sHex[8];
    std::snprintf(sHex, sizeof sHex, "\\x%02x", static_cast<unsigned>(cByte));
    sLinea += sHex;
}

// An ASCII byte: the control characters and the backslash escaped.
void AgregarAscii(std::string& sLinea, char c) {
    const unsigned char cByte = static_cast<unsigned char>(c);
    // Doubling the backslash keeps the result unambiguous: a backslash followed by n in the text
    // comes out as two backslashes and n, while a real line end comes out as one backslash and n.
    if (c == '\\') {
        sLinea += "\\\\";
    } else if (c == '\n') {
        sLinea += "\\n";
    } else if (c == '\t') {
        sLinea += "\\t";
    } else if (c == '\r') {
        sLinea += "\\r";
    } else if (cByte < 0x20 || cByte == 0x7F) {
        AgregarEscapado(sLinea, cByte);
    } else {
        sLinea += c;
    }
}

}  // namespace

// The result holds no line end and no other control character, so it can stand inside a one-line
// message. The loop header does not advance i; each path through the body moves it past the bytes
// it has dealt with.
std::string EnUnaLinea(const std::string& sTexto) {
    std::string sLinea;
    for (size_t i = 0; i < sTexto.size();) {
        const auto cByte = static_cast<unsigned char>(sTexto[i]);
        if (cByte < 0x80) {
            AgregarAscii(sLinea, sTexto[i++]);
            continue;
        }
        // A C1 control (U+0080 to U+009F) is escaped whether it comes as its UTF-8 form or
        // as a byte of its own; any other character or byte is left as it is.
        uint32_t iCaracter = 0;
        const size_t iLargo = CaracterUtf8(sTexto, i, iCaracter);
        // When the length is 0, iCaracter may hold a half-decoded value, so the byte itself is
        // judged. A lone 85 becomes \x85 and a lone E9 stays as it is. C2 85 decodes to 2 * 64 + 5
        // = 0x85 and becomes \xc2\x85, both bytes escaped.
        const bool bControl = iLargo == 0 ? cByte <= 0x9F : iCaracter <= 0x9F;
        // At least one byte is consumed even when nothing was decoded; otherwise the outer loop
        // would never get past such a byte. iFin is fixed before i moves.
        for (const size_t iFin = i + std::max<size_t>(iLargo, 1); i < iFin; ++i) {
            if (bControl) {
                AgregarEscapado(sLinea, static_cast<unsigned char>(sTexto[i]));
            } else {
                sLinea += sTexto[i];
            }
        }
    }
    return sLinea;
}

std::string TextoVersion(const char* sVersion) {
    return std::string("mundo-semilla (mundo) ") + sVersion +
           "\n"
           "Copyright (C) 2026 the mundo developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// The text of --help, up to where to report bugs.
constexpr const char* ksAyuda =
    "Usage:\n"
    "  mundo-semilla SEMILLA\n"
    "      Print exactly what mundo prints when its world is seeded with SEMILLA.\n"
    "  mundo-semilla SEMILLA --json\n"
    "      Print the world of SEMILLA as one JSON object.\n"
    "  mundo-semilla SEMILLA --html\n"
    "      Print the world of SEMILLA as a self-contained HTML page.\n"
    "  mundo-semilla --buscar FICHERO [--desde DESDE] [--hasta HASTA] [--hilos N]\n"
    "      Print every seed from DESDE to HASTA (both included; by default the\n"
    "      seven days of seconds before FICHERO was last changed, or for a pipe\n"
    "      before it was read) whose output is FICHERO, or begins with it when\n"
    "      FICHERO was cut short. A copy that went through a UTF-8 terminal, iconv\n"
    "      or CR LF line ends is compared as converted back. N threads (by default\n"
    "      one per core). Exit status 1 when none is.\n"
    "  mundo-semilla --resumen DESDE HASTA [--hilos N] [--tabla]\n"
    "  mundo-semilla --resumen DESDE HASTA [--hilos N] [--parejas] [--html]\n"
    "      Survey the worlds of the seeds DESDE to HASTA: counts of run lengths,\n"
    "      of each organism's energy change per generation and of its generation\n"
    "      of death, and of the ultimos and ganan of each world (as --donde\n"
    "      names them), as tab-separated lines. --tabla prints one line per seed\n"
    "      instead. N threads (by default one per core). A summary lists the\n"
    "      seeds it covers and ends with a row that closes it. --parejas (with\n"
    "      HASTA at most 2147483647) counts each world for its seed S and for\n"
    "      S + 2147483648 too, which has the same world: shards of the lower half\n"
    "      merge into the survey of every seed. --html prints the summary as a\n"
    "      self-contained HTML page of histograms, with the text form inside.\n"
    "  mundo-semilla --resumen DESDE HASTA --posiciones [--hilos N] [--html]\n"
    "      Survey positions DESDE to HASTA (at most 2147483647) of the random\n"
    "      source's cycle: position K is the world of the state K steps after seed\n"
    "      0, counted for both seeds of its pair; the 2147483648 positions hold\n"
    "      every seed once, and are walked several times faster than seeds by\n"
    "      number. The summary names its positions; shards of positions merge\n"
    "      with one another, and all of them into the survey of every seed.\n"
    "  mundo-semilla --resumen DESDE HASTA --donde CONDICION [--hilos N]\n"
    "      Print the table's header and the --tabla line of every seed from DESDE\n"
    "      to HASTA whose world meets CONDICION: comparisons joined by ',', all of\n"
    "      which must hold, each a column of the table (generaciones, cambio_0 to\n"
    "      cambio_9, muerte_0 to muerte_9), ultimos (the organisms that die in the\n"
    "      run's last generation) or ganan (those whose change is positive), one\n"
    "      of = != < <= > >=, and an integer: 'cambio_3>0,muerte_3=51'. How many\n"
    "      did is said on standard error; exit status 1 when none did.\n"
    "  mundo-semilla --unir FICHERO... [--html]\n"
    "      Merge surveys of separate ranges into the survey of all of them. A file\n"
    "      cut short, whose counts no set of worlds gives, or counting seeds\n"
    "      another counts is refused; gaps between the ranges are said on standard\n"
    "      error. A summary with no rango rows, or no ultimos and ganan rows (an\n"
    "      earlier version's), is read with a warning; a merge with one of the\n"
    "      latter leaves both measures out. --html prints the merged summary as a\n"
    "      page.\n"
    "  mundo-semilla -h | --help\n"
    "  mundo-semilla --version\n"
    "A seed (SEMILLA, DESDE, HASTA) is a decimal number from 0 to 4294967295; N is\n"
    "a number from 1 to 1024.\n"
    "Options may stand before or after the other arguments. A value follows its\n"
    "option as --hilos 4 or --hilos=4; the first operand of --buscar, --resumen\n"
    "and --unir may follow it the same ways (--buscar=FICHERO, --resumen=DESDE),\n"
    "and no other option takes a value. An option may be shortened to any unique\n"
    "beginning (--res); after -- every argument is a file or a seed. A FICHERO\n"
    "of - is standard input (--buscar -, --unir a.tsv -); ./- names a file '-'.\n"
    "Bad input gets a message on standard error and exit status 2.\n";

}  // namespace

const char* TextoAyuda() {
    return ksAyuda;
}
