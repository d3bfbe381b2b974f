// The explorer, docs/index.html as the browser build writes it (MUNDO_EXPLORADOR), opened
// from file:// in Debian's Chromium: its worlds, surveys, --donde lists and searches of a
// saved run against mundo-semilla's own output, its bad input, its address, axe-core's
// findings and the keyboard.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Abrir, CARPETA, CargarUrl, Hallazgos, MUNDO_SEMILLA, Pestana, Programa } from "./Apoyo.mjs";

const sExplorador = process.env.MUNDO_EXPLORADOR;
if (!sExplorador) throw new Error("MUNDO_EXPLORADOR must name the explorer's page");
// The page copied beside a scratch folder's files, as docs/ holds it.
const sPagina = path.join(CARPETA, "index.html");
fs.copyFileSync(sExplorador, sPagina);
const sUrl = "file://" + sPagina;

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

async function Explorador(sConsulta = "", iAncho = 1400, iAlto = 1000) {
  const oPestana = await Pestana(oNavegador, iAncho, iAlto);
  await CargarUrl(oPestana, sUrl + sConsulta);
  return oPestana;
}
const Atributo = (oPestana, s) => oPestana.evaluate((s) => document.body.getAttribute(s), s);
// The message mundo-semilla gives for aArgumentos, without its name.
function Mensaje(aArgumentos) {
  try {
    execFileSync(MUNDO_SEMILLA, aArgumentos, { stdio: ["ignore", "ignore", "pipe"] });
  } catch (e) {
    return e.stderr.toString("utf8").replace(/^mundo-semilla: /, "").trimEnd();
  }
  return null;
}

// 100 fixed seeds (the first, the last, the halves' ends) and 100 of a walk that starts
// somewhere new on every run.
function Semillas() {
  const aSemillas = [0, 1, 51, 653, 4242, 9263, 266312, 5652404, 1798210450, 2147483647,
                     2147483648, 4294967294, 4294967295];
  for (let s = 3; aSemillas.length < 100; s = (s * 2654435761 + 12345) % 4294967296) aSemillas.push(s);
  let s = Math.floor(Math.random() * 4294967296);
  console.log("# random seeds start from " + s);
  while (aSemillas.length < 200) {
    s = (s * 1103515245 + 12345) % 4294967296;
    aSemillas.push(s);
  }
  return aSemillas;
}

