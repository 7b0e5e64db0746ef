#include "ImportacionPrueba.h"
#include "importacion/GeneraDocumentosImportados.h"
#include "platform/db/Conexion.h"
#include "schema/PasosArranque.h"

namespace {

// A company with the SAT catalogs of tests/data/catalogs/maestros, invoice
// series A of branch 1, and series A already holding folio 7: the document W-5
// of the workbook, imported by an earlier run.
struct BaseImportacion : EmpresaPrueba {
  BaseImportacion() {
    for (const char* t : kCatalogosImportacion) CargaCatalogoMaestro(*con, QString::fromLatin1(t));
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"1"});
    con->Inserta("CLAFIEL", {"SERIE", "TIPO_DOCUMENTO", "SUCURSAL"}, {"A", "Facturas", "1"});
    con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO", "SERIEANTERIOR", "FOLIOANTERIOR", "GENFACTURA"},
                 {"1", "A", 7, "W", 5, "A"});
  }
  // Loads the workbook and runs the generation as "Generar" does for series A.
  void Importa(ImportacionDatos& d, const QString& libro) {
    PreparaCorridaSerieA(d, libro);
    // The issue pipeline is stood in for: it records the documents and
    // stamps them all unless a test refuses some.
    if (!d.emiteDocumento)
      d.emiteDocumento = [this](const QString& serie, int folio, QString& error) {
        emitidos << serie + QString::number(folio);
        if (rechazados.contains(folio)) {
          error = "Sello no valido";
          return false;
        }
        con->Ejecuta("UPDATE FACTURAS SET GENFACTURA = 'A' WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
        return true;
      };
    d.estatus = [this](const QString& linea) { estatus << linea; };
    d.CargarLibro();
    ASSERT_EQ(d.opi, 1);
    GeneraDocumentosImportados(sesion, d);
  }
  QStringList emitidos, estatus;
  QList<int> rechazados;
  QList<QStringList> Filas(const QString& sql, const QVariantList& p = {}) {
    QList<QStringList> r;
    Registros rs = con->Consulta(sql, p);
    while (rs.Siguiente()) {
      QStringList fila;
      for (int i = 0; i < rs.Columnas(); ++i) fila << rs.Valor(i).toString();
      r << fila;
    }
    return r;
  }
  int Cuenta(const QString& tabla, int folio) {
    return con->Escalar("SELECT COUNT(*) FROM " + tabla + " WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toInt();
  }
};

// Five documents: W-1 two lines with IVA 16% and a withheld ISR and two addenda
// lines; W-2 a customs entry given by its parts and a related CFDI whose type
// is its description; W-3 a global invoice; W-4 an unknown unit key; W-5
// imported before.
QString LibroCinco(const QString& nombre) {
  const QJsonArray hojas{
      Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(),
            {FilaDocumento({{"FOLIO", 1}, {"SUBTOTAL", 300}, {"TOTAL", 338}, {"PARTIDA", 1}, {"CONTROL", 1}}),
             FilaDocumento({{"FOLIO", 1}, {"SUBTOTAL", 300}, {"TOTAL", 338}, {"PARTIDA", 2}, {"CONTROL", 2},
                            {"ARTICULO", "ART-2"}, {"PRECIO", 200}, {"IMPORTE", 200}}),
             FilaDocumento({{"FOLIO", 2}, {"NOPEDIMENTO", "4000123"}, {"FECHAPEDIMENTO", Fecha("2024-03-15")},
                            {"ADUANA", "01"}, {"PATENTE", "0074"}}),
             FilaDocumento({{"FOLIO", 3}, {"NOMBRE", "Público en general"}}),
             FilaDocumento({{"FOLIO", 4}, {"CLAVEUNIDAD", "ZZZ"}}),
             FilaDocumento({{"FOLIO", 5}})}),
      Hoja_("ADDENDA", ColumnasAddenda(),
            {QJsonArray{1, "W", "PEDIDO", "numero", "P-1"}, QJsonArray{2, "W", "PEDIDO", "numero", "P-2"},
             QJsonArray{1, "W", "PEDIDO", "fecha", "2024-03-01"}, QJsonArray{5, "W", "PEDIDO", "numero", "P-5"}}),
      Hoja_("IMPUESTOS", ColumnasImpuestos(),
            {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 1, 1, "ART-1", "RETENCION", 100, "ISR", "Tasa", 0.1, 10},
             QJsonArray{"W", 1, 2, "ART-2", "TRASLADO", 200, "IVA", "Tasa", 0.16, 32},
             QJsonArray{"W", 4, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16}}),
      Hoja_("INFORMACIONGLOBAL", ColumnasGlobal(), {QJsonArray{"1", "W", 3, "Diario", "Enero", "2024"}}),
      Hoja_("COMP_RELACIONADOS", ColumnasRelacionados(),
            {QJsonArray{2, "W", "Nota de crédito de los documentos relacionados", "5FB2822E-396D-4725-8521-CDC4BDD20CCF"}}),
  };
  return GeneraLibro(hojas, nombre);
}

