// The page of a survey (mundo-semilla --resumen ... --html, --unir ... --html) for every
// reader: axe-core's findings at a desktop's and a phone's width, with the logarithmic
// scales on, a bar focused and the summary's text open; and the keyboard's way through
// the bars, each of which says its count, share and lowest seed.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Abrir, CARPETA, CargarUrl, Fnv1a, Hallazgos, Json, PaginaConResumen, PaginaDe, Pestana, ProgramaEnBytes,
         UltimosYGananDeJson } from "./Apoyo.mjs";

const sAtlas = path.join(path.dirname(new URL(import.meta.url).pathname), "../../docs/atlas.tsv");

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

// Seeds 0 to 199 as a summary of the earlier format, without the rows of deaths in the last
// generation and of organisms that gain, its closing row made again.
function ResumenAnterior() {
  const aFilas = ProgramaEnBytes(["--resumen", "0", "199"]).toString("latin1").split("\n")
      .filter((s) => s !== "" && !/^(ultimos|ganan|fin)\t/.test(s));
  const sCuerpo = aFilas.join("\n") + "\n";
  return sCuerpo + `fin\tfilas\t${aFilas.length - 1}\t${Fnv1a(sCuerpo)}\n`;
}
const aPaginas = [
  ["seeds 0 to 99999", () => PaginaDe("encuesta", ["--resumen", "0", "99999", "--html"])],
  ["the atlas", () => PaginaDe("atlas", ["--unir", sAtlas, "--html"])],
  ["seeds 0 to 199", () => PaginaDe("encuesta-200", ["--resumen", "0", "199", "--html"])],
  ["seeds 0 to 199 in the earlier format", () => PaginaConResumen("encuesta-anterior", 0, 199, ResumenAnterior())],
];
// Each page with the summary it was written from, as text.
const aConResumen = [
  ["seeds 0 to 99999", aPaginas[0][1], () => ProgramaEnBytes(["--resumen", "0", "99999"]).toString("latin1")],
  ["the atlas", aPaginas[1][1], () => fs.readFileSync(sAtlas, "latin1")],
  ["seeds 0 to 199", aPaginas[2][1], () => ProgramaEnBytes(["--resumen", "0", "199"]).toString("latin1")],
  ["seeds 0 to 199 in the earlier format", aPaginas[3][1], ResumenAnterior],
];
// The measures drawn, each in one chart: the deaths' rows are the changes' again.
const aMedidas = ["generaciones", "cambio", "ultimos", "ganan"];

describe("axe-core on the page of a survey", () => {
  for (const [sQue, fPagina] of aPaginas) {
    for (const [iAncho, iAlto, sModo] of [[1400, 1000, "light"], [360, 740, "light"], [1400, 1000, "dark"], [360, 740, "dark"]]) {
      test(`no serious or critical finding: ${sQue} at ${iAncho} x ${iAlto}, ${sModo}`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await oPestana.emulateMediaFeatures([{ name: "prefers-color-scheme", value: sModo }]);
        await CargarUrl(oPestana, fPagina() + "?escala=log");
        // Dark mode darkens the page, so that axe-core weighs its own contrasts.
        const sFondo = await oPestana.evaluate(() => getComputedStyle(document.body).backgroundColor);
        assert.equal(sFondo, sModo === "dark" ? "rgb(18, 20, 23)" : "rgb(247, 247, 245)");
        assert.deepEqual(oPestana.aErrores, []);
        assert.deepEqual(oPestana.aFuera, [], "nothing is fetched from anywhere");
        assert.deepEqual(await Hallazgos(oPestana), []);
        // The summary's text open, a bar focused and its tooltip shown.
        await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
        await oPestana.$eval("#grafico-cambio g.barra", (o) => o.focus());
        assert.deepEqual(await Hallazgos(oPestana), []);
        // A bar under the pointer lightens, its count above it still readable.
        await oPestana.$eval("#grafico-generaciones g.barra", (o) => o.focus());
        assert.deepEqual(await Hallazgos(oPestana), []);
        await oPestana.close();
      });
    }
  }
});

