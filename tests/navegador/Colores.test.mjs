// Colour on the page: the organisms' palette stays distinct in normal vision and under
// simulated protan, deutan and tritan vision (Machado et al. 2009, severity 1, on linear
// sRGB; CIE76 differences in CIELAB under D65), contrast of text, marks and lines, the
// organisms told apart by more than colour, equal lines apart, non-finite values marked.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Cargar, Json, Pestana } from "./Apoyo.mjs";
import * as C from "./Color.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

const BLANCO = [255, 255, 255];

// "rgb(r, g, b)" as the browser gives a computed colour.
function DeRgb(s) {
  const a = s.match(/\d+(\.\d+)?/g).map(Number);
  return a.slice(0, 3);
}

// The smallest CIE76 difference between two of the colours, over the four visions.
function MenorDiferencia(aColores) {
  let fMenor = Infinity;
  for (const sVision of [null, "protan", "deutan", "tritan"]) {
    const aLabs = aColores.map((s) => C.Lab(C.Simular(C.DeHex(s), sVision)));
    for (let i = 0; i < aLabs.length; ++i) {
      for (let j = i + 1; j < aLabs.length; ++j) fMenor = Math.min(fMenor, C.DeltaE76(aLabs[i], aLabs[j]));
    }
  }
  return fMenor;
}

describe("dark mode", () => {
  test("the palette keeps its distances, and its lines and marks 3:1 on the ground they are drawn on", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await oPestana.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
    await Cargar(oPestana, 0);
    const o = await oPestana.evaluate(() => ({
      aPaleta: COLORES,
      aLineas: [...document.querySelectorAll("#grafico polyline.energia")].map((e) => e.getAttribute("stroke")),
      aCortas: [...document.querySelectorAll("#grafico-corto polyline.energia")].map((e) => e.getAttribute("stroke")),
      sFondoPagina: getComputedStyle(document.body).backgroundColor,
      sFondoGrafico: getComputedStyle(document.getElementById("grafico")).backgroundColor,
      sFondoMarco: getComputedStyle(document.getElementById("marco")).backgroundColor,
      sFondoCorto: getComputedStyle(document.getElementById("grafico-corto")).backgroundColor,
      sTextoGrafico: getComputedStyle(document.querySelector("#grafico text")).fill,
    }));
    assert.deepEqual(o.aLineas, o.aPaleta);
    assert.deepEqual(o.aCortas, o.aPaleta, "the chart in the run's bar");
    assert.ok(C.Contraste(DeRgb(o.sFondoPagina), BLANCO) > 10, `the page is dark: ${o.sFondoPagina}`);
    const fMenor = MenorDiferencia(o.aPaleta);
    assert.ok(fMenor >= 20, `smallest difference ${fMenor.toFixed(2)}`);
    for (const sFondo of [o.sFondoGrafico, o.sFondoMarco, o.sFondoCorto]) {
      for (const s of o.aPaleta) {
        const f = C.Contraste(C.DeHex(s), DeRgb(sFondo));
        assert.ok(f >= 3, `${s} on ${sFondo}: ${f.toFixed(2)}`);
      }
    }
    assert.ok(C.Contraste(DeRgb(o.sTextoGrafico), DeRgb(o.sFondoGrafico)) >= 4.5, o.sTextoGrafico);
    await oPestana.close();
  });
});

describe("the organisms' palette", () => {
  let aPaleta;
  before(async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    aPaleta = await oPestana.evaluate(() => COLORES);
    // The colours the page draws with are the palette's.
    const aLineas = await oPestana.$$eval("#grafico polyline.energia", (a) => a.map((o) => o.getAttribute("stroke")));
    assert.deepEqual(aLineas, aPaleta);
    await oPestana.close();
  });

  test("every two colours differ by at least 20 (CIE76) in all four visions", () => {
    assert.equal(aPaleta.length, 10);
    const aInforme = [];
    for (const sVision of [null, "protan", "deutan", "tritan"]) {
      const aLabs = aPaleta.map((s) => C.Lab(C.Simular(C.DeHex(s), sVision)));
      let f76 = Infinity, f2000 = Infinity, sPar = "";
      for (let i = 0; i < aLabs.length; ++i) {
        for (let j = i + 1; j < aLabs.length; ++j) {
          const d = C.DeltaE76(aLabs[i], aLabs[j]);
          if (d < f76) { f76 = d; sPar = `${i} and ${j}`; }
          f2000 = Math.min(f2000, C.DeltaE2000(aLabs[i], aLabs[j]));
          assert.ok(d >= 20, `${sVision || "normal"}: organisms ${i} and ${j} differ by ${d.toFixed(2)}`);
        }
      }
      aInforme.push(`${sVision || "normal"} ${f76.toFixed(2)} (${sPar}), CIEDE2000 ${f2000.toFixed(2)}`);
    }
    console.log("smallest CIE76 difference: " + aInforme.join("; "));
  });

  test("the simulation and the differences are the published ones", () => {
    // The former palette's figures: deutan organisms 0 and 1, protan 1 and 4.
    const Diferencia = (a, b, v) => C.DeltaE76(C.Lab(C.Simular(C.DeHex(a), v)), C.Lab(C.Simular(C.DeHex(b), v)));
    assert.equal(Diferencia("#e6194b", "#3cb44b", "deutan").toFixed(1), "8.9");
    assert.equal(Diferencia("#3cb44b", "#f58231", "protan").toFixed(1), "7.9");
    // CIEDE2000: the first pairs of Sharma, Wu and Dalal's test data.
    assert.equal(C.DeltaE2000([50, 2.6772, -79.7751], [50, 0, -82.7485]).toFixed(4), "2.0425");
    assert.equal(C.DeltaE2000([50, -1, 2], [50, 0, 0]).toFixed(4), "2.3669");
    assert.equal(C.Contraste(C.DeHex("#ffe119"), BLANCO).toFixed(2), "1.31");
  });

  test("lines and marks at least 3:1 on white", () => {
    for (const [i, s] of aPaleta.entries()) {
      const f = C.Contraste(C.DeHex(s), BLANCO);
      assert.ok(f >= 3, `organism ${i}: ${s} is ${f.toFixed(2)}:1`);
    }
  });
});

