// What the page's tests share: the pages of mundo-semilla --html written to a scratch
// folder, and Debian's Chromium driven through the DevTools protocol, with its own
// networking off and every request that is not the page's own refused and noted.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const MUNDO_SEMILLA = process.env.MUNDO_SEMILLA;
if (!MUNDO_SEMILLA) throw new Error("MUNDO_SEMILLA must name the program mundo-semilla");

// The browser: MUNDO_CHROMIUM, else chromium on the PATH, else Debian's path.
export function RutaChromium() {
  if (process.env.MUNDO_CHROMIUM) return process.env.MUNDO_CHROMIUM;
  for (const sCarpeta of (process.env.PATH || "").split(":")) {
    const sRuta = path.join(sCarpeta, "chromium");
    try {
      fs.accessSync(sRuta, fs.constants.X_OK);
      return sRuta;
    } catch {
      // not in this folder
    }
  }
  return "/usr/bin/chromium";
}

const sCarpeta = fs.mkdtempSync(path.join(os.tmpdir(), "mundo-navegador-"));
process.on("exit", () => fs.rmSync(sCarpeta, { recursive: true, force: true }));
export const CARPETA = sCarpeta;

export function ProgramaEnBytes(aArgumentos) {
  return execFileSync(MUNDO_SEMILLA, aArgumentos, { maxBuffer: 64 << 20 });
}
export function Programa(aArgumentos) {
  return ProgramaEnBytes(aArgumentos).toString("utf8");
}

// The file URL of the page the program prints for aArgumentos, written once as
// sNombre.html: a survey of many seeds is computed once for all the tests that open it.
const oPaginas = new Map();
export function PaginaDe(sNombre, aArgumentos) {
  if (!oPaginas.has(sNombre)) {
    const sRuta = path.join(sCarpeta, sNombre + ".html");
    fs.writeFileSync(sRuta, Programa(aArgumentos));
    oPaginas.set(sNombre, "file://" + sRuta);
  }
  return oPaginas.get(sNombre);
}

// The file URL of the page of a seed, as the program prints it.
export function Pagina(iSemilla) {
  return PaginaDe("mundo-" + iSemilla, [String(iSemilla), "--html"]);
}

export function Json(iSemilla) {
  return JSON.parse(Programa([String(iSemilla), "--json"]));
}

export async function Abrir() {
  const aOpciones = ["--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-features=Translate,MediaRouter",
                     // A key's scroll lands at once: an animated one could still be
                     // under way when the next key is pressed, on a slow machine.
                     "--disable-smooth-scrolling"];
  if (process.geteuid && process.geteuid() === 0) aOpciones.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: RutaChromium(),
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(sCarpeta, "perfil-")),
    args: aOpciones,
  });
}

// A new tab of oNavegador at the given size, that refuses every request which is not a
// file, data or blob URL and lists them in oPestana.aFuera, and lists the page's script
// errors in oPestana.aErrores.
export async function Pestana(oNavegador, iAncho = 1400, iAlto = 1000, oMas = {}) {
  const oPestana = await oNavegador.newPage();
  oPestana.aFuera = [];
  oPestana.aErrores = [];
  await oPestana.setViewport({ width: iAncho, height: iAlto, ...oMas });
  await oPestana.setRequestInterception(true);
  oPestana.on("request", (oPeticion) => {
    const sUrl = oPeticion.url();
    if (/^(file|data|blob):/.test(sUrl)) {
      oPeticion.continue();
    } else {
      oPestana.aFuera.push(sUrl);
      oPeticion.abort();
    }
  });
  oPestana.on("pageerror", (e) => oPestana.aErrores.push(e.message));
  return oPestana;
}

// Opens sUrl and waits for the page's script to finish.
export async function CargarUrl(oPestana, sUrl) {
  await oPestana.goto(sUrl);
  await oPestana.waitForSelector("body[data-listo='si']", { timeout: 10000 });
}

// Opens the page of iSemilla (with sConsulta, "?generacion=3" say) likewise.
export async function Cargar(oPestana, iSemilla, sConsulta = "") {
  await CargarUrl(oPestana, Pagina(iSemilla) + sConsulta);
}