describe("worlds", () => {
  test("200 seeds: the world's data is --json's and its page --html's, byte for byte", async () => {
    const oPestana = await Explorador();
    for (const s of Semillas()) {
      const [sJson, sHtml] = await oPestana.evaluate((s) => [oMundo.Json(s), oMundo.Html(s)], s);
      assert.equal(sJson, Programa([String(s), "--json"]), "--json of seed " + s);
      assert.equal(sHtml, Programa([String(s), "--html"]), "--html of seed " + s);
    }
    assert.deepEqual(oPestana.aErrores, []);
    await oPestana.close();
  });

  test("a seed typed is drawn: the frame holds --html's page, its tables as the program's", async () => {
    const oPestana = await Explorador();
    assert.equal(await Atributo(oPestana, "data-mundo"), "0", "seed 0 at first");
    for (const s of [4242, 1798210450, 7]) {
      await oPestana.click("#semilla", { clickCount: 3 });
      await oPestana.type("#semilla", String(s));
      await oPestana.waitForSelector(`body[data-mundo='${s}']`);
      const oVisto = await oPestana.$eval("#marco-mundo", (o) => ({
        sPagina: o.srcdoc, sFilas: o.contentDocument.getElementById("filas").textContent,
        bListo: o.contentDocument.body.getAttribute("data-listo") }));
      assert.equal(oVisto.sPagina, Programa([String(s), "--html"]));
      // The rows as the program's page shows them once its own script has run.
      const oPropia = await Pestana(oNavegador);
      fs.writeFileSync(path.join(CARPETA, "propia.html"), oVisto.sPagina);
      await CargarUrl(oPropia, "file://" + path.join(CARPETA, "propia.html"));
      assert.equal(oVisto.sFilas, await oPropia.$eval("#filas", (o) => o.textContent));
      assert.equal(oVisto.bListo, "si");
      await oPropia.close();
      assert.equal(await oPestana.evaluate(() => location.search), "?semilla=" + s);
    }
    assert.deepEqual(oPestana.aErrores, []);
    assert.deepEqual(oPestana.aFuera, [], "nothing is fetched from anywhere");
    await oPestana.close();
  });

  test("bad seeds: mundo-semilla's message beside the box, the world kept", async () => {
    const oPestana = await Explorador("?semilla=51");
    const sAntes = await oPestana.$eval("#marco-mundo", (o) => o.srcdoc);
    for (const sTexto of ["abc", "4294967296", "-1", "12 ", ""]) {
      // Put in at once: typed, "12 " would draw seeds 1 and 12 on the way.
      await oPestana.$eval("#semilla", (o, s) => { o.value = s; o.dispatchEvent(new Event("input")); }, sTexto);
      assert.equal(await oPestana.$eval("#semilla-mensaje", (o) => o.textContent), Mensaje(["--", sTexto]));
      assert.equal(await oPestana.$eval("#marco-mundo", (o) => o.srcdoc), sAntes, "the world kept");
      assert.equal(await Atributo(oPestana, "data-mundo"), "51");
    }
    // The address refused likewise.
    const oOtra = await Explorador("?semilla=99999999999");
    assert.equal(await oOtra.$eval("#semilla-mensaje", (o) => o.textContent), Mensaje(["--", "99999999999"]));
    await oOtra.close();
    await oPestana.close();
  });

  test("previous, next, random, back and forward", async () => {
    const oPestana = await Explorador("?semilla=4294967295");
    await oPestana.click("#siguiente");
    await oPestana.waitForSelector("body[data-mundo='0']");
    await oPestana.click("#anterior");
    await oPestana.waitForSelector("body[data-mundo='4294967295']");
    await oPestana.click("#anterior");
    await oPestana.waitForSelector("body[data-mundo='4294967294']");
    await oPestana.click("#azar");
    await oPestana.waitForFunction(() => !/^4294967294$/.test(document.body.getAttribute("data-mundo") || "x"));
    const sAzar = await oPestana.evaluate(() => location.search);
    await oPestana.goBack();
    await oPestana.waitForSelector("body[data-mundo='4294967294']");
    assert.equal(await oPestana.$eval("#semilla", (o) => o.value), "4294967294");
    await oPestana.goBack();
    await oPestana.waitForSelector("body[data-mundo='4294967295']");
    await oPestana.goForward();
    await oPestana.goForward();
    await oPestana.waitForFunction((s) => location.search === s && document.body.getAttribute("data-mundo") === s.slice(9), {}, sAzar);
    await oPestana.close();
  });

  // The frame is as tall as the page it holds, so the page's bar cannot stick in it: played,
  // the page brings its map, its controls and its chart's mark into the explorer's window.
  for (const [iAncho, iAlto] of [[360, 740], [768, 1024]]) {
    test(`at ${iAncho} x ${iAlto}, a world played keeps its map, controls and chart's mark in the window`, async () => {
      const oPestana = await Explorador("?semilla=653", iAncho, iAlto);
      await oPestana.waitForSelector("body[data-mundo='653']", { timeout: 30000 });
      const Cajas = () => oPestana.evaluate(() => {
        const oMarco = document.getElementById("marco-mundo"), d = oMarco.contentDocument, f = oMarco.getBoundingClientRect();
        return { iAlto: innerHeight, g: Number(d.getElementById("generacion").value),
                 aCajas: ["#capa", "#jugar", "#generacion", "#ahora-corto"].map((s) => {
                   const r = d.querySelector(s).getBoundingClientRect();
                   return [s, r.top + f.top, r.bottom + f.top];
                 }) };
      });
      await oPestana.evaluate(() => {
        const d = document.getElementById("marco-mundo").contentDocument;
        d.getElementById("velocidad").value = "10";
        d.getElementById("jugar").click();
      });
      await oPestana.waitForFunction(() => Number(document.getElementById("marco-mundo").contentDocument
        .getElementById("generacion").value) >= 2, { timeout: 8000 });
      const o = await Cajas();
      for (const [s, iTop, iBottom] of o.aCajas) assert.ok(iTop >= 0 && iBottom <= o.iAlto, `${s}: ${JSON.stringify(o)}`);
      assert.deepEqual(oPestana.aErrores, []);
      await oPestana.close();
    });
  }
});

