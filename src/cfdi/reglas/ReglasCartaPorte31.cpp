// The SAT's rules of Carta Porte 3.1 (its matrix of errors and its standard) that the
// document and the stored catalogs decide.
#include <QStringList>

#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas_cp31 {
using namespace reglas;

// The row of `catalogo` keyed `clave`; `sinCatalogo` when the catalog has no rows
// (reported as one to import), so that nothing is decided from it.
std::optional<FilaCatalogo> FilaDe(RevisionReglas& r, const CatalogoRegla& c, const QString& clave, bool& sinCatalogo) {
  auto f = r.Fila(c, clave);
  sinCatalogo = !f && r.EnCatalogo(c, clave);
  return f;
}

QString A(const NodoXml& n, const char* atributo) { return n.Atributo(QLatin1StringView(atributo)).trimmed(); }
// An attribute written with a value (the schema takes no empty one where it matters).
bool Tiene(const NodoXml& n, const char* atributo) { return !A(n, atributo).isEmpty(); }
bool Es(const NodoXml& n, const char* atributo, const char* valor) { return A(n, atributo) == QString::fromUtf8(valor); }

NodoXml Cp(RevisionReglas& r) { return Complemento(r.Raiz(), "CartaPorte"); }
NodoXml Mercancias(RevisionReglas& r) { return Hijo(Cp(r), "Mercancias"); }
QList<NodoXml> ListaMercancias(RevisionReglas& r) { return Hijos(Mercancias(r), "Mercancia"); }
QList<NodoXml> Ubicaciones(RevisionReglas& r) { return Hijos(Hijo(Cp(r), "Ubicaciones"), "Ubicacion"); }
QList<NodoXml> Figuras(RevisionReglas& r) { return Hijos(Hijo(Cp(r), "FiguraTransporte"), "TiposFigura"); }
bool Internacional(RevisionReglas& r) { return Es(Cp(r), "TranspInternac", "Sí"); }
bool Tipo(RevisionReglas& r, const char* tipo) { return Es(r.Raiz(), "TipoDeComprobante", tipo); }

NodoXml Auto(RevisionReglas& r) { return Hijo(Mercancias(r), "Autotransporte"); }
NodoXml Maritimo(RevisionReglas& r) { return Hijo(Mercancias(r), "TransporteMaritimo"); }
NodoXml Aereo(RevisionReglas& r) { return Hijo(Mercancias(r), "TransporteAereo"); }
NodoXml Ferroviario(RevisionReglas& r) { return Hijo(Mercancias(r), "TransporteFerroviario"); }
int Modos(RevisionReglas& r) {
  return int(!Auto(r).EsNulo()) + int(!Maritimo(r).EsNulo()) + int(!Aereo(r).EsNulo()) + int(!Ferroviario(r).EsNulo());
}

QString DondeMercancia(int i, const NodoXml& m) {
  return QStringLiteral("mercancía %1, BienesTransp %2").arg(i + 1).arg(A(m, "BienesTransp"));
}
QString DondeUbicacion(int i, const NodoXml& u) {
  return QStringLiteral("ubicación %1 (%2 %3)").arg(i + 1).arg(A(u, "TipoUbicacion"), A(u, "IDUbicacion"));
}
QString DondeFigura(int i, const NodoXml& f) { return QStringLiteral("figura %1 (TipoFigura %2)").arg(i + 1).arg(A(f, "TipoFigura")); }

// The sum of an attribute over nodes; nullopt when one is not a number.
std::optional<Decimal> Suma(const QList<NodoXml>& nodos, const char* atributo) {
  Decimal s;
  for (const NodoXml& n : nodos) {
    const auto v = Numero(A(n, atributo));
    if (!v) return std::nullopt;
    s += *v;
  }
  return s;
}
bool Igual(const QString& escrito, const std::optional<Decimal>& suma) {
  const auto v = Numero(escrito);
  return v && suma && *v == *suma;
}

// "Obligatorio si ..., prohibido si no": the attribute of `n` is written exactly when `debe`.
void SoloSi(RevisionReglas& r, const NodoXml& n, const char* atributo, bool debe, const QString& donde) {
  if (Tiene(n, atributo) == debe) return;
  r.Falla(QStringLiteral("%1: %2 %3").arg(donde, QString::fromLatin1(atributo),
                                          debe ? QStringLiteral("falta") : QStringLiteral("no va (%1)").arg(A(n, atributo))));
}

// --- The CFDI that carries the complement.
void Version40(RevisionReglas& r) {
  if (!Es(r.Raiz(), "Version", "4.0")) r.Falla(QStringLiteral("Version %1").arg(A(r.Raiz(), "Version")));
}
void CeroEnTraslado(RevisionReglas& r, const char* atributo) {
  const auto v = Numero(A(r.Raiz(), atributo));
  if (Tipo(r, "T") && (!v || !v->EsCero())) r.Falla(QStringLiteral("%1 %2").arg(QString::fromLatin1(atributo), A(r.Raiz(), atributo)));
}
void SubTotalTraslado(RevisionReglas& r) { CeroEnTraslado(r, "SubTotal"); }
void TotalTraslado(RevisionReglas& r) { CeroEnTraslado(r, "Total"); }
void MonedaTraslado(RevisionReglas& r) {
  if (Tipo(r, "T") && !Es(r.Raiz(), "Moneda", "XXX")) r.Falla(QStringLiteral("Moneda %1").arg(A(r.Raiz(), "Moneda")));
}
void MonedaIngreso(RevisionReglas& r) {
  if (Tipo(r, "I") && Es(r.Raiz(), "Moneda", "XXX")) r.Falla(QStringLiteral("Moneda XXX"));
}
QList<NodoXml> Conceptos(RevisionReglas& r) { return Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"); }
void ObjetoImp(RevisionReglas& r) {
  static const QStringList validos{"01", "02", "03", "04", "05"};
  const QList<NodoXml> c = Conceptos(r);
  for (int i = 0; i < c.size(); ++i)
    if (!validos.contains(A(c[i], "ObjetoImp")))
      r.Falla(DondeConcepto(i + 1, c[i]) + QStringLiteral(", ObjetoImp ") + A(c[i], "ObjetoImp"));
}
void ReceptorTraslado(RevisionReglas& r) {
  const QString emisor = A(Hijo(r.Raiz(), "Emisor"), "Rfc"), receptor = A(Hijo(r.Raiz(), "Receptor"), "Rfc");
  if (Tipo(r, "T") && emisor != receptor) r.Falla(QStringLiteral("Emisor %1, Receptor %2").arg(emisor, receptor));
}
bool ClaveDeTransporte(const QString& clave) {
  static const QStringList claves{
      "78101500", "78101501", "78101502", "78101503", "78101600", "78101601", "78101602", "78101603", "78101604",
      "78101700", "78101701", "78101702", "78101703", "78101704", "78101705", "78101706", "78101800", "78101801",
      "78101802", "78101803", "78101804", "78101806", "78101807", "78101900", "78101901", "78101902", "78101903",
      "78101904", "78101905", "78102200", "78102201", "78102203", "78102204", "78102205", "78121603", "78141500",
      "78141501", "84121806", "92121800", "92121801", "92121802"};
  return claves.contains(clave);
}
// An income document with Carta Porte bills a transport service: one of its lines has one of the service keys.
void ServicioDeTransporte(RevisionReglas& r) {
  if (!Tipo(r, "I")) return;
  QStringList claves;
  for (const NodoXml& c : Conceptos(r)) {
    if (ClaveDeTransporte(A(c, "ClaveProdServ"))) return;
    claves << A(c, "ClaveProdServ");
  }
  r.Falla(QStringLiteral("ClaveProdServ %1").arg(claves.join(QStringLiteral(", "))));
}
void Intermodal(RevisionReglas& r) {
  if (!Tipo(r, "I") || Modos(r) > 1) return;
  static const QStringList intermodal{"78101900", "78101901", "78101902", "78101903", "78101904"};
  const QList<NodoXml> c = Conceptos(r);
  for (int i = 0; i < c.size(); ++i)
    if (intermodal.contains(A(c[i], "ClaveProdServ"))) r.Falla(DondeConcepto(i + 1, c[i]));
}
void UsoTraslado(RevisionReglas& r) {
  const QString uso = A(Hijo(r.Raiz(), "Receptor"), "UsoCFDI");
  if (Tipo(r, "T") && uso != QLatin1String("S01")) r.Falla(QStringLiteral("UsoCFDI %1").arg(uso));
}

// --- The CartaPorte node.
void UnaCartaPorte(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& c : Hijos(r.Raiz(), "Complemento")) n += int(Hijos(c, "CartaPorte").size());
  if (n > 1) r.Falla(QStringLiteral("%1 nodos CartaPorte").arg(n));
}
void ComplementosQueConviven(RevisionReglas& r) {
  static const QStringList conviven{"CartaPorte", "TimbreFiscalDigital", "ComercioExterior", "PFintegranteCoordinado",
                                    "ImpuestosLocales", "LeyendasFiscales"};
  for (const NodoXml& c : Hijos(r.Raiz(), "Complemento"))
    for (NodoXml h = c.PrimerHijo(); h; h = h.Siguiente())
      if (!h.Nombre().startsWith(u'#') && !conviven.contains(Local(h))) r.Falla(h.Nombre());
}
void IngresoOTraslado(RevisionReglas& r) {
  if (!Tipo(r, "I") && !Tipo(r, "T")) r.Falla(QStringLiteral("TipoDeComprobante %1").arg(A(r.Raiz(), "TipoDeComprobante")));
}
NodoXml Regimenes(RevisionReglas& r) { return Hijo(Cp(r), "RegimenesAduaneros"); }
void RegimenesSoloInternacional(RevisionReglas& r) {
  if (Regimenes(r).EsNulo() == Internacional(r))
    r.Falla(QStringLiteral("TranspInternac %1, RegimenesAduaneros %2")
                .arg(A(Cp(r), "TranspInternac"), Regimenes(r).EsNulo() ? QStringLiteral("falta") : QStringLiteral("no va")));
}
void RegimenConEntradaSalida(RevisionReglas& r) {
  const bool regimen = !Hijos(Regimenes(r), "RegimenAduaneroCCP").isEmpty();
  if (regimen != Tiene(Cp(r), "EntradaSalidaMerc"))
    r.Falla(regimen ? QStringLiteral("RegimenAduanero sin EntradaSalidaMerc")
                    : QStringLiteral("EntradaSalidaMerc %1 sin RegimenAduanero").arg(A(Cp(r), "EntradaSalidaMerc")));
}
// Each customs regime is one c_RegimenAduanero takes for the goods' entry (Entrada) or exit (Salida).
void RegimenDe(RevisionReglas& r, const char* sentido) {
  if (!Es(Cp(r), "EntradaSalidaMerc", sentido)) return;
  for (const NodoXml& g : Hijos(Regimenes(r), "RegimenAduaneroCCP")) {
    const QString clave = A(g, "RegimenAduanero");
    bool sin = false;
    const auto fila = FilaDe(r, kRegimenAduanero, clave, sin);
    if (sin) return;
    if (!fila || !fila->value(QStringLiteral("IMPOEXPO")).contains(QString::fromLatin1(sentido)))
      r.Falla(QStringLiteral("RegimenAduanero %1, EntradaSalidaMerc %2").arg(clave, QString::fromLatin1(sentido)));
  }
}
void RegimenDeEntrada(RevisionReglas& r) { RegimenDe(r, "Entrada"); }
void RegimenDeSalida(RevisionReglas& r) { RegimenDe(r, "Salida"); }
void FaltaSiInternacional(RevisionReglas& r, const char* atributo) {
  if (Internacional(r) && !Tiene(Cp(r), atributo)) r.Falla(QStringLiteral("TranspInternac Sí, %1 falta").arg(QString::fromLatin1(atributo)));
}
void SobraSiNacional(RevisionReglas& r, const char* atributo) {
  if (!Internacional(r) && Tiene(Cp(r), atributo))
    r.Falla(QStringLiteral("TranspInternac %1, %2 %3").arg(A(Cp(r), "TranspInternac"), QString::fromLatin1(atributo), A(Cp(r), atributo)));
}
void EntradaSalidaInternacional(RevisionReglas& r) { FaltaSiInternacional(r, "EntradaSalidaMerc"); }
void EntradaSalidaNacional(RevisionReglas& r) { SobraSiNacional(r, "EntradaSalidaMerc"); }
void ClaveSiInternacional(RevisionReglas& r, const char* atributo, const CatalogoRegla& catalogo) {
  if (!Internacional(r)) return;
  if (!Tiene(Cp(r), atributo)) r.Falla(QStringLiteral("%1 falta").arg(QString::fromLatin1(atributo)));
  else if (!r.EnCatalogo(catalogo, A(Cp(r), atributo)))
    r.Falla(QStringLiteral("%1 %2").arg(QString::fromLatin1(atributo), A(Cp(r), atributo)));
}
void PaisInternacional(RevisionReglas& r) { ClaveSiInternacional(r, "PaisOrigenDestino", kPais); }
void PaisNacional(RevisionReglas& r) { SobraSiNacional(r, "PaisOrigenDestino"); }
void ViaInternacional(RevisionReglas& r) { ClaveSiInternacional(r, "ViaEntradaSalida", kCveTransporte); }
void ViaNacional(RevisionReglas& r) { SobraSiNacional(r, "ViaEntradaSalida"); }
void TotalDistRecSegunModo(RevisionReglas& r) {
  SoloSi(r, Cp(r), "TotalDistRec", !Auto(r).EsNulo() || !Ferroviario(r).EsNulo(), QStringLiteral("CartaPorte"));
}
QList<NodoXml> DeTipo(const QList<NodoXml>& ubicaciones, const char* tipo) {
  QList<NodoXml> r;
  for (const NodoXml& u : ubicaciones)
    if (Es(u, "TipoUbicacion", tipo)) r << u;
  return r;
}
void TotalDistRecSuma(RevisionReglas& r) {
  if (!Tiene(Cp(r), "TotalDistRec")) return;
  QList<NodoXml> destinos;
  for (const NodoXml& u : DeTipo(Ubicaciones(r), "Destino"))
    if (Tiene(u, "DistanciaRecorrida")) destinos << u;
  const auto suma = Suma(destinos, "DistanciaRecorrida");
  if (!Igual(A(Cp(r), "TotalDistRec"), suma))
    r.Falla(QStringLiteral("TotalDistRec %1, suma de DistanciaRecorrida %2")
                .arg(A(Cp(r), "TotalDistRec"), suma ? suma->TextoMinimo() : QStringLiteral("?")));
}
void PolosIstmo(RevisionReglas& r) {
  const bool istmo = Tiene(Cp(r), "RegistroISTMO");
  SoloSi(r, Cp(r), "UbicacionPoloOrigen", istmo, QStringLiteral("RegistroISTMO %1").arg(A(Cp(r), "RegistroISTMO")));
  SoloSi(r, Cp(r), "UbicacionPoloDestino", istmo, QStringLiteral("RegistroISTMO %1").arg(A(Cp(r), "RegistroISTMO")));
}