// axe-core's serious and critical findings on the page as it stands.
let sAxe = null;
export async function Hallazgos(oPestana) {
  sAxe ??= fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  await oPestana.evaluate(sAxe);
  const oResultado = await oPestana.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  return oResultado.violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).slice(0, 5).join(", "));
}

// The screen position, in the window, of the centre of field point (x, y) or of a
// point of the map's layer in its own units (px, py).
export async function EnPantalla(oPestana, px, py) {
  return oPestana.$eval("#capa", (o, px, py) => {
    const r = o.getBoundingClientRect();
    return { x: r.left + px * r.width / 200, y: r.top + py * r.height / 200 };
  }, px, py);
}
export function PuntoEnCapa(x, y) {
  return { px: x + 0.5, py: 199 - y + 0.5 };
}

// A whole pixel of the window inside field point (x, y): mouse events carry whole pixels.
export async function PixelDelPunto(oPestana, x, y) {
  return oPestana.$eval("#capa", (o, x, y) => {
    const r = o.getBoundingClientRect(), f = r.width / 200;
    const Dentro = (a, b) => (Math.ceil(a) < b ? Math.ceil(a) : Math.floor((a + b) / 2));
    return { x: Dentro(r.left + x * f, r.left + (x + 1) * f),
             y: Dentro(r.top + (199 - y) * f, r.top + (200 - y) * f) };
  }, x, y);
}

export async function Ayuda(oPestana) {
  return oPestana.$eval("#ayuda", (o) => {
    const r = o.getBoundingClientRect();
    return { bVisible: getComputedStyle(o).display !== "none", sTexto: o.textContent,
             iIzquierda: r.left, iArriba: r.top, iDerecha: r.right, iAbajo: r.bottom,
             iAncho: document.documentElement.clientWidth,
             iAlto: document.documentElement.clientHeight };
  });
}

// 64-bit FNV-1a of an ASCII text in 16 hexadecimal digits, as a summary's closing row has it.
export function Fnv1a(sTexto) {
  let h = 0xcbf29ce484222325n;
  for (let i = 0; i < sTexto.length; ++i) {
    h = ((h ^ BigInt(sTexto.charCodeAt(i))) * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return h.toString(16).padStart(16, "0");
}

// The rows of deaths in the last generation (ultimos) and of organisms that gain (ganan)
// of seeds iDesde to iHasta, as a summary writes them (a value, its count of worlds, the
// lowest seed; values increasing), counted here from each seed's --json.
export function UltimosYGananDeJson(iDesde, iHasta) {
  const oCuentas = { ultimos: new Map(), ganan: new Map() };
  for (let iSemilla = iDesde; iSemilla <= iHasta; ++iSemilla) {
    const oMundo = Json(iSemilla);
    const oValores = { ultimos: oMundo.organismos.filter((o) => o.muerte === oMundo.generaciones).length,
                       ganan: oMundo.organismos.filter((o) => o.cambio > 0).length };
    for (const [sMedida, v] of Object.entries(oValores)) {
      const a = oCuentas[sMedida].get(v) ?? [0, iSemilla];
      oCuentas[sMedida].set(v, [a[0] + 1, a[1]]);
    }
  }
  return ["ultimos", "ganan"].flatMap((s) => [...oCuentas[s]].sort((a, b) => a[0] - b[0])
      .map(([v, [n, iPrimera]]) => [s, String(v), String(n), String(iPrimera)]));
}

// The file URL of the page of a survey that carries sResumen: the page the program prints
// for seeds iDesde to iHasta, its summary's element holding sResumen instead. The page's
// script reads that element alone; the tables for the page without scripts stay the
// program's for its own summary.
export function PaginaConResumen(sNombre, iDesde, iHasta, sResumen) {
  const sRuta = path.join(sCarpeta, sNombre + ".html");
  if (!fs.existsSync(sRuta)) {
    const sPagina = Programa(["--resumen", String(iDesde), String(iHasta), "--html"]);
    const sApertura = '<script type="text/plain" id="resumen">';
    const iDesdeTexto = sPagina.indexOf(sApertura) + sApertura.length;
    fs.writeFileSync(sRuta, sPagina.slice(0, iDesdeTexto) + sResumen +
                     sPagina.slice(sPagina.indexOf("</script>", iDesdeTexto)));
  }
  return "file://" + sRuta;
}
