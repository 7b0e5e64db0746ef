#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include "ImportacionPrueba.h"
#include "importacion/TablaVariante.h"
#include "importacion/ValidacionesImportacion.h"
#include "platform/db/Conexion.h"
#include "schema/Tablas.h"

namespace {

// The SAT catalogs of tests/data/catalogs/maestros (product keys and postal
// codes cut to a few real rows) and DATOSELECTRONICA.
class BaseCatalogos {
public:
  BaseCatalogos() {
    con = bd.Abre();
    for (const char* t : {"CAT_TIPODECOMPROBANTE", "CAT_METODOPAGO", "CAT_FORMAPAGO", "CAT_CODIGOPOSTAL", "CAT_PAIS",
                          "CAT_USOCFDI", "CAT_MONEDA", "CAT_CLAVEPRODSERV", "CAT_CLAVEUNIDAD", "CAT_EXPORTACION",
                          "CAT_OBJETOIMP", "CAT_ADUANA", "CAT_IMPUESTO", "CAT_TIPOFACTOR", "CAT_TASAOCUOTA",
                          "CAT_TIPORELACION", "CAT_PERIODICIDAD", "CAT_MESES"})
      Carga(QString::fromLatin1(t));
    QString error;
    EXPECT_TRUE(con->CreaTabla(*BuscaTabla("DATOSELECTRONICA"), &error)) << error.toStdString();
  }
  BaseDatosPrueba bd;
  std::unique_ptr<Conexion> con;

private:
  void Carga(const QString& tabla) {
    QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/%1.tsv").arg(tabla)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << tabla.toStdString();
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split('\t');
    QString error;
    ASSERT_TRUE(con->CreaTabla(*BuscaTabla(tabla), &error)) << error.toStdString();
    Transaccion tr(*con);
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split('\t');
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << (valores.value(i).isEmpty() ? QVariant() : QVariant(valores.value(i)));
      con->Inserta(tabla, columnas, v);
    }
    tr.Confirma();
  }
};

using Celdas = std::map<int, QVariant>;

TablaVariante Renglon(int columnas, const Celdas& base, const Celdas& cambios) {
  TablaVariante t(columnas);
  const int f = t.AgregaFila();
  for (const auto& [c, v] : base) t.Fija(f, c, v);
  for (const auto& [c, v] : cambios) t.Fija(f, c, v);
  return t;
}

// A clean document row as the loader leaves it (no customs entry).
const Celdas kDocumento = {{55, "I"},  {48, "PUE"}, {54, "01"}, {49, "01000"}, {58, ""},  {60, "G03"},
                           {21, "MXN"}, {63, "01010101"}, {64, "H87"}, {71, "01"}, {72, "02"},
                           {36, 0},    {37, ""},    {38, 0},    {67, 0},        {68, ""}};

