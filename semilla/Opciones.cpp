#include "semilla/Opciones.h"

#include <cctype>
#include <charconv>

namespace {

constexpr uint32_t kiMaxHilos = 1024;

bool LeerNumero(const std::string& sTexto, uint32_t& iValor) {
    if (sTexto.empty() || sTexto.find_first_not_of("0123456789") != std::string::npos) {
        return false;  // from_chars alone would take a leading "-" or stop at junk
    }
    const char* pFin = sTexto.data() + sTexto.size();
    const auto oResultado = std::from_chars(sTexto.data(), pFin, iValor);
    return oResultado.ec == std::errc() && oResultado.ptr == pFin;
}

// Takes the value that follows option aArgumentos[i], moving i onto it.
bool TomarValor(const std::vector<std::string>& aArgumentos, size_t& i, std::string& sValor,
                std::string& sError) {
    if (i + 1 >= aArgumentos.size()) {
        sError = "option " + aArgumentos[i] + " needs a value";
        return false;
    }
    sValor = aArgumentos[++i];
    return true;
}

bool TomarSemilla(const std::vector<std::string>& aArgumentos, size_t& i, uint32_t& iSemilla,
                  std::string& sError) {
    std::string sValor;
    if (!TomarValor(aArgumentos, i, sValor, sError)) {
        return false;
    }
    if (!LeerSemilla(sValor, iSemilla)) {
        sError = "'" + sValor + "' is not a seed (a decimal number from 0 to 4294967295)";
        return false;
    }
    return true;
}

bool ComprobarRango(const SOrden& oOrden, std::string& sError) {
    if (oOrden.bDesde && oOrden.bHasta && oOrden.iDesde > oOrden.iHasta) {
        sError = "the range starts at " + std::to_string(oOrden.iDesde) + ", past its end " +
                 std::to_string(oOrden.iHasta);
        return false;
    }
    return true;
}

bool LeerBuscar(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError) {
    size_t i = 0;
    if (!TomarValor(aArgumentos, i, oOrden.sFichero, sError)) {
        return false;
    }
    for (++i; i < aArgumentos.size(); ++i) {
        if (aArgumentos[i] == "--desde") {
            oOrden.bDesde = true;
            if (!TomarSemilla(aArgumentos, i, oOrden.iDesde, sError)) {
                return false;
            }
        } else if (aArgumentos[i] == "--hasta") {
            oOrden.bHasta = true;
            if (!TomarSemilla(aArgumentos, i, oOrden.iHasta, sError)) {
                return false;
            }
        } else {
            sError = "unknown option '" + aArgumentos[i] + "' for --buscar";
            return false;
        }
    }
    return ComprobarRango(oOrden, sError);
}

bool LeerResumen(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError) {
    if (aArgumentos.size() < 3) {
        sError = "--resumen needs the first and the last seed of the range";
        return false;
    }
    size_t i = 0;
    oOrden.bDesde = oOrden.bHasta = true;
    if (!TomarSemilla(aArgumentos, i, oOrden.iDesde, sError) ||
        !TomarSemilla(aArgumentos, i, oOrden.iHasta, sError)) {
        return false;
    }
    for (++i; i < aArgumentos.size(); ++i) {
        if (aArgumentos[i] == "--tabla") {
            oOrden.bTabla = true;
        } else if (aArgumentos[i] == "--hilos") {
            std::string sValor;
            if (!TomarValor(aArgumentos, i, sValor, sError)) {
                return false;
            }
            if (!LeerNumero(sValor, oOrden.iHilos) || oOrden.iHilos == 0 ||
                oOrden.iHilos > kiMaxHilos) {
                sError = "'" + sValor + "' is not a thread count (1 to " +
                         std::to_string(kiMaxHilos) + ")";
                return false;
            }
        } else {
            sError = "unknown option '" + aArgumentos[i] + "' for --resumen";
            return false;
        }
    }
    return ComprobarRango(oOrden, sError);
}

}  // namespace

bool LeerSemilla(const std::string& sTexto, uint32_t& iSemilla) {
    return LeerNumero(sTexto, iSemilla);
}

bool LeerOrden(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError) {
    oOrden = SOrden{};
    if (aArgumentos.empty()) {
        sError = "no seed given (see --help)";
        return false;
    }
    const std::string& sPrimero = aArgumentos[0];
    if (sPrimero == "--help" || sPrimero == "-h") {
        oOrden.eModo = EModo::Ayuda;
    } else if (sPrimero == "--version") {
        oOrden.eModo = EModo::Version;
    } else if (sPrimero == "--buscar") {
        oOrden.eModo = EModo::Buscar;
        return LeerBuscar(aArgumentos, oOrden, sError);
    } else if (sPrimero == "--resumen") {
        oOrden.eModo = EModo::Resumen;
        return LeerResumen(aArgumentos, oOrden, sError);
    } else if (sPrimero == "--unir") {
        oOrden.eModo = EModo::Unir;
        oOrden.aFicheros.assign(aArgumentos.begin() + 1, aArgumentos.end());
        if (oOrden.aFicheros.empty()) {
            sError = "--unir needs at least one summary file";
            return false;
        }
        return true;
    } else if (sPrimero.size() > 1 && sPrimero[0] == '-' &&
               std::isdigit(static_cast<unsigned char>(sPrimero[1])) == 0) {
        sError = "unknown option '" + sPrimero + "' (see --help)";
        return false;
    } else {
        oOrden.eModo = EModo::Repetir;
        if (!LeerSemilla(sPrimero, oOrden.iSemilla)) {
            sError = "'" + sPrimero + "' is not a seed (a decimal number from 0 to 4294967295)";
            return false;
        }
    }
    if (aArgumentos.size() > 1) {
        sError = "unexpected argument '" + aArgumentos[1] + "'";
        return false;
    }
    return true;
}

const char* TextoAyuda() {
    return "Usage:\n"
           "  mundo-semilla SEMILLA\n"
           "      Print exactly what mundo prints when its world is seeded with SEMILLA\n"
           "      (0 to 4294967295).\n"
           "  mundo-semilla --buscar FICHERO [--desde S] [--hasta S]\n"
           "      Print every seed from S to S (both included; by default the seven days\n"
           "      of seconds before FICHERO was last changed) whose output is FICHERO, or\n"
           "      begins with it when FICHERO was cut short. A copy that went through a\n"
           "      UTF-8 terminal, iconv or CR LF line ends is compared as converted back.\n"
           "      Exit status 1 when none is.\n"
           "  mundo-semilla --resumen DESDE HASTA [--hilos N] [--tabla]\n"
           "      Survey the worlds of the seeds DESDE to HASTA: counts of run lengths,\n"
           "      of each organism's energy change per generation and of its generation\n"
           "      of death, as tab-separated lines. --tabla prints one line per seed\n"
           "      instead. N threads (by default one per core). A summary lists the\n"
           "      seeds it covers and ends with a row that closes it.\n"
           "  mundo-semilla --unir FICHERO...\n"
           "      Merge surveys of separate ranges into the survey of all of them. A file\n"
           "      cut short, whose totals do not add up, or covering seeds another covers\n"
           "      is refused; gaps between the ranges are said on standard error. A\n"
           "      summary with no rango rows (an earlier version's) is read with a warning.\n"
           "  mundo-semilla --help | --version\n"
           "Bad input gets a message on standard error and exit status 2.\n";
}
