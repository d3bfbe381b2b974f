// The explorer: a world, a survey, the worlds that meet a condition and the seed of a saved
// run, each computed in this page by the module; ranges are cut into shares computed by
// workers made from the page's own scripts, so that it works from file:// too.
"use strict";
var ULTIMA = 4294967295;
var oMundo = null;  // the module's computations, for this page's own thread
var $ = function (s) { return document.getElementById(s); };
function Miles(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ","); }

// ---- Workers ----
var sUrlTrabajador = URL.createObjectURL(new Blob(
    [$("modulo").textContent, "\n", $("modulo-api").textContent, "\n", $("trabajador").textContent],
    { type: "text/javascript" }));
var aLibres = [];  // workers waiting for a share, kept between jobs
function Trabajadores() { return Math.max(1, Math.min(64, navigator.hardwareConcurrency || 2)); }

// Computes aTrozos (messages for the workers) on one worker per core; hands the results to
// fEntregar(i, r) in the order of the shares (false from it stops the job) and the shares
// done to fAvance. Gives { Cancelar, pFin }: pFin resolves true when every share was
// delivered, false when cancelled or stopped, and rejects with the message of a worker
// that failed; a cancelled or failed job ends its workers.
function Repartir(aTrozos, fEntregar, fAvance) {
  var aListos = new Map(), iSiguiente = 0, iEnviados = 0, bFin = false, aMios = [];
  var fResolver, fRechazar;
  var pFin = new Promise(function (r, e) { fResolver = r; fRechazar = e; });
  function Terminar(bTodo, sError) {
    if (bFin) return;
    bFin = true;
    aMios.forEach(function (t) {
      t.onmessage = t.onerror = null;
      if (bTodo) aLibres.push(t); else t.terminate();
    });
    if (sError !== undefined) fRechazar(new Error(sError)); else fResolver(bTodo);
  }
  function Enviar(t) {
    if (iEnviados >= aTrozos.length) return;
    var o = aTrozos[iEnviados];
    o.iTrozo = iEnviados++;
    t.postMessage(o);
  }
  function Recibir(e) {
    if (bFin) return;
    if (e.data.sError !== undefined) return Terminar(false, e.data.sError);
    aListos.set(e.data.iTrozo, e.data.r);
    Enviar(e.target);
    var iAntes = iSiguiente;
    while (!bFin && aListos.has(iSiguiente)) {
      var r = aListos.get(iSiguiente);
      aListos.delete(iSiguiente);
      ++iSiguiente;
      if (fEntregar(iSiguiente - 1, r) === false) return Terminar(false);
    }
    if (iSiguiente > iAntes) fAvance(iSiguiente);  // the shares delivered, in order
    if (iSiguiente === aTrozos.length) Terminar(true);
  }
  var iCuantos = Math.min(Trabajadores(), aTrozos.length);
  for (var i = 0; i < iCuantos; ++i) {
    var t = aLibres.pop() || new Worker(sUrlTrabajador);
    t.onmessage = Recibir;
    t.onerror = function (e) { e.preventDefault(); Terminar(false, "a worker failed: " + (e.message || "no reason given")); };
    aMios.push(t);
    Enviar(t);
  }
  if (aTrozos.length === 0) Terminar(true);
  return { Cancelar: function () { Terminar(false); }, pFin: pFin };
}

// [a, b] cut into shares of about iTamano seeds: { a, b } each.
function Trozos(a, b, iTamano) {
  var aTrozos = [];
  for (var s = a; s <= b; s += iTamano) aTrozos.push({ a: s, b: Math.min(b, s + iTamano - 1) });
  return aTrozos;
}
// A share per worker would leave the fast ones idle at the end: eight each, of 4,096 to
// 1,048,576 seeds.
function TamanoDeTrozo(iSemillas) {
  return Math.max(4096, Math.min(1 << 20, Math.ceil(iSemillas / (8 * Trabajadores()))));
}