// --- Locations.
void OrigenFerroviario(RevisionReglas& r) {
  if (!Ferroviario(r).EsNulo() && DeTipo(Ubicaciones(r), "Origen").isEmpty()) r.Falla(QStringLiteral("sin Origen"));
}
void OrigenYDestino(RevisionReglas& r) {
  if (Auto(r).EsNulo() && Maritimo(r).EsNulo() && Aereo(r).EsNulo()) return;
  const QList<NodoXml> u = Ubicaciones(r);
  if (u.size() < 2 || DeTipo(u, "Origen").isEmpty() || DeTipo(u, "Destino").isEmpty())
    r.Falla(QStringLiteral("%1 ubicaciones, %2 Origen, %3 Destino")
                .arg(u.size()).arg(DeTipo(u, "Origen").size()).arg(DeTipo(u, "Destino").size()));
}
void IdUbicacion(RevisionReglas& r) {
  if (Descendientes(Mercancias(r), "CantidadTransporta").isEmpty()) return;
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i)
    if (!Tiene(u[i], "IDUbicacion")) r.Falla(DondeUbicacion(i, u[i]));
}
void NumRegIdTribUbicacion(RevisionReglas& r) {
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i)
    SoloSi(r, u[i], "NumRegIdTrib", Es(u[i], "RFCRemitenteDestinatario", "XEXX010101000"), DondeUbicacion(i, u[i]));
}
// A foreign tax residence: written exactly with the foreign tax id, a c_Pais key other than MEX.
void Residencia(RevisionReglas& r, const NodoXml& n, const char* residencia, const char* id, const QString& donde) {
  SoloSi(r, n, residencia, Tiene(n, id), donde);
  if (!Tiene(n, residencia)) return;
  const QString pais = A(n, residencia);
  if (pais == QLatin1String("MEX") || !r.EnCatalogo(kPais, pais))
    r.Falla(QStringLiteral("%1: %2 %3").arg(donde, QString::fromLatin1(residencia), pais));
}
void ResidenciaUbicacion(RevisionReglas& r) {
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) Residencia(r, u[i], "ResidenciaFiscal", "NumRegIdTrib", DondeUbicacion(i, u[i]));
}
void EstacionSinAutotransporte(RevisionReglas& r) {
  if (Auto(r).EsNulo()) return;
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i)
    if (Tiene(u[i], "NumEstacion")) r.Falla(DondeUbicacion(i, u[i]) + QStringLiteral(", NumEstacion ") + A(u[i], "NumEstacion"));
}
// A station is one of c_Estaciones for the transport the document registers (02 sea, 03 air, 04 rail).
void EstacionDelModo(RevisionReglas& r) {
  QStringList modos;
  if (!Maritimo(r).EsNulo()) modos << QStringLiteral("02");
  if (!Aereo(r).EsNulo()) modos << QStringLiteral("03");
  if (!Ferroviario(r).EsNulo()) modos << QStringLiteral("04");
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) {
    if (!Tiene(u[i], "NumEstacion") || !Auto(r).EsNulo()) continue;
    bool sin = false;
    const auto fila = FilaDe(r, kEstaciones, A(u[i], "NumEstacion"), sin);
    if (sin) return;
    if (!fila || !modos.contains(fila->value(QStringLiteral("C_TRANSPORTE"))))
      r.Falla(DondeUbicacion(i, u[i]) + QStringLiteral(", NumEstacion ") + A(u[i], "NumEstacion"));
  }
}
// The station's row of c_Estaciones; nullopt when the location names none or one outside
// the catalog (CP136's), `sinCatalogo` when the catalog has no rows.
std::optional<FilaCatalogo> Estacion(RevisionReglas& r, const NodoXml& u, bool& sinCatalogo) {
  sinCatalogo = false;
  if (!Tiene(u, "NumEstacion")) return std::nullopt;
  return FilaDe(r, kEstaciones, A(u, "NumEstacion"), sinCatalogo);
}
bool EsExtranjera(const FilaCatalogo& estacion) {
  const QString nacionalidad = estacion.value(QStringLiteral("NACIONALIDAD")).trimmed();
  return !nacionalidad.isEmpty() && nacionalidad != QStringLiteral("México");
}
// The name goes exactly with the station and is the catalog's; a foreign station the
// catalog names "Extranjera" is given its own name (CP138).
void NombreEstacion(RevisionReglas& r) {
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) {
    SoloSi(r, u[i], "NombreEstacion", Tiene(u[i], "NumEstacion"), DondeUbicacion(i, u[i]));
    if (!Tiene(u[i], "NombreEstacion") || !Auto(r).EsNulo()) continue;  // no station goes by road (CP135)
    bool sin = false;
    const auto fila = Estacion(r, u[i], sin);
    if (sin) return;
    if (!fila) continue;
    const QString descripcion = fila->value(QStringLiteral("DESCRIPCION")).trimmed();
    if (descripcion.compare(QLatin1String("Extranjera"), Qt::CaseInsensitive) != 0 && A(u[i], "NombreEstacion") != descripcion)
      r.Falla(QStringLiteral("%1: NumEstacion %2, NombreEstacion \"%3\", en c_Estaciones \"%4\"")
                  .arg(DondeUbicacion(i, u[i]), A(u[i], "NumEstacion"), A(u[i], "NombreEstacion"), descripcion));
  }
}
void NombreEstacionExtranjera(RevisionReglas& r) {
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i)
    if (A(u[i], "NombreEstacion").compare(QLatin1String("Extranjera"), Qt::CaseInsensitive) == 0) r.Falla(DondeUbicacion(i, u[i]));
}
void NavegacionTrafico(RevisionReglas& r) {
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) SoloSi(r, u[i], "NavegacionTrafico", !Maritimo(r).EsNulo(), DondeUbicacion(i, u[i]));
}
// Never with road transport nor at a foreign station; otherwise, with sea, air or rail
// transport, every location has a station type of c_TipoEstacion.
void TipoEstacion(RevisionReglas& r) {
  const bool auto_ = !Auto(r).EsNulo();
  const bool estaciones = !Maritimo(r).EsNulo() || !Aereo(r).EsNulo() || !Ferroviario(r).EsNulo();
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) {
    const QString donde = DondeUbicacion(i, u[i]), tipo = A(u[i], "TipoEstacion");
    if (auto_ || !estaciones) {
      if (auto_ && !tipo.isEmpty()) r.Falla(QStringLiteral("%1: TipoEstacion %2 con Autotransporte").arg(donde, tipo));
      continue;
    }
    bool sin = false;
    const auto estacion = Estacion(r, u[i], sin);
    if (sin) return;
    if (estacion && EsExtranjera(*estacion)) {
      if (!tipo.isEmpty())
        r.Falla(QStringLiteral("%1: TipoEstacion %2 en la estación extranjera %3 (%4)")
                    .arg(donde, tipo, A(u[i], "NumEstacion"), estacion->value(QStringLiteral("NACIONALIDAD"))));
    } else if (tipo.isEmpty()) {
      r.Falla(donde + QStringLiteral(": TipoEstacion falta"));
    } else if (!r.EnCatalogo(kTipoEstacion, tipo)) {
      r.Falla(QStringLiteral("%1: TipoEstacion %2").arg(donde, tipo));
    }
  }
}
void DistanciaDeDestinos(RevisionReglas& r) {
  const bool distancia = !Auto(r).EsNulo() || !Ferroviario(r).EsNulo();
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i)
    SoloSi(r, u[i], "DistanciaRecorrida", distancia && Es(u[i], "TipoUbicacion", "Destino"), DondeUbicacion(i, u[i]));
}
// Every location carries its address, but an intermediate rail station (TipoEstacion
// 02 with TransporteFerroviario) carries none.
void DomicilioUbicacion(RevisionReglas& r) {
  const bool ferroviario = !Ferroviario(r).EsNulo();
  const QList<NodoXml> u = Ubicaciones(r);
  for (int i = 0; i < u.size(); ++i) {
    const bool intermedia = ferroviario && Es(u[i], "TipoEstacion", "02");
    if (Hijo(u[i], "Domicilio").EsNulo() == intermedia) continue;
    r.Falla(DondeUbicacion(i, u[i]) + (intermedia ? QStringLiteral(": estación ferroviaria intermedia con Domicilio")
                                                  : QStringLiteral(": Domicilio falta")));
  }
}

