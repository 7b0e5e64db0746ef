#pragma once
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "schema/Tablas.h"

#include "catalogs/CatalogosPrueba.h"
#include "common/TextoPrueba.h"

// Loads the catalog fixture tests/data/capture/<tabla>.tsv (a header row of
// column names, then rows) into an existing table that holds no rows yet; the
// SAT's large catalogs (CatalogosSatGrandes) come from tests/data/catalogs/maestros,
// which every issuing test shares.
inline void CargaCatalogoTsv(Conexion& con, const QString& tabla) {
  if (con.Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong() > 0) return;
  const QString carpeta = CatalogosSatGrandes().contains(tabla) ? QStringLiteral("catalogs/maestros") : QStringLiteral("capture");
  QFile f(DatoPrueba(QStringLiteral("%1/%2.tsv").arg(carpeta, tabla)));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
  QTextStream s(&f);
  s.setEncoding(QStringConverter::Utf8);
  const QStringList columnas = s.readLine().split(QLatin1Char('\t'));
  Transaccion tr(con);
  while (!s.atEnd()) {
    const QStringList valores = s.readLine().split(QLatin1Char('\t'));
    QVariantList v;
    for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
    con.Inserta(tabla, columnas, v);
  }
  tr.Confirma();
}

// A database with the tables the capture forms read and the scratch tables they
// empty, the catalog fixtures of tests/data/capture, two branches (the first
// with invoice, credit-note, transfer and payment series), the company record,
// four clients and one stamped and one unstamped document.
class EntornoCaptura {
public:
  explicit EntornoCaptura(const QString& usuario = QStringLiteral("CAPTURA_A"))
      : EntornoCaptura(usuario, QStringLiteral("captura"), [](Conexion&) {}) {}

  // The tables and rows above, built once per test program and copied for each test.
  static void Llena(Conexion& c) {
    for (const char* t : {"SUCURSALES", "CLIENTES", "CLAFIEL", "VARSIS", "DATOSELECTRONICA", "TEMP_ADDENDA",
                          "TEMP_IMPUESTOS", "TEMP_DATOSADUANALES", "TEMP_PAGOS_DETDR", "FOLIOS_TEMP"})
      Crea(c, QString::fromLatin1(t));
    for (const QString& a : QDir(DatoPrueba(QStringLiteral("capture"))).entryList({QStringLiteral("*.tsv")}))
      CargaCatalogo(c, a.chopped(4));
    for (const QString& t : CatalogosSatGrandes()) CargaCatalogo(c, t);
    const QStringList suc{"SUCURSAL", "IVA", "REGIMEN", "CP"};
    c.Inserta("SUCURSALES", suc, {"MATRIZ", 16, "601", "44100"});
    c.Inserta("SUCURSALES", suc, {"FRONTERA", 8, "626", "06600"});
    const QStringList cf{"SUCURSAL", "TIPO_DOCUMENTO", "SERIE"};
    for (const auto& [tipo, serie] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Facturas", "A"}, {"Facturas", "B"}, {"NotasCred", "NC"}, {"Traslados", "T"}, {"Pagos", "P"}})
      c.Inserta("CLAFIEL", cf, {"MATRIZ", tipo, serie});
    c.Inserta("CLAFIEL", cf, {"FRONTERA", "Facturas", "F"});
    c.Inserta("VARSIS",
              {"RFC", "Denominacion", "CP", "CIUDAD", "DIRECCION", "PAGARE", "PINTERES", "PPLAZO", "SERVICIO"},
              {"EKU9003173C9", "ESCUELA KEMPER URGATE", "45050", "ZAPOPAN", "AV. PATRIA 100", 1, 2.5, "30", 0});
    const QStringList cc{"RFC", "CONTRIBUYENTE", "CP", "DIRECCION", "COLONIA", "CIUDAD", "ESTADO", "DELEGACION",
                         "PAIS", "PLAZO", "CORREO", "NUMCTAPAG", "REGIMENFISCALRECEPTOR"};
    c.Inserta("CLIENTES", cc, {"AAA010101AAA", "ALFA COMERCIAL", "44100", "JUAREZ 10", "GUADALAJARA CENTRO",
                               "GUADALAJARA", "JALISCO", "GUADALAJARA", "MEXICO", 15, "alfa@example.com", "1234",
                               "601"});
    c.Inserta("CLIENTES", cc, {"OHA800101AB1", "O'HARA Y ASOCIADOS", "06600", "REFORMA 1", "JUAREZ", "CIUDAD DE MEXICO",
                               "CIUDAD DE MEXICO", "CUAUHTEMOC", "MEXICO", 30, "", "", "612"});
    c.Inserta("CLIENTES", cc, {"XAXX010101000", "MOSTRADOR NORTE", "00000", "", "", "", "", "", "MEXICO", 0, "", "", "616"});
    c.Inserta("CLIENTES", cc, {"XAXX010101000", "MOSTRADOR SUR", "00000", "", "", "", "", "", "MEXICO", 0, "", "", "616"});
    const QStringList de{"SERIE", "FOLIO", "UUID"};
    c.Inserta("DATOSELECTRONICA", de, {"A", 15, "6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"});
    c.Inserta("DATOSELECTRONICA", de, {"A", 16, QVariant()});
  }

  static void Crea(Conexion& c, const QString& tabla) {
    if (c.ExisteTabla(tabla)) return;
    const DefTabla* t = BuscaTabla(tabla);
    ASSERT_NE(t, nullptr) << tabla.toStdString();
    QString error;
    ASSERT_TRUE(c.CreaTabla(*t, &error)) << error.toStdString();
  }

  static void CargaCatalogo(Conexion& c, const QString& tabla) {
    Crea(c, tabla);
    CargaCatalogoTsv(c, tabla);
  }

  void Crea(const QString& tabla) { Crea(*con, tabla); }
  void CargaCatalogo(const QString& tabla) { CargaCatalogo(*con, tabla); }

  qint64 Cuenta(const QString& sql, const QVariantList& p = {}) { return con->Escalar(sql, p).toLongLong(); }

  BaseDatosPrueba bd;
  std::unique_ptr<Conexion> con;
  MensajesGrabados mensajes;
  Sesion sesion;

protected:
  // A fixture that adds tables or rows of its own: `agrega` runs after Llena,
  // once per test program, in the template named `plantilla`.
  EntornoCaptura(const QString& usuario, const QString& plantilla, std::function<void(Conexion&)> agrega)
      : bd(plantilla, [agrega = std::move(agrega)](Conexion& c) {
          Llena(c);
          agrega(c);
        }) {
    con = bd.Abre();
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
    sesion.sUsuario = usuario;
  }
};