TEST(GeneraDocumentos, GuardaLosDocumentosDelLibro) {
  BaseImportacion b;
  ImportacionDatos d(b.sesion);
  b.Importa(d, LibroCinco("cinco.xlsx"));
  EXPECT_EQ(d.totalregistrados, 3) << d.Mensaje.toStdString();
  EXPECT_EQ(d.totalduplicados, 1);
  EXPECT_EQ(d.totalmalregistrados, 1);
  EXPECT_TRUE(d.Mensaje.startsWith("FOLIO 4 ")) << d.Mensaje.toStdString();
  // The document imported before is told with its reason, as every refused one.
  EXPECT_TRUE(d.Mensaje.contains("FOLIO 5 importado antes, no se importa de nuevo")) << d.Mensaje.toStdString();
  EXPECT_TRUE(d.Mensaje.endsWith(QChar(13)));

  // New consecutive folios after the series' highest, in sheet order, marked
  // as imported (and issued by the stand-in pipeline).
  EXPECT_EQ(b.Filas("SELECT FOLIO, FOLIOANTERIOR, SERIEANTERIOR, GENFACTURA, IMPORTADO, MONEDA, RFC FROM FACTURAS "
                    "WHERE SERIE = 'A' AND FOLIO > 7 ORDER BY FOLIO"),
            (QList<QStringList>{{"8", "1", "W", "A", "1", "MXN", "EKU9003173C9"},
                                 {"9", "2", "W", "A", "1", "MXN", "EKU9003173C9"},
                                 {"10", "3", "W", "A", "1", "MXN", "EKU9003173C9"}}));
  // The name as the cell has it: never its accented vowel alone in capitals.
  EXPECT_EQ(b.Filas("SELECT NOMBRE, LETRA FROM FACTURAS WHERE FOLIO = 10"),
            (QList<QStringList>{{"Público en general", "(CIENTO DIECISEIS PESOS 00/100 M.N.)"}}));
  EXPECT_EQ(b.Filas("SELECT FOLIO, PARTIDA, ARTICULO, CONTROL, CLAVEUNIDAD FROM DETFAC ORDER BY FOLIO, PARTIDA"),
            (QList<QStringList>{{"8", "1", "ART-1", "1", "H87"},
                                 {"8", "2", "ART-2", "2", "H87"},
                                 {"9", "1", "ART-1", "1", "H87"},
                                 {"10", "1", "ART-1", "1", "H87"}}));
  // Each line's taxes numbered from 1, stored by their SAT key.
  EXPECT_EQ(b.Filas("SELECT FOLIO, CONTROL, PARTIDA, RETENCIONOTRASLADO, IMPUESTO FROM IMPUESTOS ORDER BY FOLIO, CONTROL, PARTIDA"),
            (QList<QStringList>{{"8", "1", "1", "Traslado", "002"},
                                 {"8", "1", "2", "Retencion", "001"},
                                 {"8", "2", "1", "Traslado", "002"}}));
  const auto addenda = b.Filas("SELECT FOLIO, PARTIDA, NOMCAMPO, VALORCAMPO FROM ADDENDA ORDER BY PARTIDA");
  ASSERT_EQ(addenda.size(), 3);
  EXPECT_EQ(addenda[0][0], "8");
  EXPECT_EQ(addenda[0][3], "P-1");
  EXPECT_EQ(addenda[1][0], "8");
  EXPECT_EQ(addenda[1][3], "2024-03-01");
  EXPECT_EQ(addenda[2][0], "9");
  EXPECT_LT(addenda[0][1].toInt(), addenda[1][1].toInt());
  // The customs entry built from its parts; the related CFDI and the global
  // information stored by their SAT keys.
  EXPECT_EQ(b.Filas("SELECT FOLIO, NOPEDIMENTO, FECHAPEDIMENTO, PATENTE, PARTIDA, NOPEDIMENTOCONCATENADO FROM DATOSADUANALES"),
            (QList<QStringList>{{"9", "4000123", "2024-03-15", "0074", "0", "24  01  0074  4000123"}}));
  EXPECT_EQ(b.Filas("SELECT FOLIO, TIPORELACION, UUID FROM COMP_RELACIONADOS"),
            (QList<QStringList>{{"9", "01", "5FB2822E-396D-4725-8521-CDC4BDD20CCF"}}));
  EXPECT_EQ(b.Filas("SELECT FOLIO, COMP_RELACIONADOS FROM FACTURAS WHERE COMP_RELACIONADOS = 1"),
            (QList<QStringList>{{"9", "1"}}));
  EXPECT_EQ(b.Filas("SELECT FOLIO, PERIODICIDAD, MESES FROM INFORMACIONGLOBAL"), (QList<QStringList>{{"10", "01", "01"}}));
  EXPECT_EQ(b.emitidos, (QStringList{"A8", "A9", "A10"}));
  b.base.GuardaArtefacto("importacion.sqlite");
}

