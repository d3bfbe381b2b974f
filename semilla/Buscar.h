#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A seed whose output is the saved text (bCompleto), or begins with it when the text was
// cut short.
struct SHallazgo {
    uint32_t iSemilla;
    bool bCompleto;
};

// The longest output any world can print: every number as wide as an int can be, every
// expression as long as its buffer allows, every organism listed in every survivors line
// of the longest possible run.
size_t LongitudMaximaSalida();

// The longest copy of an output that DeshacerConversion takes back: every "ó" as its
// three-byte replacement character and every line end as CR LF.
size_t LongitudMaximaCopia();

// A saved output as mundo wrote it, and how the copy had been changed.
struct SGuardado {
    std::string sTexto;
    std::string sConversion;  // empty when the copy is mundo's own bytes
};

// Recognises a copy that went through a UTF-8 terminal or iconv ("ó" as UTF-8, or as the
// replacement character U+FFFD, where mundo writes the single byte 0xF3) or that has CR LF
// line ends, and gives it back as mundo wrote it, naming the conversions it undid. Line
// ends are taken back only when every one is CR LF, characters only when the byte 0xF3
// is nowhere: a copy of mundo's own bytes is left byte for byte. A copy cut inside a
// converted character ends with the "ó" it began, so that only an output with an "ó" in
// that place begins with it; one cut between a CR and its LF ends before that line end.
SGuardado DeshacerConversion(const std::string& sLeido);

// Tries every seed of [iDesde, iHasta] on iHilos threads and hands pfHallazgo, in
// ascending order, those whose output is sGuardado or begins with it. A candidate is
// rejected on its first zone block; only candidates that pass are run whole. pfHallazgo may
// return false (a failed write) to stop the search at once; the result is whether every
// seed was tried. pfAvance(seeds done) is called now and then.
bool BuscarSalida(const std::string& sGuardado, uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                  const std::function<bool(const SHallazgo&)>& pfHallazgo,
                  const std::function<void(uint64_t)>& pfAvance);

// Whether sCompleto is sGuardado (1), begins with it (0), or neither (-1).
int CompararSalida(const std::string& sCompleto, const std::string& sGuardado);