// ---- Reading what is typed, as mundo-semilla reads it ----
// null when mundo-semilla takes the command line aArgumentos, its message otherwise.
function Refusa(aArgumentos) { return oMundo.Orden(aArgumentos); }
function LeerRango(sDesde, sHasta, sMensaje, aCondiciones) {
  var sError = Refusa(["--resumen", "--", sDesde, sHasta]);
  (aCondiciones || []).forEach(function (c) {
    sError = sError || Refusa(["--resumen", "--donde=" + c, "--", sDesde, sHasta]);
  });
  $(sMensaje).textContent = sError || "";
  return sError ? null : { a: Number(sDesde), b: Number(sHasta) };
}

// ---- The views and the address ----
var VISTAS = ["mundo", "resumen", "donde", "buscar"];
function MostrarVista(sVista) {
  VISTAS.forEach(function (s) {
    $(s).hidden = s !== sVista;
    var oEnlace = $("ir-" + s);
    if (s === sVista) oEnlace.setAttribute("aria-current", "page"); else oEnlace.removeAttribute("aria-current");
  });
}
function Poner(oParametros, bNueva) {
  var sConsulta = "?" + new URLSearchParams(oParametros).toString();
  if (sConsulta === location.search) return;
  if (bNueva) history.pushState(null, "", sConsulta); else history.replaceState(null, "", sConsulta);
}

// ---- A world ----
var iSemillaVista = null, bTecleando = false;
function Ajustar(oMarco) {
  try {
    var oDoc = oMarco.contentDocument;
    oMarco.style.height = Math.max(400, oDoc.documentElement.scrollHeight) + "px";
  } catch (e) { oMarco.style.height = "2400px"; }
}
// Links of a page in a frame that name this explorer open here, without leaving the page.
function Enlazar(oMarco) {
  var oDoc;
  try { oDoc = oMarco.contentDocument; } catch (e) { return; }
  if (!oDoc) return;
  oDoc.addEventListener("click", function (e) {
    var a = e.target.closest && e.target.closest("a[href]");
    if (!a) return;
    var m = /^index\.html(\?.*)$/.exec(a.getAttribute("href"));
    if (!m) return;
    e.preventDefault();
    history.pushState(null, "", m[1]);
    Seguir(true);
  });
}
function Dibujar(iSemilla) {
  var oMarco = $("marco-mundo");
  iSemillaVista = iSemilla;
  document.body.removeAttribute("data-mundo");
  oMarco.onload = function () {
    // The page's own link to the explorer says where to find what is already here.
    var oEnlace = oMarco.contentDocument && oMarco.contentDocument.getElementById("explorador");
    if (oEnlace) oEnlace.hidden = true;
    Ajustar(oMarco);
    Enlazar(oMarco);
    document.body.setAttribute("data-mundo", String(iSemilla));
  };
  oMarco.srcdoc = oMundo.Html(iSemilla);
  document.title = "mundo: seed " + iSemilla;
}
// The seed typed, or the message mundo-semilla gives for it; the world stays as it was.
function LeerSemilla(sTexto) {
  var sError = Refusa(["--", sTexto]);
  $("semilla-mensaje").textContent = sError || "";
  return sError ? null : Number(sTexto);
}
function IrA(iSemilla, bNueva) {
  $("semilla").value = String(iSemilla);
  $("semilla-mensaje").textContent = "";
  Poner({ semilla: iSemilla }, bNueva);
  MostrarVista("mundo");
  if (iSemilla !== iSemillaVista) Dibujar(iSemilla);
}
$("semilla").addEventListener("input", function () {
  var i = LeerSemilla($("semilla").value);
  if (i === null) return;
  IrA(i, !bTecleando);
  bTecleando = true;
});
$("forma-semilla").addEventListener("submit", function (e) {
  e.preventDefault();
  bTecleando = false;
  var i = LeerSemilla($("semilla").value);
  if (i !== null) IrA(i, false);
});
function Paso(iPaso) {
  var i = iSemillaVista === null ? 0 : iSemillaVista;
  bTecleando = false;
  IrA((i + iPaso + ULTIMA + 1) % (ULTIMA + 1), true);
}
$("anterior").addEventListener("click", function () { Paso(-1); });
$("siguiente").addEventListener("click", function () { Paso(1); });
$("azar").addEventListener("click", function () {
  var a = new Uint32Array(1);
  crypto.getRandomValues(a);
  bTecleando = false;
  IrA(a[0], true);
});