// The issue loop takes only the documents the import saved and that still wait
// (not an invoice form's open preview, not the other kind's); a refused one
// keeps waiting, and the next run that saves a document issues it again.
TEST(GeneraDocumentos, EmiteLosImportadosPendientes) {
  BaseImportacion b;
  b.con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO", "GENFACTURA"}, {"1", "B", 1, "S"});
  b.con->Inserta("NOTASCRED", {"SUCURSAL", "SERIE", "FOLIO", "GENFACTURA", "IMPORTADO"}, {"1", "N", 1, "S", 1});
  b.rechazados = {9};
  ImportacionDatos d(b.sesion);
  b.Importa(d, LibroCinco("emite.xlsx"));
  EXPECT_EQ(b.emitidos, (QStringList{"A8", "A9", "A10"}));
  EXPECT_EQ(b.estatus, (QStringList{"Documento Timbrado OK! Serie:A Folio:8", "Error: A9: Sello no valido",
                                    "Documento Timbrado OK! Serie:A Folio:10"}));
  ASSERT_FALSE(b.mensajes.mensajes.empty());
  EXPECT_EQ(b.mensajes.mensajes.back().texto, "Sello no valido");
  EXPECT_EQ(b.mensajes.mensajes.back().icono, Icono::Exclamacion);
  EXPECT_EQ(b.Filas("SELECT SERIE, FOLIO, GENFACTURA FROM FACTURAS WHERE GENFACTURA = 'S' ORDER BY SERIE"),
            (QList<QStringList>{{"A", "9", "S"}, {"B", "1", "S"}}));

  // Duplicates alone stop before the loop.
  b.rechazados.clear();
  b.emitidos.clear();
  ImportacionDatos repetida(b.sesion);
  b.Importa(repetida, LibroCinco("emite_repetido.xlsx"));
  EXPECT_EQ(repetida.totalregistrados, 0);
  EXPECT_TRUE(b.emitidos.isEmpty());

  // A workbook with a new document issues it and the one left waiting.
  ImportacionDatos nueva(b.sesion);
  b.Importa(nueva, GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(),
                                                {FilaDocumento({{"FOLIO", 6}})})},
                               "emite_nuevo.xlsx"));
  EXPECT_EQ(nueva.totalregistrados, 1);
  EXPECT_EQ(b.emitidos, (QStringList{"A9", "A11"}));
  EXPECT_EQ(b.Filas("SELECT COUNT(*) FROM FACTURAS WHERE GENFACTURA = 'S'"), (QList<QStringList>{{"1"}}));
}