describe("the keyboard", () => {
  test("Tab reaches the scale, every bar and every copy button in order", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await CargarUrl(oPestana, aPaginas[0][1]());
    const aVistos = [];
    for (let i = 0; i < 40; ++i) {
      await oPestana.keyboard.press("Tab");
      aVistos.push(await oPestana.evaluate(() => {
        const o = document.activeElement;
        const bAyuda = getComputedStyle(document.getElementById("ayuda")).display !== "none";
        return o.id || (o.getAttribute("aria-label") || o.textContent).slice(0, 90) +
            (o.matches("g.barra") && bAyuda ? " [tooltip]" : "");
      }));
    }
    // The logarithmic scale's box, the three run lengths' bars, their three copy buttons,
    // then the changes' six bars.
    assert.equal(aVistos[0], "log-generaciones");
    assert.deepEqual(aVistos.slice(1, 4), [
      "17 generations: 8 worlds, 1 in 12,500; lowest seed 5584 [tooltip]",
      "41 generations: 3,680 worlds, 3.68 %; lowest seed 73 [tooltip]",
      "51 generations: 96,312 worlds, 96.3 %; lowest seed 0 [tooltip]",
    ]);
    // Each row: the copy button, then its world and its value's worlds in the explorer.
    assert.deepEqual(aVistos.slice(4, 13), [
      "Copy the command for seed 5584", "Open the world of seed 5584 in the explorer",
      "More seeds with 17 generations, in the explorer",
      "Copy the command for seed 73", "Open the world of seed 73 in the explorer",
      "More seeds with 41 generations, in the explorer",
      "Copy the command for seed 0", "Open the world of seed 0 in the explorer",
      "More seeds with 51 generations, in the explorer"]);
    assert.match(aVistos[13], /^\u22125 energy per generation, death in generation 9: 42,266 organisms, 4.23 %; lowest seed 2/);
    // The counts span five orders of magnitude: the chart is drawn on a logarithmic scale;
    // Space on the box redraws it on a linear one, and again on the logarithmic one.
    const Grafico = () => oPestana.$eval("#grafico-generaciones", (o) => ({
      sEje: o.lastElementChild.textContent,
      aBarras: [...o.querySelectorAll("g.barra")].map((b) => ({
        iCantidad: Number(b.getAttribute("aria-label").match(/: ([\d,]+) /)[1].replace(/,/g, "")),
        fAlto: b.querySelector("rect:not(.diana)").getBBox().height })),
    }));
    // The bars' heights over the tallest's, and each count over the greatest.
    const Alturas = (a) => a.map((b) => b.fAlto / Math.max(...a.map((c) => c.fAlto)));
    const Partes = (a) => a.map((b) => b.iCantidad / Math.max(...a.map((c) => c.iCantidad)));
    const Cerca = (aVistos, aEsperados) => aVistos.forEach((f, i) =>
      assert.ok(Math.abs(f - aEsperados[i]) < 0.01, `${aVistos} against ${aEsperados}`));
    const oLog = await Grafico();
    assert.match(oLog.sEje, /; counts on a logarithmic scale$/);
    // Equal ratios of counts are equal steps of height, whatever the scale's foot.
    const [b8, b3680, b96312] = oLog.aBarras;
    Cerca([(b3680.fAlto - b8.fAlto) / (b96312.fAlto - b3680.fAlto)],
          [Math.log(b3680.iCantidad / b8.iCantidad) / Math.log(b96312.iCantidad / b3680.iCantidad)]);
    await oPestana.focus("#log-generaciones");
    await oPestana.keyboard.press("Space");
    const oLineal = await Grafico();
    assert.match(oLineal.sEje, /; counts on a linear scale$/);
    Cerca(Alturas(oLineal.aBarras).slice(1), Partes(oLineal.aBarras).slice(1));
    await oPestana.keyboard.press("Space");
    assert.deepEqual(await Grafico(), oLog);
    await oPestana.close();
  });
});

