// The page's layout on a phone and on a desktop, its tooltip inside the window, and touch.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Ayuda, Cargar, PixelDelPunto, Pestana } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

describe("layout", () => {
  const aTamanos = [[360, 740], [390, 844], [800, 600], [1000, 800], [1280, 720], [1400, 1000]];
  for (const iSemilla of [0, 51, 653]) {
    for (const [iAncho, iAlto] of aTamanos) {
      test(`seed ${iSemilla} at ${iAncho} x ${iAlto}: nothing wider than the window`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await Cargar(oPestana, iSemilla);
        // With the data tables open too.
        await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
        const o = await oPestana.evaluate(() => {
          const aAnchos = [...document.querySelectorAll("body *")]
              .filter((e) => e.getClientRects().length && !e.closest(".solo-lectores, #ayuda"))
              .filter((e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)
              .map((e) => e.tagName + "#" + e.id + "." + e.className);
          return { iDocumento: document.documentElement.scrollWidth,
                   iVentana: document.documentElement.clientWidth, aAnchos };
        });
        assert.ok(o.iDocumento <= o.iVentana, `document ${o.iDocumento} px wide`);
        assert.deepEqual(o.aAnchos, []);
        assert.deepEqual(oPestana.aErrores, []);
        assert.deepEqual(oPestana.aFuera, [], "the page asked for something outside itself");
        await oPestana.close();
      });
    }
  }

  test("no width from 360 to 1600 pixels scrolls sideways", async () => {
    for (const iSemilla of [0, 51, 653]) {
      const oPestana = await Pestana(oNavegador, 1400, 900);
      await Cargar(oPestana, iSemilla);
      await oPestana.$$eval("details", (a) => a.forEach((o) => { o.open = true; }));
      for (let iAncho = 360; iAncho <= 1600; iAncho += 20) {
        await oPestana.setViewport({ width: iAncho, height: 900 });
        const iDocumento = await oPestana.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(iDocumento <= iAncho, `seed ${iSemilla} at ${iAncho}: ${iDocumento} px wide`);
      }
      await oPestana.close();
    }
  });

  test("one column on a phone, the map and the chart side by side on a desktop", async () => {
    const aCasos = [[360, true], [1400, false]];
    for (const [iAncho, bColumna] of aCasos) {
      const oPestana = await Pestana(oNavegador, iAncho, 800);
      await Cargar(oPestana, 0);
      const o = await oPestana.evaluate(() => {
        // The map's card seen to its foot, where the run's bar, which sticks to the window's
        // foot while the card goes on below it, stands where the card has it.
        document.getElementById("izquierda").scrollIntoView({ block: "end" });
        const Caja = (s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width };
        };
        return { mapa: Caja("#izquierda"), grafico: Caja("#grafico"), control: Caja("#generacion"),
                 tabla: Caja("#tabla"), campo: Caja("#capa") };
      });
      if (bColumna) {
        assert.ok(o.grafico.top >= o.mapa.bottom, "the chart below the map");
        // The run's slider in the map's card, under the map.
        assert.ok(o.control.top >= o.campo.bottom && o.control.bottom <= o.mapa.bottom);
        assert.ok(o.tabla.top >= o.grafico.bottom);
        // The map takes the width it has.
        assert.ok(o.campo.width > 300 && o.campo.right <= iAncho, JSON.stringify(o.campo));
      } else {
        assert.ok(o.grafico.left >= o.mapa.right, "the chart beside the map");
        assert.equal(o.campo.width, 600, "3 pixels a point when there is room");
      }
      await oPestana.close();
    }
  });
});

test("at 1920 px the map, the chart and the run stand side by side, using the width", async () => {
  const oPestana = await Pestana(oNavegador, 1920, 1080);
  await Cargar(oPestana, 0);
  const o = await oPestana.evaluate(() => {
    const Caja = (s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { t: r.top, l: r.left, r: r.right };
    };
    return { oMapa: Caja("#izquierda"), oGrafico: Caja("#grafico"), oCorrida: Caja("#panel-corrida"),
             iAncho: document.documentElement.clientWidth };
  });
  assert.ok(o.oGrafico.l >= o.oMapa.r && o.oCorrida.l >= o.oGrafico.r, JSON.stringify(o));
  assert.ok(o.oCorrida.t < o.oMapa.t + 50, "the run at the top, beside the chart");
  assert.ok(o.oCorrida.r >= 0.9 * o.iAncho, JSON.stringify(o));
  await oPestana.close();
});

