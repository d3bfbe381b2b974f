// The explorer's module under node or in a worker: each computation takes its text
// arguments as bytes and gives its result as a string or as bytes.
export async function Abrir(CrearMundo) {
  const oModulo = await CrearMundo();
  const oCodificador = new TextEncoder();
  const Bytes = () => oModulo.HEAPU8.slice(oModulo._mundo_datos(),
                                           oModulo._mundo_datos() + oModulo._mundo_largo());
  const Texto = () => new TextDecoder().decode(Bytes());
  // fLlamada with each argument that is a string or bytes in the module's memory.
  function ConMemoria(aArgumentos, fLlamada) {
    const aPunteros = [];
    const aValores = aArgumentos.map((v) => {
      if (typeof v === "number") return v;
      const aBytes = typeof v === "string" ? oCodificador.encode(v + "\0") : v;
      const p = oModulo._malloc(aBytes.length + 1);
      oModulo.HEAPU8.set(aBytes, p);
      aPunteros.push(p);
      return p;
    });
    try {
      return fLlamada(...aValores);
    } finally {
      aPunteros.forEach((p) => oModulo._free(p));
    }
  }
  return {
    Orden: (aArgumentos) => ConMemoria([aArgumentos.join("\n")], oModulo._mundo_orden) === 0
        ? null : Texto(),
    Repetir: (s) => (oModulo._mundo_repetir(s >>> 0), Bytes()),
    Json: (s) => (oModulo._mundo_json(s >>> 0), Texto()),
    Html: (s) => (oModulo._mundo_html(s >>> 0), Texto()),
    Resumen: (a, b) => (oModulo._mundo_resumen(a >>> 0, b >>> 0), Texto()),
    // A merge of the shares' summaries as --unir merges them, in any order: Agregar throws
    // the reason a share was refused.
    UnirEmpezar: () => oModulo._mundo_unir_empezar(),
    UnirAgregar(sTexto) {
      const aBytes = oCodificador.encode(sTexto);
      if (ConMemoria([aBytes, aBytes.length], oModulo._mundo_unir_agregar) !== 0) {
        throw new Error(Texto());
      }
    },
    UnirTexto: () => (oModulo._mundo_unir_texto(), Texto()),
    HtmlResumen(sTexto) {
      const aBytes = oCodificador.encode(sTexto);
      const iEstado = ConMemoria([aBytes, aBytes.length], oModulo._mundo_html_resumen);
      if (iEstado !== 0) throw new Error(Texto());
      return Texto();
    },
    CabeceraTabla: () => (oModulo._mundo_cabecera_tabla(), Texto()),
    // The table lines of the seeds of [a, b] that meet any of aCondiciones.
    Donde(a, b, aCondiciones) {
      const iEstado = ConMemoria([a >>> 0, b >>> 0, aCondiciones.join("\n")],
                                 oModulo._mundo_donde);
      if (iEstado !== 0) throw new Error(Texto());
      return Texto();
    },
    // The saved file's bytes read as --buscar reads them: { iEstado, sDicho, aTexto }.
    Deshacer(aBytes, sNombre) {
      const iEstado = ConMemoria([aBytes, aBytes.length, sNombre], oModulo._mundo_deshacer);
      const aSalida = Bytes();
      if (iEstado !== 0) return { iEstado, sDicho: new TextDecoder().decode(aSalida) };
      const iFin = aSalida.indexOf(10);
      return { iEstado, sDicho: new TextDecoder().decode(aSalida.subarray(0, iFin)),
               aTexto: aSalida.slice(iFin + 1) };
    },
    LongitudMaximaCopia: () => oModulo._mundo_longitud_maxima_copia(),
    // [{ iSemilla, bCompleto }] of the seeds of [a, b] whose output is or begins with aTexto.
    Buscar(aTexto, a, b) {
      ConMemoria([aTexto, aTexto.length, a >>> 0, b >>> 0], oModulo._mundo_buscar);
      return Texto().split("\n").filter((l) => l).map((l) => {
        const [s, c] = l.split("\t");
        return { iSemilla: Number(s), bCompleto: c === "1" };
      });
    },
  };
}