describe("a bar's keys and the summary as a file", () => {
  test("Escape hides a focused bar's tooltip; Space opens its worlds as Enter does", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await CargarUrl(oPestana, aPaginas[0][1]());
    const Ayuda = () => oPestana.$eval("#ayuda", (o) => getComputedStyle(o).display !== "none");
    await oPestana.$eval("#grafico-cambio g.barra", (o) => o.focus());
    assert.equal(await Ayuda(), true);
    await oPestana.keyboard.press("Escape");
    assert.equal(await Ayuda(), false);
    const aDirecciones = [];
    for (const sTecla of ["Enter", "Space"]) {
      await CargarUrl(oPestana, aPaginas[0][1]());
      await oPestana.$eval("#grafico-cambio g.barra", (o) => { o.focus(); scrollTo(0, 0); });
      const [oPeticion] = await Promise.all([oPestana.waitForRequest((r) => /index\.html/.test(r.url())),
                                             oPestana.keyboard.press(sTecla)]);
      aDirecciones.push(oPeticion.url().replace(/^.*\//, ""));
    }
    assert.equal(aDirecciones[0], aDirecciones[1]);
    assert.match(aDirecciones[1], /^index\.html\?donde=cambio_0%3D-5&donde=cambio_1%3D-5/);
    await oPestana.close();
  });

  for (const [sQue, fPagina, aArgumentos] of [
    ["seeds 0 to 99999", aPaginas[0][1], ["--resumen", "0", "99999"]],
    ["the atlas", aPaginas[1][1], null]]) {
    test(`${sQue}: the summary saved is the one the page carries, byte for byte`, async () => {
      const sDescargas = fs.mkdtempSync(path.join(CARPETA, "descargas-"));
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      const oSesion = await oPestana.createCDPSession();
      await oSesion.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: sDescargas });
      await CargarUrl(oPestana, fPagina());
      await oPestana.click("#guardar-resumen");
      const sRuta = path.join(sDescargas, "mundo-resumen.tsv");
      for (let i = 0; i < 300 && !fs.existsSync(sRuta); ++i) await new Promise((r) => setTimeout(r, 100));
      const oEsperado = aArgumentos ? ProgramaEnBytes(aArgumentos) : fs.readFileSync(sAtlas);
      assert.ok(fs.readFileSync(sRuta).equals(oEsperado));
      await oPestana.close();
    });
  }
});

describe("counts beside their shares", () => {
  // Every label over a bar that carries a share carries its count in full, as the summary
  // has it; so does the tooltip. Only a label without a share may be short ("4.1G").
  for (const [sQue, fPagina, fResumen] of aConResumen) {
    for (const [iAncho, iAlto] of [[1400, 1000], [360, 740]]) {
      test(`${sQue} at ${iAncho} px: a count beside a share or in a tooltip is the summary's, in full`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await CargarUrl(oPestana, fPagina() + "?escala=log");
        const aFilas = fResumen().split("\n").map((s) => s.split("\t"));
        const Completa = (sMedida, sValor) => Number(aFilas.find((a) => a[0] === sMedida && a[1] === sValor)[2])
            .toLocaleString("en-US");
        let iConParte = 0;
        for (const sMedida of aMedidas.filter((s) => aFilas.some((a) => a[0] === s))) {
          const aBarras = await oPestana.$$eval(`#grafico-${sMedida} g.barra`, (a) => a.map((o) =>
            [o.getAttribute("data-valor"), o.querySelector("text.valor").textContent]));
          assert.ok(aBarras.length > 0, sMedida);
          for (const [sValor, sRotulo] of aBarras) {
            const sCompleta = Completa(sMedida, sValor);
            if (/%|1 in /.test(sRotulo)) {
              ++iConParte;
              assert.equal(sRotulo.split(" \u00b7 ")[0], sCompleta, `${sMedida} ${sValor}: ${sRotulo}`);
            }
            await oPestana.$eval(`#grafico-${sMedida} g.barra[data-valor="${sValor}"]`, (o) => o.focus());
            const sAyuda = await oPestana.$eval("#ayuda", (o) => o.textContent);
            assert.equal(sAyuda.split("\n")[1].split(" ")[0], sCompleta, `${sMedida} ${sValor}: ${sAyuda}`);
          }
        }
        // On a desk the bars are wide enough for some count in full with its share.
        if (iAncho === 1400) assert.ok(iConParte > 0);
        await oPestana.close();
      });
    }
  }
});

