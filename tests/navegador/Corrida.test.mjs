// The run played, paused and stepped, by pointer and keyboard; its controls in view with
// the map on one column; the time line of its deaths and the count of the living.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Cargar, Json, Pestana } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

async function Estado(oPestana) {
  return oPestana.evaluate(() => ({
    g: Number(document.getElementById("generacion").value),
    sUrl: location.search,
    sCuantas: document.getElementById("cuantas").textContent,
    sJugar: document.getElementById("jugar").textContent.trim(),
  }));
}

// Waits until the slider shows at least generation g.
async function HastaGeneracion(oPestana, g) {
  await oPestana.waitForFunction((g) => Number(document.getElementById("generacion").value) >= g,
                                 { timeout: 8000 }, g);
}

// The boxes of the map's field and of the run's controls, and the window's height.
async function Cajas(oPestana) {
  return oPestana.evaluate(() => {
    const Caja = (s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { t: r.top, b: r.bottom, l: r.left, r: r.right };
    };
    // The chart's mark of the generation shown, and where each line of the chart in the bar
    // stands at that generation: a line's point g, across the same pixels.
    const g = Number(document.getElementById("generacion").value);
    const oAhora = document.getElementById("ahora-corto");
    const aEnG = [...document.querySelectorAll("#grafico-corto polyline")].filter((o) => o.points.length > g)
        .map((o) => o.points.getItem(g).matrixTransform(o.getScreenCTM()).x);
    return { oMapa: Caja("#capa"), oBarra: Caja("#corrida"), aControles: ["#jugar", "#atras", "#adelante", "#generacion"].map(Caja),
             oAhora: Caja("#ahora-corto"), g, fAhora: oAhora.getBoundingClientRect().left + oAhora.getBoundingClientRect().width / 2,
             aEnG, iAlto: innerHeight, iAncho: document.documentElement.clientWidth };
  });
}

function EnVentana(c, o) {
  return c.t >= 0 && c.b <= o.iAlto && c.l >= 0 && c.r <= o.iAncho;
}

describe("play, pause and step", () => {
  test("play advances the slider and the address; pause stops; each step moves by one", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0, "?generacion=3");
    await oPestana.select("#velocidad", "10");
    await oPestana.click("#jugar");
    await HastaGeneracion(oPestana, 6);
    await oPestana.click("#jugar");
    const o = await Estado(oPestana);
    assert.equal(o.sJugar, "\u25b6\ufe0e Play", "paused, the button offers to play again");
    assert.ok(o.g >= 6 && o.g < 51, JSON.stringify(o));
    assert.equal(o.sUrl, `?generacion=${o.g}`);
    assert.equal(o.sCuantas, String(o.g));
    await new Promise((r) => setTimeout(r, 400));
    assert.equal((await Estado(oPestana)).g, o.g, "paused, it stays");
    await oPestana.click("#adelante");
    assert.equal((await Estado(oPestana)).g, o.g + 1);
    await oPestana.click("#atras");
    await oPestana.click("#atras");
    const p = await Estado(oPestana);
    assert.equal(p.g, o.g - 1);
    assert.equal(p.sUrl, `?generacion=${o.g - 1}`);
    assert.deepEqual(oPestana.aErrores, []);
    await oPestana.close();
  });

  test("it stops at the last generation, and plays again from the first", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0, "?generacion=48");
    await oPestana.select("#velocidad", "10");
    await oPestana.click("#jugar");
    await HastaGeneracion(oPestana, 51);
    await new Promise((r) => setTimeout(r, 300));
    let o = await Estado(oPestana);
    assert.equal(o.g, 51);
    assert.equal(o.sJugar, "\u25b6\ufe0e Play");
    await oPestana.click("#adelante");
    assert.equal((await Estado(oPestana)).g, 51, "no step past the last");
    await oPestana.click("#jugar");
    await oPestana.click("#jugar");
    o = await Estado(oPestana);
    assert.ok(o.g <= 1, `played again from the start: ${o.g}`);
    await oPestana.click("#atras");
    await oPestana.click("#atras");
    assert.equal((await Estado(oPestana)).g, 0, "no step before the first");
    await oPestana.close();
  });

  test("by keyboard: Space plays and pauses, \",\" and \".\" step; the buttons have names", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0, "?generacion=10");
    await oPestana.keyboard.press(".");
    await oPestana.keyboard.press(".");
    assert.equal((await Estado(oPestana)).g, 12);
    await oPestana.keyboard.press(",");
    assert.equal((await Estado(oPestana)).g, 11);
    await oPestana.select("#velocidad", "10");
    await oPestana.$eval("#velocidad", (o) => o.blur());
    await oPestana.keyboard.press("Space");
    await HastaGeneracion(oPestana, 13);
    await oPestana.keyboard.press("Space");
    const g = (await Estado(oPestana)).g;
    await new Promise((r) => setTimeout(r, 400));
    assert.equal((await Estado(oPestana)).g, g);
    assert.equal(await oPestana.evaluate(() => scrollY), 0, "Space did not scroll the page");
    // Enter on the focused play button.
    await oPestana.focus("#jugar");
    await oPestana.keyboard.press("Enter");
    await HastaGeneracion(oPestana, g + 1);
    await oPestana.keyboard.press("Enter");
    const aNombres = await oPestana.$$eval("#corrida button, #corrida select, #corrida input", (a) =>
      a.map((o) => o.getAttribute("aria-label") || o.labels?.[0]?.textContent.trim() || o.textContent.trim()));
    assert.deepEqual(aNombres.slice(0, 3), ["One generation back", "\u25b6\ufe0e Play", "One generation forward"]);
    assert.equal(aNombres[3], "Speed");
    assert.match(aNombres[4], /^Generations run:/);
    await oPestana.close();
  });
});