describe("contrast", () => {
  test("text at least 4.5:1, the map's marks 3:1 on any field colour", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0, "?generacion=20");
    const o = await oPestana.evaluate(() => {
      const Estilo = (e) => getComputedStyle(e);
      return {
        aCifras: [...document.querySelectorAll("#capa .cifra")].map((e) => [e.getAttribute("fill"),
          e.previousSibling.getAttribute("fill")]),
        aTextosDelGrafico: [...document.querySelectorAll("#grafico text")].map((e) => Estilo(e).fill),
        aNumeros: [...document.querySelectorAll(".zona-numero")].map((e) => [Estilo(e).fill, Estilo(e).stroke]),
        aMuertas: [...document.querySelectorAll("#filas tr.muerto td")].map((e) =>
          [Estilo(e).color, Estilo(e.closest("tr")).backgroundColor]),
        aHalo: [Estilo(document.querySelector("#capa .halo")).stroke,
                Estilo(document.querySelector("#capa path.material")).stroke],
      };
    });
    // The organism's number on its mark, in the ink that reads on the mark's colour.
    assert.equal(o.aCifras.length, 50);
    for (const [sTinta, sFondo] of o.aCifras) {
      const f = C.Contraste(C.DeHex(sTinta.length === 4 ? sTinta.replace(/(\w)/g, "$1$1") : sTinta), C.DeHex(sFondo));
      assert.ok(f >= 4.5, `${sTinta} on ${sFondo}: ${f.toFixed(2)}`);
    }
    for (const s of o.aTextosDelGrafico) assert.ok(C.Contraste(DeRgb(s), BLANCO) >= 4.5, s);
    for (const [sTinta, sBorde] of o.aNumeros) assert.ok(C.Contraste(DeRgb(sTinta), DeRgb(sBorde)) >= 4.5);
    assert.ok(o.aMuertas.length > 0);
    for (const [sTinta, sFondo] of o.aMuertas) {
      assert.ok(C.Contraste(DeRgb(sTinta), DeRgb(sFondo)) >= 4.5, `dead row ${sTinta} on ${sFondo}`);
    }
    // A mark's white halo and dark outline: against any colour the field may have, one of
    // them stands at least 3:1 from it. The worst colour lies where both are equal, found
    // over the grey axis of luminance, which is all that contrast depends on.
    const [lHalo, lBorde] = o.aHalo.map((s) => C.Luminancia(DeRgb(s)));
    let fPeor = Infinity;
    for (let l = 0; l <= 1; l += 0.0005) {
      fPeor = Math.min(fPeor, Math.max((Math.max(l, lHalo) + 0.05) / (Math.min(l, lHalo) + 0.05),
                                       (Math.max(l, lBorde) + 0.05) / (Math.min(l, lBorde) + 0.05)));
    }
    assert.ok(fPeor >= 3, `the worst field colour stands ${fPeor.toFixed(2)}:1 from the mark`);
    await oPestana.close();
  });
});

