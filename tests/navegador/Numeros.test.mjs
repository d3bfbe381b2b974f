// Numbers on the page as the JSON writes them (the shortest decimal that reads back as
// the float32, "-0" for negative zero), and each organism's cause of death.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import fs from "node:fs";
import path from "node:path";
import { Abrir, CARPETA, Cargar, CargarUrl, Json, Pagina, Pestana, Programa } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

// Each material's stimulus and value as the JSON's text has them, negative zero as the
// page shows it.
function TextosDelJson(iSemilla) {
  const sJson = Programa([String(iSemilla), "--json"]);
  const aTextos = [...sJson.matchAll(/"estimulo":("[^"]*"|[^,}]*),"respuesta":("[^"]*"|[^,}]*)/g)];
  assert.equal(aTextos.length, 100);
  const Limpio = (s) => (s === "-0.0" ? "-0" : s.replace(/"/g, ""));
  return aTextos.map((a) => [Limpio(a[1]), Limpio(a[2])]);
}

describe("numbers", () => {
  for (const iSemilla of [0, 653, 9263, 5652404]) {
    test(`seed ${iSemilla}: every stimulus and value as the JSON writes it`, async () => {
      const aEsperados = TextosDelJson(iSemilla), oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla);
      const o = await oPestana.evaluate(() => ({
        aTabla: [...document.querySelectorAll("#tabla-materiales tbody tr")].map((f) =>
          [f.cells[3].textContent, f.cells[4].textContent]),
        aFilas: [...document.querySelectorAll("#filas td:not(.numero):not(.causa)")].map((c) => c.textContent),
        aAyudas: oMundo.materiales.map((m) => TextoMaterial(m).split("\n").slice(2, 4)
            .map((s) => s.replace(/^\w+ +/, ""))),
      }));
      assert.deepEqual(o.aTabla, aEsperados, "the data table");
      assert.deepEqual(o.aAyudas, aEsperados, "the tooltips");
      // The organisms' table that the program writes: "material: stimulus reaction".
      const aCeldas = oMundo.organismos.flatMap((org) => org.materiales.map((k) => {
        const m = oMundo.materiales[k];
        return k + ": " + aEsperados[k][0] + "\u00a0" + (m.reaccion > 0 ? "+1" : "\u22121") +
               (typeof m.respuesta === "string" ? " value " + m.respuesta : "");
      }));
      assert.deepEqual(o.aFilas, aCeldas);
      await oPestana.close();
    });
  }

  test("seed 653's 66736812032 and seed 0's negative zero as the JSON has them", async () => {
    assert.ok(TextosDelJson(653).some((a) => a[0] === "66736812032"));
    // Material 23's value in seed 0.
    assert.deepEqual(TextosDelJson(0).flatMap((a, i) => (a[1] === "-0" ? [i] : [])), [23]);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    assert.deepEqual(await oPestana.evaluate(() => [Texto(-0), Texto(0), Texto(Math.fround(66736812032)),
                                                    Texto(Math.fround(7.056406e-7)), Texto(NaN), Texto(-Infinity)]),
                     ["-0", "0", "66736812032", "7.056406e-07", "nan", "-inf"]);
    await oPestana.close();
  });
});

describe("why each organism dies", () => {
  const aPalabras = ["no", "one", "two", "three", "four", "five"];
  // Seed 21 has every change from -5 to +5.
  for (const iSemilla of [0, 21, 653, 5652404]) {
    test(`seed ${iSemilla}: the row says it in one line`, async () => {
      const oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla);
      const aCausas = await oPestana.$$eval("#filas td.causa", (a) => a.map((c) => c.textContent));
      oMundo.organismos.forEach((o, i) => {
        const e = o.energia[o.muerte], iMas = o.materiales.filter((k) => oMundo.materiales[k].reaccion > 0).length;
        const sReacciones = iMas === 5 ? "all five materials react +1" : iMas === 0 ? "all five materials react \u22121"
            : `${aPalabras[iMas]} material${iMas > 1 ? "s react" : " reacts"} +1 and ${aPalabras[5 - iMas]} \u22121`;
        const sCambio = (o.cambio > 0 ? "+" : "\u2212") + Math.abs(o.cambio);
        assert.equal(aCausas[i], `energy ${e} at generation ${o.muerte}, ${e > 100 ? "above 100" : "below 10"}: ` +
                                 `${sReacciones}, ${sCambio} each generation`);
      });
      if (iSemilla === 21) {
        assert.deepEqual(oMundo.organismos.map((o) => o.cambio).sort((a, b) => a - b),
                         [-5, -3, -3, -1, -1, 1, 1, 1, 3, 5]);
      }
      if (iSemilla === 0) {
        assert.equal(aCausas[6], "energy 105 at generation 11, above 100: all five materials react +1, +5 each generation");
      }
      await oPestana.close();
    });
  }
});