describe("the controls and the chart with the map on one column", () => {
  for (const [iAncho, iAlto] of [[360, 740], [768, 1024], [390, 844]]) {
    test(`at ${iAncho} x ${iAlto}, while playing, the map, its controls and the chart's mark of the generation are in view`, async () => {
      const oPestana = await Pestana(oNavegador, iAncho, iAlto);
      await Cargar(oPestana, 653);
      // From the top of the page, and from where the card's head is low in the window.
      for (const fArriba of [null, 0.45]) {
        if (fArriba !== null) {
          await oPestana.$eval("#izquierda", (o, f) => {
            scrollBy(0, o.getBoundingClientRect().top - innerHeight * f);
          }, fArriba);
        }
        await oPestana.click("#jugar");
        // Twice while it plays: the mark follows the generation shown.
        for (const g of [1, 3]) {
          await HastaGeneracion(oPestana, g);
          const o = await Cajas(oPestana);
          assert.ok(EnVentana(o.oMapa, o), `the map: ${JSON.stringify(o)}`);
          o.aControles.forEach((c) => assert.ok(EnVentana(c, o), `a control: ${JSON.stringify(o)}`));
          assert.ok(o.oBarra.t >= o.oMapa.b || o.oBarra.b <= o.oMapa.t, `the bar over the map: ${JSON.stringify(o)}`);
          assert.ok(EnVentana(o.oAhora, o) && o.oAhora.b - o.oAhora.t > 20, `the chart's mark: ${JSON.stringify(o)}`);
          assert.ok(o.aEnG.length > 0);
          o.aEnG.forEach((x) => assert.ok(Math.abs(x - o.fAhora) < 1, `the mark at generation ${o.g}: ${JSON.stringify(o)}`));
        }
        await oPestana.click("#jugar");
      }
      // A tap on the chart in the bar shows the generation there.
      const oTocar = await oPestana.evaluate(() => {
        const o = document.querySelector("#grafico-corto polyline");
        const p = o.points.getItem(7).matrixTransform(o.getScreenCTM());
        return { x: p.x, y: document.getElementById("grafico-corto").getBoundingClientRect().top + 10 };
      });
      await oPestana.mouse.click(oTocar.x, oTocar.y);
      assert.equal((await Estado(oPestana)).g, 7);
      // Scrolled so that the map's top is in the window's upper half, the bar sticks to the
      // window's foot while the card is on screen.
      await oPestana.$eval("#izquierda", (o) => scrollBy(0, o.getBoundingClientRect().top - innerHeight * 0.6));
      const o = await Cajas(oPestana);
      o.aControles.forEach((c) => assert.ok(EnVentana(c, o), `a control: ${JSON.stringify(o)}`));
      await oPestana.close();
    });
  }
});

describe("the time line", () => {
  for (const iSemilla of [0, 51, 653]) {
    test(`seed ${iSemilla}: its events are the deaths of --json, the current one marked`, async () => {
      const oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla);
      const aEventos = await oPestana.$$eval("#linea li", (a) => a.map((o) => o.textContent));
      const aVistas = [];
      for (const s of aEventos) {
        const g = Number(s.match(/^Generation (\d+)/)[1]);
        for (const m of s.matchAll(/organism (\d+)(, (the|one of the) last survivors?,)? dies at energy (-?\d+), (above|below) (\d+)/g)) {
          aVistas.push([Number(m[1]), g, Number(m[4]), Boolean(m[2]), m[5] + " " + m[6]]);
        }
      }
      const aEsperadas = oMundo.organismos.map((o) => [o.id, o.muerte, o.energia[o.muerte],
                                                        o.muerte === oMundo.generaciones,
                                                        o.energia[o.muerte] > oMundo.numeros.energia_maxima
                                                            ? "above " + oMundo.numeros.energia_maxima
                                                            : "below " + oMundo.numeros.energia_minima]);
      const Orden = (a, b) => a[1] - b[1] || a[0] - b[0];
      assert.deepEqual(aVistas.sort(Orden), aEsperadas.sort(Orden));
      const aGeneraciones = aEventos.map((s) => Number(s.match(/^Generation (\d+)/)[1]));
      assert.deepEqual(aGeneraciones, [...new Set(aEsperadas.map((a) => a[1]))].sort((a, b) => a - b),
                       "one event a generation, in order");
      // The current event is the last at or before the generation shown; each count of the
      // living is the survivors' of that generation.
      for (const g of [0, aGeneraciones[0], aGeneraciones[0] + 1, oMundo.generaciones]) {
        await oPestana.$eval("#generacion", (o, g) => {
          o.value = g;
          o.dispatchEvent(new Event("input"));
        }, g);
        const o = await oPestana.evaluate(() => ({
          aActual: [...document.querySelectorAll("#linea li[aria-current]")].map((e) => Number(e.dataset.generacion)),
          sVivos: document.getElementById("vivos").textContent,
        }));
        const aAntes = aGeneraciones.filter((h) => h <= g);
        assert.deepEqual(o.aActual, aAntes.length ? [aAntes[aAntes.length - 1]] : [], `generation ${g}`);
        assert.equal(o.sVivos, `${oMundo.sobreviven[g].length} of ${oMundo.organismos.length} alive`);
      }
      // An event's button shows its generation.
      await oPestana.click("#linea li:nth-child(2) button");
      assert.equal((await Estado(oPestana)).g, aGeneraciones[1]);
      await oPestana.close();
    });
  }
});