describe("on a phone", () => {
  for (const [sQue, fPagina] of aPaginas) {
    test(`${sQue} at 360 px: nothing scrolls sideways, not even inside a table's box`, async () => {
      const oPestana = await Pestana(oNavegador, 360, 740);
      await CargarUrl(oPestana, fPagina());
      await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
      const aDesbordes = await oPestana.evaluate(() => [...document.querySelectorAll("body, body *")]
          .filter((e) => e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== "visible")
          .map((e) => `${e.tagName}.${e.className}: ${e.scrollWidth} > ${e.clientWidth}`));
      assert.deepEqual(aDesbordes, []);
      assert.ok(await oPestana.evaluate(() => document.documentElement.scrollWidth) <= 360);
      await oPestana.close();
    });
  }

  for (const [sQue, fPagina] of aPaginas.slice(0, 2)) {
    test(`${sQue} at 360 px: no two counts over the bars overlap, and each stays inside its chart`, async () => {
      const oPestana = await Pestana(oNavegador, 360, 740);
      await CargarUrl(oPestana, fPagina() + "?escala=lineal");
      const aGraficos = await oPestana.$$eval("svg.grafico", (a) => a.map((oSvg) => {
        const r = oSvg.getBoundingClientRect();
        return { s: oSvg.id, aCajas: [...oSvg.querySelectorAll("g.barra text.valor:first-of-type")].map((o) => {
          const c = o.getBoundingClientRect();
          return { l: c.left, r: c.right, t: c.top, b: c.bottom, s: o.textContent };
        }), oSvg: { l: r.left, r: r.right, t: r.top, b: r.bottom } };
      }));
      assert.equal(aGraficos.length, 4);
      for (const { s, aCajas, oSvg } of aGraficos) {
        aCajas.forEach((a, i) => {
          assert.ok(a.t >= oSvg.t && a.l >= oSvg.l - 1 && a.r <= oSvg.r + 1, `${s}: ${a.s} leaves the chart`);
          aCajas.slice(i + 1).forEach((b) => assert.ok(a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t,
                                                       `${s}: ${a.s} over ${b.s}`));
        });
      }
      await oPestana.close();
    });
  }

  test("the changes' generations of death under each change at 360 px, in a column of their own at 1400", async () => {
    for (const [iAncho, bTelefono] of [[360, true], [1400, false]]) {
      const oPestana = await Pestana(oNavegador, iAncho, 800);
      await CargarUrl(oPestana, aPaginas[0][1]());
      const o = await oPestana.evaluate(() => {
        const Visible = (e) => e.getClientRects().length > 0;
        const aFilas = [...document.querySelectorAll("#tabla-cambio tbody tr")];
        return { aCabezas: aFilas.map((f) => f.cells[0].innerText.replace(/\s+/g, " ")),
                 aColumna: aFilas.map((f) => (Visible(f.cells[1]) ? f.cells[1].innerText : null)),
                 bCabeza: Visible(document.querySelector("#tabla-cambio thead th:nth-child(2)")) };
      });
      const aMuertes = ["9", "14", "41", "51", "17", "11"];
      assert.deepEqual(o.aCabezas, ["\u22125", "\u22123", "\u22121", "+1", "+3", "+5"].map((s, i) =>
        (bTelefono ? `${s} dies in generation ${aMuertes[i]}` : s)));
      assert.deepEqual(o.aColumna, bTelefono ? aMuertes.map(() => null) : aMuertes);
      assert.equal(o.bCabeza, !bTelefono);
      await oPestana.close();
    }
  });
});

// The generation in which an organism of change iCambio dies, as the world of the lowest
// seed that has one says it.
function MuerteEn(iSemilla, iCambio) {
  return Json(iSemilla).organismos.find((o) => o.cambio === iCambio).muerte;
}

