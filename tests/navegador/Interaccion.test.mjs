// The page by keyboard and pointer: Tab reaches every control, picking out an organism,
// the arrow keys, the links that reopen a state, and the saved images.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { after, before, describe, test } from "node:test";
import { Abrir, CARPETA, Cargar, CargarUrl, Json, Pestana, ProgramaEnBytes } from "./Apoyo.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

// What is picked out: the marks, lines and rows that stand out and those dimmed.
async function Elegidos(oPestana) {
  return oPestana.evaluate(() => {
    const Ids = (s) => [...document.querySelectorAll(s)].map((o) => Number(o.dataset.id)).sort((a, b) => a - b);
    return {
      aMarcas: Ids("#capa .marca.elegido path.material"),
      aAtenuadas: Ids("#capa .marca.atenuado path.material"),
      aLineas: Ids("#grafico .serie.elegida polyline"),
      aLineasAtenuadas: Ids("#grafico .serie.atenuada polyline"),
      aCortas: Ids("#grafico-corto .serie.elegida polyline"),
      aCortasAtenuadas: Ids("#grafico-corto .serie.atenuada polyline"),
      aFilas: [...document.querySelectorAll("#filas tr")].flatMap((o, i) => (o.classList.contains("elegida") ? [i] : [])),
      aPulsados: [...document.querySelectorAll("#filas button[aria-pressed='true']")].length,
    };
  });
}

function Esperar(o, iOrganismo, oMundo) {
  const aSuyos = oMundo.organismos[iOrganismo].materiales.slice().sort((a, b) => a - b);
  assert.deepEqual(o.aMarcas, aSuyos, "its five materials stand out");
  assert.equal(o.aAtenuadas.length, 95, "the other 95 are dimmed");
  assert.deepEqual(o.aLineas, [iOrganismo]);
  assert.equal(o.aLineasAtenuadas.length, 9);
  assert.deepEqual(o.aCortas, [iOrganismo], "the chart in the run's bar too");
  assert.equal(o.aCortasAtenuadas.length, 9);
  assert.deepEqual(o.aFilas, [iOrganismo]);
  assert.equal(o.aPulsados, 1);
}

// Presses a key, "Shift+Tab" with Shift held.
async function Tecla(oPestana, sTecla) {
  const aPartes = sTecla.split("+");
  if (aPartes.length === 1) return oPestana.keyboard.press(sTecla);
  await oPestana.keyboard.down(aPartes[0]);
  await oPestana.keyboard.press(aPartes[1]);
  await oPestana.keyboard.up(aPartes[0]);
}

// Presses sTecla until the map (or the element sId) has the focus, at most 60 times: a
// focus lost on the way fails here, not at the test's time limit.
async function IrAlMapa(oPestana, sTecla, sId = "mapa") {
  for (let i = 0; i < 60; ++i) {
    await Tecla(oPestana, sTecla);
    if (await oPestana.evaluate(() => document.activeElement.id) === sId) return;
  }
  assert.fail(`60 presses of ${sTecla} did not reach #${sId}`);
}

function ComprobarNada(o) {
  assert.deepEqual([o.aMarcas, o.aAtenuadas, o.aLineas, o.aLineasAtenuadas, o.aCortas, o.aCortasAtenuadas, o.aFilas],
                   [[], [], [], [], [], [], []]);
  assert.equal(o.aPulsados, 0);
}

