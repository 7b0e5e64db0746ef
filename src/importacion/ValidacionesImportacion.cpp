#include "importacion/ValidacionesImportacion.h"

#include "catalogs/CatalogosSat.h"
#include "importacion/AlmacenImportacion.h"
#include "importacion/CeldasImportacion.h"
#include "importacion/TablaVariante.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"
#include "platform/workbook/TablasLibro.h"
#include "shell/ValidacionCampos.h"

namespace {

// A cell as text; an amount the load took as an exact decimal, at its digits.
QString TextoDe(const TablaVariante& t, int fila, int columna) {
  const QVariant v = t.Valor(fila, columna);
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().TextoMinimo();
  return TextoValorLibro(v).trimmed();
}

// A cell that reads as a number greater than 0.
bool Positivo(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Decimal>()) {
    const Decimal d = v.value<Decimal>();
    return !d.EsCero() && !d.EsNegativo();
  }
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
    return v.toDouble() > 0;
  const auto d = Decimal::Analiza(v.toString().trimmed());
  return d && !d->EsCero() && !d->EsNegativo();
}

// A catalog rule: the key of the value, by key or description, in catalog `indice`.
struct ReglaCatalogo {
  int columna;
  int indice;          // index of ObtenerClaveCatalogo; -1: the value itself as the key
  const char* tabla;   // for indice -1
  const char* clave;
  const char* mensaje;
  const char* clavePago;     // the key a payment document must have; nullptr: no further rule
  const char* mensajePago;
};

const ReglaCatalogo kReglasDocumento[] = {
    {48, kCatMetodoPago, nullptr, nullptr, "El Método de Pago no es Válido, ", "PPD",
     "El Método de Pago debe ser Pago en Parcialidades o Diferido, "},
    {54, kCatFormaPago, nullptr, nullptr, "La Forma de Pago no es válida, ", "99",
     "La Forma de Pago debe corresponder a la clave 99 del catálogo c_FormaPago, "},
    {49, -1, "CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL", "El Lugar de Expedición no es Válido, ", nullptr, nullptr},
    {58, kCatPais, nullptr, nullptr, "La Residencia Fiscal no es válida, ", nullptr, nullptr},
    {60, kCatUsoCFDI, nullptr, nullptr, "El Uso CFDI no es Válido, ", "P01",
     "El UsoCFDI debe corresponder a la clave P01 del catálogo c_UsoCFDI, "},
    {21, kCatMoneda, nullptr, nullptr, "La Moneda no es válida, ", "XXX",
     "La Moneda debe corresponder a la clave XXX del catálogo c_Moneda, "},
    {63, kCatClaveProdServ, nullptr, nullptr, "La ClaveProdServ no es válida, ", nullptr, nullptr},
    {64, kCatClaveUnidad, nullptr, nullptr, "La ClaveUnidad no es válida, ", nullptr, nullptr},
    {71, -1, "CAT_EXPORTACION", "C_EXPORTACION", "El valor de Exportación no es Válido, ", nullptr, nullptr},
    {72, -1, "CAT_OBJETOIMP", "C_OBJETOIMP", "El valor de ObjetoImp no es Válido, ", nullptr, nullptr},
};

// Whether a found key is the one a payment document must have ("99" as a number).
bool EsClavePago(const QString& clave, const char* esperada) {
  if (qstrcmp(esperada, "99") == 0) {
    bool ok = false;
    const double n = clave.trimmed().toDouble(&ok);
    return ok && n == 99;
  }
  return clave.trimmed().toUpper() == QLatin1String(esperada);
}

QString DosDigitos(const QString& clave) {
  bool ok = false;
  const int n = clave.trimmed().toInt(&ok);
  return ok && n >= 0 ? QString::number(n).rightJustified(2, QLatin1Char('0')) : clave;
}