// ---- A survey ----
var oTareaResumen = null;
function EmpezarResumen(a, b) {
  $("resumen-desde").value = a;
  $("resumen-hasta").value = b;
  var oRango = LeerRango(String(a), String(b), "resumen-mensaje");
  if (!oRango) return;
  if (oTareaResumen) oTareaResumen.Cancelar();
  var aTrozos = Trozos(oRango.a, oRango.b, TamanoDeTrozo(oRango.b - oRango.a + 1));
  aTrozos.forEach(function (o) { o.sTarea = "resumen"; });
  $("resumen-bajar").hidden = true;
  $("marco-resumen").hidden = true;
  document.body.removeAttribute("data-resumen");
  $("resumen-avance").max = aTrozos.length;
  $("resumen-avance").value = 0;
  $("resumen-cancelar").disabled = false;
  var iInicio = performance.now(), iSemillas = oRango.b - oRango.a + 1;
  oMundo.UnirEmpezar();
  var sFallo = null;
  var oTarea = Repartir(aTrozos, function (i, sTexto) {
    try { oMundo.UnirAgregar(sTexto); } catch (e) { sFallo = e.message; return false; }
  }, function (iHechos) {
    var iHechas = aTrozos[iHechos - 1].b - oRango.a + 1, fSegundos = (performance.now() - iInicio) / 1000;
    $("resumen-avance").value = iHechos;
    $("resumen-estado").textContent = Miles(iHechas) + " of " + Miles(iSemillas) + " seeds, " +
        Miles(Math.round(iHechas / Math.max(fSegundos, 1e-3))) + " seeds a second on " +
        Math.min(Trabajadores(), aTrozos.length) + " workers";
  });
  oTareaResumen = oTarea;
  oTarea.pFin.then(function (bTodo) {
    if (oTareaResumen !== oTarea) return;
    oTareaResumen = null;
    $("resumen-cancelar").disabled = true;
    if (!bTodo) {
      $("resumen-estado").textContent = sFallo ? "" : "Cancelled: no summary.";
      if (sFallo) $("resumen-mensaje").textContent = sFallo;
      return;
    }
    var fSegundos = (performance.now() - iInicio) / 1000;
    $("resumen-estado").textContent = Miles(iSemillas) + " seeds in " + fSegundos.toFixed(2) + " s, " +
        Miles(Math.round(iSemillas / Math.max(fSegundos, 1e-3))) + " seeds a second";
    MostrarResumen(oMundo.UnirTexto(), oRango);
  }, function (oFallo) {
    if (oTareaResumen !== oTarea) return;
    oTareaResumen = null;
    $("resumen-cancelar").disabled = true;
    $("resumen-estado").textContent = "Stopped: no summary.";
    $("resumen-mensaje").textContent = oFallo.message;
  });
}
function MostrarResumen(sTexto, oRango) {
  var sNombre = "resumen-" + oRango.a + "-" + oRango.b + ".tsv";
  var oEnlace = $("resumen-enlace");
  if (oEnlace.href.indexOf("blob:") === 0) URL.revokeObjectURL(oEnlace.href);
  oEnlace.href = URL.createObjectURL(new Blob([sTexto], { type: "text/tab-separated-values" }));
  oEnlace.download = sNombre;
  oEnlace.textContent = "Download the summary (" + sNombre + ")";
  $("resumen-orden").textContent = "mundo-semilla --resumen " + oRango.a + " " + oRango.b;
  $("resumen-bajar").hidden = false;
  window.sResumenHecho = sTexto;
  var oMarco = $("marco-resumen");
  oMarco.hidden = false;
  oMarco.onload = function () {
    Ajustar(oMarco);
    Enlazar(oMarco);
    document.body.setAttribute("data-resumen", oRango.a + "-" + oRango.b);
  };
  oMarco.srcdoc = oMundo.HtmlResumen(sTexto);
}
$("forma-resumen").addEventListener("submit", function (e) {
  e.preventDefault();
  var sDesde = $("resumen-desde").value, sHasta = $("resumen-hasta").value;
  if (!LeerRango(sDesde, sHasta, "resumen-mensaje")) return;
  Poner({ vista: "resumen", desde: sDesde, hasta: sHasta }, true);
  EmpezarResumen(Number(sDesde), Number(sHasta));
});
$("resumen-cancelar").addEventListener("click", function () { if (oTareaResumen) oTareaResumen.Cancelar(); });

