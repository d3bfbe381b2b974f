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

bool EsOpcion(const std::string& sTexto) {
    return sTexto.size() > 1 && sTexto[0] == '-' &&
           std::isdigit(static_cast<unsigned char>(sTexto[1])) == 0;
}

bool EsFormaDeVer(const std::string& sTexto) {
    return sTexto == "--json" || sTexto == "--html";
}

// A seed and, before or after it, --json or --html: the replay in another form.
bool LeerRepetir(const std::vector<std::string>& aArgumentos, SOrden& oOrden, std::string& sError) {
    bool bSemilla = false;
    for (const std::string& sArgumento : aArgumentos) {
        if (sArgumento == "--json") {
            oOrden.bJson = true;
        } else if (sArgumento == "--html") {
            oOrden.bHtml = true;
        } else if (EsOpcion(sArgumento)) {
            sError = "unknown option '" + sArgumento + "' (see --help)";
            return false;
        } else if (bSemilla) {
            sError = "unexpected argument '" + sArgumento + "'";
            return false;
        } else if (!LeerSemilla(sArgumento, oOrden.iSemilla)) {
            sError = "'" + sArgumento + "' is not a seed (a decimal number from 0 to 4294967295)";
            return false;
        } else {
            bSemilla = true;
        }
    }
    if (oOrden.bJson && oOrden.bHtml) {
        sError = "--json and --html cannot be given together";
        return false;
    }
    if (!bSemilla) {
        sError = std::string(oOrden.bJson ? "--json" : "--html") + " needs a seed";
        return false;
    }
    return true;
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
        for (const std::string& sFichero : oOrden.aFicheros) {
            if (EsFormaDeVer(sFichero)) {
                sError = sFichero + " only goes with a seed, not with --unir";
                return false;
            }
        }
        return true;
    } else if (EsOpcion(sPrimero) && !EsFormaDeVer(sPrimero)) {
        sError = "unknown option '" + sPrimero + "' (see --help)";
        return false;
    } else {
        oOrden.eModo = EModo::Repetir;
        return LeerRepetir(aArgumentos, oOrden, sError);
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
           "  mundo-semilla SEMILLA --json\n"
           "      Print the world of SEMILLA and its run as one JSON object: its zones,\n"
           "      its materials with their stimuli and reactions, its organisms with their\n"
           "      energies by generation, and the survivors of each generation.\n"
           "  mundo-semilla SEMILLA --html\n"
           "      Print one self-contained HTML page that shows the same: the field as a\n"
           "      map with the zones and the materials, the energies by generation, a\n"
           "      table of the organisms and a control that steps through the run.\n"
           "  mundo-semilla --buscar FICHERO [--desde S] [--hasta S]\n"
           "      Print every seed from S to S (both included; by default the seven days\n"
           "      of seconds before FICHERO was last changed) whose output is FICHERO, or\n"
           "      begins with it when FICHERO was cut short. Exit status 1 when none is.\n"
           "  mundo-semilla --resumen DESDE HASTA [--hilos N] [--tabla]\n"
           "      Survey the worlds of the seeds DESDE to HASTA: counts of run lengths,\n"
           "      of each organism's energy change per generation and of its generation\n"
           "      of death, as tab-separated lines. --tabla prints one line per seed\n"
           "      instead. N threads (by default one per core).\n"
           "  mundo-semilla --unir FICHERO...\n"
           "      Merge surveys of separate ranges into the survey of all of them.\n"
           "  mundo-semilla --help | --version\n"
           "Bad input gets a message on standard error and exit status 2.\n";
}
