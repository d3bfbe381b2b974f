// The WebAssembly build against the native one, under node: node PruebasNode.mjs
// NATIVE_MUNDO_SEMILLA MODULE.js MUNDO_SEMILLA_NODE.js. The replay of 1,000 seeds (the
// first 500 and 500 spread over the whole range) and their --json, through the explorer's
// module, and --resumen, --tabla and --donde of 100,000 seeds, through mundo-semilla
// itself under node, must be the native program's bytes.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import test from "node:test";
import assert from "node:assert/strict";
import { Abrir } from "./Modulo.mjs";

const [sNativo, sModulo, sNode] = process.argv.slice(2);
if (!fs.existsSync(sNativo)) {
  throw new Error(sNativo + " does not exist: build the native program first (the dev preset)");
}
const oMundo = await Abrir(createRequire(import.meta.url)(sModulo));

function Nativo(aArgumentos) {
  return execFileSync(sNativo, aArgumentos, { maxBuffer: 256 << 20 });
}
function BajoNode(aArgumentos) {
  return execFileSync(process.execPath, [sNode, ...aArgumentos], { maxBuffer: 256 << 20 });
}

// The first 500 seeds, and 500 from a fixed multiplicative walk over all 2^32.
function Semillas() {
  const aSemillas = [];
  for (let s = 0; s < 500; ++s) aSemillas.push(s);
  for (let i = 0, s = 1; i < 500; ++i) {
    s = Number((BigInt(s) * 1664525n + 1013904223n) % 4294967296n);
    aSemillas.push(s);
  }
  aSemillas.push(4294967295, 2147483648, 1798210450);
  return aSemillas;
}

test("the replay of 1,000 seeds is the native program's, byte for byte", () => {
  for (const s of Semillas()) {
    assert.ok(Buffer.from(oMundo.Repetir(s)).equals(Nativo([String(s)])), "seed " + s);
  }
});

test("the --json of the same seeds is the native program's", () => {
  for (const s of Semillas()) {
    assert.equal(oMundo.Json(s), Nativo([String(s), "--json"]).toString("utf8"), "seed " + s);
  }
});

test("--resumen, --tabla and --donde of 100,000 seeds are the native program's", () => {
  for (const aArgumentos of [["--resumen", "0", "99999"],
                             ["--resumen", "4294867296", "4294967295"],
                             ["--resumen", "0", "99999", "--tabla"],
                             ["--resumen", "0", "99999", "--donde", "ganan>=3,generaciones<20"]]) {
    assert.ok(BajoNode(aArgumentos).equals(Nativo(aArgumentos)), aArgumentos.join(" "));
  }
});

test("shares of a range merged in the module are the summary of the whole range", () => {
  const aTrozos = [[0, 12344], [12345, 49999], [50000, 99999]];
  oMundo.UnirEmpezar();
  for (const [a, b] of aTrozos.reverse()) oMundo.UnirAgregar(oMundo.Resumen(a, b));
  assert.equal(oMundo.UnirTexto(), Nativo(["--resumen", "0", "99999"]).toString("utf8"));
  oMundo.UnirEmpezar();
  oMundo.UnirAgregar(oMundo.Resumen(0, 10));
  assert.throws(() => oMundo.UnirAgregar(oMundo.Resumen(5, 20)), /covers seeds/);
});

test("the seeds that meet any of several conditions are those --donde gives for each", () => {
  const Semillas = (b) => b.toString("utf8").split("\n").slice(1).filter((l) => l)
      .map((l) => Number(l.split("\t")[0]));
  const aCondiciones = ["cambio_0=5", "cambio_1=5", "muerte_9=11"];
  const oEsperadas = new Set();
  for (const c of aCondiciones) {
    Semillas(Nativo(["--resumen", "0", "19999", "--donde", c])).forEach((s) => oEsperadas.add(s));
  }
  const aHalladas = oMundo.Donde(0, 19999, aCondiciones).split("\n").filter((l) => l)
      .map((l) => Number(l.split("\t")[0]));
  assert.deepEqual(aHalladas, [...oEsperadas].sort((a, b) => a - b));
  assert.ok(aHalladas.length > 0);
});

test("a command line is refused with the program's own message", () => {
  for (const aArgumentos of [["--", "abc"], ["--", ""], ["--", "4294967296"],
                             ["--resumen", "--", "5", "3"],
                             ["--resumen", "--donde=generaciones=999", "--", "0", "9"]]) {
    let sNativo = "";
    try {
      Nativo(aArgumentos);
    } catch (e) {
      sNativo = e.stderr.toString("utf8");
    }
    assert.equal("mundo-semilla: " + oMundo.Orden(aArgumentos) + "\n", sNativo);
  }
  assert.equal(oMundo.Orden(["--", "4294967295"]), null);
});
