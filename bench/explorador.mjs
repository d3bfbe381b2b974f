// The explorer's figures in headless Chromium, by hand (not a test):
//   node bench/explorador.mjs build/web/docs/index.html build/dev/mundo-semilla
// The time from a seed put in the box to its world drawn (1400 px, median of 20 seeds),
// a survey of a million seeds on one worker and on one per core against the native
// program on one thread, and the page's size, whole and gzipped.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const [sPagina, sNativo] = process.argv.slice(2);
const oRequerir = createRequire(new URL("../tests/navegador/package.json", import.meta.url));
const puppeteer = oRequerir("puppeteer-core");
const sUrl = "file://" + path.resolve(sPagina);
const Mediana = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const oNavegador = await puppeteer.launch({
  executablePath: process.env.MUNDO_CHROMIUM || "/usr/bin/chromium", headless: true,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "mundo-medir-")),
  args: ["--disable-gpu", "--no-first-run", ...(process.getuid() === 0 ? ["--no-sandbox"] : [])],
});

// A world: the seed put in the box and its input event, to the frame's page loaded and
// one frame painted after it.
async function Dibujos() {
  const oPestana = await oNavegador.newPage();
  await oPestana.setViewport({ width: 1400, height: 1000 });
  await oPestana.goto(sUrl);
  await oPestana.waitForSelector("body[data-mundo='0']");
  const aMs = [];
  for (let i = 0; i < 20; ++i) {
    const s = (i * 2654435761 + 7) % 4294967296;
    aMs.push(await oPestana.evaluate((s) => new Promise((fListo) => {
      const oMarco = document.getElementById("marco-mundo"), oCaja = document.getElementById("semilla");
      const t0 = performance.now();
      new MutationObserver((a, oObservador) => {
        if (document.body.getAttribute("data-mundo") !== String(s)) return;
        oObservador.disconnect();
        oMarco.contentWindow.requestAnimationFrame(() => setTimeout(() => fListo(performance.now() - t0), 0));
      }).observe(document.body, { attributes: true });
      oCaja.value = String(s);
      oCaja.dispatchEvent(new Event("input"));
    }), s));
  }
  await oPestana.close();
  return aMs;
}

// A survey of [0, iHasta] on iTrabajadores workers (0: the browser's count), from the
// click to the summary's page drawn.
async function Encuesta(iHasta, iTrabajadores) {
  const oPestana = await oNavegador.newPage();
  if (iTrabajadores) {
    await oPestana.evaluateOnNewDocument((n) => {
      Object.defineProperty(navigator, "hardwareConcurrency", { get: () => n });
    }, iTrabajadores);
  }
  await oPestana.goto(sUrl + "?vista=resumen");
  await oPestana.waitForSelector("body[data-listo='si']");
  await oPestana.$eval("#resumen-hasta", (o, s) => { o.value = s; }, String(iHasta));
  const t0 = Date.now();
  await oPestana.click("#resumen-empezar");
  await oPestana.waitForSelector(`body[data-resumen='0-${iHasta}']`, { timeout: 600000 });
  const fSegundos = (Date.now() - t0) / 1000;
  const iNucleos = await oPestana.evaluate(() => Trabajadores());
  await oPestana.close();
  return { fSegundos, iNucleos };
}

function Nativo(iHasta) {
  const t0 = process.hrtime.bigint();
  execFileSync(sNativo, ["--resumen", "0", String(iHasta), "--hilos", "1"], { stdio: "ignore" });
  return Number(process.hrtime.bigint() - t0) / 1e9;
}

const aMs = await Dibujos();
console.log(`world drawn after its seed is put in: median ${Mediana(aMs).toFixed(1)} ms of 20 ` +
            `(least ${Math.min(...aMs).toFixed(1)}, most ${Math.max(...aMs).toFixed(1)})`);
const fNativo = Nativo(999999);
const oUno = await Encuesta(999999, 1);
console.log(`a million seeds: native, one thread ${fNativo.toFixed(2)} s; one worker ` +
            `${oUno.fSegundos.toFixed(2)} s (${(fNativo / oUno.fSegundos * 100).toFixed(0)} % of native speed)`);
const oTodos = await Encuesta(999999, 0);
console.log(`a million seeds on ${oTodos.iNucleos} workers: ${oTodos.fSegundos.toFixed(2)} s`);
const aPagina = fs.readFileSync(sPagina);
console.log(`the page: ${aPagina.length} bytes, ${zlib.gzipSync(aPagina, { level: 9 }).length} gzipped`);
console.log(`load average ${os.loadavg().map((f) => f.toFixed(1)).join(" ")}, ${os.cpus().length} cores`);
await oNavegador.close();