// The addresses of the locations and of the figures, with where each is.
QList<std::pair<NodoXml, QString>> Domicilios(RevisionReglas& r, bool figuras) {
  QList<std::pair<NodoXml, QString>> d;
  const QList<NodoXml> n = figuras ? Figuras(r) : Ubicaciones(r);
  for (int i = 0; i < n.size(); ++i)
    if (NodoXml dom = Hijo(n[i], "Domicilio")) d.push_back({dom, figuras ? DondeFigura(i, n[i]) : DondeUbicacion(i, n[i])});
  return d;
}
// Whether a catalog keyed by state and key (c_Municipio, c_Localidad) or by
// country and key (c_Estado) holds the pair; true, reported, when it has no rows.
bool ConPar(RevisionReglas& r, const CatalogoRegla& c, const QString& clave, const QString& valor) {
  // A value holding the '/' that joins them is no key of the pair.
  if (valor.contains(u'/') || clave.contains(u'/')) return !r.Importado(c);
  return r.EnCatalogo(c, valor + u'/' + clave);
}
void ClaveDelEstado(RevisionReglas& r, bool figuras, const char* atributo, const CatalogoRegla& c) {
  for (const auto& [d, donde] : Domicilios(r, figuras))
    if (Es(d, "Pais", "MEX") && Tiene(d, atributo) && !ConPar(r, c, A(d, atributo), A(d, "Estado")))
      r.Falla(QStringLiteral("%1: %2 %3, Estado %4").arg(donde, QString::fromLatin1(atributo), A(d, atributo), A(d, "Estado")));
}
void EstadoDelPais(RevisionReglas& r, bool figuras) {
  static const QStringList paises{"MEX", "USA", "CAN"};
  for (const auto& [d, donde] : Domicilios(r, figuras))
    if (paises.contains(A(d, "Pais")) && !ConPar(r, kEstado, A(d, "Estado"), A(d, "Pais")))
      r.Falla(QStringLiteral("%1: Estado %2, Pais %3").arg(donde, A(d, "Estado"), A(d, "Pais")));
}
// A Mexican postal code is a key of c_CodigoPostal of the state and, when written, the municipality and locality.
void CodigoPostalDelEstado(RevisionReglas& r, bool figuras) {
  for (const auto& [d, donde] : Domicilios(r, figuras)) {
    if (!Es(d, "Pais", "MEX")) continue;
    const QString cp = A(d, "CodigoPostal");
    bool sin = false;
    const auto fila = FilaDe(r, kCodigoPostal, cp, sin);
    if (sin) return;
    auto distinto = [&](const char* atributo, const char* columna) {
      return Tiene(d, atributo) && !fila->value(QString::fromLatin1(columna)).isEmpty() &&
             fila->value(QString::fromLatin1(columna)) != A(d, atributo);
    };
    if (!fila || fila->value(QStringLiteral("C_ESTADO")) != A(d, "Estado") || distinto("Municipio", "C_MUNICIPIO") ||
        distinto("Localidad", "C_LOCALIDAD"))
      r.Falla(QStringLiteral("%1: CodigoPostal %2, Estado %3, Municipio %4").arg(donde, cp, A(d, "Estado"), A(d, "Municipio")));
  }
}
// A Mexican colony is a key of c_Colonia of the address's postal code; abroad it is free text.
void ColoniaDelCodigoPostal(RevisionReglas& r, bool figuras) {
  for (const auto& [d, donde] : Domicilios(r, figuras)) {
    if (!Es(d, "Pais", "MEX") || !Tiene(d, "Colonia")) continue;
    const QString colonia = A(d, "Colonia"), cp = A(d, "CodigoPostal");
    if (!r.EnCatalogo(kColonia, cp + u'/' + colonia))
      r.Falla(QStringLiteral("%1: Colonia %2 del código postal %3").arg(donde, colonia, cp));
  }
}
void ColoniaUbicacion(RevisionReglas& r) { ColoniaDelCodigoPostal(r, false); }
void ColoniaFigura(RevisionReglas& r) { ColoniaDelCodigoPostal(r, true); }
void LocalidadUbicacion(RevisionReglas& r) { ClaveDelEstado(r, false, "Localidad", kLocalidad); }
void MunicipioUbicacion(RevisionReglas& r) { ClaveDelEstado(r, false, "Municipio", kMunicipio); }
void EstadoUbicacion(RevisionReglas& r) { EstadoDelPais(r, false); }
void CodigoPostalUbicacion(RevisionReglas& r) { CodigoPostalDelEstado(r, false); }
void LocalidadFigura(RevisionReglas& r) { ClaveDelEstado(r, true, "Localidad", kLocalidad); }
void MunicipioFigura(RevisionReglas& r) { ClaveDelEstado(r, true, "Municipio", kMunicipio); }
void EstadoFigura(RevisionReglas& r) { EstadoDelPais(r, true); }
void CodigoPostalFigura(RevisionReglas& r) { CodigoPostalDelEstado(r, true); }

