/*
 * These tests pin the text that invoice and payment printouts get from the database: the
 * certifier's RFC read out of a stored stamp, catalog keys joined to their descriptions, and the
 * column layout and rows of the report queries. Each test builds its own EntornoCfdi, puts rows in
 * with Fila or a loader, and compares what the query builders return once run. Corre executes a
 * built query and keeps its columns and rows by position. Several tests build a query once and run
 * it again after changing the tables, so the order of the updates matters. The last test checks
 * that a query split into header and lines gives what the whole one gives.
 */
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/FilasConsulta.h"
#include "reports/CatalogosPDF.h"
#include "reports/ConsultasReporte.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

TEST(ObtenRfcProvCertif, LeeElRfcDelTimbreGuardado) {
  struct Caso {
    const char* nombre;
    QVariant timbrado;  // invalid: no row
    const char* esperado;
  };
  // A value comes back only when the text parses as XML, its root is the stamp element and the
  // attribute is there. The unclosed case holds a complete RfcProvCertif, so a plain text search
  // would wrongly find it. The case that keeps its leading blank and lower case also leaves the
  // tfd prefix undeclared, and must still be read.
  const Caso casos[] = {
      {"sin renglon", QVariant(), ""},
      {"sin timbre (vista previa)", QStringLiteral(""), ""},
      {"timbre", QStringLiteral("<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
                                "RfcProvCertif=\"SPR190613I52\" UUID=\"X\"/>"),
       "SPR190613I52"},
      {"tal como se guardo", QStringLiteral("<tfd:TimbreFiscalDigital RfcProvCertif=\" spr190613i52\"/>"), " spr190613i52"},
      {"no es XML", QStringLiteral("<tfd:TimbreFiscalDigital RfcProvCertif=\"SPR190613I52\""), ""},
      {"otra raiz", QStringLiteral("<cfdi:Complemento><tfd:TimbreFiscalDigital RfcProvCertif=\"SPR190613I52\"/></cfdi:Complemento>"), ""},
      {"sin atributo", QStringLiteral("<tfd:TimbreFiscalDigital UUID=\"X\"/>"), ""},
      {"nulo", QVariant(QMetaType(QMetaType::QString)), ""},
  };
  EntornoCfdi e;
  int folio = 0;
  for (const Caso& c : casos) {
    // Every case gets its own folio, counted from 1, so no row is seen by another case. The full
    // stamp is the third case, which is why the check after the loop asks for folio 3.
    ++folio;
    // A null QString variant is still valid, so the last case does store a row, with a null
    // TIMBRADO; only the first case stores none.
    if (c.timbrado.isValid()) Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", folio}, {"TIMBRADO", c.timbrado}});
    EXPECT_EQ(ObtenRfcProvCertif(e.con(), QStringLiteral("A"), folio), Str(c.esperado)) << c.nombre;
  }
  // The series is used as given: "A " is another document.
  EXPECT_EQ(ObtenRfcProvCertif(e.con(), QStringLiteral("A "), 3), QString());
}

