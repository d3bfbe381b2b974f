// Colour arithmetic for the page's tests: sRGB, the simulation of colour-vision
// deficiencies, CIELAB differences and contrast ratios.

// An "#rrggbb" colour as three components from 0 to 255.
export function DeHex(sColor) {
  return [1, 3, 5].map((i) => parseInt(sColor.substr(i, 2), 16));
}

export function AHex(aRgb) {
  return "#" + aRgb.map((c) => Math.round(c).toString(16).padStart(2, "0")).join("");
}

// sRGB component (0 to 1) to linear light and back.
function Lineal(c) {
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}
function Gamma(c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055;
}

// The relative luminance and the contrast ratio of two colours, as WCAG 2 defines them.
export function Luminancia(aRgb) {
  const [r, g, b] = aRgb.map((c) => Lineal(c / 255));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
export function Contraste(aRgb1, aRgb2) {
  const l1 = Luminancia(aRgb1), l2 = Luminancia(aRgb2);
  return (Math.max(l1, l2) + 0.05) / (Math.min(l1, l2) + 0.05);
}

// Machado, Oliveira and Fernandes (2009), severity 1: matrices on linear RGB.
export const DEFICIENCIAS = {
  protan: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
           [-0.003882, -0.048116, 1.051998]],
  deutan: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
           [-0.01182, 0.04294, 0.968881]],
  tritan: [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602],
           [0.004733, 0.691367, 0.3039]],
};

// The colour as seen with a deficiency (null: normal vision), in sRGB 0 to 255.
export function Simular(aRgb, sDeficiencia) {
  if (!sDeficiencia) return aRgb;
  const m = DEFICIENCIAS[sDeficiencia];
  const v = aRgb.map((c) => Lineal(c / 255));
  return m.map((f) => {
    const c = f[0] * v[0] + f[1] * v[1] + f[2] * v[2];
    return 255 * Gamma(Math.min(1, Math.max(0, c)));
  });
}

// CIELAB under D65.
export function Lab(aRgb) {
  const [r, g, b] = aRgb.map((c) => Lineal(c / 255));
  const x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const y = 0.2126729 * r + 0.7151522 * g + 0.072175 * b;
  const z = (0.0193339 * r + 0.119192 * g + 0.9503041 * b) / 1.08883;
  const f = (t) => (t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116);
  const fx = f(x), fy = f(y), fz = f(z);
  return [116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)];
}

// CIE76: the Euclidean distance in CIELAB.
export function DeltaE76(aLab1, aLab2) {
  return Math.hypot(aLab1[0] - aLab2[0], aLab1[1] - aLab2[1], aLab1[2] - aLab2[2]);
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
export function DeltaE2000(aLab1, aLab2) {
  const [L1, a1, b1] = aLab1, [L2, a2, b2] = aLab2;
  const rad = Math.PI / 180;
  const C7 = ((Math.hypot(a1, b1) + Math.hypot(a2, b2)) / 2) ** 7;
  const G = 0.5 * (1 - Math.sqrt(C7 / (C7 + 25 ** 7)));
  const ap1 = (1 + G) * a1, ap2 = (1 + G) * a2;
  const Cp1 = Math.hypot(ap1, b1), Cp2 = Math.hypot(ap2, b2);
  const Tono = (b, a) => (b === 0 && a === 0 ? 0 : (Math.atan2(b, a) / rad + 360) % 360);
  const hp1 = Tono(b1, ap1), hp2 = Tono(b2, ap2);
  const dL = L2 - L1, dC = Cp2 - Cp1;
  let dh = 0;
  if (Cp1 * Cp2 !== 0) {
    dh = hp2 - hp1;
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const dH = 2 * Math.sqrt(Cp1 * Cp2) * Math.sin((dh / 2) * rad);
  const Lm = (L1 + L2) / 2, Cm = (Cp1 + Cp2) / 2;
  let hm = hp1 + hp2;
  if (Cp1 * Cp2 !== 0) {
    if (Math.abs(hp1 - hp2) <= 180) hm = (hp1 + hp2) / 2;
    else hm = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2 : (hp1 + hp2 - 360) / 2;
  }
  const T = 1 - 0.17 * Math.cos((hm - 30) * rad) + 0.24 * Math.cos(2 * hm * rad) +
            0.32 * Math.cos((3 * hm + 6) * rad) - 0.2 * Math.cos((4 * hm - 63) * rad);
  const dTheta = 30 * Math.exp(-(((hm - 275) / 25) ** 2));
  const Cm7 = Cm ** 7;
  const RC = 2 * Math.sqrt(Cm7 / (Cm7 + 25 ** 7));
  const SL = 1 + (0.015 * (Lm - 50) ** 2) / Math.sqrt(20 + (Lm - 50) ** 2);
  const SC = 1 + 0.045 * Cm, SH = 1 + 0.015 * Cm * T;
  const RT = -Math.sin(2 * dTheta * rad) * RC;
  return Math.sqrt((dL / SL) ** 2 + (dC / SC) ** 2 + (dH / SH) ** 2 +
                   RT * (dC / SC) * (dH / SH));
}