// --- Goods.
void MercanciaYModo(RevisionReglas& r) {
  if (ListaMercancias(r).isEmpty() || Modos(r) == 0)
    r.Falla(QStringLiteral("%1 mercancías, %2 medios de transporte").arg(ListaMercancias(r).size()).arg(Modos(r)));
}
void Peso(RevisionReglas& r, const char* total, const QList<NodoXml>& nodos, const char* atributo) {
  const auto suma = Suma(nodos, atributo);
  if (!Igual(A(Mercancias(r), total), suma))
    r.Falla(QStringLiteral("%1 %2, suma de %3 %4")
                .arg(QString::fromLatin1(total), A(Mercancias(r), total), QString::fromLatin1(atributo),
                     suma ? suma->TextoMinimo() : QStringLiteral("?")));
}
QList<NodoXml> Detalles(RevisionReglas& r) {
  QList<NodoXml> d;
  for (const NodoXml& m : ListaMercancias(r)) d << Hijos(m, "DetalleMercancia");
  return d;
}
void PesoBrutoPorMercancia(RevisionReglas& r) {
  if (Maritimo(r).EsNulo() && Modos(r) > 0) Peso(r, "PesoBrutoTotal", ListaMercancias(r), "PesoEnKg");
}
void PesoBrutoMaritimo(RevisionReglas& r) {
  if (!Maritimo(r).EsNulo()) Peso(r, "PesoBrutoTotal", Detalles(r), "PesoBruto");
}
void PesoNetoMaritimo(RevisionReglas& r) {
  if (!Maritimo(r).EsNulo()) Peso(r, "PesoNetoTotal", Detalles(r), "PesoNeto");
}
void PesoNetoFerroviario(RevisionReglas& r) {
  if (!Ferroviario(r).EsNulo()) Peso(r, "PesoNetoTotal", Hijos(Ferroviario(r), "Carro"), "ToneladasNetasCarro");
}
void LogisticaInversa(RevisionReglas& r) {
  if (Auto(r).EsNulo() && Tiene(Mercancias(r), "LogisticaInversaRecoleccionDevolucion"))
    r.Falla(QStringLiteral("LogisticaInversaRecoleccionDevolucion sin Autotransporte"));
}
void NumTotalMercancias(RevisionReglas& r) {
  const QString escrito = A(Mercancias(r), "NumTotalMercancias");
  if (escrito != QString::number(ListaMercancias(r).size()))
    r.Falla(QStringLiteral("NumTotalMercancias %1, %2 mercancías").arg(escrito).arg(ListaMercancias(r).size()));
}
// c_ClaveProdServCP's "Material peligroso": "0" never, "1" always ("Sí"), "0,1" either, stated.
void MaterialPeligrosoDelCatalogo(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) {
    bool sin = false;
    const auto fila = FilaDe(r, kClaveProdServCP, A(m[i], "BienesTransp"), sin);
    if (sin) return;
    if (!fila) continue;  // a key outside the catalog is the schema check's
    const QString marca = QString(fila->value(QStringLiteral("M_PELIGROSO"))).remove(u' ');
    const QString dicho = A(m[i], "MaterialPeligroso");
    const bool mal = marca == QLatin1String("0")   ? !dicho.isEmpty()
                     : marca == QLatin1String("1") ? dicho != QStringLiteral("Sí")
                     : marca == QLatin1String("0,1") ? dicho.isEmpty()
                                                     : false;
    if (mal)
      r.Falla(QStringLiteral("%1 (Material peligroso \"%2\" en c_ClaveProdServCP), MaterialPeligroso %3")
                  .arg(DondeMercancia(i, m[i]), marca, dicho.isEmpty() ? QStringLiteral("sin escribir") : dicho));
  }
}
void ClaveMaterialPeligroso(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) SoloSi(r, m[i], "CveMaterialPeligroso", Es(m[i], "MaterialPeligroso", "Sí"), DondeMercancia(i, m[i]));
}
void Embalaje(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) SoloSi(r, m[i], "Embalaje", Tiene(m[i], "CveMaterialPeligroso"), DondeMercancia(i, m[i]));
}
// The attributes a COFEPRIS sector asks for.
void Sector(RevisionReglas& r, const char* sector, std::initializer_list<const char*> atributos) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) {
    if (!Es(m[i], "SectorCOFEPRIS", sector)) continue;
    QStringList faltan;
    for (const char* a : atributos)
      if (!Tiene(m[i], a)) faltan << QString::fromLatin1(a);
    if (!faltan.isEmpty()) r.Falla(QStringLiteral("%1: faltan %2").arg(DondeMercancia(i, m[i]), faltan.join(QStringLiteral(", "))));
  }
}
void SectorMedicamentos(RevisionReglas& r) {
  Sector(r, "01", {"DenominacionGenericaProd", "DenominacionDistintivaProd", "Fabricante", "FechaCaducidad",
                   "LoteMedicamento", "FormaFarmaceutica", "CondicionesEspTransp", "RegistroSanitarioFolioAutorizacion"});
}
void SectorPrecursores(RevisionReglas& r) {
  Sector(r, "02", {"NombreIngredienteActivo", "NomQuimico", "Fabricante", "FechaCaducidad", "LoteMedicamento",
                   "FormaFarmaceutica", "CondicionesEspTransp"});
}
void SectorPsicotropicos(RevisionReglas& r) {
  Sector(r, "03", {"DenominacionGenericaProd", "DenominacionDistintivaProd", "Fabricante", "FechaCaducidad",
                   "LoteMedicamento", "FormaFarmaceutica", "CondicionesEspTransp", "RegistroSanitarioFolioAutorizacion"});
}
void SectorToxicas(RevisionReglas& r) { Sector(r, "04", {"NomQuimico", "NumCAS"}); }
void SectorPlaguicidas(RevisionReglas& r) {
  Sector(r, "05", {"NombreIngredienteActivo", "NumRegSanPlagCOFEPRIS", "DatosFabricante", "DatosFormulador",
                   "DatosMaquilador", "UsoAutorizado"});
}
// An import permit of the goods of some sectors, written exactly on an international entry of them.
void DeImportacion(RevisionReglas& r, const char* atributo, const QStringList& sectores) {
  const bool entrada = Internacional(r) && Es(Cp(r), "EntradaSalidaMerc", "Entrada");
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    SoloSi(r, m[i], atributo, entrada && sectores.contains(A(m[i], "SectorCOFEPRIS")), DondeMercancia(i, m[i]));
}
void PermisoImportacion(RevisionReglas& r) { DeImportacion(r, "PermisoImportacion", {"01", "02", "03"}); }
void FolioImpoVucem(RevisionReglas& r) { DeImportacion(r, "FolioImpoVUCEM", {"01", "02", "04", "05"}); }
void RazonSocialEmpImp(RevisionReglas& r) { DeImportacion(r, "RazonSocialEmpImp", {"04"}); }
void ValorAereo(RevisionReglas& r) {
  if (Aereo(r).EsNulo()) return;
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    if (!Tiene(m[i], "ValorMercancia")) r.Falla(DondeMercancia(i, m[i]));
}
void MonedaDelValor(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) SoloSi(r, m[i], "Moneda", Tiene(m[i], "ValorMercancia"), DondeMercancia(i, m[i]));
}
void TipoMateria(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) SoloSi(r, m[i], "TipoMateria", Internacional(r), DondeMercancia(i, m[i]));
}
void DescripcionMateria(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) SoloSi(r, m[i], "DescripcionMateria", Es(m[i], "TipoMateria", "05"), DondeMercancia(i, m[i]));
}
void DocumentacionAduanera(RevisionReglas& r) {
  const bool entrada = Internacional(r) && Es(Cp(r), "EntradaSalidaMerc", "Entrada");
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i) {
    const bool hay = !Hijo(m[i], "DocumentacionAduanera").EsNulo();
    if ((entrada && !hay) || (!Internacional(r) && hay))
      r.Falla(DondeMercancia(i, m[i]) + (hay ? QStringLiteral(", DocumentacionAduanera no va") : QStringLiteral(", DocumentacionAduanera falta")));
  }
}
QList<std::pair<NodoXml, QString>> DocumentosAduaneros(RevisionReglas& r) {
  QList<std::pair<NodoXml, QString>> d;
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    for (const NodoXml& doc : Hijos(m[i], "DocumentacionAduanera")) d.push_back({doc, DondeMercancia(i, m[i])});
  return d;
}
void PedimentoEnSalida(RevisionReglas& r) {
  if (!Es(Cp(r), "EntradaSalidaMerc", "Salida")) return;
  for (const auto& [d, donde] : DocumentosAduaneros(r))
    if (Es(d, "TipoDocumento", "01")) r.Falla(donde + QStringLiteral(", TipoDocumento 01"));
}
// The pedimento of an import: written exactly with TipoDocumento 01 on an entry, its year not ahead of the clock's,
// its customs office one of c_Aduana and its patent one of c_PatenteAduanal.
void NumPedimento(RevisionReglas& r) {
  const bool entrada = Es(Cp(r), "EntradaSalidaMerc", "Entrada");
  for (const auto& [d, donde] : DocumentosAduaneros(r)) {
    SoloSi(r, d, "NumPedimento", entrada && Es(d, "TipoDocumento", "01"), donde);
    if (!Tiene(d, "NumPedimento")) continue;
    // "aa  AA  pppp  nnnnnnn": the year's last two digits, the customs office, the patent.
    const QString p = A(d, "NumPedimento");
    const QString aduana = p.mid(4, 2), patente = p.mid(8, 4);
    if (p.left(2).toInt() > r.Ahora().date().year() % 100)
      r.Falla(QStringLiteral("%1: NumPedimento %2, año %3").arg(donde, p, p.left(2)));
    if (!r.EnCatalogo(kAduana, aduana)) r.Falla(QStringLiteral("%1: NumPedimento %2, aduana %3").arg(donde, p, aduana));
    if (!r.EnCatalogo(kPatenteAduanal, patente))
      r.Falla(QStringLiteral("%1: NumPedimento %2, patente %3").arg(donde, p, patente));
  }
}
void IdentDocAduanero(RevisionReglas& r) {
  for (const auto& [d, donde] : DocumentosAduaneros(r)) SoloSi(r, d, "IdentDocAduanero", !Es(d, "TipoDocumento", "01"), donde);
}
void RfcImportador(RevisionReglas& r) {
  for (const auto& [d, donde] : DocumentosAduaneros(r)) SoloSi(r, d, "RFCImpo", Tiene(d, "NumPedimento"), donde);
}
void GuiasIdentificacion(RevisionReglas& r) {
  bool empaques = false;
  for (const NodoXml& c : Conceptos(r))
    empaques |= A(c, "ClaveProdServ") == QLatin1String("31181701") || A(c, "ClaveProdServ") == QLatin1String("24112700");
  const bool debe = Tipo(r, "T") && empaques;
  const bool hay = !Descendientes(Mercancias(r), "GuiasIdentificacion").isEmpty();
  if (debe != hay) r.Falla(debe ? QStringLiteral("GuiasIdentificacion falta") : QStringLiteral("GuiasIdentificacion no va"));
}
void IdDe(RevisionReglas& r, const char* atributo, const char* tipo) {
  QStringList ids;
  for (const NodoXml& u : DeTipo(Ubicaciones(r), tipo)) ids << A(u, "IDUbicacion");
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    for (const NodoXml& c : Hijos(m[i], "CantidadTransporta"))
      if (!ids.contains(A(c, atributo))) r.Falla(QStringLiteral("%1: %2 %3").arg(DondeMercancia(i, m[i]), QString::fromLatin1(atributo), A(c, atributo)));
}
void IdOrigen(RevisionReglas& r) { IdDe(r, "IDOrigen", "Origen"); }
void IdDestino(RevisionReglas& r) { IdDe(r, "IDDestino", "Destino"); }
void CvesTransporte(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    for (const NodoXml& c : Hijos(m[i], "CantidadTransporta")) {
      SoloSi(r, c, "CvesTransporte", Modos(r) > 1, DondeMercancia(i, m[i]));
      if (Tiene(c, "CvesTransporte") && !r.EnCatalogo(kCveTransporte, A(c, "CvesTransporte")))
        r.Falla(DondeMercancia(i, m[i]) + QStringLiteral(", CvesTransporte ") + A(c, "CvesTransporte"));
    }
}
void DetalleMaritimo(RevisionReglas& r) {
  const QList<NodoXml> m = ListaMercancias(r);
  for (int i = 0; i < m.size(); ++i)
    if (Hijo(m[i], "DetalleMercancia").EsNulo() == !Maritimo(r).EsNulo())
      r.Falla(DondeMercancia(i, m[i]) + (Maritimo(r).EsNulo() ? QStringLiteral(", DetalleMercancia no va") : QStringLiteral(", DetalleMercancia falta")));
}