// The map's side, the chart's bound lines with their labels and the summaries' words, as
// the page at sUrl draws them.
async function NumerosDibujados(sUrl) {
  const oPestana = await Pestana(oNavegador, 1400, 1000);
  await CargarUrl(oPestana, sUrl);
  const o = await oPestana.evaluate(() => {
    const oLienzo = document.getElementById("lienzo");
    const aCotas = [...document.querySelectorAll("#grafico line.cota")].map((l) => Number(l.getAttribute("y1")));
    const aTextos = [...document.querySelectorAll("#grafico text")].filter((t) => /^bound /.test(t.textContent))
        .map((t) => ({ sTexto: t.textContent, y: Number(t.getAttribute("y")) }));
    return { iAncho: oLienzo.width, iAlto: oLienzo.height, aCotas, aTextos,
             sVista: document.getElementById("capa").getAttribute("viewBox"),
             sResumen: document.getElementById("resumen-mapa").textContent,
             sGrafico: document.getElementById("resumen-grafico").textContent };
  });
  assert.deepEqual(oPestana.aErrores, []);
  await oPestana.close();
  return o;
}

// The lower bound's line below the upper's, each label on the side away from the other.
function ComprobarCotas(o, oNumeros) {
  assert.deepEqual(o.aTextos.map((t) => t.sTexto),
                   [`bound ${oNumeros.energia_minima}`, `bound ${oNumeros.energia_maxima}`]);
  assert.ok(o.aCotas[0] > o.aCotas[1], "the lower bound lower");
  assert.ok(o.aTextos[0].y > o.aCotas[0], "the lower bound's label under its line");
  assert.ok(o.aTextos[1].y < o.aCotas[1], "the upper bound's label over its line");
  assert.match(o.sGrafico, new RegExp(`^From energy ${oNumeros.energia_inicial}, .* leaves the bounds ` +
                                      `${oNumeros.energia_minima} to ${oNumeros.energia_maxima}: `));
}

describe("the world's numbers, as the JSON gives them", () => {
  test("seed 0: the map's side and the chart's bounds", async () => {
    const oNumeros = Json(0).numeros, iLado = oNumeros.lado_campo;
    const o = await NumerosDibujados(Pagina(0));
    assert.deepEqual([o.iAncho, o.iAlto, o.sVista], [iLado, iLado, `0 0 ${iLado} ${iLado}`]);
    assert.match(o.sResumen, new RegExp(` over its ${iLado} \u00d7 ${iLado} points, `));
    ComprobarCotas(o, oNumeros);
  });

  test("seed 0 with other energies: the page draws the ones its JSON carries", async () => {
    const oNumeros = { ...Json(0).numeros, energia_inicial: 45, energia_minima: 20, energia_maxima: 80 };
    const sPagina = Programa(["0", "--html"]).replace(/"numeros":\{[^}]*\}/, `"numeros":${JSON.stringify(oNumeros)}`);
    assert.ok(sPagina.includes('"energia_maxima":80'));
    const sRuta = path.join(CARPETA, "otros-numeros.html");
    fs.writeFileSync(sRuta, sPagina);
    ComprobarCotas(await NumerosDibujados("file://" + sRuta), oNumeros);
  });
});