TEST(TraeClaveDescripcionPDF40, ClaveYDescripcionDelCatalogo) {
  EntornoCfdi e;
  Fila(e.con(), "CAT_USOCFDI", {{"C_USOCFDI", "G03"}, {"DESCRIPCION", "Gastos en general."}, {"C_RegimenFiscalReceptor", "601, 603"}});
  // A key in the catalog without its name.
  e.con().Ejecuta(QStringLiteral("UPDATE CAT_CLAVEUNIDAD SET NOMBRE = NULL WHERE C_CLAVEUNIDAD = 'H87'"));
  // Month 01 is really in the catalog, so the cases with the caption "clave" and the table
  // "cat_meses" return the bare key because of the letter case, not because the row is missing.
  Fila(e.con(), "CAT_MESES", {{"C_MESES", "01"}, {"DESCRIPCION", "Enero"}});
  Fila(e.con(), "CAT_MESES", {{"C_MESES", "02"}, {"DESCRIPCION", "Febrero"}});
  struct Caso {
    const char *tabla, *titulo, *valor, *esperado;
  };
  const Caso casos[] = {
      {"CAT_USOCFDI", "Clave", "G03", "G03 - Gastos en general."},
      {"CAT_USOCFDI", "Clave", "  G03 ", "G03 - Gastos en general."},
      {"CAT_USOCFDI", "Descripcion", "Gastos en general.", "G03 - Gastos en general."},
      {"CAT_CLAVEUNIDAD", "Clave", "XBX", "XBX - Caja"},
      {"CAT_CLAVEUNIDAD", "Clave", "H87", "H87 - "},  // in the catalog without a name: the separator stays
      // Nothing found: the key itself, trimmed, so that it never vanishes from a printout.
      {"CAT_USOCFDI", "Clave", " P01 ", "P01"},
      {"CAT_MESES", "clave", "01", "01"},  // another caption matches nothing
      {"CAT_MESES", "Clave", "", ""},
      {"CAT_TIPOFACTOR", "Clave", "Tasa", "Tasa"},  // no definition
      {"CAT_PATENTEADUANAL", "Clave", "1234", "1234"},
      {"cat_meses", "Clave", "01", "01"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TraeClaveDescripcionPDF40(e.con(), Str(c.tabla), Str(c.titulo), Str(c.valor)), Str(c.esperado))
        << c.tabla << " " << c.titulo << " [" << c.valor << "]";
}

// Rows of a printout query.
struct Resultado {
  QStringList columnas;
  std::vector<QVariantList> filas;
};
// Names are put in upper case so that lookups don't depend on how the database reports them.
// Values are read by index, not by name, because a query may repeat a column name, as the 4.0 one
// does with ADDENDA.
Resultado Corre(Conexion& con, const QString& sql, const QVariantList& p) {
  Resultado r;
  Registros rs = con.Consulta(sql, p);
  for (int i = 0; i < rs.Columnas(); ++i) r.columnas << rs.NombreColumna(i).toUpper();
  while (rs.Siguiente()) {
    QVariantList f;
    for (int i = 0; i < r.columnas.size(); ++i) f << rs.Valor(i);
    r.filas.push_back(f);
  }
  return r;
}

TEST(ArmaConsultaReporte40, UnRenglonPorPartidaConElTimbreEnCadaUno) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  Fila(e.con(), "DATOSELECTRONICA",
       {{"SERIE", "O"}, {"FOLIO", 52375239}, {"UUID", "U-1"}, {"FECHATIMBRADO", "2025-01-24T10:11:00"}, {"SELLO", "S=="},
        {"CERTIFICADOSAT", "300"}, {"TIMBRADO", "<tfd:TimbreFiscalDigital RfcProvCertif=\"SPR190613I52\"/>"},
        {"CADENAORIG", "||4.0|O|52375239||"}});
  const ConsultaReporte q = ArmaConsultaReporte40(e.con(), QStringLiteral("O"), 52375239, QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"));
  const Resultado r = Corre(e.con(), q.sql, q.parametros);
  // Positions count from 0 and the checks below index straight into the rows, so a wrong column
  // count has to stop the test here. ADDENDA appears at 48 and again at 62, which is why both
  // indexOf and lastIndexOf are used.
  ASSERT_EQ(r.columnas.size(), 84);
  EXPECT_EQ(r.columnas.indexOf("ADDENDA"), 48);
  EXPECT_EQ(r.columnas.lastIndexOf("ADDENDA"), 62);
  EXPECT_EQ(r.columnas.indexOf("COMPLEMENTO"), 63);
  EXPECT_EQ(r.columnas.at(13), QStringLiteral("CADENATIMBRE"));
  ASSERT_EQ(r.filas.size(), 2u);
  EXPECT_EQ(r.filas[0][18].toString(), QStringLiteral("COMISION RECARGA IDMX"));
  EXPECT_EQ(r.filas[1][18].toString(), QStringLiteral("RECARGA IDMX"));
  // The original string, which grows with the lines, comes once: on the first
  // line's row.
  EXPECT_EQ(r.filas[0][14].toString(), QStringLiteral("||4.0|O|52375239||"));
  EXPECT_TRUE(r.filas[1][14].isNull());
  for (const auto& f : r.filas) {
    // After 1.1 come UUID, FECHATIMBRADO, the RFC taken from the TIMBRADO XML, SELLO and
    // CERTIFICADOSAT, joined by bars. Unlike the original string, this one is repeated on every
    // line's row.
    EXPECT_EQ(f[13].toString(), QStringLiteral("||1.1|U-1|2025-01-24T10:11:00|SPR190613I52|S==|300||"));
    EXPECT_EQ(f[48].toString(), QString());
    EXPECT_EQ(f[40].toString(), QString());  // DELEGACION empty
  }
  // A document without stamp date: the stamp string is NULL.
  e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET FECHATIMBRADO = NULL"));
  EXPECT_TRUE(Corre(e.con(), q.sql, q.parametros).filas[0][13].isNull());
}

TEST(ArmaConsultaReporte40, SoloParesDeTablasConocidos) {
  EntornoCfdi e;
  // The pair must match exactly: lower case, a header with the lines of another document type,
  // extra text after a valid name, an unlisted table and empty names all give an empty statement.
  const std::pair<const char*, const char*> vacias[] = {{"facturas", "DETFAC"},     {"FACTURAS", "DETNCRED"},
                                                         {"FACTURAS", "DETFAC; DROP TABLE VARSIS"}, {"CLIENTES", "DETFAC"},
                                                         {"", ""}};
  for (const auto& [enc, det] : vacias)
    EXPECT_TRUE(ArmaConsultaReporte40(e.con(), QStringLiteral("A"), 1, Str(enc), Str(det)).sql.isEmpty()) << enc << " " << det;
  // The payment query is built before CargaPago20 loads its data, so building it can't depend on
  // those rows. Only the number of columns is checked: 103, against 84 for an invoice.
  const ConsultaReporte pago = ArmaConsultaReporte40(e.con(), QStringLiteral("P"), 15, QStringLiteral("PAGOS"), QStringLiteral("DETPAGOS"));
  CargaPago20(e);
  // Catching ErrorBD puts the database's own message in the failure.
  try {
    EXPECT_EQ(Corre(e.con(), pago.sql, pago.parametros).columnas.size(), 103);
  } catch (const ErrorBD& x) {
    FAIL() << x.texto.toStdString();
  }
}

TEST(ConsultaReporte33, CatalogosPorClaveSinPerderNiRepetirPartidas) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"UUID", "U-1"}});
  // E48 has its text twice in the unit catalog; E54 has its own and the product keys have none.
  Fila(e.con(), "CAT_CLAVEUNIDAD", {{"C_CLAVEUNIDAD", "E48X"}, {"NOMBRE", "Unidad de servicio"}});
  Fila(e.con(), "CAT_METODOPAGO", {{"C_METODOPAGO", "PPD"}, {"DESCRIPCION", "Pago en parcialidades"}});
  e.con().Ejecuta(QStringLiteral("UPDATE CAT_METODOPAGO SET DESCRIPCION = 'Pago en una sola exhibición' WHERE C_METODOPAGO = 'PUE'"));
  const auto q = ConsultasReporte::Consulta33(e.con(), QString(), QStringLiteral("O"), 52375239, QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"));
  const Resultado r = Corre(e.con(), q.sql, q.parametros);
  // Two lines must give two rows. Matching units by name would return the first line twice, since
  // E48 and E48X share one, and dropping lines without a catalog match would lose some.
  ASSERT_EQ(r.filas.size(), 2u);
  const int unidad = r.columnas.indexOf("CLAVEUNIDAD"), metodo = r.columnas.indexOf("METODOPAGO");
  EXPECT_EQ(r.filas[0][unidad].toString(), QStringLiteral("E48 - Unidad de servicio"));
  EXPECT_EQ(r.filas[1][unidad].toString(), QStringLiteral("E54 - Viaje"));
  EXPECT_EQ(r.filas[0][metodo].toString(), QStringLiteral("PUE - Pago en una sola exhibición"));
  // A method stored by its description (older documents) finds its key, whatever its case and accents.
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET METODOPAGO = 'PAGO EN UNA SOLA EXHIBICION'"));
  EXPECT_EQ(Corre(e.con(), q.sql, q.parametros).filas[0][metodo].toString(), QStringLiteral("PUE - Pago en una sola exhibición"));
  EXPECT_EQ(r.columnas.size(), 79);
  // A key its catalog lacks prints alone.
  e.con().Ejecuta(QStringLiteral("DELETE FROM CAT_CLAVEPRODSERV"));
  e.con().Ejecuta(QStringLiteral("UPDATE DETFAC SET CLAVEPRODSERV = '99999999' WHERE PARTIDA = 1"));
  const Resultado sin = Corre(e.con(), q.sql, q.parametros);
  EXPECT_EQ(sin.filas[0][sin.columnas.indexOf("CLAVEPRODSERV")].toString(), QStringLiteral("99999999"));
  // The 3.3 builder refuses the payment tables that ArmaConsultaReporte40 accepts.
  EXPECT_TRUE(ConsultasReporte::Consulta33(e.con(), QString(), QStringLiteral("O"), 1, QStringLiteral("PAGOS"), QStringLiteral("DETPAGOS")).sql.isEmpty());
}