describe("without scripts", () => {
  // The program's own pages: the earlier format's tables are checked where the program
  // writes them (ResumenVista.LasTablasSinGuion).
  for (const [sQue, fPagina, fResumen] of aConResumen.slice(0, 3)) {
    test(`${sQue}: each measure's table is the summary's rows, and nothing scrolls sideways at 360 px`, async () => {
      const oPestana = await Pestana(oNavegador, 360, 740);
      await oPestana.setJavaScriptEnabled(false);
      await oPestana.goto(fPagina());
      const oTablas = await oPestana.evaluate((aMedidas) => Object.fromEntries(aMedidas.concat("muerte").map((s) => {
        const o = document.getElementById("sin-guion-" + s);
        if (!o || !o.getClientRects().length) return [s, null];
        return [s, o.tBodies ? [...o.tBodies[0].rows].map((f) => [...f.cells].map((c) => c.textContent)) : o.textContent];
      })), aMedidas);
      const aFilas = fResumen().split("\n").map((s) => s.split("\t"));
      const Esperadas = (sMedida) => aFilas.filter((a) => a[0] === sMedida)
          .map((a) => [a[1], ...(sMedida === "cambio" ? [String(MuerteEn(Number(a[3]), Number(a[1])))] : []),
                       Number(a[2]).toLocaleString("en-US"), a[3]]);
      for (const sMedida of aMedidas) {
        const aEsperadas = Esperadas(sMedida);
        if (sMedida === "generaciones" || sMedida === "cambio") assert.ok(aEsperadas.length > 0);
        assert.deepEqual(oTablas[sMedida], aEsperadas.length ? aEsperadas : "This summary has no rows of this measure: it was written before they were counted, or merged with a summary that was.",
                         sMedida);
      }
      assert.equal(oTablas.muerte, null, "the deaths are the changes' column, not a table of their own");
      const iAncho = await oPestana.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(iAncho <= 360, `${iAncho} px wide`);
      assert.deepEqual(await oPestana.evaluate(() => ["general", "guardar-resumen"].filter((s) =>
        document.getElementById(s).getClientRects().length)), [], "nothing shown that needs the script");
      await oPestana.close();
    });
  }
});