describe("keyboard", () => {
  test("Tab reaches every control and every row, each with a visible focus", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    const aVistos = [];
    for (let i = 0; i < 60; ++i) {
      await oPestana.keyboard.press("Tab");
      const o = await oPestana.evaluate(() => {
        const e = document.activeElement, c = getComputedStyle(e);
        if (e === document.body) return { s: "body", bMarca: true };
        return { s: e.id || e.closest("[id]").id + ">" + e.tagName + ":" + e.textContent.trim().slice(0, 12),
                 bMarca: c.outlineStyle !== "none" && parseFloat(c.outlineWidth) >= 2 };
      });
      if (o.s === "body" || (aVistos.length && o.s === aVistos[0].s)) break;
      aVistos.push(o);
    }
    const aNombres = aVistos.map((o) => o.s);
    for (const s of ["mapa", "generacion", "grafico", "guardar-mapa", "guardar-grafico"]) {
      assert.ok(aNombres.includes(s), s + " is not reached: " + aNombres.join(" | "));
    }
    assert.equal(aNombres.filter((s) => s.startsWith("filas>BUTTON")).length, 10, "every row");
    assert.equal(aNombres.filter((s) => s.startsWith("leyenda-grafico>BUTTON")).length, 10,
                 "every legend entry");
    assert.equal(aNombres.filter((s) => s.includes(">SUMMARY")).length, 2, "both data tables");
    assert.deepEqual(aVistos.filter((o) => !o.bMarca).map((o) => o.s), [], "focus shown");
    await oPestana.close();
  });

  test("Enter on a row picks its organism out; Escape clears", async () => {
    const oMundo = Json(0);
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    for (const i of [3, 6]) {
      await oPestana.focus(`#filas tr:nth-child(${i + 1}) button`);
      await oPestana.keyboard.press("Enter");
      Esperar(await Elegidos(oPestana), i, oMundo);
      assert.match(await oPestana.$eval("#eleccion", (o) => o.textContent), new RegExp(`^Organism ${i} picked out`));
      await oPestana.keyboard.press("Escape");
      ComprobarNada(await Elegidos(oPestana));
    }
    // Space on a legend entry, a click on a row, a click on a chart line.
    await oPestana.focus("#leyenda-grafico button:nth-child(5)");
    await oPestana.keyboard.press("Space");
    Esperar(await Elegidos(oPestana), 4, oMundo);
    await oPestana.click("#filas tr:nth-child(2) td.causa");
    Esperar(await Elegidos(oPestana), 1, oMundo);
    await oPestana.click("#filas tr:nth-child(2) td.causa");
    ComprobarNada(await Elegidos(oPestana));
    const oLinea = await oPestana.$eval('#grafico polyline.energia[data-id="9"]', (o) => {
      o.ownerSVGElement.scrollIntoView({ block: "center" });
      const p = o.points[Math.floor(o.points.length / 2)], r = o.ownerSVGElement.getBoundingClientRect();
      const f = r.width / o.ownerSVGElement.viewBox.baseVal.width;
      return { x: r.left + p.x * f, y: r.top + p.y * f };
    });
    await oPestana.mouse.click(oLinea.x, oLinea.y);
    Esperar(await Elegidos(oPestana), 9, oMundo);
    await oPestana.close();
  });

  test("the arrow keys scroll the page, step the slider, move the map's cursor", async () => {
    const oPestana = await Pestana(oNavegador, 1280, 720);
    await Cargar(oPestana, 0);
    const Estado = () => oPestana.evaluate(() => ({
      iY: Math.round(scrollY), sG: document.getElementById("cuantas").textContent,
      sAyuda: getComputedStyle(document.getElementById("ayuda")).display === "none" ? "" :
          document.getElementById("ayuda").textContent.split("\n")[0] }));
    await oPestana.click("h1");
    for (const sTecla of ["ArrowDown", "ArrowDown", "ArrowRight", "ArrowUp"]) await oPestana.keyboard.press(sTecla);
    await oPestana.waitForFunction(() => scrollY > 0);
    let o = await Estado();
    assert.equal(o.sG, "0", "the generation does not change from the page");
    await oPestana.keyboard.press("ArrowDown");
    await oPestana.waitForFunction((y) => scrollY > y, {}, o.iY);

    await oPestana.focus("#generacion");
    for (const sTecla of ["ArrowRight", "ArrowRight", "ArrowUp", "ArrowLeft"]) await oPestana.keyboard.press(sTecla);
    o = await Estado();
    assert.equal(o.sG, "2");
    assert.equal(await oPestana.$eval("#sobreviven", (e) => e.textContent), "Sobreviven: 0,1,2,3,4,5,6,7,8,9,");
    assert.equal(await oPestana.$eval("#generacion", (e) => e.getAttribute("aria-valuetext")), "2 generations run");

    await IrAlMapa(oPestana, "Shift+Tab");  // back to the map from the slider
    assert.equal((await Estado()).sAyuda, "point (100, 100): field " +
                 (await oPestana.evaluate(() => Texto(LeerCampo()[100 * 200 + 100]))));
    for (const sTecla of ["ArrowRight", "ArrowUp", "ArrowUp", "Shift+ArrowLeft"]) {
      await Tecla(oPestana, sTecla);
    }
    o = await Estado();
    assert.match(o.sAyuda, /^point \(91, 102\)/);
    assert.equal(o.sG, "2");
    assert.match(await oPestana.$eval("#punto", (e) => e.textContent), /^point \(91, 102\)/);
    await oPestana.keyboard.press("Escape");
    assert.equal((await Estado()).sAyuda, "");
    await oPestana.close();
  });

  test("the map's cursor lists the materials at its point and Enter picks their organism", async () => {
    const oMundo = Json(0), m = oMundo.materiales[60];  // organism 0's, at (189, 15)
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    await oPestana.click("h1");
    await IrAlMapa(oPestana, "Tab");
    const aTeclas = [];
    for (let dx = m.x - 100; dx !== 0; dx -= Math.sign(dx) * Math.min(Math.abs(dx) >= 10 ? 10 : 1, Math.abs(dx))) {
      aTeclas.push((Math.abs(dx) >= 10 ? "Shift+" : "") + (dx > 0 ? "ArrowRight" : "ArrowLeft"));
    }
    for (let dy = m.y - 100; dy !== 0; dy -= Math.sign(dy) * Math.min(Math.abs(dy) >= 10 ? 10 : 1, Math.abs(dy))) {
      aTeclas.push((Math.abs(dy) >= 10 ? "Shift+" : "") + (dy > 0 ? "ArrowUp" : "ArrowDown"));
    }
    for (const s of aTeclas) await Tecla(oPestana, s);
    const sAyuda = await oPestana.$eval("#ayuda", (e) => e.textContent);
    assert.match(sAyuda, /^point \(189, 15\): field 0\n\nmaterial 60 at \(189, 15\)/);
    await oPestana.keyboard.press("Enter");
    Esperar(await Elegidos(oPestana), 0, oMundo);
    await oPestana.close();
  });
});

