// A worker of the explorer: it computes one share of a range at a time with its own copy
// of the module and posts the result back, { iTrozo, r } or { iTrozo, sError }.
"use strict";
var pMundo = Abrir(CrearMundo);
onmessage = function (e) {
  var o = e.data;
  pMundo.then(function (m) {
    var r;
    if (o.sTarea === "resumen") r = m.Resumen(o.a, o.b);
    else if (o.sTarea === "donde") r = m.Donde(o.a, o.b, o.aCondiciones);
    else if (o.sTarea === "buscar") r = m.Buscar(o.aTexto, o.a, o.b);
    else throw new Error("unknown task " + o.sTarea);
    postMessage({ iTrozo: o.iTrozo, r: r });
  }).catch(function (oFallo) {
    postMessage({ iTrozo: o.iTrozo, sError: String(oFallo && oFallo.message || oFallo) });
  });
};