describe("a survey", () => {
  test("seeds 0 to 99999 in workers: the summary is --resumen's, its page the survey's", async () => {
    const oPestana = await Explorador("?vista=resumen&desde=0&hasta=99999");
    await oPestana.waitForSelector("body[data-resumen='0-99999']", { timeout: 120000 });
    const sEsperado = Programa(["--resumen", "0", "99999"]);
    assert.equal(await oPestana.evaluate(() => window.sResumenHecho), sEsperado);
    // The download is the same bytes.
    const sBajado = await oPestana.$eval("#resumen-enlace", (o) => fetch(o.href).then((r) => r.text()));
    assert.equal(sBajado, sEsperado);
    assert.equal(await oPestana.$eval("#resumen-enlace", (o) => o.download), "resumen-0-99999.tsv");
    assert.equal(await oPestana.$eval("#marco-resumen", (o) => o.srcdoc),
                 Programa(["--resumen", "0", "99999", "--html"]));
    assert.match(await oPestana.$eval("#resumen-estado", (o) => o.textContent), /seeds a second/);
    assert.deepEqual(oPestana.aErrores, []);
    await oPestana.close();
  });

  test("a range refused gives mundo-semilla's message and computes nothing", async () => {
    const oPestana = await Explorador("?vista=resumen");
    for (const [sDesde, sHasta] of [["5", "3"], ["x", "9"], ["0", "4294967296"]]) {
      await oPestana.$eval("#resumen-desde", (o, s) => { o.value = s; }, sDesde);
      await oPestana.$eval("#resumen-hasta", (o, s) => { o.value = s; }, sHasta);
      await oPestana.click("#resumen-empezar");
      assert.equal(await oPestana.$eval("#resumen-mensaje", (o) => o.textContent),
                   Mensaje(["--resumen", "--", sDesde, sHasta]));
      assert.equal(await oPestana.$eval("#resumen-bajar", (o) => o.hidden), true);
    }
    await oPestana.close();
  });

  test("a worker that fails stops the job with its message, and no summary is offered", async () => {
    const oPestana = await Explorador("?vista=resumen");
    const sFallo = await oPestana.evaluate(() => Repartir([{ sTarea: "resumen", a: 0, b: 99 }, { sTarea: "nada" }],
                                                          () => {}, () => {}).pFin.then(() => "", (e) => e.message));
    assert.match(sFallo, /unknown task nada/);
    await oPestana.close();
  });

  test("cancel stops a survey, and nothing is offered", async () => {
    const oPestana = await Explorador("?vista=resumen");
    await oPestana.$eval("#resumen-hasta", (o) => { o.value = "4294967295"; });
    await oPestana.click("#resumen-empezar");
    await oPestana.waitForFunction(() => document.getElementById("resumen-avance").value > 0, { timeout: 60000 });
    await oPestana.click("#resumen-cancelar");
    await oPestana.waitForFunction(() => /Cancelled/.test(document.getElementById("resumen-estado").textContent));
    assert.equal(await oPestana.$eval("#resumen-bajar", (o) => o.hidden), true);
    assert.equal(await Atributo(oPestana, "data-resumen"), null);
    await oPestana.close();
  });
});

// The seeds of --donde's table lines.
const SemillasDeTabla = (s) => s.split("\n").slice(1).filter((l) => l).map((l) => Number(l.split("\t")[0]));

