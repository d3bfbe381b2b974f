// The page printed on A4 portrait: two pages at most, the whole chart, no controls, the
// swatches printed. The PDF comes from the browser's own printing (Page.printToPDF); its
// pages are looked at with pdftoppm where the machine has it (Debian's poppler-utils).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Abrir, CARPETA, Cargar, Pestana } from "./Apoyo.mjs";
import * as C from "./Color.mjs";

let oNavegador;
before(async () => { oNavegador = await Abrir(); });
after(async () => { await oNavegador?.close(); });

// A4 less the page's margins of 10 mm, in CSS pixels.
const kiAnchoUtil = Math.floor((210 - 20) / 25.4 * 96), kiAltoUtil = Math.floor((297 - 20) / 25.4 * 96);

function TienePdftoppm() {
  try {
    execFileSync("pdftoppm", ["-v"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

// The pixels of a binary PPM (P6) image.
function LeerPpm(sRuta) {
  const b = fs.readFileSync(sRuta);
  const aCampos = b.toString("latin1", 0, 64).split(/\s+/, 4);
  const iAncho = Number(aCampos[1]), iAlto = Number(aCampos[2]);
  const iDatos = b.length - iAncho * iAlto * 3;
  return { iAncho, iAlto, aDatos: b.subarray(iDatos) };
}

describe("print", () => {
  for (const [iSemilla, sConsulta, sEstado] of [
    [0, "?generacion=20&organismo=3", "Shown: after 20 of 51 generations, 5 of 10 alive; organism 3 picked out."],
    [653, "?generacion=0", "Shown: after 0 of 51 generations, 10 of 10 alive."]]) {
    test(`seed ${iSemilla}${sConsulta}: the PDF says the state on screen and has the chart's legend`,
         { skip: !TienePdftoppm() && "poppler-utils is not installed" }, async () => {
      const oPestana = await Pestana(oNavegador, 1400, 1000);
      await Cargar(oPestana, iSemilla, sConsulta);
      const sPdf = path.join(CARPETA, `estado-${iSemilla}.pdf`);
      fs.writeFileSync(sPdf, await oPestana.pdf({ format: "A4", printBackground: false }));
      const sTexto = execFileSync("pdftotext", ["-layout", sPdf, "-"]).toString("utf8");
      const aPaginas = sTexto.split("\f").filter((s) => s.trim());
      assert.ok(aPaginas.length <= 2, `${aPaginas.length} pages`);
      assert.ok(aPaginas[0].replace(/\s+/g, " ").includes(sEstado), aPaginas[0].slice(0, 400));
      const oMundo = await oPestana.evaluate(() => oMundo);
      for (const o of oMundo.organismos) {
        const sLeyenda = `${o.id}: ${o.cambio > 0 ? "+" : "\u2212"}${Math.abs(o.cambio)}, dies ${o.muerte}`;
        assert.ok(aPaginas[0].includes(sLeyenda), sLeyenda);
      }
      await oPestana.close();
    });
  }

  for (const iSemilla of [0, 51, 653, 5652404]) {
    test(`seed ${iSemilla} on A4 portrait: two pages, the whole chart, no controls`, async () => {
      const oPestana = await Pestana(oNavegador, kiAnchoUtil, kiAltoUtil);
      await Cargar(oPestana, iSemilla, "?generacion=20");
      await oPestana.emulateMediaType("print");
      const o = await oPestana.evaluate(() => {
        const Caja = (e) => { const r = e.getBoundingClientRect(); return { l: r.left, r: r.right, t: r.top, b: r.bottom }; };
        const aMarcas = [...document.querySelectorAll("#grafico text")].map(Caja);
        return {
          oGrafico: Caja(document.getElementById("grafico")),
          fDerecha: Math.max(...aMarcas.map((c) => c.r)),
          aVisibles: ["generacion", "jugar", "guardar-mapa", "guardar-grafico", "guardar-json"].filter((s) =>
            document.getElementById(s).getClientRects().length),
          iAncho: document.documentElement.scrollWidth,
          oTabla: Caja(document.getElementById("tabla")),
          sAjuste: getComputedStyle(document.querySelector(".muestra")).printColorAdjust,
        };
      });
      assert.ok(o.iAncho <= kiAnchoUtil, `${o.iAncho} px wide`);
      assert.ok(o.oGrafico.r <= kiAnchoUtil && o.fDerecha <= o.oGrafico.r, JSON.stringify(o));
      assert.ok(o.oGrafico.b <= kiAltoUtil, "the chart on the first page");
      assert.deepEqual(o.aVisibles, [], "controls left out");
      assert.equal(o.sAjuste, "exact");

      // Printed with the browser's default of no backgrounds.
      const oPdf = await oPestana.pdf({ format: "A4", printBackground: false });
      const iPaginas = (Buffer.from(oPdf).toString("latin1").match(/\/Type\s*\/Page(?!s)/g) || []).length;
      assert.ok(iPaginas >= 1 && iPaginas <= 2, `${iPaginas} pages`);
      await oPestana.close();
    });
  }

  test("the swatches and the map print in colour", { skip: !TienePdftoppm() && "pdftoppm is not installed" }, async () => {
    const oPestana = await Pestana(oNavegador, 1400, 1000);
    await Cargar(oPestana, 0);
    const aPaleta = await oPestana.evaluate(() => COLORES);
    const oPdf = await oPestana.pdf({ format: "A4", printBackground: false });
    const sPdf = path.join(CARPETA, "colores.pdf");
    fs.writeFileSync(sPdf, oPdf);
    execFileSync("pdftoppm", ["-r", "60", sPdf, path.join(CARPETA, "pagina")]);
    const aPaginas = fs.readdirSync(CARPETA).filter((s) => /^pagina-\d+\.ppm$/.test(s)).sort();
    assert.equal(aPaginas.length, 2);
    // The colours of each page; the first holds the field's map, the second the table,
    // where the organisms' colours are the swatches' backgrounds alone.
    const aColores = aPaginas.map((s) => {
      const { aDatos } = LeerPpm(path.join(CARPETA, s)), oColores = new Set();
      for (let i = 0; i < aDatos.length; i += 3) oColores.add(aDatos.subarray(i, i + 3).join(","));
      return [...oColores].map((s) => s.split(",").map(Number));
    });
    assert.ok(aColores[0].length > 200, "the field's map is printed: " + aColores[0].length + " colours");
    const aSinMuestra = aPaleta.filter((h) => !aColores[1].some((c) =>
      C.DeHex(h).every((v, j) => Math.abs(v - c[j]) <= 3)));
    assert.deepEqual(aSinMuestra, [], "swatches missing from the printed table");
    await oPestana.close();
  });
});