// --- Means of transport and figures.
bool HayPeligroso(RevisionReglas& r) {
  for (const NodoXml& m : ListaMercancias(r))
    if (Es(m, "MaterialPeligroso", "Sí")) return true;
  return false;
}
void AseguraMedAmbiente(RevisionReglas& r) {
  if (NodoXml s = Hijo(Auto(r), "Seguros")) SoloSi(r, s, "AseguraMedAmbiente", HayPeligroso(r), QStringLiteral("Seguros"));
}
void PolizaMedAmbiente(RevisionReglas& r) {
  if (NodoXml s = Hijo(Auto(r), "Seguros")) SoloSi(r, s, "PolizaMedAmbiente", Tiene(s, "AseguraMedAmbiente"), QStringLiteral("Seguros"));
}
// c_ConfigAutotransporte's "Remolque": "1" asks for trailers, "0" forbids them, "0,1" leaves them open.
void Remolques(RevisionReglas& r) {
  const NodoXml vehiculo = Hijo(Auto(r), "IdentificacionVehicular");
  if (vehiculo.EsNulo()) return;
  const QString config = A(vehiculo, "ConfigVehicular");
  const auto fila = r.Fila(kConfigAutotransporte, config);
  if (!fila) return;
  const QString remolque = QString(fila->value(QStringLiteral("REMOLQUE"))).remove(u' ');
  const bool hay = !Hijos(Hijo(Auto(r), "Remolques"), "Remolque").isEmpty();
  if ((remolque == QLatin1String("1") && !hay) || (remolque == QLatin1String("0") && hay))
    r.Falla(QStringLiteral("ConfigVehicular %1 (Remolque \"%2\" en c_ConfigAutotransporte), %3")
                .arg(config, remolque, hay ? QStringLiteral("con remolques") : QStringLiteral("sin remolques")));
}
void PermisoTempNavegacion(RevisionReglas& r) {
  const NodoXml m = Maritimo(r);
  if (!m.EsNulo()) SoloSi(r, m, "PermisoTempNavegacion", !Es(m, "NacionalidadEmbarc", "MEX"), QStringLiteral("NacionalidadEmbarc %1").arg(A(m, "NacionalidadEmbarc")));
}
void ContenedorFerri(RevisionReglas& r) {
  const QList<NodoXml> c = Hijos(Maritimo(r), "Contenedor");
  for (int i = 0; i < c.size(); ++i) {
    const bool ferri = Es(c[i], "TipoContenedor", "CM011");
    const QString donde = QStringLiteral("contenedor %1 (TipoContenedor %2)").arg(i + 1).arg(A(c[i], "TipoContenedor"));
    for (const char* a : {"MatriculaContenedor", "NumPrecinto"}) SoloSi(r, c[i], a, !ferri, donde);
    for (const char* a : {"IdCCPRelacionado", "PlacaVMCCP", "FechaCertificacionCCP"}) SoloSi(r, c[i], a, ferri, donde);
  }
}
void RemolquesFerri(RevisionReglas& r) {
  const QList<NodoXml> c = Hijos(Maritimo(r), "Contenedor");
  for (int i = 0; i < c.size(); ++i)
    if (!Es(c[i], "TipoContenedor", "CM011") && !Hijo(c[i], "RemolquesCCP").EsNulo())
      r.Falla(QStringLiteral("contenedor %1 (TipoContenedor %2)").arg(i + 1).arg(A(c[i], "TipoContenedor")));
}
void RfcEmbarcador(RevisionReglas& r) {
  const NodoXml a = Aereo(r);
  if (Tiene(a, "RFCEmbarcador") && Tiene(a, "NumRegIdTribEmbarc")) r.Falla(QStringLiteral("RFCEmbarcador y NumRegIdTribEmbarc"));
}
// Every air transport identifies its shipper, by RFC or by its foreign tax registration.
void NumRegIdTribEmbarc(RevisionReglas& r) {
  const NodoXml a = Aereo(r);
  if (!a.EsNulo() && !Tiene(a, "RFCEmbarcador") && !Tiene(a, "NumRegIdTribEmbarc")) r.Falla(QStringLiteral("ni RFCEmbarcador ni NumRegIdTribEmbarc"));
}
void ResidenciaEmbarcador(RevisionReglas& r) {
  if (NodoXml a = Aereo(r)) Residencia(r, a, "ResidenciaFiscalEmbarc", "NumRegIdTribEmbarc", QStringLiteral("TransporteAereo"));
}
// c_TipoDeServicio's "Contenedor": "1" asks every car for its containers, any other forbids them.
void ContenedorDelServicio(RevisionReglas& r) {
  const NodoXml f = Ferroviario(r);
  if (f.EsNulo()) return;
  const auto* filas = r.Filas(kServicioContenedor);
  if (!filas) return;
  const QString servicio = A(f, "TipoDeServicio");
  const auto fila = std::find_if(filas->begin(), filas->end(),
                                 [&](const FilaCatalogo& c) { return c.value(QStringLiteral("CLAVE")) == servicio; });
  if (fila == filas->end()) return;  // a key outside the catalog is the schema check's
  const QString marca = fila->value(QStringLiteral("CONTENEDOR")).trimmed();
  const QList<NodoXml> carros = Hijos(f, "Carro");
  for (int i = 0; i < carros.size(); ++i) {
    const bool hay = !Hijos(carros[i], "Contenedor").isEmpty();
    if (hay != (marca == QLatin1String("1")))
      r.Falla(QStringLiteral("carro %1 (TipoDeServicio %2, Contenedor \"%3\" en c_TipoDeServicio): Contenedor %4")
                  .arg(i + 1).arg(servicio, marca, hay ? QStringLiteral("no va") : QStringLiteral("falta")));
  }
}
void FiguraConAutotransporte(RevisionReglas& r) {
  if (!Auto(r).EsNulo() && Figuras(r).isEmpty()) r.Falla(QStringLiteral("Autotransporte sin FiguraTransporte"));
}
void OperadorConAutotransporte(RevisionReglas& r) {
  if (Auto(r).EsNulo() || Figuras(r).isEmpty()) return;
  QStringList tipos;
  for (const NodoXml& f : Figuras(r)) {
    if (Es(f, "TipoFigura", "01")) return;
    tipos << A(f, "TipoFigura");
  }
  r.Falla(QStringLiteral("TipoFigura %1, ninguna 01").arg(tipos.join(QStringLiteral(", "))));
}
void RfcFigura(RevisionReglas& r) {
  const QList<NodoXml> f = Figuras(r);
  for (int i = 0; i < f.size(); ++i)
    if (Tiene(f[i], "RFCFigura") && Tiene(f[i], "NumRegIdTribFigura")) r.Falla(DondeFigura(i, f[i]));
}
void LicenciaDelOperador(RevisionReglas& r) {
  const QList<NodoXml> f = Figuras(r);
  for (int i = 0; i < f.size(); ++i) SoloSi(r, f[i], "NumLicencia", Es(f[i], "TipoFigura", "01"), DondeFigura(i, f[i]));
}
void NumRegIdTribFigura(RevisionReglas& r) {
  const QList<NodoXml> f = Figuras(r);
  for (int i = 0; i < f.size(); ++i)
    if (!Tiene(f[i], "RFCFigura") && !Tiene(f[i], "NumRegIdTribFigura")) r.Falla(DondeFigura(i, f[i]));
}
void ResidenciaFigura(RevisionReglas& r) {
  const QList<NodoXml> f = Figuras(r);
  for (int i = 0; i < f.size(); ++i) Residencia(r, f[i], "ResidenciaFiscalFigura", "NumRegIdTribFigura", DondeFigura(i, f[i]));
}
void PartesTransporte(RevisionReglas& r) {
  const QList<NodoXml> f = Figuras(r);
  for (int i = 0; i < f.size(); ++i) {
    const bool debe = Es(f[i], "TipoFigura", "02") || Es(f[i], "TipoFigura", "03");
    if (debe == Hijo(f[i], "PartesTransporte").EsNulo())
      r.Falla(DondeFigura(i, f[i]) + (debe ? QStringLiteral(", PartesTransporte falta") : QStringLiteral(", PartesTransporte no va")));
  }
}

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {"CP101", "El valor registrado en este atributo es diferente a \"4.0\"",
     "Un documento con Carta Porte 3.1 es un CFDI 4.0.", Version40},
    {"CP102",
     "El valor del atributo \"Comprobante:TipoDeComprobante\" es diferente de \"T\" o \"I\", o el valor registrado en el "
     "atributo \"Comprobante:Subtotal\" es diferente de cero.",
     "Un traslado con Carta Porte lleva SubTotal 0.", SubTotalTraslado},
    {"CP103",
     "El valor del atributo \"Comprobante:TipoDeComprobante\" es diferente de \"T\" o el valor registrado en el atributo "
     "\"Comprobante:Moneda\" es diferente de \"XXX\".",
     "Un traslado con Carta Porte lleva Moneda \"XXX\".", MonedaTraslado},
    {"CP104",
     "El valor del atributo \"Comprobante:TipoDeComprobante\" es diferente de \"I\" o el valor registrado en el atributo "
     "\"Comprobante:Moneda\" es igual a \"XXX\".",
     "Una factura de ingreso con Carta Porte lleva una moneda, no \"XXX\".", MonedaIngreso},
    {"CP105",
     "El valor del atributo \"Comprobante:TipoDeComprobante\" es diferente de \"T\" o \"I\", o el valor registrado en el "
     "atributo \"Comprobante:Total\" es diferente de cero.",
     "Un traslado con Carta Porte lleva Total 0.", TotalTraslado},
    {"CP106",
     "El valor del atributo \"Conceptos:Concepto:ObjetoImp\" no contiene un valor del catálogo catCFDI:c_ObjetoImp, o no "
     "contiene un valor.",
     "Con Carta Porte, el Objeto de Impuesto de cada concepto es 01, 02, 03, 04 o 05.", ObjetoImp},
    {"CP107",
     "El valor del atributo \"Comprobante:TipoDeComprobante\" es diferente de \"T\" y el valor registrado en el atributo "
     "\"Comprobante:Receptor:Rfc\" es diferente al  registrado en \"Comprobante:Emisor:Rfc\".",
     "En un traslado con Carta Porte el receptor es el mismo emisor: capture su RFC como RFC del receptor.",
     ReceptorTraslado},
    {"CP109",
     "El valor del atributo \"Comprobante:TipoDeComprobante\", es diferente de \"I\" o el valor registrado en el atributo "
     "\"Conceptos:Concepto:ClaveProdServ\" es diferente de alguna de las claves de servicio requeridas.",
     "Una factura de ingreso con Carta Porte cobra el servicio de transporte: un concepto debe llevar una clave de "
     "servicio de transporte (78101500 a 78141501, 84121806, 92121800 a 92121802).",
     ServicioDeTransporte},
    {"CP110",
     "El valor del atributo \"Comprobante:TipoDeComprobante\", es diferente de \"I\", o el valor registrado en el atributo "
     "\"Conceptos:Concepto:ClaveProdServ\", es diferente de alguna de las claves relacionadas con el transporte intermodal "
     "o existe un solo nodo de transporte.",
     "Un concepto de transporte intermodal (78101900 a 78101904) pide más de un medio de transporte en la Carta Porte.",
     Intermodal},
    {"CP111",
     "El valor registrado en el atributo \"Receptor:UsoCFDI\", es  distinto de \"S01\" - \"Sin efectos fiscales\".",
     "Un traslado con Carta Porte lleva Uso CFDI \"S01 - Sin efectos fiscales\".", UsoTraslado},
    {"CP112",
     "El nodo  \"CartaPorte\" no se registró como nodo hijo del nodo complemento del CFDI o existe más de uno.",
     "El documento lleva una sola Carta Porte.", UnaCartaPorte},
    {"CP113",
     "El complemento registrado de manera adicional, no corresponde con los complementos con los cuales puede coexistir. ",
     "La Carta Porte solo va con Comercio Exterior, Impuestos Locales, Leyendas Fiscales o Persona Física Integrante de "
     "Coordinado: quite el otro complemento.",
     ComplementosQueConviven},
    {"CP114", "El valor registrado en el atributo \"Comprobante:TipoDeComprobante\" es diferente de \"I\" o \"T\".",
     "La Carta Porte va solo en una factura de ingreso o en un traslado.", IngresoOTraslado},
    {"CP116",
     "El nodo \"CartaPorte:RegimenesAduaneros\" no debe existir cuando el atributo \"CartaPorte:TranspInternac\" tiene un "
     "valor distinto de \"SÍ\"",
     "Los Regímenes Aduaneros se capturan solo en un transporte internacional, y este los pide.",
     RegimenesSoloInternacional},
    {"CP117",
     "El atributo \"RegimenesAduaneros:RegimenAduaneroCCP:RegimenAduanero\" contiene un valor del catálogo "
     "catCartaPorte:c_RegimenAduanero y el atributo \"EntradaSalidaMerc\" esta vacío. ",
     "Un Régimen Aduanero va con la Entrada o Salida de Mercancías, y esta con su régimen.", RegimenConEntradaSalida},
    {"CP118",
     "El valor registrado no coincide con alguno de los valores del catálogo catCartaPorte:c_RegimenAduanero para una "
     "importación.",
     "En una entrada de mercancías, cada Régimen Aduanero debe ser de importación (c_RegimenAduanero).", RegimenDeEntrada},
    {"CP169",
     "El valor registrado no coincide con alguno de los valores del catálogo cat:CartaPorte:c_RegimenAduanero para una "
     "exportación.",
     "En una salida de mercancías, cada Régimen Aduanero debe ser de exportación (c_RegimenAduanero).", RegimenDeSalida},
    {"CP119",
     "El valor registrado en el atributo \"CartaPorte:TranspInternac\" es igual a \"Sí\" y no se registra el atributo "
     "\"CartaPorte:EntradaSalidaMerc\" con información. ",
     "Un transporte internacional pide \"Entrada o salida de Mercancías\".", EntradaSalidaInternacional},
    {"CP120",
     "El valor registrado en el atributo “CartaPorte:TranspInternac” es igual a \"No\" y se registra el atributo "
     "\"CartaPorte:EntradaSalidaMerc\" con información.",
     "Un transporte nacional no lleva \"Entrada o salida de Mercancías\": déjelo vacío.", EntradaSalidaNacional},
    {"CP121",
     "El valor registrado en el atributo \"CartaPorte:TranspInternac\" es igual a \"Sí\" y el valor registrado en el "
     "atributo \"CartaPorte:PaisOrigenDestino\" no corresponde con alguna de las claves del catálogo catCFDI:c_Pais o no "
     "contiene valor alguno.",
     "Un transporte internacional pide el País de Origen o Destino (c_Pais).", PaisInternacional},
    {"CP122",
     "El valor registrado en el atributo “CartaPorte:TranspInternac” es igual a \"No\" y se registró información en  el "
     "atributo \"CartaPorte:PaisOrigenDestino\".",
     "Un transporte nacional no lleva País de Origen o Destino: déjelo vacío.", PaisNacional},
    {"CP123",
     "El valor registrado en el atributo “CartaPorte:TranspInternac” es igual a \"Sí\" y el valor registrado en el "
     "atributo \"CartaPorte:ViaEntradaSalida\" no corresponde con alguna de las claves del catálogo "
     "catCartaPorte:c_CveTransporte o no se registró valor alguno.",
     "Un transporte internacional pide la Vía de Entrada o Salida (c_CveTransporte).", ViaInternacional},
    {"CP124",
     "El valor registrado en el atributo “CartaPorte:TranspInternac” es igual a \"No\" y se registra el atributo "
     "\"CartaPorte:ViaEntradaSalida\" con información.",
     "Un transporte nacional no lleva Vía de Entrada o Salida: déjela vacía.", ViaNacional},
    {"CP125",
     "No se registró valor alguno en el atributo \"CartaPorte:TotalDistRec\" o se registró un nodo diferente a "
     "\"Autotransporte\" o \"TransporteFerroviario\".",
     "El Total Distancia Recorrida va solo, y siempre, con autotransporte o transporte ferroviario.",
     TotalDistRecSegunModo},
    {"CP126",
     "El valor registrado no coincide con la suma de los atributos \"Ubicaciones:Ubicación:DistanciaRecorrida\".",
     "El Total Distancia Recorrida es la suma de las distancias de los destinos.", TotalDistRecSuma},
    {"CP127",
     "Los atributos UbicacionPoloOrigen y UbicacionPoloDestino no deben existir cuando no se registre un valor en el "
     "atributo  \"CartaPorte:RegistroISTMO\".",
     "Las ubicaciones de polo de origen y destino van, ambas, solo con Registro ISTMO.", PolosIstmo},
    {"CP128",
     "No existe el nodo \"Ubicaciones:Ubicacion\" con el atributo \"Ubicaciones:Ubicacion:TipoUbicacion\" que contenga el "
     "valor \"Origen\".",
     "El transporte ferroviario pide al menos una ubicación de Origen.", OrigenFerroviario},
    {"CP130",
     "El número de nodos de \"Ubicaciones:Ubicacion\" es menor a \"2\", o no existe al menos un atributo "
     "“Ubicaciones:Ubicacion:TipoUbicacion” con el valor \"Origen\" y \"Destino\", respectivamente. ",
     "Capture al menos dos ubicaciones: un Origen y un Destino.", OrigenYDestino},
    {"CP131",
     "No existe el atributo \"Ubicacion:IDUbicacion\" o está vacío, y  se registró el nodo "
     "“Mercancias:Mercancia:CantidadTransporta”.",
     "Con Cantidad Transporta, cada ubicación lleva su ID Ubicación.", IdUbicacion},
    {"CP133", "No se registró el atributo \"Ubicacion:RFCRemitenteDestinatario\" o no contiene un valor.",
     "El NumRegIdTrib de una ubicación va solo, y siempre, con el RFC extranjero XEXX010101000.", NumRegIdTribUbicacion},
    {"CP134",
     "No existe información en el atributo \"Ubicacion:NumRegIdTrib\", la clave registrada en el atributo "
     "\"Ubicacion:ResidenciaFiscal\" no existe en el catálogo catCFDI:c_Pais o el valor registrado es igual a \"MEX\".",
     "La Residencia Fiscal de una ubicación va con su NumRegIdTrib y es un país distinto de México.",
     ResidenciaUbicacion},
    {"CP135",
     "No debe existir información en el atributo \"Ubicacion:NumEstacion\", siempre que se registre el nodo "
     "“Mercancias:Autotransporte”.",
     "Con autotransporte las ubicaciones no llevan estación: quite el Número de Estación.", EstacionSinAutotransporte},
    {"CP136",
     "El valor registrado en el atributo \"Ubicacion:NumEstacion\" contiene un valor no permitido o el valor registrado "
     "no corresponde con alguna de las claves \"02\",\"03\" o \"04\".",
     "La estación debe ser de c_Estaciones para el medio de transporte capturado (marítimo, aéreo o ferroviario).",
     EstacionDelModo},
    {"CP137",
     "El atributo \"Ubicacion:NombreEstacion\" no contiene un valor o no corresponde con una clave del catálogo "
     "catCartaPorte:_Estaciones.",
     "El Nombre de Estación va solo, y siempre, con el Número de Estación, y es el que c_Estaciones da a esa estación.",
     NombreEstacion},
    {"CP138", "La descripción \"Extranjera\" no es un valor válido para el nombre de la estación. ",
     "De una estación extranjera escriba su nombre, no \"Extranjera\".", NombreEstacionExtranjera},
    {"CP139",
     "No se registró información en el atributo \"Ubicacion:NavegacionTrafico\" o se registró información en dicho "
     "atributo y no existe el nodo \"Mercancias:TransporteMaritimo\".",
     "La Navegación Tráfico de las ubicaciones va solo, y siempre, con transporte marítimo.", NavegacionTrafico},
    {"CP140",
     "No se registró una clave en el atributo “Ubicacion:TipoEstacion” o no corresponde con el catálogo "
     "catCartaPorte:c_TipoEstacion, o se registró el nodo \"Mercancias:Autotransporte\" y este atributo "
     "“Ubicacion:TipoEstacion” no debe existir, o el valor registrado en el atributo “Ubicacion:NumEstacion”, corresponde "
     "a una estación extranjera.",
     "Con transporte marítimo, aéreo o ferroviario cada ubicación lleva su Tipo de Estación (c_TipoEstacion), salvo en "
     "una estación extranjera; con autotransporte, ninguna.",
     TipoEstacion},
    {"CP141",
     "No existe el atributo \"Ubicacion:DistanciaRecorrida\" o no contiene un valor, o se registró dicho atributo cuando "
     "existe el nodo “Mercancias:Autotransporte” o “Mercancias:TransporteFerroviario” cuando el atributo "
     "“Ubicación:TipoUbicacion” contiene el valor \"Origen\".",
     "Con autotransporte o transporte ferroviario cada Destino lleva su Distancia Recorrida; un Origen no la lleva.",
     DistanciaDeDestinos},
    {"CP142",
     "El nodo \"Ubicacion:Domicilio\" no debe existir cuando el valor registrado en el atributo “Ubicacion:TipoEstacion” "
     "sea igual a \"02\" y exista el nodo \"Mercancias:TransporteFerroviario\".",
     "Cada ubicación lleva su domicilio, salvo una estación ferroviaria intermedia (Tipo de Estación 02), que no lo "
     "lleva.",
     DomicilioUbicacion},
    {"CP143",
     "El atributo \"Ubicaciones:Ubicación:Domicilio:Colonia\" no contiene una clave del catálogo de catCFDI:c_Colonia "
     "cuando la clave del país es \"MEX\" o la clave registrada no corresponde con el valor del atributo "
     "\"Ubicaciones:Ubicacion:Domicilio:CodigoPostal\", o este está vacío.",
     "La Colonia de un domicilio en México es la clave de c_Colonia de una colonia de su Código Postal.", ColoniaUbicacion},
    {"CP144",
     "El atributo \"Ubicaciones:Ubicación:Domicilio:Localidad\" no contiene una clave del catálogo de catCFDI:c_Localidad "
     "cuando la clave del país es \"MEX\" o la clave registrada no corresponde con el valor del atributo "
     "\"Ubicaciones:Ubicacion:Domicilio:Estado\", o este está vacío. ",
     "La Localidad de un domicilio en México debe ser una de su Estado (c_Localidad).", LocalidadUbicacion},
    {"CP145",
     "El atributo \"Ubicaciones:Ubicación:Domicilio:Municipio\" no contiene una clave del catálogo de catCFDI:c_Municipio "
     "cuando la clave del país es \"MEX\" o la clave registrada no corresponde con el atributo "
     "\"Ubicaciones:Ubicacion:Domicilio:Estado\", o este está vacío.",
     "El Municipio de un domicilio en México debe ser uno de su Estado (c_Municipio).", MunicipioUbicacion},
    {"CP146",
     "El atributo \"Ubicaciones:Ubicación:Domicilio:Estado\" no contiene una clave del catálogo de cat:CFDI:c_Estado "
     "cuando la clave del país es \"MEX\", \"USA\" o \"CAN\".  o la clave registrada no corresponde con el valor del "
     "atributo \"Ubicaciones:Ubicacion:Domicilio:Pais\", o este está vacío.",
     "El Estado de un domicilio en México, Estados Unidos o Canadá debe ser uno de su país (c_Estado).", EstadoUbicacion},
    {"CP147",
     "El atributo \"Ubicaciones:Ubicacion:Domicilio:CodigoPostal\" no contiene una clave del catálogo de "
     "catCFDI:c_CodigoPostal cuando la clave del país es \"MEX\" o la clave registrada no corresponde con el valor del "
     "atributo \"Ubicaciones:Ubicacion:Domicilio:Estado\", \"Ubicaciones:Ubicacion:Domicilio:Municipio\" y "
     "\"Ubicaciones:Ubicacion:Domicilio:Localidad\"; o este está vacío.",
     "El Código Postal de un domicilio en México debe ser uno de su Estado, Municipio y Localidad (c_CodigoPostal).",
     CodigoPostalUbicacion},
    {"CP148",
     "No se registró el nodo \"Mercancias:Mercancia\" o no existe alguno de los siguientes nodos: "
     "\"Mercancias:Autotransporte\", \"Mercancias:TransporteMaritimo\", \"Mercancias:TransporteAereo\" o "
     "\"Mercancias:TransporteFerroviario\"; o dicho nodos están vacíos.",
     "La Carta Porte lleva al menos una mercancía y un medio de transporte.", MercanciaYModo},
    {"CP149",
     "El atributo \"Mercancias:PesoBrutoTotal\" no existe o el valor de este atributo no corresponde a la suma de los "
     "atributos \"Mercancias:Mercancia:PesoEnKg\".",
     "El Peso Bruto Total es la suma del Peso en Kg de las mercancías.", PesoBrutoPorMercancia},
    {"CP150",
     "El atributo \"Mercancias:PesoBrutoTotal\" no existe o el valor de este atributo no corresponde a la suma de los "
     "atributos \"DetalleMercancia:PesoBruto\" por cada nodo “Mercancias:Mercancia” registrado.",
     "Con transporte marítimo, el Peso Bruto Total es la suma del Peso Bruto del detalle de las mercancías.",
     PesoBrutoMaritimo},
    {"CP151",
     "El atributo \"Mercancias:PesoNetoTotal\" no existe o el valor de este atributo no corresponde a la suma de los "
     "atributos \"DetalleMercancia:PesoNeto\" por cada nodo “Mercancias:Mercancia” registrado.",
     "Con transporte marítimo, el Peso Neto Total es la suma del Peso Neto del detalle de las mercancías.",
     PesoNetoMaritimo},
    {"CP152",
     "El atributo \"Mercancias:PesoNetoTotal\" no existe o el valor de este atributo no corresponde a la suma de los "
     "atributos \"Carro:ToneladasNetasCarro\" cuando existe el nodo \"Mercancias:TransporteFerroviario\".",
     "Con transporte ferroviario, el Peso Neto Total es la suma de las Toneladas Netas de los carros.",
     PesoNetoFerroviario},
    {"CP153",
     "No existe la seccion Autotransporte, el atributo Mercancias:LogisticaInversaRecoleccionDevolucion no debe contener "
     "un valor.",
     "La Logística Inversa, Recolección o Devolución va solo con autotransporte.", LogisticaInversa},
    {"CP154",
     "El valor registrado no coincide con el número de elementos \"Mercancias:Mercancia\" que se registraron en el "
     "complemento.",
     "El Número Total de Mercancías es el de las mercancías capturadas.", NumTotalMercancias},
    {"CP155",
     "El valor registrado en el atributo \"Mercancia:MaterialPeligroso\" no es válido o el valor registrado en el atributo "
     "“Mercancias:Mercancia:BienesTransp”  contiene el valor \"0\" (cero) en la columna \"Material peligroso\" del "
     "catálogo catCartaPorte:c_ClaveProdServCP.",
     "Material Peligroso como lo marca c_ClaveProdServCP para la clave de la mercancía: \"1\" siempre es \"Sí\", \"0,1\" "
     "pide \"Sí\" o \"No\", \"0\" no lleva ninguno.",
     MaterialPeligrosoDelCatalogo},
    {"CP156",
     "El valor registrado en el atributo \"Mercancia:CveMaterialPeligroso\" es diferente a las establecidas en el "
     "catálogo catCartaPorte:c_MaterialPeligroso o no existe dicho atributo.",
     "Una mercancía con Material Peligroso \"Sí\" pide su Clave de Material Peligroso; sin él, no la lleva.",
     ClaveMaterialPeligroso},
    {"CP157",
     "El atributo \"Mercancia:Embalaje\" no existe o el valor registrado no coincide con una clave del catálogo "
     "catCartaPorte:c_TipoEmbalaje o no existe el atributo \"Mercancias:Mercancia:CveMaterialPeligroso\" para que dicho "
     "atributo sea registrado.",
     "El Embalaje va solo, y siempre, con la Clave de Material Peligroso.", Embalaje},
    {"CP159",
     "Los atributos “Mercancias:Mercancia:DenominacionGenericaProd”, “Mercancias:Mercancia:DenominacionDistintivaProd”, "
     "“Mercancias:Mercancia:Fabricante”, “Mercancias:Mercancia:FechaCaducidad”, “Mercancias:Mercancia:LoteMedicamento”, "
     "“Mercancias:Mercancia:FormaFarmaceutica”, “Mercancias:Mercancia:CondicionesEspTransp” y "
     "“Mercancias:Mercancia:RegistroSanitarioFolioAutorizacion”  deben contener un valor cuando el atributo "
     "\"Mercancias:Mercancia:SectorCOFEPRIS\" contiene el valor \"01\"- \"Medicamentos\". ",
     "Una mercancía del sector COFEPRIS 01 (Medicamentos) pide los datos del medicamento que faltan.",
     SectorMedicamentos},
    {"CP160",
     "Los atributos \"Mercancias:Mercancia:NombreIngredienteActivo”, “Mercancias:Mercancia:NomQuimico”, "
     "“Mercancias:Mercancia:Fabricante”, “Mercancias:Mercancia:FechaCaducidad”, “Mercancias:Mercancia:LoteMedicamento”, "
     "“Mercancias:Mercancia:FormaFarmaceutica” y “Mercancias:Mercancia:CondicionesEspTransp”deben de contener un valor "
     "cuando el atributo \"Mercancias:Mercancia:SectorCOFEPRIS\" contiene el valor \"02\" con descripción \"Precursores y "
     "químicos de uso dual.",
     "Una mercancía del sector COFEPRIS 02 (Precursores y químicos de uso dual) pide los datos que faltan.",
     SectorPrecursores},
    {"CP161",
     "Los atributos “Mercancias:Mercancia:DenominacionGenericaProd”, “Mercancias:Mercancia:DenominacionDistintivaProd”, "
     "“Mercancias:Mercancia:Fabricante”, “Mercancias:Mercancia:FechaCaducidad”, “Mercancias:Mercancia:LoteMedicamento”, "
     "“Mercancias:Mercancia:FormaFarmaceutica”, “Mercancias:Mercancia:CondicionesEspTransp” y "
     "“Mercancias:Mercancia:RegistroSanitarioFolioAutorizacion” deben contener un valor cuando el atributo "
     "\"Mercancias:Mercancia:SectorCOFEPRIS\" contenga el valor \"03\"- \"Psicotrópicos y estupefacientes\".",
     "Una mercancía del sector COFEPRIS 03 (Psicotrópicos y estupefacientes) pide los datos que faltan.",
     SectorPsicotropicos},
    {"CP162",
     "Los atributos  “Mercancias:Mercancia:NomQuimico” y “Mercancias:Mercancia:NumCAS” deben contener un valor cuando el "
     "atributo \"Mercancias:Mercancias:SectorCOFEPRIS\" contenga el valor \"04\"- \"Sustancias tóxicas”.",
     "Una mercancía del sector COFEPRIS 04 (Sustancias tóxicas) pide su Nombre Químico y su Número CAS.",
     SectorToxicas},
    {"CP163",
     "Los atributos “Mercancias:Mercancia:NombreIngredienteActivo”, “Mercancias:Mercancia:NumRegSanPlagCOFEPRIS”, "
     "“Mercancias:Mercancia:DatosFabricante”, “Mercancias:Mercancia:DatosFormulador”, "
     "“Mercancias:Mercancia:DatosMaquilador” y “Mercancias:Mercancia:UsoAutorizado” deben contener un valor cuando el "
     "atributo \"Mercancias:Mercancia:SectorCOFEPRIS\" contenga el valor \"05\" - \"Plaguicidas y fertilizantes”.",
     "Una mercancía del sector COFEPRIS 05 (Plaguicidas y fertilizantes) pide los datos que faltan.",
     SectorPlaguicidas},
    {"CP164",
     "El atributo \"Mercancia:PermisoImportacion\" no debe existir cuando el atributo "
     "\"Mercancias:Mercancia:SectorCOFEPRIS\" contenga un valor diferente de “01”, “02” o “03\" , el atributo "
     "“CartaPorte:TranspInternac” contenga el valor “No\" o el atributo “CartaPorte:EntradaSalidaMerc” contenga el valor "
     "“Salida\".",
     "El Permiso de Importación va solo, y siempre, en la entrada internacional de mercancías de los sectores COFEPRIS "
     "01, 02 y 03.",
     PermisoImportacion},
    {"CP165",
     "El atributo \"Mercancia:FolioImpoVUCEM\" no debe existir cuando el atributo \"Mercancias:Mercancia:SectorCOFEPRIS\" "
     "contenga un  valor diferente de “01”, “02”, “04”  o “05”, el atributo  “CartaPorte:TranspInternac” contenga el "
     "valor “No” y el atributo “CartaPorte:EntradaSalidaMerc” contiene el valor “Salida”.",
     "El Folio de Importación VUCEM va solo, y siempre, en la entrada internacional de mercancías de los sectores "
     "COFEPRIS 01, 02, 04 y 05.",
     FolioImpoVucem},
    {"CP166",
     "El atributo \"Mercancia:RazonSocialEmpImp\" no debe existir cuando \"Mercancias:Mercancia:SectorCOFEPRIS\" contenga "
     "un valor diferente de “04”,  el atributo  “CartaPorte:TranspInternac” contenga el valor “No” o el atributo "
     "“CartaPorte:EntradaSalidaMerc” contiene el valor “Salida”.",
     "La Razón Social de la Empresa Importadora va solo, y siempre, en la entrada internacional de sustancias tóxicas "
     "(sector COFEPRIS 04).",
     RazonSocialEmpImp},
    {"CP167", "El atributo \"Mercancia:ValorMercancia\" no existe o está vacío.",
     "Con transporte aéreo cada mercancía lleva su Valor Mercancía.", ValorAereo},
    {"CP168",
     "El atributo \"Mercancia:Moneda\" no existe o está vacío, o no existe el atributo “Mercancia:ValorMercancia\".",
     "La Moneda de una mercancía va solo, y siempre, con su Valor Mercancía.", MonedaDelValor},
    {"CP170",
     "El atributo \"Mercancia:TipoMateria\" no contiene un valor del catálogo catCartaPorte:c_TipoMateria o está vacío y "
     "el atributo “CartaPorte:TranspInternac” contiene el valor \"Sí\".",
     "En un transporte internacional cada mercancía lleva su Tipo de Materia; en uno nacional, ninguna.", TipoMateria},
    {"CP171",
     "El atributo Mercancia:DescripcionMateria no debe existir cuando el valor registrado en el atributo "
     "\"Mercancias:Mercancia:TipoMateria\" es diferente de \"05\".",
     "La Descripción de la Materia va solo, y siempre, con el Tipo de Materia 05 (Otra).", DescripcionMateria},
    {"CP172",
     " El nodo \"Mercancia:DocumentacionAduanera\" no debe existir cuando se registre el valor \"No\" en el atributo "
     "\"CartaPorte:TranspInternac\".",
     "La Documentación Aduanera va en una entrada internacional de mercancías, nunca en un transporte nacional.",
     DocumentacionAduanera},
    {"CP173",
     "El atributo \"DocumentacionAduanera:TipoDocumento\" no debe contener el valor \"01\" - Pedimento cuando se "
     "registre el valor \"Salida\" en el atributo \"CartaPorte:EntradaSalidaMerc\".",
     "En una salida de mercancías el documento aduanero no es un Pedimento (01).", PedimentoEnSalida},
    {"CP174", "El atributo \"DocumentacionAduanera:NumPedimento\" no existe, está vacío o no cuenta con la estructura definida.",
     "El Número de Pedimento va solo, y siempre, con un Pedimento (01) en una entrada de mercancías; su año no es "
     "posterior al actual, su aduana es de c_Aduana y su patente de c_PatenteAduanal.",
     NumPedimento},
    {"CP175",
     "El atributo \"DocumentacionAduanera:IdentDocAduanero\" no debe existir cuando el atributo "
     "\"Mercancia:DocumentacionAduanera:TipoDocumento\" es \"01\"-Pedimento",
     "El Identificador del Documento Aduanero va con todo documento aduanero que no sea Pedimento (01).",
     IdentDocAduanero},
    {"CP176",
     "El valor registrado en el atributo \"RFCImpo\" no se encuentra en la lista de RFC inscritos no cancelados del SAT "
     "(l_RFC), está vacío o es diferente a XAXX010101000 o XEXX010101000.",
     "El RFC del Importador va solo, y siempre, con el Número de Pedimento.", RfcImportador},
    {"CP177",
     "No existe el nodo \"Mercancia:GuiasIdentificacion\" o se registró este nodo cuando el tipo de comprobante es "
     "diferente de \"T\" o el valor registrado en el atributo \"Comprobante:ClaveProdServ\" es distinto de \"31181701\" y "
     "de \"24112700\".",
     "Las Guías de Identificación van solo, y siempre, en un traslado de empaques (31181701) o estibas (24112700).",
     GuiasIdentificacion},
    {"CP178",
     "El atributo \"CantidadTransporta:IDOrigen\" no existe, está vacío o no coincide con un valor registrado en el "
     "atributo “Ubicacion:IDUbicacion”.",
     "El ID Origen de una Cantidad Transporta debe ser el ID Ubicación de un Origen.", IdOrigen},
    {"CP179",
     "El atributo \"CantidadTransporta:IDDestino\" no existe, está vacío o no coincide con un valor registrado en el "
     "atributo “Ubicacion:IDUbicacion”.",
     "El ID Destino de una Cantidad Transporta debe ser el ID Ubicación de un Destino.", IdDestino},
    {"CP180",
     "El atributo \"CantidadTransporta:CvesTransporte\" no existe, es diferente de alguna de las claves del catálogo "
     "catCartaPorte:c_CveTransporte, o no existe más de un nodo \"Mercancias:Autotransporte\", "
     "“Mercancias:TransporteMaritimo\", \"Mercancias:TransporteAereo\", \"Mercancias:TransporteFerroviario\".",
     "La Clave de Transporte de una Cantidad Transporta va solo, y siempre, con más de un medio de transporte.",
     CvesTransporte},
    {"CP181",
     "No existe el nodo \"Mercancia:DetalleMercancia\", se registró sin información o no existe el nodo "
     "\"Mercancias:TransporteMaritimo\".",
     "El Detalle de Mercancía va solo, y siempre, con transporte marítimo.", DetalleMaritimo},
    {"CP182",
     "No existe el atributo \"Seguros:AseguraMedAmbiente\", se registró sin información o el valor del atributo "
     "\"Mercancia:MaterialPeligroso” es \"No\".",
     "Con material peligroso el autotransporte lleva la aseguradora de daños al medio ambiente (\"Asegura Med "
     "Ambiente\"); sin él, no la lleva.",
     AseguraMedAmbiente},
    {"CP183",
     "No existe el atributo \"Seguros:PolizaMedAmbiente\", se registró sin información o no existe el atributo "
     "\"Seguros:AseguraMedAmbiente”.",
     "La póliza de medio ambiente (\"Poliza Med Ambiente\") va solo, y siempre, con su aseguradora.", PolizaMedAmbiente},
    {"CP184",
     "No existe el nodo \"Autotransporte:Remolques\", se registró sin información o el valor registrado en el atributo "
     "\"IdentificacionVehicular:ConfigVehicular\" contiene un valor diferente de \"0,1\" o \"1\" en la columna "
     "\"Remolque\" del catálogo c_ConfigAutotransporte.",
     "Los remolques como lo marca c_ConfigAutotransporte para la Configuración Vehicular: \"1\" los pide, \"0\" no los "
     "lleva.",
     Remolques},
    {"CP185",
     "El atributo \"TransporteMaritimo:PermisoTempNavegacion\" no debe existir cuando el valor registrado en el atributo "
     "\"TransporteMaritimo:NacionalidadEmbarc es \"MEX\". ",
     "El Permiso Temporal de Navegación va solo, y siempre, con una embarcación extranjera.", PermisoTempNavegacion},
    {"CP186",
     "El valor registrado en el atributo \"TransporteMaritimo:Contenedor:TipoContenedor\" es diferente de \"CM011\",  "
     "“TransporteMaritimo:Contenedor:NumPrecinto” y “TransporteMaritimo:Contenedor:MatriculaContenedor” deben contener un "
     "valor y \"TransporteMaritimo:Contenedor:IdCCPRelacionado\", \"TransporteMaritimo:Contenedor:PlacaVMCCP\"   y "
     "\"TransporteMaritimo:Contenedor:FechaCertificacionCCP\" no deben existir. ",
     "Un contenedor Ferri (CM011) lleva IdCCP relacionado, placa y fecha de certificación, sin matrícula ni precinto; "
     "otro contenedor, lo contrario.",
     ContenedorFerri},
    {"CP187",
     "El atributo \"TransporteMaritimo:Contenedor:TipoContenedor” contiene un valor distinto de \"CM011\" y el atributo "
     "\"TransporteMaritimo:Contenedor:RemolquesCCP\" no debe existir.",
     "Solo un contenedor Ferri (CM011) lleva remolques.", RemolquesFerri},
    {"CP188",
     "El valor registrado en el atributo \"TransporteAereo:RFCEmbarcador\" no se encuentra en la lista de RFC inscritos no "
     "cancelados del SAT (l_RFC), está vacío o ya se registró el atributo \"TransporteAereo:NumRegIdTribEmbarc\".",
     "El embarcador aéreo lleva RFC o NumRegIdTrib, no ambos.", RfcEmbarcador},
    {"CP189",
     "No existe información en el atributo \"TransporteAereo:NumRegIdTribEmbarc\" o ya se registró el atributo "
     "\"TransporteAereo:RFCEmbarcador\".",
     "El embarcador aéreo lleva su RFC o, si es extranjero, su NumRegIdTrib.", NumRegIdTribEmbarc},
    {"CP190",
     "No existe el atributo \"TransporteAereo:ResidenciaFiscalEmbarc\", está vacío, no corresponde con alguna de las "
     "claves del catálogo catCFDI:c_Pais o la clave registrada es igual a \"MEX\", o no existe el atributo "
     "\"NumregIdTribEmbarc\".",
     "La Residencia Fiscal del embarcador va con su NumRegIdTrib y es un país distinto de México.",
     ResidenciaEmbarcador},
    {"CP192",
     "No existe el nodo \"Carro:Contenedor\", se registró sin información, o el valor registrado en el atributo "
     "\"Mercancias:TransporteFerroviario:TipoDeServicio\"  contiene un valor diferente de  \"1\" en la columna "
     "\"Contenedor\" del catálogo catCartaPorte:c_TipoDeServicio.",
     "Los contenedores de los carros como lo marca c_TipoDeServicio para el Tipo de Servicio: \"1\" los pide en cada "
     "carro; otro valor, ninguno.",
     ContenedorDelServicio},
    {"CP193", "No existe el nodo \"CartaPorte:FiguraTransporte\" o se registró sin información.",
     "El autotransporte pide las figuras del transporte: capture al menos el operador (figura 01).",
     FiguraConAutotransporte},
    {"CP194", "No existe el nodo \"FiguraTransporte:TiposFigura\" o se registró sin información.",
     "El autotransporte pide un operador: capture una figura de transporte 01 (Operador).", OperadorConAutotransporte},
    {"CP195",
     "El valor registrado en el atributo \"TiposFigura:RFCFigura\" no se encuentra en la lista de RFC inscritos no "
     "cancelados del SAT (l_RFC), está vacío o ya se registró el atributo \"TiposFigura:NumRegIdTribFigura\".",
     "Una figura de transporte lleva RFC o NumRegIdTrib, no ambos.", RfcFigura},
    {"CP196",
     "No existe el atributo \"TiposFigura:NumLicencia\", no cumple con el patrón, o el valor registrado en el atributo "
     "\"TiposFigura:TIpoFigura\" es diferente de \"01\".",
     "El Número de Licencia va solo, y siempre, en la figura 01 (Operador).", LicenciaDelOperador},
    {"CP197",
     "No existe información en el atributo \"TiposFigura:NumRegIdTribFigura\" o ya se registró el atributo "
     "\"TiposFigura:RFCFigura\".",
     "Una figura de transporte lleva su RFC o, si es extranjera, su NumRegIdTrib.", NumRegIdTribFigura},
    {"CP198",
     "No existe el atributo \"TiposFigura:ResidenciaFiscalFigura\", está vacío, no corresponde con alguna de las claves "
     "del catálogo catCFDI:c_Pais o la clave registrada es igual a \"MEX\" o no existe el atributo "
     "\"NumRegIdTribFigura\".",
     "La Residencia Fiscal de una figura va con su NumRegIdTrib y es un país distinto de México.", ResidenciaFigura},
    {"CP199",
     "No existe el nodo \"TiposFigura:PartesTransporte\", se registró sin información o el valor registrado en el "
     "atributo \"TiposFigura:TipoFigura\" tiene un valor diferente de \"02\" o \"03\".",
     "Las Partes del Transporte van solo, y siempre, en las figuras 02 (Propietario) y 03 (Arrendador).",
     PartesTransporte},
    {"CP200",
     "El atributo \"TiposFigura:Domicilio:Colonia\" no contiene una clave del catálogo de catCFDI:c_Colonia cuando la "
     "clave del país es \"MEX\" o la clave registrada no corresponde con el valor del atributo \"Domicilio:CodigoPostal\", "
     "o este está vacío.",
     "La Colonia del domicilio de una figura en México es la clave de c_Colonia de una colonia de su Código Postal.",
     ColoniaFigura},
    {"CP201",
     "El atributo \"TiposFigura:Domicilio:Localidad\" no contiene una clave del catálogo de c_Localidad cuando la clave del "
     "país es \"MEX\" o la clave registrada no corresponde con el valor del atributo \"Domicilio:Estado\", o este está "
     "vacío. ",
     "La Localidad del domicilio de una figura en México debe ser una de su Estado (c_Localidad).", LocalidadFigura},
    {"CP202",
     "El atributo \"TiposFigura:Domicilio:Municipio\" no contiene una clave del catálogo de c_Municipio cuando la clave del "
     "país es \"MEX\" o la clave registrada no corresponde con el valor del atributo \"Domicilio:Estado\", o este está "
     "vacío.",
     "El Municipio del domicilio de una figura en México debe ser uno de su Estado (c_Municipio).", MunicipioFigura},
    {"CP203",
     "El atributo \"TiposFigura:Domicilio:Estado\" no contiene una clave del catálogo de c_Estado cuando la clave del país "
     "es \"MEX\", \"USA\" o \"CAN\".  o la clave registrada no corresponde con valor del atributo \"Domicilio:Pais\", o "
     "este está vacío.",
     "El Estado del domicilio de una figura en México, Estados Unidos o Canadá debe ser uno de su país (c_Estado).",
     EstadoFigura},
    {"CP204",
     "El atributo \"TiposFigura:Domicilio:CodigoPostal\" no contiene una clave del catálogo de c_CodigoPostal cuando la "
     "clave del país es \"MEX\" o la clave registrada no corresponde con el valor del atributo \"Domicilio:Estado\", "
     "\"Domicilio:Municipio\" y \"Domicilio:Localidad\"; o este está vacío.",
     "El Código Postal del domicilio de una figura en México debe ser uno de su Estado, Municipio y Localidad "
     "(c_CodigoPostal).",
     CodigoPostalFigura},
};

}  // namespace reglas_cp31

bool AplicaCartaPorte31(const NodoXml& raiz) { return reglas::Complemento(raiz, "CartaPorte").Atributo(QStringLiteral("Version")) == QLatin1String("3.1"); }

std::span<const ReglaSat> ReglasCartaPorte31() { return reglas_cp31::kReglas; }
