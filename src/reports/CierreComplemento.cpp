#include "reports/CierreComplemento.h"

#include <QImage>
#include <utility>

#include "company/Empresa.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/Reporte.h"

namespace {

// Controls of the promissory note, hidden together when there is none.
const char* const kControlesPagare[] = {
    "ANIPAGA", "DIAPAGARE", "FECHAPAGA", "IMPPAGARE", "LBLPPLAZO", "IMPAGARE", "LBLPORINT", "Label42", "Label43",
    "Label44", "Label45", "Label46", "Label47", "Label48", "Label49", "Label50", "Label51", "Label52", "Label53",
    "Label54", "Label55", "Label56", "Label57", "Label58", "Label59", "Label60", "Label61", "Label62", "Label63",
    "Label72", "Label73", "Shape4", "Shape5", "Line3", "Line4"};

constexpr int kAltoConPagare = 6855;
constexpr int kArribaGarantiaSinPagare = 5670;

// A notice picture of the images folder; a refused name or an unreadable file
// fails the printout.
QImage ImagenAviso(const Sesion& sesion, const QString& nombre) {
  const QString ruta = RutaEnCarpeta(CarpetaImagenes(sesion), nombre);
  if (ruta.isEmpty())
    throw ErrorReporte{QStringLiteral("El nombre de imagen \"%1\" no es válido: debe ser un archivo de la carpeta de imágenes.").arg(nombre)};
  QImage imagen(ruta);
  if (imagen.isNull()) throw ErrorReporte{QStringLiteral("No se pudo cargar la imagen \"%1\" de la carpeta de imágenes.").arg(nombre)};
  return imagen;
}

}  // namespace

QString DiaDeMes(const QDate& fecha) {
  static const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
  return fecha.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + QLatin1String(kMeses[fecha.month() - 1]);
}

TasaYPlazoPagare TasaYPlazoDelPagare(const QString& pagare) {
  const qsizetype barra = pagare.indexOf(QLatin1Char('/'));
  QString tasa = (barra < 0 ? pagare : pagare.left(barra)).trimmed();
  while (tasa.endsWith(QLatin1Char('%'))) tasa = tasa.chopped(1).trimmed();
  return {tasa + QLatin1Char('%'), barra < 0 ? QString() : pagare.mid(barra).remove(QLatin1Char('/'))};
}

TextosPagareComplemento ArmaTextosPagare(const QString& pagare, const QDate& fecha, qint64 plazo, const Decimal& total,
                                         const QString& serie, qint32 folio) {
  TextosPagareComplemento t;
  const TasaYPlazoPagare tp = TasaYPlazoDelPagare(pagare);
  t.interes = tp.tasa;
  t.plazo = tp.plazo;
  t.diaEmision = DiaDeMes(fecha);
  t.anio = QString::number(fecha.year());
  t.vencimiento = fecha.addDays(plazo).toString(QStringLiteral("dd/MM/yyyy"));
  t.importe = FormatoMascara(total, QStringLiteral("$ ###,##0.00"));
  // The folio keeps a position for its sign: a blank unless it is negative.
  t.documento = serie + QStringLiteral("  ") + (folio < 0 ? QString() : QStringLiteral(" ")) + QString::number(folio);
  return t;
}

std::optional<int> AltoPieCierre(int items) {
  // Footer heights by the exact set of items present; a set not listed keeps the
  // band's height.
  constexpr int P = kPagareCierre, G = kGarantiaCierre, C = kCuponCierre, S = kServicioCierre, R = kPromocionCierre;
  static constexpr std::pair<int, int> kAltosPie[] = {
      {0, 3570},              {G, 7500},          {C, 8925},          {S, 9450},          {R, 10895},
      {G | C | S | R, 10895}, {P, 6855},          {P | G, 7500},      {P | C, 8925},      {P | S, 9450},
      {P | R, 10895},         {P | G | C, 8925},  {P | G | S, 9450},  {P | G | R, 10895}, {P | C | S, 9450},
      {P | C | R, 10895},     {P | S | R, 10895}, {P | G | C | S, 9450}, {P | G | S | R, 10895}, {P | C | S | R, 10895},
      {P | G | C | S | R, 10895}};
  for (const auto& [conjunto, alto] : kAltosPie)
    if (conjunto == items) return alto;
  return std::nullopt;
}

