// Phones and touch: the chart's text at its size on a narrow screen, targets a finger can
// hit, a tap beside a mark on its mark, and instructions for the pointer in use.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Ayuda, Cargar, Json, Pestana } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

const oTactil = { isMobile: true, hasTouch: true };

// The smallest size, in pixels of the window, of the chart's texts.
async function MenorTexto(oPestana) {
  return oPestana.$eval("#grafico", (o) => {
    const f = o.getBoundingClientRect().width / o.viewBox.baseVal.width;
    return Math.min(...[...o.querySelectorAll("text")].map((t) => parseFloat(getComputedStyle(t).fontSize) * f));
  });
}

describe("the chart on a narrow screen", () => {
  for (const [iAncho, iAlto] of [[360, 740], [390, 844], [768, 1024], [1400, 1000]]) {
    test(`at ${iAncho} px its text is at least 12 px tall, and it fits`, async () => {
      const oPestana = await Pestana(oNavegador, iAncho, iAlto);
      await Cargar(oPestana, 0);
      assert.ok(await MenorTexto(oPestana) >= 12, `${await MenorTexto(oPestana)} px`);
      const o = await oPestana.$eval("#grafico", (e) => {
        const r = e.getBoundingClientRect();
        return { iDerecha: Math.max(...[...e.querySelectorAll("text")].map((t) => t.getBoundingClientRect().right)),
                 r: r.right };
      });
      assert.ok(o.iDerecha <= o.r + 0.5, JSON.stringify(o));
      await oPestana.close();
    });
  }

  test("drawn again when the window narrows, with the state it shows", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0, "?generacion=20&organismo=3");
    await oPestana.setViewport({ width: 360, height: 740 });
    await oPestana.waitForFunction(() => document.getElementById("grafico").viewBox.baseVal.width < 400);
    assert.ok(await MenorTexto(oPestana) >= 12);
    const o = await oPestana.evaluate(() => ({
      aElegidas: [...document.querySelectorAll("#grafico .serie.elegida polyline")].map((e) => e.dataset.id),
      // The chart in the run's bar, shown now, drawn at its new width with the same state.
      aCortasElegidas: [...document.querySelectorAll("#grafico-corto .serie.elegida polyline")].map((e) => e.dataset.id),
      aEnG: [...document.querySelectorAll("#grafico-corto polyline")].filter((e) => e.points.length > 20)
          .map((e) => e.points.getItem(20).x - Number(document.getElementById("ahora-corto").getAttribute("x1"))),
      fCorto: document.getElementById("grafico-corto").viewBox.baseVal.width - document.getElementById("grafico-corto").clientWidth,
      fAhora: Number(document.getElementById("ahora").getAttribute("x1")),
      iLineas: document.querySelectorAll("#grafico polyline").length,
    }));
    assert.deepEqual(o.aElegidas, ["3"]);
    assert.deepEqual(o.aCortasElegidas, ["3"]);
    assert.equal(o.fCorto, 0, "drawn at the width it is shown at");
    assert.ok(o.aEnG.length > 0 && o.aEnG.every((d) => Math.abs(d) < 1e-3), JSON.stringify(o.aEnG));
    assert.equal(o.iLineas, 10);
    const fEsperado = await oPestana.evaluate(() => GX(20));
    assert.equal(o.fAhora, fEsperado);
    await oPestana.close();
  });
});

describe("touch", () => {
  test("every button, box and slider is at least 24 x 24 px at 360 px", async () => {
    const oPestana = await Pestana(oNavegador, 360, 740, oTactil);
    await Cargar(oPestana, 653);
    const aPequenos = await oPestana.$$eval("button, input, select", (a) => a.filter((o) => o.getClientRects().length)
        .map((o) => ({ s: o.id || o.textContent.trim().slice(0, 20), r: o.getBoundingClientRect() }))
        .filter((o) => o.r.width < 24 || o.r.height < 24).map((o) => `${o.s}: ${o.r.width} x ${o.r.height}`));
    assert.deepEqual(aPequenos, []);
    await oPestana.close();
  });

  for (const iSemilla of [0, 653]) {
    test(`seed ${iSemilla}: a tap 9 px beside a mark shows it and picks out its organism`, async () => {
      const oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, 360, 740, oTactil);
      await Cargar(oPestana, iSemilla);
      // The marks of an organism with no other mark's centre within 30 px of theirs.
      const aSolas = await oPestana.$$eval("#capa path.material", (a) => {
        const aCentros = a.map((o) => {
          const r = o.getBoundingClientRect();
          return { id: Number(o.dataset.id), x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
        });
        return aCentros.filter((c) => aCentros.every((d) => d === c || Math.hypot(d.x - c.x, d.y - c.y) > 30));
      });
      const aSuyas = aSolas.filter((c) => oMundo.materiales[c.id].organismo !== null).slice(0, 3);
      assert.ok(aSuyas.length > 0);
      for (const c of aSuyas) {
        await oPestana.evaluate((y) => scrollTo(0, y - innerHeight / 2), c.y);
        // Beside it towards the map's middle: a mark may stand in the margin round the field.
        const d = await oPestana.$eval(`#capa path.material[data-id="${c.id}"]`, (o) => {
          const r = o.getBoundingClientRect(), m = document.getElementById("mapa").getBoundingClientRect();
          const x = (r.left + r.right) / 2;
          return { x: x + (x < (m.left + m.right) / 2 ? 9 : -9), y: (r.top + r.bottom) / 2 };
        });
        await oPestana.touchscreen.tap(d.x, d.y);
        const o = await Ayuda(oPestana);
        assert.ok(o.bVisible);
        assert.match(o.sTexto, new RegExp(`(^|\\n)material ${c.id} at`));
        const iOrganismo = oMundo.materiales[c.id].organismo;
        const aElegidas = await oPestana.$$eval("#capa .marca.elegido path.material", (a) => a.map((e) => Number(e.dataset.id)));
        assert.deepEqual(aElegidas.sort((a, b) => a - b), oMundo.organismos[iOrganismo].materiales.slice().sort((a, b) => a - b));
        assert.match(await oPestana.$eval("#eleccion", (e) => e.textContent), new RegExp(`^Organism ${iOrganismo} picked out`));
        await oPestana.touchscreen.tap(d.x, d.y);  // hides the tooltip again
      }
      await oPestana.close();
    });
  }

  test("the instructions speak of taps on touch, of hover and keys with a mouse", async () => {
    const Texto = (oPestana) => oPestana.$eval("#instrucciones", (o) => o.innerText);
    const oTelefono = await Pestana(oNavegador, 390, 844, oTactil);
    await Cargar(oTelefono, 0);
    const h = await oTelefono.$eval("h1", (e) => ({ x: e.getBoundingClientRect().left, y: e.getBoundingClientRect().top }));
    await oTelefono.touchscreen.tap(h.x + 5, h.y + 5);
    const sTactil = await Texto(oTelefono);
    assert.match(sTactil, /Tap the map/);
    assert.match(sTactil, /a tap on it shows the generation there/);
    assert.doesNotMatch(sTactil, /Hover|arrow keys|Escape|Click/);
    const oMesa = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oMesa, 0);
    const sRaton = await Texto(oMesa);
    assert.match(sRaton, /Hover over the map/);
    assert.match(sRaton, /arrow keys/);
    assert.match(sRaton, /focus it and press the left and right arrow keys, to read out/);
    assert.doesNotMatch(sRaton, /Tap/);
    await oTelefono.close();
    await oMesa.close();
  });
});