describe("--donde", () => {
  test("the seeds listed are those --donde finds, a page at a time, each a link to its world", async () => {
    const sCondicion = "generaciones=41,ganan<=1";
    const aEsperadas = SemillasDeTabla(Programa(["--resumen", "0", "29999", "--donde", sCondicion]));
    assert.ok(aEsperadas.length > 200, "pages enough");
    const oPestana = await Explorador("?vista=donde&donde=" + encodeURIComponent(sCondicion) + "&desde=0&hasta=29999");
    await oPestana.waitForSelector("body[data-donde='29999']", { timeout: 120000 });
    const aVistas = [];
    for (;;) {
      aVistas.push(...await oPestana.$$eval("#donde-lista a", (a) => a.map((o) => Number(o.textContent))));
      if (await oPestana.$eval("#donde-mas", (o) => o.hidden)) break;
      await oPestana.click("#donde-mas");
    }
    assert.deepEqual(aVistas, aEsperadas);
    assert.match(await oPestana.$eval("#donde-estado", (o) => o.textContent),
                 new RegExp("^" + aEsperadas.length.toLocaleString("en") + " of 30,000 seeds meet the condition"));
    // Back a page from the last one: its second seed opens its world.
    await oPestana.click("#donde-previa");
    const iSegunda = (Math.ceil(aEsperadas.length / 50) - 2) * 50 + 1;
    assert.equal(await oPestana.$eval("#donde-lista li:nth-child(2) a", (o) => Number(o.textContent)),
                 aEsperadas[iSegunda]);
    await oPestana.click("#donde-lista li:nth-child(2) a");
    await oPestana.waitForSelector(`body[data-mundo='${aEsperadas[iSegunda]}']`);
    await oPestana.close();
  });

  test("from the atlas, the 14-generation row leads to its worlds, lowest first", async () => {
    fs.copyFileSync(path.join(path.dirname(sExplorador), "..", "..", "..", "docs", "atlas.html"),
                    path.join(CARPETA, "atlas.html"));
    const aEsperadas = SemillasDeTabla(Programa(["--resumen", "0", "999999", "--donde", "generaciones=14"]));
    assert.deepEqual(aEsperadas, [266312, 286769, 311962, 344429, 424536, 905281, 981562]);
    const oPestana = await Pestana(oNavegador);
    await CargarUrl(oPestana, "file://" + path.join(CARPETA, "atlas.html"));
    await oPestana.click("#tabla-generaciones tr[data-valor='14'] a[aria-label^='More']");
    await oPestana.waitForFunction(() => document.querySelectorAll("#donde-lista a").length >= 7, { timeout: 120000 });
    const aVistas = await oPestana.$$eval("#donde-lista a", (a) => a.slice(0, 7).map((o) => Number(o.textContent)));
    assert.deepEqual(aVistas, aEsperadas);
    await oPestana.click("#donde-lista a");
    await oPestana.waitForSelector("body[data-mundo='266312']");
    await oPestana.close();
  });

  test("from a survey's page, the worlds where ten organisms die in the last generation, and the first of them", async () => {
    const sEncuesta = path.join(CARPETA, "encuesta-ultimos.html");
    fs.writeFileSync(sEncuesta, Programa(["--resumen", "0", "99999", "--html"]));
    // The explorer looks on past the survey's seeds, a page of them at a time.
    const aEsperadas = SemillasDeTabla(Programa(["--resumen", "0", "299999", "--donde", "ultimos=10"])).slice(0, 7);
    assert.equal(aEsperadas.length, 7);
    const oPestana = await Pestana(oNavegador);
    await CargarUrl(oPestana, "file://" + sEncuesta);
    await oPestana.click("#tabla-ultimos tr[data-valor='10'] a[aria-label^='More']");
    await oPestana.waitForFunction(() => document.querySelectorAll("#donde-lista a").length >= 7, { timeout: 120000 });
    const aVistas = await oPestana.$$eval("#donde-lista a", (a) => a.slice(0, 7).map((o) => Number(o.textContent)));
    assert.deepEqual(aVistas, aEsperadas);
    await oPestana.close();
  });

  test("a condition refused gives mundo-semilla's message", async () => {
    const oPestana = await Explorador("?vista=donde");
    for (const sCondicion of ["x=1", "generaciones=999", "ganan"]) {
      await oPestana.$eval("#donde-condicion", (o, s) => { o.value = s; }, sCondicion);
      await oPestana.click("#donde-empezar");
      assert.equal(await oPestana.$eval("#donde-mensaje", (o) => o.textContent),
                   Mensaje(["--resumen", "0", "9", "--donde", sCondicion]));
      assert.equal(await oPestana.$$eval("#donde-lista a", (a) => a.length), 0);
    }
    await oPestana.close();
  });
});

