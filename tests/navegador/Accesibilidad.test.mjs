// The page for screen readers and without scripts: axe-core's findings, the text
// alternatives of the map and the chart, live regions, landmarks and headings, and the
// table the program writes for readers without scripts.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Cargar, Hallazgos, Json, Pagina, Pestana } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

describe("axe-core", () => {
  for (const iSemilla of [0, 51, 653]) {
    for (const [iAncho, iAlto, sModo] of [[1400, 1000, "light"], [360, 740, "light"],
                                          [1400, 1000, "dark"], [360, 740, "dark"]]) {
      test(`no serious or critical finding: seed ${iSemilla} at ${iAncho} x ${iAlto}, ${sModo}`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await oPestana.emulateMediaFeatures([{ name: "prefers-color-scheme", value: sModo }]);
        await Cargar(oPestana, iSemilla, "?generacion=20");
        assert.deepEqual(await Hallazgos(oPestana), []);
        // With the data tables open, an organism picked out and the tooltip shown.
        await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
        await oPestana.click("#filas tr:nth-child(4) button");
        await oPestana.focus("#mapa");
        assert.deepEqual(await Hallazgos(oPestana), []);
        await oPestana.close();
      });
    }
  }

  test("no serious or critical finding with scripts off", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await oPestana.setJavaScriptEnabled(false);
    await oPestana.goto(Pagina(0));
    await oPestana.setJavaScriptEnabled(true);  // axe itself runs as a script
    assert.deepEqual(await Hallazgos(oPestana), []);
    await oPestana.close();
  });
});

describe("screen readers", () => {
  test("the map and the chart have a text alternative and their data as tables", async () => {
    const oMundo = Json(653);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 653);
    const o = await oPestana.evaluate(() => {
      const Texto = (s) => document.getElementById(s).textContent;
      const Referidos = (e, a) => e.getAttribute(a).split(" ").map(Texto).join(" ");
      const oMapa = document.getElementById("mapa"), oGrafico = document.getElementById("grafico");
      return {
        sMapaRol: oMapa.getAttribute("role"), sMapaNombre: oMapa.getAttribute("aria-label"),
        sMapaDescripcion: Referidos(oMapa, "aria-describedby"),
        sGraficoRol: oGrafico.getAttribute("role"), sGraficoNombre: Referidos(oGrafico, "aria-labelledby"),
        sGraficoDescripcion: Referidos(oGrafico, "aria-describedby"), iGraficoTab: oGrafico.tabIndex,
        iZonas: document.querySelectorAll("#tabla-zonas tbody tr").length,
        aMateriales: [...document.querySelectorAll("#tabla-materiales tbody tr")].map((f) =>
          [...f.cells].map((c) => c.textContent)),
        iGeneraciones: document.querySelectorAll("#tabla-energias tbody tr").length,
        aEnergias: [...document.querySelectorAll("#tabla-energias tbody tr")].map((f) =>
          [...f.cells].slice(1).map((c) => c.textContent)),
      };
    });
    assert.equal(o.sMapaRol, "application");
    assert.match(o.sMapaNombre, /map/);
    assert.match(o.sMapaDescripcion, /^The field runs from -?\d/);
    assert.match(o.sMapaDescripcion, /material 72 \(inf\)/, "the non-finite value is said");
    // The chart is reached by Tab and read by its keys, which its name tells.
    assert.equal(o.sGraficoRol, "application");
    assert.equal(o.iGraficoTab, 0);
    assert.match(o.sGraficoNombre.replace(/\s+/g, " "), /^Energy by generation \(the left and right arrow keys read it out/);
    assert.match(o.sGraficoDescripcion, /^From energy 50/);
    for (const org of oMundo.organismos) {
      assert.ok(o.sGraficoDescripcion.includes(`organism ${org.id} (`), "organism " + org.id);
    }
    assert.equal(o.iZonas, 10);
    assert.equal(o.aMateriales.length, 100);
    assert.deepEqual(o.aMateriales[72].slice(0, 3), ["72", `(${oMundo.materiales[72].x}, ${oMundo.materiales[72].y})`,
                                                     oMundo.materiales[72].comportamiento]);
    assert.equal(o.aMateriales[72][4], "inf");
    assert.equal(o.iGeneraciones, oMundo.generaciones + 1);
    oMundo.organismos.forEach((org, i) => {
      const aColumna = o.aEnergias.map((f) => f[i]).filter((s) => s !== "").map(Number);
      assert.deepEqual(aColumna, org.energia, "organism " + i);
    });
    await oPestana.close();
  });

  test("live regions, landmarks and headings in order", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    const o = await oPestana.evaluate(() => ({
      sSobreviven: document.getElementById("sobreviven").closest("[aria-live]")?.getAttribute("aria-live"),
      sEleccion: document.getElementById("eleccion").getAttribute("aria-live"),
      sPunto: document.getElementById("punto").getAttribute("aria-live"),
      aEncabezados: [...document.querySelectorAll("h1, h2, h3")].map((e) => e.tagName),
      bCabecera: !!document.querySelector("body > header h1"),
      bPrincipal: !!document.querySelector("main #arriba") && !!document.querySelector("main #tabla"),
      aSinNombre: [...document.querySelectorAll("button, input, [tabindex]")].filter((e) =>
        !(e.getAttribute("aria-label") || e.labels?.length || e.textContent.trim())).map((e) => e.outerHTML),
    }));
    assert.equal(o.sSobreviven, "polite");
    assert.equal(o.sEleccion, "polite");
    assert.equal(o.sPunto, "polite");
    assert.equal(o.aEncabezados[0], "H1");
    // No level skipped: each heading at most one below the one before it.
    assert.ok(o.aEncabezados.slice(1).every((s, i) => s !== "H1" && s[1] <= Number(o.aEncabezados[i][1]) + 1),
              o.aEncabezados.join(" "));
    assert.ok(o.bCabecera && o.bPrincipal);
    assert.deepEqual(o.aSinNombre, []);
    await oPestana.close();
  });
});

describe("without scripts", () => {
  test("the organisms' table, with the cause of each death, and a line that says why the rest is missing", async () => {
    const oMundo = Json(0);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await oPestana.setJavaScriptEnabled(false);
    await oPestana.goto(Pagina(0));
    const o = await oPestana.evaluate(() => ({
      sTexto: document.body.innerText,
      aFilas: [...document.querySelectorAll("#filas tr")].map((f) => [...f.cells].map((c) => c.innerText)),
      bMapa: !!document.getElementById("arriba").getClientRects().length,
    }));
    assert.match(o.sTexto, /The map, the chart and the slider need scripts/);
    assert.equal(o.bMapa, false, "no empty panels");
    assert.equal(o.aFilas.length, 10);
    oMundo.organismos.forEach((org, i) => {
      const f = o.aFilas[i];
      assert.equal(f[0], String(i));
      org.materiales.forEach((k, j) => assert.ok(f[1 + j].startsWith(k + ": "), f[1 + j]));
      assert.equal(f[6], (org.cambio > 0 ? "+" : "\u2212") + Math.abs(org.cambio));
      assert.equal(f[7], String(org.muerte));
      assert.match(f[8], new RegExp(`^energy ${org.energia[org.muerte]} at generation ${org.muerte}, `));
    });
    await oPestana.close();
  });
});