// ---- Worlds that meet a condition ----
// The seeds found are listed a page at a time; a search walks its range in order, a window
// of shares at a time, until it has found the page it was asked for.
var POR_PAGINA = 50;
// A range of up to this many seeds is searched whole, so that the count is known; a
// larger one only as far as the pages asked for.
var ENTERO_HASTA = 1 << 24;
var oDonde = null;  // { aCondiciones, a, b, iHasta (the last seed searched), aSemillas, iPagina, oTarea }
// Several conditions, any of which a world may meet, are written joined by " or ": the
// link of a value of any organism's change, say.
function CondicionesDe(sTexto) { return sTexto.split(/\s+or\s+/); }
function TextoDeCondiciones(aCondiciones) { return aCondiciones.join(" or "); }
function EmpezarDonde(aCondiciones, a, b) {
  if (oDonde && oDonde.oTarea) oDonde.oTarea.Cancelar();
  oDonde = { aCondiciones: aCondiciones, a: a, b: b, iHasta: a - 1, aSemillas: [], iPagina: 0, oTarea: null };
  document.body.removeAttribute("data-donde");
  MostrarPagina();
  BuscarMas();
}
function BuscarMas() {
  var o = oDonde;
  if (o.iHasta >= o.b) {
    MostrarPagina();
    document.body.setAttribute("data-donde", String(o.iHasta));
    return;
  }
  var iQuiero = o.b - o.a + 1 <= ENTERO_HASTA ? Infinity : (o.iPagina + 1) * POR_PAGINA;
  var iRestan = o.b - o.iHasta;
  var iTamano = Math.max(4096, Math.min(1 << 16, Math.ceil(iRestan / (8 * Trabajadores()))));
  // A window of shares at a time, so that a page is not searched far past its last seed.
  var aTrozos = Trozos(o.iHasta + 1, Math.min(o.b, o.iHasta + iTamano * 4 * Trabajadores()), iTamano);
  aTrozos.forEach(function (t) { t.sTarea = "donde"; t.aCondiciones = o.aCondiciones; });
  $("donde-cancelar").disabled = false;
  $("donde-avance").max = o.b - o.a + 1;
  var bLleno = false;
  o.oTarea = Repartir(aTrozos, function (i, sLineas) {
    var iAntes = o.aSemillas.length;
    sLineas.split("\n").forEach(function (l) { if (l) o.aSemillas.push(Number(l.split("\t")[0])); });
    o.iHasta = aTrozos[i].b;
    if (o.aSemillas.length > iAntes && iAntes < iQuiero) MostrarPagina();  // seeds as they come
    if (o.aSemillas.length >= iQuiero && o.iHasta < o.b) { bLleno = true; return false; }
  }, function () { Estado(); });
  o.oTarea.pFin.then(function (bTodo) {
    if (oDonde !== o) return;
    o.oTarea = null;
    if (bTodo || bLleno) {
      if (o.aSemillas.length < iQuiero && o.iHasta < o.b) return BuscarMas();
      $("donde-cancelar").disabled = true;
      MostrarPagina();
      document.body.setAttribute("data-donde", String(o.iHasta));
      return;
    }
    $("donde-cancelar").disabled = true;
    Estado("Cancelled.");
    MostrarPagina();
  }, function (oFallo) {
    if (oDonde !== o) return;
    o.oTarea = null;
    $("donde-cancelar").disabled = true;
    $("donde-mensaje").textContent = oFallo.message;
    Estado("Stopped: the list holds the seeds up to " + o.iHasta + " only.");
  });
}
function Estado(sMas) {
  var o = oDonde, iHechas = o.iHasta - o.a + 1, iTodas = o.b - o.a + 1;
  $("donde-avance").value = iHechas;
  var sTexto = iHechas === iTodas
      ? Miles(o.aSemillas.length) + " of " + Miles(iTodas) + " seeds meet the condition"
      : Miles(o.aSemillas.length) + " seeds meet the condition among the " + Miles(iHechas) +
        " from " + o.a + " to " + o.iHasta + " (of " + Miles(iTodas) + ")";
  $("donde-estado").textContent = sTexto + (sMas ? ". " + sMas : "");
}
function MostrarPagina() {
  var o = oDonde, oLista = $("donde-lista");
  oLista.textContent = "";
  o.aSemillas.slice(o.iPagina * POR_PAGINA, (o.iPagina + 1) * POR_PAGINA).forEach(function (s) {
    var a = document.createElement("a");
    a.href = "?semilla=" + s;
    a.textContent = String(s);
    a.addEventListener("click", function (e) { e.preventDefault(); bTecleando = false; IrA(s, true); });
    oLista.appendChild(document.createElement("li")).appendChild(a);
  });
  $("donde-previa").hidden = o.iPagina === 0;
  var bHayMas = o.aSemillas.length > (o.iPagina + 1) * POR_PAGINA || o.iHasta < o.b;
  $("donde-mas").hidden = !bHayMas || !!o.oTarea;
  Estado();
}
$("forma-donde").addEventListener("submit", function (e) {
  e.preventDefault();
  var aCondiciones = CondicionesDe($("donde-condicion").value);
  var sDesde = $("donde-desde").value, sHasta = $("donde-hasta").value;
  if (!LeerRango(sDesde, sHasta, "donde-mensaje", aCondiciones)) return;
  Poner([["vista", "donde"]].concat(aCondiciones.map(function (c) { return ["donde", c]; }),
                                   [["desde", sDesde], ["hasta", sHasta]]), true);
  EmpezarDonde(aCondiciones, Number(sDesde), Number(sHasta));
});
$("donde-cancelar").addEventListener("click", function () { if (oDonde && oDonde.oTarea) oDonde.oTarea.Cancelar(); });
$("donde-mas").addEventListener("click", function () {
  ++oDonde.iPagina;
  if (oDonde.aSemillas.length >= (oDonde.iPagina + 1) * POR_PAGINA || oDonde.iHasta >= oDonde.b) MostrarPagina();
  else { MostrarPagina(); BuscarMas(); }
  var oPrimero = $("donde-lista").querySelector("a");
  if (oPrimero) oPrimero.focus();
});
$("donde-previa").addEventListener("click", function () { --oDonde.iPagina; MostrarPagina(); });

