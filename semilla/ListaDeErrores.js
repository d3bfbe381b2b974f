// Any script error is listed on the page, so that it never goes unseen.
window.addEventListener("error", function (e) {
  var oLista = document.getElementById("errores");
  if (!oLista) return;
  var oLinea = document.createElement("li");
  oLinea.textContent = (e.message || "error") + (e.lineno ? " (line " + e.lineno + ")" : "");
  oLista.appendChild(oLinea);
});
