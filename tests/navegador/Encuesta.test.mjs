// The page of a survey (mundo-semilla --resumen ... --html, --unir ... --html) for every
// reader: axe-core's findings at a desktop's and a phone's width, with the logarithmic
// scales on, a bar focused and the summary's text open; and the keyboard's way through
// the bars, each of which says its count, share and lowest seed.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Abrir, CargarUrl, Hallazgos, PaginaDe, Pestana } from "./Apoyo.mjs";

const sAtlas = path.join(path.dirname(new URL(import.meta.url).pathname), "../../docs/atlas.tsv");

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

const aPaginas = [
  ["seeds 0 to 99999", () => PaginaDe("encuesta", ["--resumen", "0", "99999", "--html"])],
  ["the atlas", () => PaginaDe("atlas", ["--unir", sAtlas, "--html"])],
];

describe("axe-core on the page of a survey", () => {
  for (const [sQue, fPagina] of aPaginas) {
    for (const [iAncho, iAlto] of [[1400, 1000], [360, 740]]) {
      test(`no serious or critical finding: ${sQue} at ${iAncho} x ${iAlto}`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await CargarUrl(oPestana, fPagina() + "?escala=log");
        assert.deepEqual(oPestana.aErrores, []);
        assert.deepEqual(oPestana.aFuera, [], "nothing is fetched from anywhere");
        assert.deepEqual(await Hallazgos(oPestana), []);
        // The summary's text open, a bar focused and its tooltip shown.
        await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
        await oPestana.$eval("#grafico-muerte g.barra", (o) => o.focus());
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
    assert.match(aVistos[13], /^\u22125 energy per generation: 42,266 organisms, 4.23 %; lowest seed 2/);
    // Space on the box redraws the chart on a logarithmic scale, and again on a linear one.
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
    const oLineal = await Grafico();
    assert.match(oLineal.sEje, /; counts on a linear scale$/);
    Cerca(Alturas(oLineal.aBarras).slice(1), Partes(oLineal.aBarras).slice(1));
    await oPestana.focus("#log-generaciones");
    await oPestana.keyboard.press("Space");
    const oLog = await Grafico();
    assert.match(oLog.sEje, /; counts on a logarithmic scale$/);
    // Equal ratios of counts are equal steps of height, whatever the scale's foot.
    const [b8, b3680, b96312] = oLog.aBarras;
    Cerca([(b3680.fAlto - b8.fAlto) / (b96312.fAlto - b3680.fAlto)],
          [Math.log(b3680.iCantidad / b8.iCantidad) / Math.log(b96312.iCantidad / b3680.iCantidad)]);
    await oPestana.keyboard.press("Space");
    assert.deepEqual(await Grafico(), oLineal);
    await oPestana.close();
  });
});