// The customs number (pedimento): accepted as given with its 21 characters, or
// built from its parts in the published pattern and written into column 68.
QString ReglaPedimento(Conexion& c, TablaVariante& t, int fila) {
  const QString n = TextoDe(t, fila, 36), d = TextoDe(t, fila, 37), a = TextoDe(t, fila, 38), p = TextoDe(t, fila, 67);
  const QString concatenado = TextoDe(t, fila, 68);
  if (!n.isEmpty() && !d.isEmpty() && !a.isEmpty() && !p.isEmpty()) {
    if (concatenado.size() == 21) return {};
    const auto aduana = AlmacenImportacion(c).BuscaClave("CAT_ADUANA", "C_ADUANA", {"C_ADUANA"}, a);
    if (aduana && d.size() >= 2 && n.size() == 7 && p.size() == 4) {
      const QString blancos = QStringLiteral("  ");
      t.Fija(fila, 68, d.right(2) + blancos + DosDigitos(*aduana) + blancos + p + blancos + n);
      return {};
    }
    return QStringLiteral("El Número de pedimento no es válido, ");
  }
  if (!concatenado.isEmpty() && concatenado.size() != 21) return QStringLiteral("El Número de pedimento no es válido. ");
  return {};
}

// A foreign currency (neither MXN nor XXX) takes its rate of the day: an empty TIPOCAMBIO cell leaves it without
// one, and one of 1 would be sealed as TipoCambio="1.000000", which the SAT refuses without a confirmation
// (CFDI40118).
QString ReglaTipoCambio(Conexion& c, const TablaVariante& t, int fila) {
  const QString valor = TextoDe(t, fila, 21);
  if (valor.isEmpty()) return {};
  const QString moneda = ObtenerClaveCatalogo(c, valor, kCatMoneda).trimmed().toUpper();
  if (moneda.isEmpty() || moneda == QLatin1String("MXN") || moneda == QLatin1String("XXX")) return {};
  const QString celda = TextoDe(t, fila, 22);
  const auto tipo = Decimal::Analiza(celda);
  if (tipo && *tipo > Decimal(0) && *tipo != Decimal(1)) return {};
  if (celda.isEmpty())
    return QStringLiteral("La columna TIPOCAMBIO está vacía: la moneda %1 lleva el Tipo de Cambio del día, ").arg(moneda);
  return QStringLiteral("El Tipo de Cambio de la moneda %1 debe ser el del día, no %2, ").arg(moneda, celda);
}

// A line's IMPORTE is its CANTIDAD by its PRECIO, to the cent: one that is not is sealed as a concept the SAT
// refuses (CFDI40167). Cells that are no numbers are left to the loader's own check, and a quantity that is not
// above 0 to the SAT schema's, which says what it takes.
QString ReglaImporteDeLinea(const TablaVariante& t, int fila) {
  const auto cantidad = Decimal::Analiza(TextoDe(t, fila, 30)), precio = Decimal::Analiza(TextoDe(t, fila, 32));
  const auto importe = Decimal::Analiza(TextoDe(t, fila, 35));
  if (!cantidad || !precio || !importe || *cantidad <= Decimal(0)) return {};
  const Decimal producto = (*cantidad * *precio).Redondea(2);
  if ((producto - importe->Redondea(2)).Abs() <= Decimal::De(QStringLiteral("0.01"))) return {};
  return QStringLiteral("El IMPORTE %1 de la posición %2 no es CANTIDAD %3 por PRECIO %4 (%5), ")
      .arg(TextoDe(t, fila, 35), TextoDe(t, fila, 27), TextoDe(t, fila, 30), TextoDe(t, fila, 32), producto.Texto(2));
}

}  // namespace

QString ValidaCatalogosDocumento(Conexion& c, TablaVariante& t, int fila) {
  QString r;
  bool esPago = false;
  const QString tipo = TextoDe(t, fila, 55);
  if (!tipo.isEmpty()) {
    const QString clave = ObtenerClaveCatalogo(c, tipo, kCatTipoComprobante);
    if (clave.isEmpty()) r += QStringLiteral("El Tipo de Comprobante no es Válido, ");
    else esPago = clave.toUpper() == QLatin1String("P");
  }
  for (const ReglaCatalogo& regla : kReglasDocumento) {
    const QString valor = TextoDe(t, fila, regla.columna);
    if (valor.isEmpty()) continue;
    QString clave;
    if (regla.indice >= 0) clave = ObtenerClaveCatalogo(c, valor, regla.indice).trimmed();
    else clave = AlmacenImportacion(c).BuscaClave(regla.tabla, regla.clave, {regla.clave}, valor).value_or(QString());
    if (clave.isEmpty()) r += QString::fromUtf8(regla.mensaje);
    else if (esPago && regla.clavePago && !EsClavePago(clave, regla.clavePago)) r += QString::fromUtf8(regla.mensajePago);
  }
  return r + ReglaTipoCambio(c, t, fila) + ReglaImporteDeLinea(t, fila) + ReglaPedimento(c, t, fila);
}