describe("told apart by more than colour", () => {
  test("numbers on the marks, at the lines' ends and in the legend", async () => {
    const oMundo = Json(0);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    const o = await oPestana.evaluate(() => ({
      aCifras: [...document.querySelectorAll("#capa .cifra")].map((e) =>
        [Number(e.previousSibling.dataset.id), e.textContent]),
      aFinales: [...document.querySelectorAll("#grafico text.final")].map((e) => e.textContent),
      aLeyenda: [...document.querySelectorAll("#leyenda-grafico button")].map((e) => e.textContent),
    }));
    for (const [id, s] of o.aCifras) assert.equal(s, String(oMundo.materiales[id].organismo));
    const aNombrados = o.aFinales.flatMap((s) => s.split(", ").map(Number)).sort((a, b) => a - b);
    assert.deepEqual(aNombrados, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
    // Each group of equal lines ends in one label: seed 0's change -1 is organisms 1, 5, 7, 8.
    assert.ok(o.aFinales.includes("1, 5, 7, 8"), o.aFinales.join(" | "));
    assert.deepEqual(o.aLeyenda.map((s) => s.split(":")[0]), ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]);
    await oPestana.close();
  });

  test("lines of equal energies lie further apart than their width", async () => {
    const oMundo = Json(0);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    const aLineas = await oPestana.$$eval("#grafico polyline.energia", (a) => a.map((o) => ({
      aY: [...o.points].map((p) => p.y), fAncho: parseFloat(getComputedStyle(o).strokeWidth) })));
    let iPares = 0;
    for (let i = 0; i < 10; ++i) {
      for (let j = i + 1; j < 10; ++j) {
        const n = Math.min(oMundo.organismos[i].energia.length, oMundo.organismos[j].energia.length);
        for (let g = 0; g < n; ++g) {
          if (oMundo.organismos[i].energia[g] !== oMundo.organismos[j].energia[g] || g === 0) continue;
          ++iPares;
          const d = Math.abs(aLineas[i].aY[g] - aLineas[j].aY[g]);
          assert.ok(d > aLineas[i].fAncho, `organisms ${i} and ${j} at generation ${g}: ${d} apart`);
        }
      }
    }
    assert.ok(iPares > 100, "seed 0 has lines of equal energies");  // four at -1, two at -3, two at +3
    await oPestana.close();
  });
});

describe("values that are not finite", () => {
  for (const [iSemilla, iMaterial, sValor] of [[653, 72, "inf"], [5652404, 11, "nan"]]) {
    test(`seed ${iSemilla}: material ${iMaterial}'s ${sValor} marked on the map and in the table`, async () => {
      const oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla);
      const o = await oPestana.evaluate((iMaterial) => {
        const oMarca = document.querySelector(`#capa path.material[data-id="${iMaterial}"]`).getBBox();
        return {
          aAnillos: [...document.querySelectorAll("#capa circle.no-finito-marca")].map((e) =>
            [Number(e.getAttribute("cx")), Number(e.getAttribute("cy"))]),
          oCentro: [oMarca.x + oMarca.width / 2, oMarca.y + oMarca.height / 2],
          aCeldas: [...document.querySelectorAll("#filas .no-finito")].map((e) => e.parentNode.textContent),
          sLeyenda: document.getElementById("leyenda").textContent,
        };
      }, iMaterial);
      const aNoFinitos = oMundo.materiales.filter((m) => typeof m.respuesta === "string");
      assert.equal(o.aAnillos.length, aNoFinitos.length);
      assert.ok(o.aAnillos.some(([x, y]) => Math.abs(x - o.oCentro[0]) < 1 && Math.abs(y - o.oCentro[1]) < 1.5),
                JSON.stringify(o));
      const m = oMundo.materiales[iMaterial];
      if (m.organismo !== null) {
        assert.ok(o.aCeldas.some((s) => s.startsWith(iMaterial + ": ") && s.endsWith("value " + sValor)), o.aCeldas.join());
      }
      assert.equal(o.aCeldas.length, aNoFinitos.filter((n) => n.organismo !== null).length);
      assert.match(o.sLeyenda, /ringed: its behaviour's value there is inf, −inf or nan/);
      await oPestana.close();
    });
  }
});

describe("the map's keyboard cursor and the non-finite rings", () => {
  for (const [iAncho, iAlto] of [[360, 740], [1400, 1000]]) {
    test(`at ${iAncho} px the cursor is a white and a dark ring, one of which shows on any field`, async () => {
      const oPestana = await Pestana(oNavegador, iAncho, iAlto);
      await Cargar(oPestana, 653);  // material 72's value is inf
      for (let i = 0; i < 60 && await oPestana.evaluate(() => document.activeElement.id) !== "mapa"; ++i) {
        await oPestana.keyboard.press("Tab");
      }
      await oPestana.keyboard.press("ArrowLeft");
      const o = await oPestana.evaluate(() => {
        const Trazo = (s) => {
          const e = document.querySelector("#cursor ." + s);
          return { sColor: getComputedStyle(e).stroke, fLado: e.getBoundingClientRect().width };
        };
        return { oHalo: Trazo("cursor-halo"), oTrazo: Trazo("cursor-trazo"),
                 aHalos: [...document.querySelectorAll("#capa circle.no-finito-halo")].map((e) => getComputedStyle(e).stroke),
                 iAnillos: document.querySelectorAll("#capa circle.no-finito-marca").length };
      });
      // Against white and a dark ink 9:1 or more apart, any colour stands 3:1 from one of them.
      assert.ok(C.Contraste(DeRgb(o.oHalo.sColor), DeRgb(o.oTrazo.sColor)) >= 9, JSON.stringify(o));
      assert.ok(o.oTrazo.fLado >= 8, `the cursor is ${o.oTrazo.fLado} px wide`);
      assert.ok(o.iAnillos > 0);
      assert.equal(o.aHalos.length, o.iAnillos, "each ring over a white one");
      assert.ok(o.aHalos.every((s) => s === "rgb(255, 255, 255)"));
      await oPestana.close();
    });
  }
});