// The page's own address: the driver learns of history.replaceState by an
// event that may come after the key press has returned.
const Direccion = (oPestana) => oPestana.evaluate(() => location.href);

describe("links", () => {
  test("the URL follows the slider and the organism, and reopens the same state", async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    await oPestana.focus("#generacion");
    for (let i = 0; i < 14; ++i) await oPestana.keyboard.press("ArrowRight");
    await oPestana.focus("#filas tr:nth-child(3) button");
    await oPestana.keyboard.press("Enter");
    const sUrl = await Direccion(oPestana);
    assert.match(sUrl, /\?generacion=14&organismo=2$/);
    const Estado = (o) => o.evaluate(() => ({
      sG: document.getElementById("cuantas").textContent,
      sValor: document.getElementById("generacion").value,
      sSobreviven: document.getElementById("sobreviven").textContent,
      aMuertas: [...document.querySelectorAll("#filas tr.muerto")].length,
      aElegidas: [...document.querySelectorAll("#capa .marca.elegido path")].map((e) => e.dataset.id).sort(),
    }));
    const oAntes = await Estado(oPestana);
    const oOtra = await Pestana(oNavegador, 1400, 1000);
    await CargarUrl(oOtra, sUrl);
    assert.deepEqual(await Estado(oOtra), oAntes);
    assert.equal(oAntes.sSobreviven, "Sobreviven: 0,1,3,5,7,8,9,");
    // Escape leaves only the generation in the URL.
    await oPestana.bringToFront();
    await oPestana.keyboard.press("Escape");
    assert.match(await Direccion(oPestana), /\?generacion=14$/);
    await oOtra.close();
    await oPestana.close();
  });
});