describe("one chart a measure", () => {
  for (const [sQue, fPagina, fResumen] of aConResumen) {
    test(`${sQue}: the changes' chart names each one's death; the last deaths and the gains where the summary has them`, async () => {
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await CargarUrl(oPestana, fPagina());
      assert.deepEqual(oPestana.aErrores, []);
      const aFilas = fResumen().split("\n").map((s) => s.split("\t"));
      const oVisto = await oPestana.evaluate((aMedidas) => ({
        aGraficos: [...document.querySelectorAll("svg.grafico")].map((o) => o.id),
        oBarras: Object.fromEntries(aMedidas.map((s) => [s, [...document.querySelectorAll(`#grafico-${s} g.barra`)]
            .map((o) => [o.dataset.valor, o.querySelector("text.muerte")?.textContent ?? null,
                         o.getAttribute("aria-label").match(/: ([\d,]+) /)[1].replace(/,/g, ""),
                         o.getAttribute("aria-label").match(/lowest seed (\d+)$/)[1]])])),
        oFilasTabla: Object.fromEntries(aMedidas.map((s) => [s, document.querySelectorAll(`#tabla-${s} tbody tr`).length])),
        oAvisos: Object.fromEntries(aMedidas.map((s) => [s, document.getElementById("sin-filas-" + s)?.textContent ?? null])),
        aMas: aMedidas.map((s) => [s, document.querySelectorAll(`#tabla-${s} a[href*="donde="]`).length]),
      }), aMedidas);
      const aConFilas = aMedidas.filter((s) => aFilas.some((a) => a[0] === s));
      assert.deepEqual(oVisto.aGraficos, aConFilas.map((s) => "grafico-" + s));
      for (const sMedida of aMedidas) {
        const aEsperadas = aFilas.filter((a) => a[0] === sMedida).map((a) =>
          [a[1], sMedida === "cambio" ? String(MuerteEn(Number(a[3]), Number(a[1]))) : null, a[2], a[3]]);
        assert.deepEqual(oVisto.oBarras[sMedida], aEsperadas, sMedida);
        assert.equal(oVisto.oFilasTabla[sMedida], aEsperadas.length, sMedida);
        assert.equal(oVisto.oAvisos[sMedida], aEsperadas.length ? null : "This summary has no rows of this measure: it was written before they were counted, or merged with a summary that was.", sMedida);
      }
      // Each change's death is a row of the deaths with the change's count and lowest seed.
      for (const [sCambio, sMuerte, sCantidad, sPrimera] of oVisto.oBarras.cambio) {
        assert.ok(aFilas.some((a) => a[0] === "muerte" && a[1] === sMuerte && a[2] === sCantidad && a[3] === sPrimera),
                  `change ${sCambio}`);
      }
      // Each value's worlds are a link to those --donde finds in the explorer.
      assert.deepEqual(oVisto.aMas, aMedidas.map((s) => [s, oVisto.oFilasTabla[s]]));
      await oPestana.close();
    });
  }

  test("seeds 0 to 199: the bars of the last deaths and of the gains are each world's --json counted", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await CargarUrl(oPestana, aPaginas[2][1]());
    const aBarras = await oPestana.$$eval("#grafico-ultimos g.barra, #grafico-ganan g.barra", (a) => a.map((o) => [
      o.closest("svg").id.replace("grafico-", ""), o.dataset.valor,
      o.getAttribute("aria-label").match(/: ([\d,]+) /)[1].replace(/,/g, ""), o.getAttribute("aria-label").match(/(\d+)$/)[1]]));
    assert.deepEqual(aBarras, UltimosYGananDeJson(0, 199));
    // A bar opens the explorer on the worlds of its value.
    const [oPeticion] = await Promise.all([oPestana.waitForRequest((r) => /index\.html/.test(r.url())),
                                           oPestana.click('#grafico-ultimos g.barra[data-valor="3"]')]);
    assert.equal(oPeticion.url().replace(/^.*\//, ""), "index.html?donde=ultimos%3D3");
    await oPestana.close();
  });

  test("seeds 0 to 9999: the logarithmic scales' counts are whole, down to 1, under a bar of one world", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await CargarUrl(oPestana, PaginaDe("encuesta-10000", ["--resumen", "0", "9999", "--html"]));
    const oEjes = await oPestana.$$eval("svg.grafico", (a) => Object.fromEntries(a.map((o) => [o.id,
      [...o.querySelectorAll(":scope > text")].slice(0, -1).map((t) => t.textContent)])));
    // Nine of the ten last deaths' values, the ninth in one world: a scale of 1 to 1k.
    assert.deepEqual(oEjes["grafico-ultimos"], ["1", "10", "100", "1k"]);
    assert.ok(Object.values(oEjes).flat().every((s) => /^(0|[1-9][0-9.]*[kMG]?)$/.test(s)), JSON.stringify(oEjes));
    await oPestana.close();
  });

  test("a summary whose deaths are not its changes' is refused with its reason", async () => {
    // Seeds 0 to 199 with the counts of deaths in generations 9 and 11 swapped, the closing
    // row made again, as a summary that --unir would refuse.
    const aLineas = ProgramaEnBytes(["--resumen", "0", "199"]).toString("latin1").split("\n");
    const i9 = aLineas.findIndex((s) => s.startsWith("muerte\t9\t"));
    const i11 = aLineas.findIndex((s) => s.startsWith("muerte\t11\t"));
    [aLineas[i9], aLineas[i11]] = [aLineas[i9].replace(/\t\d+\t/, "\t11\t"), aLineas[i11].replace(/\t\d+\t/, "\t9\t")];
    const iFin = aLineas.findIndex((s) => s.startsWith("fin\t"));
    const sCuerpo = aLineas.slice(0, iFin).join("\n") + "\n";
    const sMal = sCuerpo + `fin\tfilas\t${iFin - 1}\t${Fnv1a(sCuerpo)}\n`;
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await oPestana.goto(PaginaConResumen("muertes-cruzadas", 0, 199, sMal));
    await oPestana.waitForFunction(() => document.getElementById("errores").textContent !== "", { timeout: 10000 });
    assert.match(await oPestana.$eval("#errores", (o) => o.textContent),
                 /the summary's deaths are not its changes': change -5 leads to death in generation 9/);
    await oPestana.close();
  });
});