describe("a saved run", () => {
  const iSemilla = 1798210450;
  const aSalida = execFileSync(MUNDO_SEMILLA, [String(iSemilla)]);
  const Utf8 = (b) => Buffer.from(b.toString("latin1"), "utf8");
  const Crlf = (b) => Buffer.from(b.toString("latin1").replace(/\n/g, "\r\n"), "latin1");
  const aCopias = [["raw", aSalida], ["UTF-8", Utf8(aSalida)], ["CRLF", Crlf(aSalida)],
                   ["UTF-8 and CRLF", Crlf(Utf8(aSalida))], ["cut short", aSalida.subarray(0, 4000)]];
  for (const [sQue, aCopia] of aCopias) {
    test(`${sQue}: its seed found as --buscar finds it, with its messages`, async () => {
      const sFichero = path.join(CARPETA, "corrida " + sQue + ".txt");
      fs.writeFileSync(sFichero, aCopia);
      fs.utimesSync(sFichero, iSemilla + 3600, iSemilla + 3600);  // within the week after it
      let sDicho = "";
      let sSalida;
      try {
        sSalida = execFileSync(MUNDO_SEMILLA, ["--buscar", sFichero], { stdio: ["ignore", "pipe", "pipe"] }).toString();
      } catch (e) {
        assert.fail("the program finds no seed: " + e.stderr);
      }
      sDicho = execFileSync("sh", ["-c", '"$0" --buscar "$1" 2>&1 >/dev/null', MUNDO_SEMILLA, sFichero]).toString()
          .split("\n").filter((l) => l).map((l) => l.replace(/^mundo-semilla: /, "").replace(sFichero, path.basename(sFichero))).join("\n");
      const oPestana = await Explorador("?vista=buscar");
      await (await oPestana.$("#fichero")).uploadFile(sFichero);
      await oPestana.waitForSelector("body[data-buscar]", { timeout: 120000 });
      assert.deepEqual((await Atributo(oPestana, "data-buscar")).split(",").map(Number),
                       sSalida.split("\n").filter((l) => l).map(Number));
      assert.ok((await Atributo(oPestana, "data-buscar")).split(",").includes(String(iSemilla)));
      assert.equal(await oPestana.$eval("#buscar-dicho", (o) => o.textContent), sDicho);
      await oPestana.click("#buscar-lista a");
      await oPestana.waitForSelector(`body[data-mundo='${iSemilla}']`);
      await oPestana.close();
    });
  }

  test("a file no seed gives, an empty one and one too long: --buscar's messages", async () => {
    const aCasos = [["otro.txt", Buffer.from("no world prints this\n")], ["vacio.txt", Buffer.alloc(0)],
                    ["largo.txt", Buffer.alloc(8 << 20, 65)]];
    for (const [sNombre, aBytes] of aCasos) {
      const sFichero = path.join(CARPETA, sNombre);
      fs.writeFileSync(sFichero, aBytes);
      fs.utimesSync(sFichero, 700000, 700000);
      const sDicho = execFileSync("sh", ["-c", '"$0" --buscar "$1" 2>&1 >/dev/null; true', MUNDO_SEMILLA, sFichero])
          .toString().trimEnd().replace(/^mundo-semilla: /, "").split(sFichero).join(sNombre);
      const oPestana = await Explorador("?vista=buscar");
      await (await oPestana.$("#fichero")).uploadFile(sFichero);
      if (sNombre === "otro.txt") {
        await oPestana.waitForSelector("body[data-buscar]", { timeout: 120000 });
        assert.equal(await oPestana.$eval("#buscar-dicho", (o) => o.textContent), sDicho);
      } else {
        await oPestana.waitForFunction(() => document.getElementById("buscar-mensaje").textContent !== "");
        assert.equal(await oPestana.$eval("#buscar-mensaje", (o) => o.textContent), sDicho);
        assert.equal(await oPestana.$eval("#buscar-empezar", (o) => o.disabled), true);
      }
      await oPestana.close();
    }
  });
});