// Waits until each of the files is there, 30 seconds at most.
async function Llegan(...aRutas) {
  for (let i = 0; i < 300 && !aRutas.every((s) => fs.existsSync(s)); ++i) {
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The PNG's tEXt chunks as [key, text], each chunk's CRC checked.
function Textos(oPng) {
  const aTextos = [];
  for (let i = 8; i < oPng.length;) {
    const n = oPng.readUInt32BE(i), sTipo = oPng.subarray(i + 4, i + 8).toString("latin1");
    assert.equal(oPng.readUInt32BE(i + 8 + n), zlib.crc32(oPng.subarray(i + 4, i + 8 + n)), sTipo + "'s CRC");
    if (sTipo === "tEXt") aTextos.push(oPng.subarray(i + 8, i + 8 + n).toString("latin1").split("\0"));
    i += 12 + n;
  }
  return aTextos;
}

describe("saving", () => {
  for (const iSemilla of [0, 653, 5652404]) {
    test(`seed ${iSemilla}: the world's JSON is --json's bytes, the energies' CSV its energies`, async () => {
      const sDescargas = fs.mkdtempSync(path.join(CARPETA, "descargas-"));
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      const oSesion = await oPestana.createCDPSession();
      await oSesion.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: sDescargas });
      await Cargar(oPestana, iSemilla);
      await oPestana.click("#guardar-json");
      await oPestana.click("#guardar-csv");
      const sJson = path.join(sDescargas, `mundo-${iSemilla}.json`);
      const sCsv = path.join(sDescargas, `mundo-${iSemilla}-energia.csv`);
      await Llegan(sJson, sCsv);
      assert.ok(fs.readFileSync(sJson).equals(ProgramaEnBytes([String(iSemilla), "--json"])));
      const oMundo = Json(iSemilla);
      const aFilas = fs.readFileSync(sCsv, "utf8").split("\r\n");
      assert.equal(aFilas.pop(), "", "each row ends in CR LF");
      assert.equal(aFilas[0], "generation," + oMundo.organismos.map((o) => "organism " + o.id).join(","));
      assert.equal(aFilas.length, oMundo.generaciones + 2);
      aFilas.slice(1).forEach((s, g) => {
        const aCeldas = s.split(",");
        assert.equal(aCeldas[0], String(g));
        oMundo.organismos.forEach((o, i) => {
          assert.equal(aCeldas[i + 1], g <= o.muerte ? String(o.energia[g]) : "", `generation ${g}, organism ${i}`);
        });
      });
      await oPestana.close();
    });
  }

  test("the map as a PNG and the chart as an SVG, made in the page", async () => {
    const sDescargas = fs.mkdtempSync(path.join(CARPETA, "descargas-"));
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    const oSesion = await oPestana.createCDPSession();
    await oSesion.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: sDescargas });
    await Cargar(oPestana, 653, "?generacion=7");
    await oPestana.click("#guardar-mapa");
    await oPestana.click("#guardar-grafico");
    const sPng = path.join(sDescargas, "mundo-653-mapa-7.png"), sSvg = path.join(sDescargas, "mundo-653-energia.svg");
    await Llegan(sPng, sSvg);
    const oPng = fs.readFileSync(sPng);
    assert.equal(oPng.subarray(1, 4).toString(), "PNG");
    assert.deepEqual([oPng.readUInt32BE(16), oPng.readUInt32BE(20)], [636, 636 + 110],
                     "3 pixels a point and the margin, and the caption under it");
    assert.deepEqual(Textos(oPng), [["Title", "mundo: seed 653"], ["Description", "generation 7"]]);
    assert.ok(oPng.length > 20000, "the field is in it");
    const sTexto = fs.readFileSync(sSvg, "utf8");
    assert.match(sTexto, /^<svg [^>]*xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    assert.equal((sTexto.match(/<polyline class="energia"/g) || []).length, 10);
    assert.match(sTexto, /<style>/);
    // A picture on its own: named and described within itself, with no keys to read it by.
    assert.match(sTexto, /^<svg [^>]*role="img"[^>]*><style>[^]*?<\/style><title>Energy by generation From energy 50/);
    assert.doesNotMatch(sTexto.slice(0, sTexto.indexOf(">")), /tabindex|aria-|application/);
    assert.deepEqual(oPestana.aFuera, []);
    // The saved chart opens on its own, in the browser, with its lines drawn.
    const oVer = await Pestana(oNavegador, 600, 400);
    await oVer.goto("file://" + sSvg);
    assert.equal(await oVer.$$eval("polyline", (a) => a.filter((o) => o.getTotalLength() > 0 &&
                                                              getComputedStyle(o).fill === "none").length), 10);
    await oVer.close();
    await oPestana.close();
  });
});

