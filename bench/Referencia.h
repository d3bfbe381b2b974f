#pragma once

// The reference the benchmarks hold the evaluator against, in builds that found muparser:
// the corpus's texts through its SetExpr and Eval, a fresh parse for every evaluation,
// since each of mundo's evaluations starts from the text. Its results need not match
// mundo's bit for bit (it computes in double precision, with the usual precedence, and a
// division by zero gives an infinity).

#include <muParser.h>

#include <string>
#include <vector>

#include "bench/Corpus.h"

class CReferencia {
  public:
    explicit CReferencia(const SCorpus& oCorpus) {
        for (const STexto& oTexto : oCorpus.aTextos) {
            m_aTextos.emplace_back(oTexto.sTexto);
        }
        m_oParser.DefineVar("x", &m_dX);
        m_oParser.DefineVar("y", &m_dY);
    }
    // The parser holds the addresses of the variables.
    CReferencia(const CReferencia&) = delete;
    CReferencia& operator=(const CReferencia&) = delete;

    // The text of oEvaluacion parsed and evaluated at its point, into dValor; false, with
    // dValor 0, for a text the library refuses. Kept out of line so that callgrind can
    // count it alone.
    __attribute__((noinline)) bool EvaluarConMuparser(const SEvaluacion& oEvaluacion,
                                                      double& dValor) {
        m_dX = oEvaluacion.fX;
        m_dY = oEvaluacion.fY;
        try {
            m_oParser.SetExpr(m_aTextos[oEvaluacion.iTexto]);
            dValor = m_oParser.Eval();
            return true;
        } catch (const mu::Parser::exception_type&) {
            dValor = 0.0;
            return false;
        }
    }

  private:
    std::vector<std::string> m_aTextos;
    double m_dX = 0.0;
    double m_dY = 0.0;
    mu::Parser m_oParser;
};
