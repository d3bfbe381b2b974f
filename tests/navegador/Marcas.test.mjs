// Nothing on the map hidden: marks at the edges whole, materials that share a point all
// reached, zone numbers clear of each other and of the marks.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Abrir, Ayuda, Cargar, EnPantalla, Json, Pestana } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

describe("nothing hidden on the map", () => {
  test("seed 51: materials 28 and 75 share (198, 11); each mark lists both", async () => {
    const oPestana = await Pestana(oNavegador, 1280, 720);
    await Cargar(oPestana, 51);
    assert.equal(await oPestana.$$eval("#capa path.material", (a) => a.length), 100);
    for (const id of [28, 75]) {
      await oPestana.$eval(`path.material[data-id="${id}"]`, (o) => o.scrollIntoView({ block: "center" }));
      const oCentro = await oPestana.$eval(`path.material[data-id="${id}"]`, (o) => {
        const r = o.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height * 0.6 };
      });
      await oPestana.mouse.move(oCentro.x, oCentro.y);
      const o = await Ayuda(oPestana);
      assert.match(o.sTexto, /^2 materials here/);
      assert.match(o.sTexto, /material 28 at \(198, 11\)/);
      assert.match(o.sTexto, /material 75 at \(198, 11\)/);
    }
    // The two marks stand apart, in one frame.
    const aCajas = await oPestana.$$eval('path.material[data-id="28"], path.material[data-id="75"]',
                                          (a) => a.map((o) => {
                                            const b = o.getBBox();
                                            return { x: b.x, width: b.width };
                                          }));
    assert.ok(aCajas[0].x + aCajas[0].width <= aCajas[1].x || aCajas[1].x + aCajas[1].width <= aCajas[0].x);
    assert.equal(await oPestana.$$eval("#capa rect.grupo", (a) => a.length), 1);
    await oPestana.close();
  });

  test("seeds 1 to 84: every material that shares a point lists the others", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    let iCompartidos = 0;
    for (let iSemilla = 1; iSemilla <= 84; ++iSemilla) {
      const oPuntos = new Map();
      for (const m of Json(iSemilla).materiales) {
        const k = m.x + "," + m.y;
        oPuntos.set(k, (oPuntos.get(k) || []).concat([m]));
      }
      const aGrupos = [...oPuntos.values()].filter((a) => a.length > 1);
      if (aGrupos.length === 0) continue;
      await Cargar(oPestana, iSemilla);
      assert.equal(await oPestana.$$eval("#capa rect.grupo", (a) => a.length), aGrupos.length);
      for (const aGrupo of aGrupos) {
        for (const m of aGrupo) {
          ++iCompartidos;
          const b = await oPestana.$eval(`#capa path.material[data-id="${m.id}"]`, (o) => {
            const c = o.getBBox();
            return { x: c.x + c.width / 2, y: c.y + c.height * 0.6 };
          });
          const s = await EnPantalla(oPestana, b.x, b.y);
          await oPestana.mouse.move(s.x, s.y);
          const sTexto = (await Ayuda(oPestana)).sTexto;
          for (const n of aGrupo) {
            assert.ok(sTexto.includes(`material ${n.id} at (${n.x}, ${n.y})`), `seed ${iSemilla}: ${m.id} and ${n.id}`);
          }
        }
      }
    }
    assert.equal(iCompartidos, 20, "eight seeds, ten shared points");
    await oPestana.close();
  });

  test("every material's tooltip is reached at its mark, and every mark is whole", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    for (const iSemilla of [0, 51, 653]) {
      await Cargar(oPestana, iSemilla);
      const aMarcas = await oPestana.$$eval("#capa path.material", (a) => a.map((o) => {
        const b = o.getBBox();
        return { id: Number(o.dataset.id), b: { x: b.x, y: b.y, w: b.width, h: b.height } };
      }));
      for (const m of aMarcas) {
        // Inside the map's margin of 6 points.
        assert.ok(m.b.x >= -6 && m.b.y >= -6 && m.b.x + m.b.w <= 206 && m.b.y + m.b.h <= 206,
                  `seed ${iSemilla}, material ${m.id}: ${JSON.stringify(m.b)}`);
        const s = await EnPantalla(oPestana, m.b.x + m.b.w / 2, m.b.y + m.b.h * 0.6);
        await oPestana.mouse.move(s.x, s.y);
        const o = await Ayuda(oPestana);
        assert.ok(o.sTexto.includes(`material ${m.id} at`), `seed ${iSemilla}, material ${m.id}`);
      }
    }
    await oPestana.close();
  });

  test("zone numbers overlap no other number and no mark", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    const aSemillas = [0, 574903662, ...Array.from({ length: 40 }, (_, i) => i + 1)];
    for (const iSemilla of aSemillas) {
      await Cargar(oPestana, iSemilla);
      const o = await oPestana.evaluate(() => {
        // Boxes as drawn: the marks' halos and the numbers' own white edge included.
        const Caja = (e, d) => {
          const b = e.getBBox();
          return { x: b.x - d, y: b.y - d, w: b.width + 2 * d, h: b.height + 2 * d };
        };
        return { aNumeros: [...document.querySelectorAll("text.zona-numero")].map((e) => Caja(e, 0.65)),
                 aMarcas: [...document.querySelectorAll("#capa path.halo")].map((e) => Caja(e, 0.9))
                     .concat([...document.querySelectorAll("#capa rect.grupo-halo")].map((e) => Caja(e, 0.8))) };
      });
      const Cruzan = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      assert.equal(o.aNumeros.length, 10);
      o.aNumeros.forEach((a, i) => {
        o.aNumeros.forEach((b, j) => {
          if (i < j) assert.ok(!Cruzan(a, b), `seed ${iSemilla}: zones ${i} and ${j}`);
        });
        o.aMarcas.forEach((b, j) => {
          assert.ok(!Cruzan(a, b), `seed ${iSemilla}: zone ${i} and mark ${j}`);
        });
      });
    }
    await oPestana.close();
  });
});