TEST(ValidacionesImportacion, ReglasDelDocumento) {
  BaseCatalogos b;
  const QString pago = "El Método de Pago debe ser Pago en Parcialidades o Diferido, "
                       "La Forma de Pago debe corresponder a la clave 99 del catálogo c_FormaPago, "
                       "El UsoCFDI debe corresponder a la clave P01 del catálogo c_UsoCFDI, "
                       "La Moneda debe corresponder a la clave XXX del catálogo c_Moneda, ";
  struct Caso {
    const char* nombre;
    Celdas cambios;
    QString esperado;
  };
  const Caso casos[] = {
      {"todo válido", {}, ""},
      {"sin tipo de comprobante no hay reglas de pago", {{55, " "}, {54, "02"}}, ""},
      {"tipo de comprobante inexistente", {{55, "Z"}}, "El Tipo de Comprobante no es Válido, "},
      {"descripciones en lugar de claves",
       {{55, "ingreso"}, {48, "PAGO EN UNA SOLA EXHIBICION"}, {54, "efectivo"}, {58, "méxico"},
        {60, "gastos en general."}, {21, "peso mexicano"}, {63, "No existe en el catalogo"}, {64, "pieza"}},
       ""},
      {"documento de pago con claves que no son de pago", {{55, "P"}}, pago},
      {"documento de pago con las claves de pago",
       {{55, "P"}, {48, "PPD"}, {54, "99"}, {60, "CP01"}, {21, "XXX"}},
       "El UsoCFDI debe corresponder a la clave P01 del catálogo c_UsoCFDI, "},
      {"claves inexistentes",
       {{48, "PUX"}, {54, "77"}, {49, "00500"}, {58, "QQQ"}, {60, "Z99"}, {21, "ABC"}, {63, "99999999"},
        {64, "QQQ"}, {71, "09"}, {72, "09"}},
       "El Método de Pago no es Válido, La Forma de Pago no es válida, El Lugar de Expedición no es Válido, "
       "La Residencia Fiscal no es válida, El Uso CFDI no es Válido, La Moneda no es válida, "
       "La ClaveProdServ no es válida, La ClaveUnidad no es válida, El valor de Exportación no es Válido, "
       "El valor de ObjetoImp no es Válido, "},
      {"reglas de solo clave no aceptan descripciones", {{71, "No aplica"}, {72, "No objeto de impuesto."}},
       "El valor de Exportación no es Válido, El valor de ObjetoImp no es Válido, "},
      {"pedimento de 21 caracteres con sus partes",
       {{36, "4000123"}, {37, "15/03/2024"}, {38, "99"}, {67, "1234"}, {68, "24  07  1234  4000123"}}, ""},
      {"pedimento de 20 caracteres sin sus partes", {{68, "24  07  1234  400012"}},
       "El Número de pedimento no es válido. "},
      {"aduana que no existe", {{36, "4000123"}, {37, "15/03/2024"}, {38, "99"}, {67, "1234"}},
       "El Número de pedimento no es válido, "},
      {"número de seis dígitos", {{36, "400012"}, {37, "15/03/2024"}, {38, "07"}, {67, "1234"}},
       "El Número de pedimento no es válido, "},
      // A foreign currency at its rate of the day; without one, or at 1, it would be sealed at par with the peso.
      {"dólares al tipo de cambio del día", {{21, "USD"}, {22, 17.25}}, ""},
      {"dólares sin tipo de cambio", {{21, "USD"}},
       "La columna TIPOCAMBIO está vacía: la moneda USD lleva el Tipo de Cambio del día, "},
      {"dólares a 1", {{21, "dolar americano"}, {22, 1}}, "El Tipo de Cambio de la moneda USD debe ser el del día, no 1, "},
      {"pesos a 1", {{21, "MXN"}, {22, 1}}, ""},
      // A line's amount is its quantity by its price, to the cent.
      {"importe de cantidad por precio", {{27, 1}, {30, 3}, {32, 33.333333}, {35, 100}}, ""},
      {"importe que no es cantidad por precio", {{27, 2}, {30, 2}, {32, 50}, {35, 110}},
       "El IMPORTE 110 de la posición 2 no es CANTIDAD 2 por PRECIO 50 (100.00), "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TablaVariante t = Renglon(72, kDocumento, c.cambios);
    EXPECT_EQ(ValidaCatalogosDocumento(*b.con, t, 1), c.esperado);
  }
}

// The customs number built from its parts matches the pattern of
// NumeroPedimento in the SAT's cfdv40.xsd.
TEST(ValidacionesImportacion, PedimentoArmadoSigueElPatronDelSat) {
  QFile xsd(DatoPrueba("cfdi/sat/sitio_internet/cfd/4/cfdv40.xsd"));
  ASSERT_TRUE(xsd.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(xsd.readAll());
  const qsizetype atributo = texto.indexOf("name=\"NumeroPedimento\"");
  ASSERT_GE(atributo, 0);
  const QRegularExpressionMatch patron =
      QRegularExpression("<xs:pattern value=\"([^\"]+)\"").match(texto, atributo);
  ASSERT_TRUE(patron.hasMatch());
  const QRegularExpression pedimento(QRegularExpression::anchoredPattern(patron.captured(1)));

  BaseCatalogos b;
  struct Caso {
    const char* nombre;
    QVariant fecha, aduana;
    QString esperado;
  };
  // The date comes from the workbook as day/month/year text.
  const Caso casos[] = {
      {"fecha de la hoja", "15/03/2024", "07", "24  07  1234  4000123"},
      {"otra aduana", "01/12/2023", "07", "23  07  1234  4000123"},
      {"aduana de dos dígitos", "01/12/2023", "24", "23  24  1234  4000123"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TablaVariante t = Renglon(72, kDocumento, {{36, "4000123"}, {37, c.fecha}, {38, c.aduana}, {67, "1234"}});
    EXPECT_EQ(ValidaCatalogosDocumento(*b.con, t, 1), "");
    EXPECT_EQ(t.Valor(1, 68).toString(), c.esperado);
    EXPECT_TRUE(pedimento.match(t.Valor(1, 68).toString()).hasMatch());
  }
}

// Tax lines against the SAT's rate rules (c_TasaOCuota).
TEST(ValidacionesImportacion, ReglasDeImpuestos) {
  BaseCatalogos b;
  struct Caso {
    const char* nombre;
    QVariant tipo, impuesto, factor, tasa;
    QString esperado;
  };
  const Caso casos[] = {
      {"traslado de IVA al 16", "TRASLADO", "IVA", "Tasa", 0.16, ""},
      {"tipo escrito Traslado", "Traslado", "IVA", "Tasa", "0.160000", ""},
      {"tipo desconocido", "Transferencia", "XXX", "Nada", 9, "El tipo de Impuesto no es Válido."},
      {"traslado de tasa cero", "TRASLADO", "IVA", "Tasa", 0, ""},
      {"retención de IVA dentro del rango", "RETENCION", "IVA", "Tasa", 0.106667, ""},
      {"retención de IVA sobre el rango", "RETENCION", "IVA", "Tasa", 0.17, "La Tasa o Cuota no es válida."},
      {"traslado de IVA de tasa que no es fija", "TRASLADO", "IVA", "Tasa", 0.106667, "La Tasa o Cuota no es válida."},
      {"retención exenta", "RETENCION", "IVA", "Exento", 0, "El TipoFactor no es válido.La Tasa o Cuota no es válida."},
      {"traslado exento con tasa", "TRASLADO", "IVA", "Exento", 0, "La Tasa o Cuota no es válida: un impuesto Exento no lleva Tasa o Cuota, deje vacía la celda TASAOCUOTA."},
      {"traslado exento sin tasa", "TRASLADO", "IVA", "Exento", QVariant(), ""},
      {"traslado exento escrito en minusculas", "TRASLADO", "IVA", "exento", QVariant(), ""},
      {"impuesto desconocido", "TRASLADO", "IVX", "Tasa", 0.16,
       "El Impuesto no es Válido.La Tasa o Cuota no es válida."},
      {"tasa que no es número", "TRASLADO", "IVA", "Tasa", "16%", "La Tasa o Cuota no es válida."},
      {"cuota de IEPS en rango", "TRASLADO", "IEPS", "Cuota", 3.5, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TablaVariante t = Renglon(11, {}, {{5, c.tipo}, {7, c.impuesto}, {9, c.factor}, {10, c.tasa}});
    EXPECT_EQ(ValidaImpuestoImportado(*b.con, t, 1), c.esperado);
  }
}

TEST(ValidacionesImportacion, RelacionPagoEInformacionGlobal) {
  BaseCatalogos b;
  for (const auto& [valor, esperado] : std::vector<std::pair<QVariant, QString>>{
           {"01", ""}, {"Nota de crédito de los documentos relacionados", ""}, {"", "El campo tipoRelacion no es válido."},
           {"99", "El campo tipoRelacion no es válido."}}) {
    SCOPED_TRACE(valor.toString().toStdString());
    EXPECT_EQ(ValidaTipoRelacion(*b.con, Renglon(4, {}, {{3, valor}}), 1), esperado);
  }

  b.con->Inserta("DATOSELECTRONICA", {"SERIE", "FOLIO", "UUID"}, {"A", 15, "6F2B8E4C-1D2A-4E3B-9C8D-7A6B5C4D3E2F"});
  b.con->Inserta("DATOSELECTRONICA", {"SERIE", "FOLIO", "UUID"}, {"A", 16, QVariant()});
  const Celdas pago = {{4, "Transferencia electrónica de fondos"}, {5, "Peso Mexicano"}, {7, 100.0},
                       {18, "ABC"}, {19, "A"}, {20, 15.0}, {21, "Peso Mexicano"},
                       {23, "Pago en parcialidades o diferido"}, {24, 1}, {25, 200.0}, {26, 100.0}};
  struct Caso {
    const char* nombre;
    Celdas cambios;
    QString esperado, uuid;
  };
  const Caso casos[] = {
      {"pago completo", {}, "", "ABC"},
      {"forma por definir y método de una exhibición",
       {{4, "Por definir"}, {23, "Pago en una sola exhibición"}},
       "El campo FormaDePagoP debe ser distinto del valor correspondiente a la clave 99 del catálogo c_FormaPago. "
       "El campo MetodoPagoDR debe corresponder a la clave PPD del catálogo c_MetodoPago. ",
       "ABC"},
      {"claves en lugar de descripciones y montos en cero",
       {{4, "03"}, {5, "MXN"}, {7, 0}, {21, "MXN"}, {23, "PPD"}, {24, 0}, {25, "-1"}, {26, "x"}},
       "El campo FormaDePagoP no es válido. El campo MonedaP no es válido. El campo Monto debe ser mayor a cero. "
       "El campo MonedaDR no es válido. El campo MetodoPagoDR no es válido. "
       "El campo NumParcialidad debe ser mayor a cero. El campo ImpSaldoAnt debe ser mayor a cero. "
       "El campo ImpPagado debe ser mayor a cero. ",
       "ABC"},
      {"UUID del documento timbrado", {{18, " "}}, "", "6F2B8E4C-1D2A-4E3B-9C8D-7A6B5C4D3E2F"},
      {"documento sin timbrar", {{18, ""}, {20, 16.0}}, "El documento 'A 16' no está timbrado. ", ""},
      {"documento que no existe", {{18, ""}, {20, 17.0}}, "El documento 'A 17' no existe. ", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TablaVariante t = Renglon(27, pago, c.cambios);
    EXPECT_EQ(ValidaPagoImportado(*b.con, t, 1), c.esperado);
    EXPECT_EQ(t.Valor(1, 18).toString(), c.uuid);
  }

  struct Global {
    QVariant periodicidad, meses;
    QString esperado;
  };
  for (const Global& g : {Global{"01", "01", ""}, Global{"mensual", "Enero-Febrero", ""}, Global{" 04 ", " 12 ", ""},
                          Global{0, "", "El Campo Periodicidad no es Válido.El Campo Meses no es Válido."},
                          Global{"Anual", "13", "El Campo Periodicidad no es Válido."}}) {
    SCOPED_TRACE(g.periodicidad.toString().toStdString());
    EXPECT_EQ(ValidaInformacionGlobal(*b.con, Renglon(6, {}, {{4, g.periodicidad}, {5, g.meses}}), 1), g.esperado);
  }
}

TEST(ValidacionesImportacion, TextosDelRfcYMayusculas) {
  const std::pair<QString, QString> rfcs[] = {
      {"xaxx-010.101-000", "xaxx010101000"},
      {"", "XAXX010101000"},
      {" / ", "XAXX010101000"},
      {"EKU9003173C9", "EKU9003173C9"},
      {"MAÑO800101AB1", "MAÑO800101AB1"},
      {"A&B900101AAA", "A&B900101AAA"},
      {"EK19003173C9", "No es un RFC válido"},
      {"XAXX0101010001", "No es un RFC válido"},
      {"XAXX01010A000", "No es un RFC válido"},
      {"EKU9003173C", "No es un RFC válido"},
  };
  for (const auto& [rfc, esperado] : rfcs) EXPECT_EQ(VALIDARFC(rfc), esperado) << rfc.toStdString();

  const std::pair<QString, QString> textos[] = {
      // The letters as the cell has them: never an accented vowel alone in capitals.
      {QString::fromUtf8("Camión    rojo"), QString::fromUtf8("Camión rojo")},
      {QString::fromUtf8("áéíóú ñ ÁÉ"), QString::fromUtf8("áéíóú ñ ÁÉ")},
      {QString("a") + QChar(0xA0) + "b" + QString(16, ' ') + "c", "a b c"},
      {QString("a") + QString(17, ' ') + "b", "a  b"},
  };
  for (const auto& [texto, esperado] : textos) EXPECT_EQ(importacion::CONVERTIRMAY(texto), esperado) << texto.toStdString();

  EXPECT_EQ(fncQuitarAcentos(QString::fromUtf8("Ágil pingüino ÿ Ýñ èÔ")), QString::fromUtf8("Agil pinguino y Yñ eO"));
}

}  // namespace