int LlenaCierreComplemento(Reporte& a, const Sesion& sesion, const CierreComplemento& c) {
  const bool p = !c.pagare.isEmpty(), g = !c.garantia.isEmpty(), cu = !c.cupon.isEmpty(), s = !c.servicio.isEmpty(),
             r = !c.promocion.isEmpty();
  // Everything that can fail comes first, so a failure leaves the layout untouched.
  if (p && (!c.fecha || !c.fecha->isValid()))
    throw ErrorReporte{QStringLiteral("El documento tiene pagaré pero no tiene fecha de emisión.")};
  if (p && !c.plazo) throw ErrorReporte{QStringLiteral("El documento tiene pagaré pero no tiene plazo.")};
  const QImage cupon = cu ? ImagenAviso(sesion, c.cupon) : QImage();
  const QImage promocion = r ? ImagenAviso(sesion, c.promocion) : QImage();

  Seccion& pie = a.SeccionDe(QStringLiteral("ReportFooter"));
  if (p) {
    const TextosPagareComplemento t = ArmaTextosPagare(c.pagare, *c.fecha, *c.plazo, c.total, c.serie, c.folio);
    const std::pair<const char*, const QString*> textos[] = {
        {"ANIPAGA", &t.anio},          {"FECHAPAGA", &t.diaEmision},    {"DIAPAGARE", &t.vencimiento},
        {"IMPAGARE", &t.importe},      {"IMPPAGARE", &t.importe},       {"Label46", &c.empresa},
        {"Label54", &c.nombre},        {"Label43", &c.lugarExpedicion}, {"Label73", &c.lugarExpedicion},
        {"Label55", &t.documento},     {"Label57", &c.direccion},       {"Label59", &c.colonia},
        {"LBLPORINT", &t.interes},     {"LBLPPLAZO", &t.plazo},         {"Label49", &c.letra}};
    for (const auto& [control, texto] : textos) a.ControlDe(QLatin1String(control)).texto = *texto;
    pie.alto = kAltoConPagare;
  } else {
    for (const char* control : kControlesPagare) a.ControlDe(QLatin1String(control)).visible = false;
  }

  // Notices: hidden first, then each one shown with its content or folded away.
  struct Aviso {
    const char* control;
    bool presente;
    const QString* texto;  // caption of a text notice
    const QImage* imagen;  // picture of a picture notice
  };
  const Aviso avisos[] = {{"LBLGARANTIA", g, &c.garantia, nullptr},
                          {"IMGCUPON", cu, nullptr, &cupon},
                          {"LBLSERVICIO", s, &c.servicio, nullptr},
                          {"ImgPromocion", r, nullptr, &promocion}};
  for (const Aviso& v : avisos) a.ControlDe(QLatin1String(v.control)).visible = false;
  for (const Aviso& v : avisos) {
    Control& control = a.ControlDe(QLatin1String(v.control));
    if (!v.presente) {
      control.visible = false;
      control.alto = 0;
      continue;
    }
    control.visible = true;
    if (v.texto) control.texto = *v.texto;
    if (v.imagen) control.imagen = *v.imagen;
  }
  if (g && !p) a.ControlDe(QStringLiteral("LBLGARANTIA")).arriba = kArribaGarantiaSinPagare;

  const int items = (p ? kPagareCierre : 0) | (g ? kGarantiaCierre : 0) | (cu ? kCuponCierre : 0) | (s ? kServicioCierre : 0) |
                    (r ? kPromocionCierre : 0);
  if (const auto alto = AltoPieCierre(items)) pie.alto = *alto;
  return items != 0 ? 1 : 0;
}