QString ValidaImpuestoImportado(Conexion& c, const TablaVariante& t, int fila) {
  const QString tipo = TextoDe(t, fila, 5).toUpper();
  if (tipo != QLatin1String("RETENCION") && tipo != QLatin1String("TRASLADO"))
    return QStringLiteral("El tipo de Impuesto no es Válido.");
  const bool retencion = tipo == QLatin1String("RETENCION");
  const QString impuesto = TextoDe(t, fila, 7), factor = TextoDe(t, fila, 9), tasa = TextoDe(t, fila, 10);
  AlmacenImportacion a(c);
  QString r;
  // The base and the amount are exact decimals of what the sheet holds, or the
  // document is refused.
  for (const auto& [columna, nombre] : {std::pair{6, "BASE"}, std::pair{11, "IMPORTE"}})
    if (!celdas_importacion::Importe(t.Valor(fila, columna)))
      r += QStringLiteral("La columna %1 de la hoja IMPUESTOS no tiene un importe: \"%2\".")
               .arg(QLatin1String(nombre), TextoValorLibro(t.Valor(fila, columna)));
  if (!a.BuscaClave("CAT_IMPUESTO", "DESCRIPCION", {"DESCRIPCION"}, impuesto))
    r += QStringLiteral("El Impuesto no es Válido.");
  const auto tipoFactor = a.BuscaClave("CAT_TIPOFACTOR", "C_TIPOFACTOR", {"C_TIPOFACTOR"}, factor);
  if (!tipoFactor || (retencion && tipoFactor->trimmed().compare(QLatin1String("EXENTO"), Qt::CaseInsensitive) == 0))
    r += QStringLiteral("El TipoFactor no es válido.");
  // An exempt transfer carries no rate: the catalog of rates has no row for it.
  const bool exento = tipoFactor && tipoFactor->trimmed().compare(QLatin1String("EXENTO"), Qt::CaseInsensitive) == 0;
  if (exento && !retencion)
    return tasa.trimmed().isEmpty()
               ? r
               : r + QStringLiteral("La Tasa o Cuota no es válida: un impuesto Exento no lleva Tasa o Cuota, deje vacía "
                                    "la celda TASAOCUOTA.");
  // A rate that is no number matches no row.
  const auto valor = Decimal::Analiza(tasa);
  bool tasaValida = false;
  if (valor)
    for (const auto& fila : a.Tasas(impuesto, factor)) {
      const QString aplica = (retencion ? fila.retencion : fila.traslado).trimmed();
      if (aplica != QStringLiteral("Sí") && aplica != QLatin1String("Si")) continue;
      const bool rango = fila.rangoOFijo.trimmed().compare(QLatin1String("RANGO"), Qt::CaseInsensitive) == 0;
      if (fila.maximo == *valor || (rango && fila.maximo >= *valor)) {
        tasaValida = true;
        break;
      }
    }
  if (!tasaValida) r += QStringLiteral("La Tasa o Cuota no es válida.");
  return r;
}

QString ValidaTipoRelacion(Conexion& c, const TablaVariante& t, int fila) {
  const QString valor = TextoDe(t, fila, 3);
  if (valor.isEmpty() || ObtenerClaveCatalogo(c, valor, kCatTipoRelacion).trimmed().isEmpty())
    return QStringLiteral("El campo tipoRelacion no es válido.");
  return {};
}

