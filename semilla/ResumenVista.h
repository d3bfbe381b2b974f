#pragma once

#include <string>

// The page of a survey: one self-contained HTML page that shows a summary's histograms,
// its ranges and the lowest seed of every value, and carries the summary itself, byte for
// byte, in <script type="text/plain" id="resumen">.
//
// A script element's text ends at the first "</script" and the browser reads it as UTF-8,
// with CR turned into LF and NUL replaced, so only text without "<", CR, NUL and other
// control or non-ASCII bytes reads back exactly: a summary holds printable ASCII, tabs
// and newlines only. Returns false, with sError naming the first byte that could not be
// carried, for any other text; sPagina is then left empty.
bool HtmlDeResumen(const std::string& sResumen, std::string& sPagina, std::string& sError);