describe("every reader", () => {
  const aVistas = [["a world", "?semilla=9263", "body[data-mundo]"],
                   ["a survey", "?vista=resumen&desde=0&hasta=9999", "body[data-resumen]"],
                   ["a --donde list", "?donde=generaciones%3D17&hasta=99999", "body[data-donde]"],
                   ["a saved run", "?vista=buscar", "body"]];
  for (const [sQue, sConsulta, sListo] of aVistas) {
    for (const [iAncho, iAlto, sModo] of [[1400, 1000, "light"], [360, 740, "light"], [1400, 1000, "dark"], [360, 740, "dark"]]) {
      test(`axe-core: no serious or critical finding, ${sQue} at ${iAncho} x ${iAlto}, ${sModo}`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await oPestana.emulateMediaFeatures([{ name: "prefers-color-scheme", value: sModo }]);
        await CargarUrl(oPestana, sUrl + sConsulta);
        await oPestana.waitForSelector(sListo, { timeout: 120000 });
        // Dark mode darkens the page, so that axe-core weighs its own contrasts.
        assert.equal(await oPestana.evaluate(() => getComputedStyle(document.body).backgroundColor),
                     sModo === "dark" ? "rgb(18, 20, 23)" : "rgb(251, 250, 247)");
        assert.deepEqual(await Hallazgos(oPestana), []);
        assert.deepEqual(oPestana.aErrores, []);
        await oPestana.close();
      });
    }
  }

  test("the keyboard reaches the views, the seed box, its buttons and the seeds found", async () => {
    const oPestana = await Explorador("?donde=generaciones%3D17&hasta=99999");
    await oPestana.waitForSelector("body[data-donde]", { timeout: 120000 });
    const aVistos = [];
    for (let i = 0; i < 40; ++i) {
      await oPestana.keyboard.press("Tab");
      aVistos.push(await oPestana.evaluate(() => {
        const o = document.activeElement;
        if (!o || o === document.body) return "body";
        return o.id || o.closest("[id]").id + ">" + o.tagName + ":" + o.textContent;
      }));
    }
    for (const s of ["ir-mundo", "ir-resumen", "ir-donde", "ir-buscar", "donde-condicion", "donde-empezar"]) {
      assert.ok(aVistos.includes(s), s + " is not reached: " + aVistos.join(" | "));
    }
    assert.ok(aVistos.some((s) => s.startsWith("donde-lista>A:")), "the seeds found");
    // Enter on a seed found opens its world; the seed box and its buttons come next.
    await oPestana.focus("#donde-lista a");
    const sSemilla = await oPestana.$eval("#donde-lista a", (o) => o.textContent);
    await oPestana.keyboard.press("Enter");
    await oPestana.waitForSelector(`body[data-mundo='${sSemilla}']`);
    await oPestana.focus("#ir-buscar");
    const aMundo = [];
    for (let i = 0; i < 5; ++i) {
      await oPestana.keyboard.press("Tab");
      aMundo.push(await oPestana.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(aMundo, ["semilla", "anterior", "siguiente", "azar", "marco-mundo"]);
    await oPestana.close();
  });
});