describe("the chart's readout", () => {
  // The pointer on a point of an organism's line: the readout says that generation, the
  // energy of the line under it and every organism alive there, each as --json has it.
  for (const [iSemilla, iAncho, iAlto] of [[0, 1400, 1000], [7, 360, 740]]) {
    test(`seed ${iSemilla} at ${iAncho} px: the generation and energies under the pointer are --json's`, async () => {
      const oMundo = Json(iSemilla);
      const oPestana = await Pestana(oNavegador, iAncho, iAlto);
      await Cargar(oPestana, iSemilla);
      assert.equal(await oPestana.$eval("#grafico", (o) => getComputedStyle(o).cursor), "crosshair");
      const aCasos = [[0, 0], [3, Math.floor(oMundo.organismos[3].muerte / 2)], [6, oMundo.organismos[6].muerte]];
      for (const [i, g] of aCasos) {
        await oPestana.$eval("#grafico", (o) => o.scrollIntoView({ block: "center" }));
        const { x, y } = await oPestana.evaluate((i, g) => {
          const oLinea = document.querySelector(`#grafico polyline[data-id="${i}"]`);
          const p = oLinea.points.getItem(g).matrixTransform(oLinea.getScreenCTM());
          return { x: p.x, y: p.y };
        }, i, g);
        await oPestana.mouse.move(x, y);
        const sLectura = await oPestana.$eval("#lectura-grafico", (o) => o.textContent);
        const a = /^Generation (\d+): nearest line organism (\d+), energy (-?\d+)\. Energies: (.*)\.$/.exec(sLectura);
        assert.ok(a, sLectura);
        assert.equal(Number(a[1]), g, sLectura);
        assert.equal(Number(a[3]), oMundo.organismos[i].energia[g], sLectura);
        assert.equal(Number(a[3]), oMundo.organismos[Number(a[2])].energia[g], sLectura);
        const aVivos = oMundo.organismos.flatMap((o, j) => (g <= o.muerte
          ? [`${j}: ${o.energia[g]}${g === o.muerte ? " (dies)" : ""}`] : []));
        assert.deepEqual(a[4].split(", "), aVivos);
      }
      await oPestana.mouse.move(1, 1);
      assert.equal(await oPestana.$eval("#lectura-grafico", (o) => o.textContent), "");
      await oPestana.close();
    });
  }

  // The keyboard's readout: from the generation shown, a generation a press, five with
  // Shift, the ends with Home and End; said politely, hidden by Escape, and the page and
  // the run stay where they were.
  for (const [iSemilla, sConsulta, iElegido] of [[0, "?generacion=10", null], [653, "?generacion=2&organismo=4", 4]]) {
    test(`seed ${iSemilla}${sConsulta}: the arrow keys, Home and End read out --json's energies`, async () => {
      const iPicado = iElegido;
      const oMundo = Json(iSemilla), G = oMundo.generaciones, g0 = Number(/generacion=(\d+)/.exec(sConsulta)[1]);
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla, sConsulta);
      await IrAlMapa(oPestana, "Tab", "grafico");
      const Leido = () => oPestana.evaluate(() => {
        const oLinea = document.getElementById("leido"), oVista = document.querySelector('#grafico polyline[data-id="0"]');
        return { sTexto: document.getElementById("lectura-grafico").textContent,
                 bLinea: oLinea.getAttribute("display") !== "none", fLinea: Number(oLinea.getAttribute("x1")),
                 aX: [...document.querySelectorAll("#grafico polyline")].map((o) => [...o.points].map((p) => p.x)),
                 g: Number(document.getElementById("generacion").value), iY: scrollY, bOrigen: !!oVista };
      });
      const Esperado = (g, iElegido = iPicado) => {
        const aVivos = oMundo.organismos.flatMap((o, j) => (g <= o.muerte
          ? [`${j}: ${o.energia[g]}${g === o.muerte ? " (dies)" : ""}`] : []));
        const o = iElegido === null ? null : oMundo.organismos[iElegido];
        const sElegido = o === null ? "" : g <= o.muerte ? `, organism ${iElegido} picked out, energy ${o.energia[g]}`
            : `, organism ${iElegido} picked out, dead since generation ${o.muerte}`;
        return aVivos.length ? `Generation ${g}${sElegido}. Energies: ${aVivos.join(", ")}.`
            : `Generation ${g}${sElegido}: no organism is alive.`;
      };
      assert.equal(await oPestana.$eval("#lectura-grafico", (o) => o.getAttribute("aria-live")), "polite");
      const iY = (await Leido()).iY;
      for (const [sTecla, g] of [[null, g0], ["ArrowRight", g0 + 1], ["Shift+ArrowRight", g0 + 6], ["ArrowLeft", g0 + 5],
                                 ["End", G], ["ArrowRight", G], ["Shift+ArrowLeft", G - 5], ["Home", 0], ["ArrowLeft", 0]]) {
        if (sTecla) await Tecla(oPestana, sTecla);
        const o = await Leido();
        assert.equal(o.sTexto, Esperado(g), `${sTecla}`);
        // The line at generation g: where the lines that reach it have their point g.
        assert.ok(o.bLinea);
        o.aX.filter((a) => a.length > g).forEach((a) => assert.ok(Math.abs(a[g] - o.fLinea) < 1e-3, `${sTecla}: ${a[g]} ${o.fLinea}`));
        assert.equal(o.g, g0, "the generation shown stays");
        assert.equal(o.iY, iY, "the page does not scroll");
      }
      await oPestana.keyboard.press("Escape");
      let o = await Leido();
      assert.deepEqual([o.sTexto, o.bLinea], ["", false]);
      assert.equal((await Elegidos(oPestana)).aLineas.length, iElegido === null ? 0 : 1, "the first Escape hides the readout alone");
      await oPestana.keyboard.press("Escape");
      assert.equal((await Elegidos(oPestana)).aLineas.length, 0, "the next clears what is picked out");
      // The readout again, then the focus elsewhere: it goes.
      await oPestana.keyboard.press("End");
      assert.equal((await Leido()).sTexto, Esperado(G, null));
      await Tecla(oPestana, "Shift+Tab");
      o = await Leido();
      assert.deepEqual([o.sTexto, o.bLinea], ["", false]);
      assert.deepEqual(oPestana.aErrores, []);
      await oPestana.close();
    });
  }
});