// A database failure right after the third document's header: nothing of it
// remains, its folio stays free, the two before it are whole, and the user is
// told which document stopped the run.
TEST(GeneraDocumentos, FallaAMitadDeUnDocumento) {
  BaseImportacion b;
  int encabezados = 0;
  b.con->FijaObservador([&](const QString& sql) {
    if (sql.startsWith("INSERT INTO FACTURAS", Qt::CaseInsensitive)) ++encabezados;
    else if (encabezados == 3 && sql.startsWith("INSERT", Qt::CaseInsensitive)) throw ErrorBD{"disco lleno", ""};
  });
  ImportacionDatos d(b.sesion);
  b.Importa(d, LibroCinco("falla.xlsx"));
  b.con->FijaObservador({});
  EXPECT_EQ(d.totalregistrados, 2);
  ASSERT_FALSE(b.mensajes.mensajes.empty());
  EXPECT_TRUE(b.mensajes.mensajes.back().texto.contains("W-3")) << b.mensajes.mensajes.back().texto.toStdString();
  EXPECT_TRUE(b.mensajes.mensajes.back().texto.contains("disco lleno"));
  EXPECT_EQ(b.Filas("SELECT FOLIO FROM FACTURAS WHERE SERIE = 'A' ORDER BY FOLIO"),
            (QList<QStringList>{{"7"}, {"8"}, {"9"}}));
  for (const char* t : {"DETFAC", "INFORMACIONGLOBAL", "ADDENDA", "IMPUESTOS", "DATOSADUANALES", "COMP_RELACIONADOS"})
    EXPECT_EQ(b.Cuenta(t, 10), 0) << t;
  EXPECT_EQ(b.Cuenta("DETFAC", 8), 2);
  EXPECT_EQ(b.Cuenta("IMPUESTOS", 8), 3);
  EXPECT_EQ(b.Cuenta("DATOSADUANALES", 9), 1);
  EXPECT_EQ(b.Cuenta("COMP_RELACIONADOS", 9), 1);

  // The next run saves it under the folio left free.
  ImportacionDatos otra(b.sesion);
  b.Importa(otra, LibroCinco("falla_otra.xlsx"));
  EXPECT_EQ(otra.totalregistrados, 1);
  EXPECT_EQ(otra.totalduplicados, 3);
  EXPECT_EQ(b.Filas("SELECT FOLIO, FOLIOANTERIOR FROM FACTURAS WHERE FOLIO = 10"), (QList<QStringList>{{"10", "3"}}));
  EXPECT_EQ(b.Cuenta("INFORMACIONGLOBAL", 10), 1);
}

// A database made before the import mark gets it from the start-up upkeep.
TEST(GeneraDocumentos, MarcaDeImportadoEnBasesExistentes) {
  EmpresaPrueba b;
  for (const char* t : {"FACTURAS", "NOTASCRED"}) {
    QString error;
    ASSERT_TRUE(b.con->BorraColumna(t, "IMPORTADO", &error)) << error.toStdString();
  }
  ActualizaColumnas40(b.sesion);
  for (const char* t : {"FACTURAS", "NOTASCRED"}) EXPECT_TRUE(b.con->ColumnasDe(t).contains("IMPORTADO", Qt::CaseInsensitive)) << t;
}

}  // namespace