describe("the organisms' cards", () => {
  // Where the table becomes a card an organism: every line of a cell's value, the wrapped
  // lines of "why" too, starts at one left edge in each column of cards, past the names;
  // cards in a row share a height; two stand side by side where they fit.
  for (const [iAncho, iAlto, iPorFila] of [[360, 740, 1], [768, 1024, 2], [1024, 768, 3]]) {
    test(`at ${iAncho} px: values aligned, none wrapping under its name, ${iPorFila} a row of equal height`, async () => {
      const oPestana = await Pestana(oNavegador, iAncho, iAlto);
      await Cargar(oPestana, 0);
      const aCartas = await oPestana.evaluate(() => [...document.querySelectorAll("#filas tr")].map((oFila) => {
        const r = oFila.getBoundingClientRect();
        const aCeldas = [...oFila.querySelectorAll("td")].map((oCelda) => {
          const oRango = document.createRange();
          oRango.selectNodeContents(oCelda);
          const aLefts = [...oRango.getClientRects()].filter((c) => c.width > 0).map((c) => c.left);
          return { fMin: Math.min(...aLefts), fNombre: oCelda.getBoundingClientRect().left };
        });
        return { t: r.top, l: r.left, h: r.height, aCeldas };
      }));
      assert.equal(aCartas.length, 10);
      const oFilas = new Map();
      for (const o of aCartas) {
        const fValor = o.aCeldas[0].fMin;
        assert.ok(fValor > o.aCeldas[0].fNombre + 40, "the values stand past the names");
        for (const c of o.aCeldas) assert.ok(Math.abs(c.fMin - fValor) < 1, JSON.stringify(o.aCeldas));
        const sFila = String(Math.round(o.t));
        oFilas.set(sFila, [...(oFilas.get(sFila) || []), o]);
      }
      const aFilas = [...oFilas.values()];
      assert.equal(aFilas[0].length, iPorFila);
      for (const a of aFilas) {
        for (const o of a) assert.ok(Math.abs(o.h - a[0].h) < 1, `heights ${a.map((x) => x.h)}`);
        a.forEach((o, i) => assert.ok(Math.abs(o.l - aFilas[0][i].l) < 1, "columns' left edges align"));
      }
      await oPestana.close();
    });
  }
});

describe("the tooltip", () => {
  // The four corners of the field, and the point of seed 653 whose tooltip left the window.
  const aPuntos = [[0, 0], [199, 0], [0, 199], [199, 199], [40, 5]];
  for (const [iAncho, iAlto] of [[1280, 720], [390, 844], [360, 740]]) {
    for (const iSemilla of [0, 653]) {
      test(`stays inside the window at ${iAncho} x ${iAlto}, seed ${iSemilla}`, async () => {
        const oPestana = await Pestana(oNavegador, iAncho, iAlto);
        await Cargar(oPestana, iSemilla);
        for (const [x, y] of aPuntos) {
          await oPestana.$eval("#mapa", (o, y) => {
            const r = o.getBoundingClientRect();
            window.scrollBy(0, r.top + r.height * (199 - y) / 200 - innerHeight / 2);
          }, y);
          const s = await PixelDelPunto(oPestana, x, y);
          await oPestana.mouse.move(s.x, s.y);
          const o = await Ayuda(oPestana);
          assert.ok(o.bVisible, `no tooltip at (${x}, ${y})`);
          assert.ok(o.iIzquierda >= 0 && o.iArriba >= 0 && o.iDerecha <= o.iAncho &&
                    o.iAbajo <= o.iAlto, `(${x}, ${y}): ${JSON.stringify(o)}`);
        }
        await oPestana.close();
      });
    }
  }

  test("on touch: a tap shows it, a second tap or a tap elsewhere hides it", async () => {
    const oPestana = await Pestana(oNavegador, 390, 844, { isMobile: true, hasTouch: true });
    await Cargar(oPestana, 0);
    const s = await PixelDelPunto(oPestana, 119, 160);
    await oPestana.touchscreen.tap(s.x, s.y);
    let o = await Ayuda(oPestana);
    assert.ok(o.bVisible);
    assert.match(o.sTexto, /^point \(119, 160\): field 1183/);
    await oPestana.touchscreen.tap(s.x, s.y);
    assert.equal((await Ayuda(oPestana)).bVisible, false, "a second tap hides it");
    await oPestana.touchscreen.tap(s.x, s.y);
    assert.ok((await Ayuda(oPestana)).bVisible);
    const t = await oPestana.$eval("h1", (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + 5, y: r.top + 5 };
    });
    await oPestana.touchscreen.tap(t.x, t.y);
    o = await Ayuda(oPestana);
    assert.equal(o.bVisible, false, "a tap elsewhere hides it");
    await oPestana.close();
  });
});