// A printout read as two statements (the header's columns once) gives the rows
// of its one statement: the same columns and values, line by line, stamp, QR
// image and the original string on the first line's row included; a document
// without lines or whose branch is missing gives none.
TEST(ConsultaReporte, EnDosPartesLasFilasDeLaConsultaEntera) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  // The image is 2 + 3000 + 7 = 3009 bytes. The length 7 takes in the literal's closing zero, so
  // the data has zeros inside and at its end, plus a byte that isn't valid UTF-8; handling it as
  // text would cut or change it.
  const QByteArray qr = QByteArray("BM") + QByteArray(3000, '\0') + QByteArray("\xff\x01 fin", 7);
  Fila(e.con(), "DATOSELECTRONICA",
       {{"SERIE", "O"}, {"FOLIO", 52375239}, {"UUID", "U-1"}, {"FECHATIMBRADO", "2025-01-24T10:11:00"}, {"SELLO", "S=="},
        {"CERTIFICADOSAT", "300"}, {"TIMBRADO", "<tfd:TimbreFiscalDigital RfcProvCertif=\"SPR190613I52\"/>"},
        {"CADENAORIG", "||4.0|O|52375239||"}, {"IMGCBBPAC", qr}});
  const QString o = QStringLiteral("O");
  // The queries are built anew on each call, so every comparison uses statements made from the
  // tables as they are then. The 4.0 query stays first because the QR check picks it by index 0.
  auto consultas = [&] {
    return std::vector<std::pair<const char*, ConsultaReporte>>{
        {"4.0", ArmaConsultaReporte40(e.con(), o, 52375239, QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"))},
        {"3.3", ConsultasReporte::Consulta33(e.con(), QStringLiteral("SPR190613I52"), o, 52375239, QStringLiteral("FACTURAS"),
                                             QStringLiteral("DETFAC"))},
        {"INE", ConsultasReporte::ConsultaReporteINE(e.con(), o, 52375239, QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"))}};
  };
  // An ASSERT in here leaves only this lambda, so the later comparisons still run.
  auto compara = [&](size_t filas, const char* caso) {
    for (const auto& [nombre, q] : consultas()) {
      ASSERT_TRUE(q.enDosPartes) << nombre;
      const DatosReporte entera = FilasDeConsulta(e.con(), q.sql, q.parametros);
      const ConsultaEncabezadoYLineas& p = *q.enDosPartes;
      const DatosReporte partes = FilasConEncabezado(FilasDeConsulta(e.con(), p.sqlEncabezado, p.parametrosEncabezado),
                                                     FilasDeConsulta(e.con(), p.sqlLineas, p.parametrosLineas), p.deEncabezado);
      EXPECT_EQ(partes.columnas, entera.columnas) << caso << " " << nombre;
      // Both results are held to the expected count, so two that are wrongly empty can't pass by
      // agreeing, and the loops below stay within their rows.
      ASSERT_EQ(entera.filas.size(), filas) << caso << " " << nombre;
      ASSERT_EQ(partes.filas.size(), filas) << caso << " " << nombre;
      for (size_t f = 0; f < filas; ++f)
        for (qsizetype c = 0; c < entera.columnas.size(); ++c) {
          const QVariant &a = entera.filas[f][c], &b = partes.filas[f][c];
          // Equality alone is too loose: QVariant can find numbers of different types equal, and a
          // null string equal to an empty one. Type and nullness are therefore compared too.
          EXPECT_TRUE(a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b)
              << caso << " " << nombre << " fila " << f << " " << entera.columnas[c].toStdString();
        }
    }
  };
  compara(2, "con partidas");
  // Comparing the two forms with each other would miss a loss common to both, so the image is also
  // checked against the bytes stored.
  EXPECT_EQ(FilasDeConsulta(e.con(), consultas()[0].second.sql, consultas()[0].second.parametros).filas[0].at(5).toByteArray(), qr);
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUCURSAL = 'NINGUNA'"));
  compara(0, "sin sucursal");
  // An existing branch is put back first; otherwise the next comparison would find no rows because
  // of the branch and prove nothing about missing lines.
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUCURSAL = (SELECT MIN(SUCURSAL) FROM SUCURSALES)"));
  e.con().Ejecuta(QStringLiteral("DELETE FROM DETFAC"));
  compara(0, "sin partidas");
}

}  // namespace
