#pragma once

#include <gtest/gtest.h>

#include <string>

#include "semilla/UnionResumenes.h"

// A summary's text that the reader refuses, with one line that holds sMensaje.
inline void ExigirResumenRechazado(const std::string& sTexto, const std::string& sMensaje) {
    SResumen oResumen;
    std::string sError;
    EXPECT_FALSE(LeerResumen(sTexto, oResumen, sError)) << sTexto;
    EXPECT_NE(sError.find(sMensaje), std::string::npos) << sError;
    EXPECT_EQ(sError.find('\n'), std::string::npos) << sError;
}