// ---- The seed of a saved run ----
var SEMANA = 7 * 24 * 60 * 60;
var oBuscado = null;  // { sNombre, aTexto, iCambio (seconds), oTarea }
function Leido(sNombre, aBytes, iCambio) {
  if (oBuscado && oBuscado.oTarea) oBuscado.oTarea.Cancelar();
  oBuscado = null;
  $("buscar-lista").textContent = "";
  $("buscar-dicho").textContent = "";
  $("buscar-estado").textContent = "";
  document.body.removeAttribute("data-buscar");
  var oLeido = oMundo.Deshacer(aBytes, sNombre);
  ["buscar-empezar", "buscar-todas"].forEach(function (s) { $(s).disabled = oLeido.iEstado !== 0; });
  $("buscar-mensaje").textContent = oLeido.iEstado !== 0 ? oLeido.sDicho : "";
  if (oLeido.iEstado !== 0) return;
  oBuscado = { sNombre: sNombre, aTexto: oLeido.aTexto, sDicho: oLeido.sDicho, oTarea: null };
  var iHasta = Math.max(0, Math.min(ULTIMA, Math.floor(iCambio)));
  $("buscar-hasta").value = iHasta;
  $("buscar-desde").value = Math.max(0, iHasta - SEMANA);
  oBuscado.sDesdeDefecto = $("buscar-desde").value;
  oBuscado.sHastaDefecto = $("buscar-hasta").value;
  EmpezarBusqueda();
}
function LeerFichero(oFichero) {
  $("buscar-mensaje").textContent = "";
  // No more than the longest copy of an output is read: past it, no seed gives the file.
  var iTope = oMundo.LongitudMaximaCopia() + 1;
  oFichero.slice(0, iTope).arrayBuffer().then(function (b) {
    Leido(oFichero.name, new Uint8Array(b), oFichero.lastModified / 1000);
  }, function (e) { $("buscar-mensaje").textContent = "cannot read " + oFichero.name + ": " + e.message; });
}
$("fichero").addEventListener("change", function () { if ($("fichero").files[0]) LeerFichero($("fichero").files[0]); });
var oSoltar = $("soltar");
oSoltar.addEventListener("dragover", function (e) { e.preventDefault(); oSoltar.classList.add("encima"); });
oSoltar.addEventListener("dragleave", function () { oSoltar.classList.remove("encima"); });
oSoltar.addEventListener("drop", function (e) {
  e.preventDefault();
  oSoltar.classList.remove("encima");
  if (e.dataTransfer.files[0]) LeerFichero(e.dataTransfer.files[0]);
});
// The message of a search that found nothing, as --buscar says it.
function NoHallada(o, a, b) {
  var s = "no seed from " + a + " to " + b + " gives the output in " + o.sNombre;
  var bDesde = $("buscar-desde").value !== o.sDesdeDefecto, bHasta = $("buscar-hasta").value !== o.sHastaDefecto;
  if (!bDesde && !bHasta) {
    s += " (the week before the file was last changed; a copy that did not keep its time, as cp " +
        "without -p or a download, needs --desde 0 --hasta 4294967295 to search every seed)";
  } else if (!bDesde) {
    s += " (the week before --hasta; --desde 0 searches every seed up to it)";
  } else if (!bHasta) {
    s += " (from --desde to the file's last change; --hasta 4294967295 searches every seed from it)";
  }
  return s;
}
function EmpezarBusqueda() {
  var o = oBuscado;
  if (!o) return;
  var oRango = LeerRango($("buscar-desde").value, $("buscar-hasta").value, "buscar-mensaje");
  if (!oRango) return;
  if (o.oTarea) o.oTarea.Cancelar();
  var aTrozos = Trozos(oRango.a, oRango.b, TamanoDeTrozo(oRango.b - oRango.a + 1));
  aTrozos.forEach(function (t) { t.sTarea = "buscar"; t.aTexto = o.aTexto; });
  var aHallados = [];
  $("buscar-lista").textContent = "";
  $("buscar-dicho").textContent = o.sDicho;
  $("buscar-avance").max = aTrozos.length;
  $("buscar-avance").value = 0;
  $("buscar-cancelar").disabled = false;
  document.body.removeAttribute("data-buscar");
  var iSemillas = oRango.b - oRango.a + 1;
  o.oTarea = Repartir(aTrozos, function (i, aDe) {
    aDe.forEach(function (h) { aHallados.push(h); AgregarHallada(h); });
  }, function (iHechos) {
    $("buscar-avance").value = iHechos;
    $("buscar-estado").textContent = Miles(aTrozos[iHechos - 1].b - oRango.a + 1) + " of " + Miles(iSemillas) + " seeds tried";
  });
  var oTarea = o.oTarea;
  oTarea.pFin.then(function (bTodo) {
    if (o.oTarea !== oTarea) return;
    o.oTarea = null;
    $("buscar-cancelar").disabled = true;
    if (!bTodo) { $("buscar-estado").textContent = "Cancelled."; return; }
    TerminarBusqueda(o, aHallados, oRango);
  }, function (oFallo) {
    if (o.oTarea !== oTarea) return;
    o.oTarea = null;
    $("buscar-cancelar").disabled = true;
    $("buscar-mensaje").textContent = oFallo.message;
    $("buscar-estado").textContent = "Stopped: the seeds listed are those found before it.";
  });
}
function AgregarHallada(h) {
  var a = document.createElement("a");
  a.href = "?semilla=" + h.iSemilla;
  a.textContent = String(h.iSemilla);
  a.addEventListener("click", function (e) { e.preventDefault(); bTecleando = false; IrA(h.iSemilla, true); });
  $("buscar-lista").appendChild(document.createElement("li")).appendChild(a);
}
function TerminarBusqueda(o, aHallados, oRango) {
  var aDichos = o.sDicho ? [o.sDicho] : [];
  var aCortadas = aHallados.filter(function (h) { return !h.bCompleto; });
  if (aCortadas.length > 3) {
    aDichos.push(o.sNombre + " is cut short: it is the beginning of the output of " + aCortadas.length + " seeds");
  } else {
    aCortadas.forEach(function (h) {
      aDichos.push(o.sNombre + " is cut short: it is the beginning of the output of seed " + h.iSemilla);
    });
  }
  if (aHallados.length === 0) aDichos.push(NoHallada(o, oRango.a, oRango.b));
  $("buscar-dicho").textContent = aDichos.join("\n");
  $("buscar-estado").textContent = Miles(oRango.b - oRango.a + 1) + " seeds tried: " +
      (aHallados.length === 1 ? "1 seed gives" : Miles(aHallados.length) + " seeds give") + " the file";
  document.body.setAttribute("data-buscar", aHallados.map(function (h) { return h.iSemilla; }).join(","));
}
$("forma-buscar").addEventListener("submit", function (e) { e.preventDefault(); EmpezarBusqueda(); });
$("buscar-todas").addEventListener("click", function () {
  $("buscar-desde").value = "0";
  $("buscar-hasta").value = String(ULTIMA);
  EmpezarBusqueda();
});
$("buscar-cancelar").addEventListener("click", function () { if (oBuscado && oBuscado.oTarea) oBuscado.oTarea.Cancelar(); });

