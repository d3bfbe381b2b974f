// Searches for the organisms' palette: ten colours, each at least 3:1 against white (a
// line or a mark on the chart) and apart from the page's ink, whose smallest pairwise
// difference over normal vision and simulated protan, deutan and tritan vision (full
// severity) is as large as can be found.
//   node BuscarPaleta.mjs SECONDS 76     the largest smallest CIE76 difference
//   node BuscarPaleta.mjs SECONDS 2000   the largest smallest CIEDE2000 difference among
//                                        palettes whose smallest CIE76 difference is 22
// Each line printed is a better palette than the one before; the last one is the best.
import * as C from "./Color.mjs";

const VISIONES = [null, "protan", "deutan", "tritan"];
const BLANCO = [255, 255, 255];
const TINTA = C.DeHex("#22252b");
const iSegundos = Number(process.argv[2] || 20);
const bCiede2000 = process.argv[3] === "2000";
const kfMinimo76 = 22;  // the CIE76 floor of the CIEDE2000 search: 20 and a margin

function Labs(aRgb) {
  return VISIONES.map((v) => C.Lab(C.Simular(aRgb, v)));
}
// The smallest difference over the four visions.
function Menor(aLabs1, aLabs2, Diferencia) {
  return Math.min(...VISIONES.map((v, i) => Diferencia(aLabs1[i], aLabs2[i])));
}

// Candidates: an sRGB grid, kept where the contrast against white allows a line and the
// colour stands apart from the ink.
const aCandidatos = [];
for (let r = 0; r <= 255; r += 15) {
  for (let g = 0; g <= 255; g += 15) {
    for (let b = 0; b <= 255; b += 15) {
      if (C.Contraste([r, g, b], BLANCO) >= 3 && Menor(Labs([r, g, b]), Labs(TINTA), C.DeltaE76) >= 20) {
        aCandidatos.push([r, g, b]);
      }
    }
  }
}
const n = aCandidatos.length;
const aLabs = aCandidatos.map(Labs);
const a76 = new Float32Array(n * n), a2000 = new Float32Array(n * n);
for (let i = 0; i < n; ++i) {
  for (let j = 0; j < n; ++j) {
    a76[i * n + j] = Menor(aLabs[i], aLabs[j], C.DeltaE76);
    if (bCiede2000) a2000[i * n + j] = Menor(aLabs[i], aLabs[j], C.DeltaE2000);
  }
}

// What the search raises: the smallest CIE76 difference, or the smallest CIEDE2000 one
// with a palette under the CIE76 floor counted far below any that meets it.
function Valor(aPaleta) {
  let f76 = Infinity, f2000 = Infinity;
  for (let i = 0; i < aPaleta.length; ++i) {
    for (let j = i + 1; j < aPaleta.length; ++j) {
      f76 = Math.min(f76, a76[aPaleta[i] * n + aPaleta[j]]);
      f2000 = Math.min(f2000, a2000[aPaleta[i] * n + aPaleta[j]]);
    }
  }
  if (!bCiede2000) return f76;
  return f76 >= kfMinimo76 ? f2000 : f76 - 1000;
}

// A small random generator of its own, so that a run can be repeated.
let iEstado = 12345;
function Azar(m) {
  iEstado = (Math.imul(iEstado, 1103515245) + 12345) >>> 0;
  return (iEstado >>> 8) % m;
}

// Local search: replace any one colour by any candidate while that raises the value.
function Mejorar(aPaleta) {
  let fAhora = Valor(aPaleta);
  for (let bMejor = true; bMejor;) {
    bMejor = false;
    for (let k = 0; k < aPaleta.length; ++k) {
      for (let c = 0; c < n; ++c) {
        const aOtra = aPaleta.slice();
        aOtra[k] = c;
        const f = Valor(aOtra);
        if (f > fAhora + 1e-9) {
          aPaleta = aOtra;
          fAhora = f;
          bMejor = true;
        }
      }
    }
  }
  return aPaleta;
}

function Informe(aPaleta) {
  return ["CIE76", "CIEDE2000"].map((sNombre) => {
    const Diferencia = sNombre === "CIE76" ? C.DeltaE76 : C.DeltaE2000;
    return sNombre + " " + VISIONES.map((v, iVision) => {
      let d = Infinity;
      for (let i = 0; i < aPaleta.length; ++i) {
        for (let j = i + 1; j < aPaleta.length; ++j) {
          d = Math.min(d, Diferencia(aLabs[aPaleta[i]][iVision], aLabs[aPaleta[j]][iVision]));
        }
      }
      return (v || "normal") + " " + d.toFixed(2);
    }).join(", ");
  }).join("; ");
}

let fMejor = -Infinity;
const tFin = Date.now() + iSegundos * 1000;
while (Date.now() < tFin) {
  const aPaleta = Mejorar(Array.from({ length: 10 }, () => Azar(n)));
  const f = Valor(aPaleta);
  if (f > fMejor) {
    fMejor = f;
    console.log(aPaleta.map((i) => C.AHex(aCandidatos[i])).join(" ") + " | " + Informe(aPaleta));
  }
}
