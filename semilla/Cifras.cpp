#include "semilla/Cifras.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A float's most significant digits and the power of ten of the first: 1.25e-3 is "125"
// and -3.
struct SCifras {
    std::string sDigitos;
    int iExponente = 0;
};

// f (finite, positive) rounded to iDigitos significant digits, by printf's %.*e.
SCifras Redondear(float f, int iDigitos) {
    char sTexto[48];
    std::snprintf(sTexto, sizeof sTexto, "%.*e", iDigitos - 1, static_cast<double>(f));
    SCifras oCifras;
    const char* p = sTexto;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            oCifras.sDigitos += *p;
        }
    }
    oCifras.iExponente = std::atoi(p + 1);
    return oCifras;
}

std::string Cientifico(const SCifras& oCifras) {
    return oCifras.sDigitos.substr(0, 1) + std::string(".") + oCifras.sDigitos.substr(1) + "e" +
           std::to_string(oCifras.iExponente);
}

bool VuelveA(const SCifras& oCifras, float f) {
    return std::strtof(Cientifico(oCifras).c_str(), nullptr) == f;
}

// oCifras moved by one unit of its last digit, up or down; the count of digits stays.
SCifras Vecino(SCifras oCifras, bool bArriba) {
    std::string& s = oCifras.sDigitos;
    size_t i = s.size();
    if (bArriba) {
        while (i > 0 && s[i - 1] == '9') {
            s[--i] = '0';
        }
        if (i == 0) {  // 99 up is 100: one digit more, so 10 at the next power
            s.insert(s.begin(), '1');
            s.pop_back();
            ++oCifras.iExponente;
        } else {
            ++s[i - 1];
        }
    } else {
        while (i > 0 && s[i - 1] == '0') {
            s[--i] = '9';
        }
        --s[i - 1];         // never below the first digit's 1: f is above the next power down
        if (s[0] == '0') {  // 10 down is 09: 99 at the power below
            s.erase(s.begin());
            s.push_back('9');
            --oCifras.iExponente;
        }
    }
    return oCifras;
}

// The fewest digits that read back as f: at each length, the nearest such decimal to f,
// or, when f is a power of two whose lower neighbour is nearer than its upper one, the
// decimal one unit away on the wider side.
SCifras MasCortas(float f) {
    for (int iDigitos = 1;; ++iDigitos) {
        SCifras oCercana = Redondear(f, iDigitos);
        if (VuelveA(oCercana, f)) {
            return oCercana;
        }
        const double dCercana = std::strtod(Cientifico(oCercana).c_str(), nullptr);
        SCifras oOtra = Vecino(oCercana, dCercana < static_cast<double>(f));
        if (VuelveA(oOtra, f)) {
            return oOtra;
        }
    }
}

// Plain notation. A whole number takes as many characters whatever its last digits, so it
// is written exactly, as the nearest of the texts of that length (33584488, not 33584490):
// a float that its shortest digits write without a point is a whole number.
std::string Llano(const SCifras& oCifras, float f) {
    const std::string& s = oCifras.sDigitos;
    const int iLargo = static_cast<int>(s.size());
    const int e = oCifras.iExponente;
    if (e < 0) {
        return "0." + std::string(static_cast<size_t>(-e - 1), '0') + s;
    }
    if (e >= iLargo - 1) {
        char sEntero[48];
        std::snprintf(sEntero, sizeof sEntero, "%.0f", static_cast<double>(f));
        return sEntero;
    }
    const size_t iEnteros = static_cast<size_t>(e) + 1;
    return s.substr(0, iEnteros) + "." + s.substr(iEnteros);
}

std::string Exponencial(const SCifras& oCifras) {
    const std::string& s = oCifras.sDigitos;
    const int e = oCifras.iExponente;
    std::string sPotencia = std::to_string(e < 0 ? -e : e);
    if (sPotencia.size() < 2) {
        sPotencia.insert(sPotencia.begin(), '0');
    }
    return s.substr(0, 1) + (s.size() > 1 ? "." + s.substr(1) : std::string()) +
           (e < 0 ? "e-" : "e+") + sPotencia;
}

}  // namespace

std::string CifrasMasCortas(float f) {
    const std::string sSigno = std::signbit(f) ? "-" : "";
    if (std::isnan(f)) {
        return sSigno + "nan";
    }
    if (std::isinf(f)) {
        return sSigno + "inf";
    }
    if (f == 0.0f) {
        return sSigno + "0";
    }
    SCifras oCifras = MasCortas(std::fabs(f));
    while (oCifras.sDigitos.size() > 1 && oCifras.sDigitos.back() == '0') {
        oCifras.sDigitos.pop_back();
    }
    const std::string sLlano = Llano(oCifras, std::fabs(f));
    const std::string sExponencial = Exponencial(oCifras);
    return sSigno + (sLlano.size() <= sExponencial.size() ? sLlano : sExponencial);
}