// ---- Following the address ----
// ?semilla=N, ?vista=resumen&desde=A&hasta=B, ?vista=donde&donde=C[&donde=C2...][&desde&hasta],
// ?vista=buscar. Back and forward come here too.
function Seguir(bDesdeEnlace) {
  var p = new URLSearchParams(location.search);
  var sVista = p.get("vista") || (p.has("donde") ? "donde" : "mundo");
  if (VISTAS.indexOf(sVista) < 0) sVista = "mundo";
  MostrarVista(sVista);
  bTecleando = false;
  if (sVista === "mundo") {
    var sSemilla = p.has("semilla") ? p.get("semilla") : "0";
    $("semilla").value = sSemilla;
    var i = LeerSemilla(sSemilla);
    if (i !== null && i !== iSemillaVista) Dibujar(i);
  } else if (sVista === "resumen" && p.has("desde") && p.has("hasta")) {
    if (!oTareaResumen && document.body.getAttribute("data-resumen") !== p.get("desde") + "-" + p.get("hasta")) {
      EmpezarResumen(p.get("desde"), p.get("hasta"));
    }
  } else if (sVista === "donde" && p.has("donde")) {
    var aCondiciones = p.getAll("donde");
    var sDesde = p.get("desde") || "0", sHasta = p.get("hasta") || String(ULTIMA);
    $("donde-condicion").value = TextoDeCondiciones(aCondiciones);
    $("donde-desde").value = sDesde;
    $("donde-hasta").value = sHasta;
    if (LeerRango(sDesde, sHasta, "donde-mensaje", aCondiciones)) {
      EmpezarDonde(aCondiciones, Number(sDesde), Number(sHasta));
    }
  }
  if (bDesdeEnlace) window.scrollTo(0, 0);
}
window.addEventListener("popstate", function () { Seguir(false); });
document.querySelectorAll("nav.pestanas a").forEach(function (a) {
  a.addEventListener("click", function (e) {
    e.preventDefault();
    var sVista = a.getAttribute("data-vista");
    if (sVista === "mundo") {
      Poner({ semilla: iSemillaVista === null ? 0 : iSemillaVista }, true);
    } else {
      Poner({ vista: sVista }, true);
    }
    MostrarVista(sVista);
    if (sVista === "mundo" && iSemillaVista === null) Seguir(false);
  });
});

Abrir(CrearMundo).then(function (m) {
  oMundo = m;
  Seguir(false);
  document.body.setAttribute("data-listo", "si");
});