QString ValidaPagoImportado(Conexion& c, TablaVariante& t, int fila) {
  AlmacenImportacion a(c);
  QString r;
  auto porDescripcion = [&](int columna, const char* tabla, const char* clave) {
    return a.BuscaClave(tabla, clave, {"DESCRIPCION"}, TextoValorLibro(t.Valor(fila, columna)));
  };
  const auto forma = porDescripcion(4, "CAT_FORMAPAGO", "C_FORMAPAGO");
  if (!forma) r += QStringLiteral("El campo FormaDePagoP no es válido. ");
  else if (forma->trimmed() == QLatin1String("99"))
    r += QStringLiteral("El campo FormaDePagoP debe ser distinto del valor correspondiente a la clave 99 del catálogo c_FormaPago. ");
  if (!porDescripcion(5, "CAT_MONEDA", "C_MONEDA")) r += QStringLiteral("El campo MonedaP no es válido. ");
  if (!Positivo(t.Valor(fila, 7))) r += QStringLiteral("El campo Monto debe ser mayor a cero. ");
  if (!porDescripcion(21, "CAT_MONEDA", "C_MONEDA")) r += QStringLiteral("El campo MonedaDR no es válido. ");
  const auto metodo = porDescripcion(23, "CAT_METODOPAGO", "C_METODOPAGO");
  if (!metodo) r += QStringLiteral("El campo MetodoPagoDR no es válido. ");
  else if (metodo->trimmed() != QLatin1String("PPD"))
    r += QStringLiteral("El campo MetodoPagoDR debe corresponder a la clave PPD del catálogo c_MetodoPago. ");
  const std::pair<int, const char*> positivos[] = {
      {24, "El campo NumParcialidad debe ser mayor a cero. "},
      {25, "El campo ImpSaldoAnt debe ser mayor a cero. "},
      {26, "El campo ImpPagado debe ser mayor a cero. "}};
  for (const auto& [columna, mensaje] : positivos)
    if (!Positivo(t.Valor(fila, columna))) r += QString::fromUtf8(mensaje);

  if (TextoDe(t, fila, 18).isEmpty()) {
    const QString serie = TextoValorLibro(t.Valor(fila, 19)), folioTexto = TextoValorLibro(t.Valor(fila, 20));
    const auto folio = Decimal::Analiza(folioTexto.trimmed());
    std::optional<QString> uuid;
    if (folio && folio->Redondea(0) == *folio) uuid = a.UUIDDocumento(serie, folio->ParteEntera());
    const QString documento = QStringLiteral("El documento '") + serie + QLatin1Char(' ') + folioTexto;
    if (!uuid) r += documento + QStringLiteral("' no existe. ");
    else if (uuid->trimmed().isEmpty()) r += documento + QStringLiteral("' no está timbrado. ");
    else t.Fija(fila, 18, *uuid);
  }
  return r;
}

QString ValidaInformacionGlobal(Conexion& c, const TablaVariante& t, int fila) {
  AlmacenImportacion a(c);
  QString r;
  if (!a.BuscaClave("CAT_PERIODICIDAD", "C_PERIODICIDAD", {"DESCRIPCION", "C_PERIODICIDAD"}, TextoDe(t, fila, 4)))
    r += QStringLiteral("El Campo Periodicidad no es Válido.");
  if (!a.BuscaClave("CAT_MESES", "C_MESES", {"DESCRIPCION", "C_MESES"}, TextoDe(t, fila, 5)))
    r += QStringLiteral("El Campo Meses no es Válido.");
  return r;
}

QString VALIDARFC(const QString& rfc) {
  QString limpio;
  for (const QChar ch : rfc)
    if (!QStringLiteral("-., /\\+*?").contains(ch)) limpio += ch;
  if (limpio.isEmpty()) return QStringLiteral("XAXX010101000");
  // The case stays as written; the rule reads the letters as capitals.
  if (!EsRFCValido(limpio.toUpper())) return QStringLiteral("No es un RFC válido");
  return limpio;
}

QString importacion::CONVERTIRMAY(const QString& texto) {
  // The letters stay as the cell has them: capitalising the accented vowels
  // alone sealed "consultorÍa" for "consultoría".
  QString r = texto;
  r.replace(QChar(0x00A0), QLatin1Char(' '));
  for (int i = 0; i < 4; ++i) r.replace(QStringLiteral("  "), QStringLiteral(" "));
  return r;
}

QString fncQuitarAcentos(const QString& texto) {
  static const QString con = QStringLiteral("áàäâÁÀÄÂéèëêÉÈËÊíìïîÍÌÏÎóòöôÓÒÖÔúùüûÚÙÜÛýÿÝ");
  static const QString sin = QStringLiteral("aaaaAAAAeeeeEEEEiiiiIIIIooooOOOOuuuuUUUUyyY");
  QString r = texto;
  for (qsizetype i = con.size() - 1; i >= 0; --i) r.replace(con[i], sin[i]);
  return r;
}
