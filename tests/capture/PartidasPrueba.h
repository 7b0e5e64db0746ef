#pragma once
#include <QComboBox>
#include <gtest/gtest.h>

#include "capture/partidas/LineasFactura.h"
#include "catalogs/CatalogosPrueba.h"
#include "common/Pruebas.h"
#include "platform/sesion/Sesion.h"
#include "schema/CreaBaseDatos.h"

// A database with the scratch tables of a capture, the article and invoice-line
// tables and the SAT catalogs the line dialog reads, with a session over it.
struct BasePartidas {
  // The tables and catalogs, built once per test program and copied for each test.
  BaseDatosPrueba bd{QStringLiteral("partidas"), [](Conexion& c) {
                       for (const char* t : {"TEMP_IMPUESTOS", "TEMP_DATOSADUANALES", "FOLIOS_TEMP", "ARTICULOS",
                                             "IMPUESTOS_ARTICULOS", "DETFAC", "CAT_NUMPEDIMENTOADUANA"}) {
                         const DefTabla* d = BuscaTabla(QString::fromLatin1(t));
                         EXPECT_NE(d, nullptr) << t;
                         QString error;
                         EXPECT_TRUE(d && c.CreaTabla(*d, &error)) << t << " " << error.toStdString();
                       }
                       for (const char* t : {"CAT_IMPUESTO", "CAT_MONEDA", "CAT_CLAVEPRODSERV", "CAT_CLAVEUNIDAD",
                                             "CAT_OBJETOIMP", "CAT_TIPOFACTOR", "CAT_TASAOCUOTA", "CAT_ADUANA",
                                             "CAT_PATENTEADUANAL"})
                         CargaCatalogo(c, QString::fromLatin1(t));
                     }};
  std::unique_ptr<Conexion> con;
  MensajesGrabados mensajes;
  Sesion sesion;

  BasePartidas() {
    con = bd.Abre();
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
    sesion.sUsuario = QStringLiteral("CAPTURISTA");
  }
};

// Chooses an item of a combo by its text as the user does (the item's click).
inline void EligeTextoCombo(QComboBox* c, const QString& t) {
  const int i = c->findText(t);
  ASSERT_GE(i, 0) << t.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// Of this program alone: cfdi_pruebas, which these programs link, has a
// QVariant D(const char*) of its own, and to the linker two functions of one name
// and parameters are one (whichever it keeps, when neither call was inlined).
namespace {
inline Decimal D(const char* s) { return Decimal::De(QString::fromLatin1(s)); }
}  // namespace

inline ImpuestoPartida Imp(const char* tipo, const char* impuesto, const char* factor, const char* tasa,
                           const char* base, const char* importe) {
  ImpuestoPartida i;
  i.tipo = QString::fromLatin1(tipo);
  i.impuesto = QString::fromLatin1(impuesto);
  i.tipoFactor = QString::fromLatin1(factor);
  i.tasa = D(tasa);
  i.base = D(base);
  i.importe = D(importe);
  return i;
}

// A line of quantity x price with its discount, tax object and taxes.
inline PartidaCapturada Linea(const char* cantidad, const char* precio, const char* descuento,
                              std::vector<ImpuestoPartida> impuestos = {}, const char* objeto = "02") {
  PartidaCapturada p;
  p.linea.articulo = QStringLiteral("A1");
  p.linea.descripcion = QStringLiteral("CAJA");
  p.linea.unidad = QStringLiteral("PZA");
  p.linea.cantidad = D(cantidad);
  p.linea.precio = D(precio);
  p.linea.importe = p.linea.cantidad * p.linea.precio;
  p.linea.descuento = D(descuento);
  p.linea.claveProdServ = QStringLiteral("01010101");
  p.linea.claveUnidad = QStringLiteral("H87");
  p.linea.objetoImp = QString::fromLatin1(objeto);
  p.impuestos = std::move(impuestos);
  return p;
}

// The whole schema with the SAT catalogs the invoice form and the line dialog read.
struct BaseFactura {
  BaseDatosPrueba bd{QStringLiteral("factura"), [](Conexion& c) {
                       CreaEsquemaCompleto(c, QStringLiteral("ADMIN"), QStringLiteral("clave"));
                       for (const auto& t : CatalogosFixture()) CargaCatalogo(c, t);
                     }};
  std::unique_ptr<Conexion> con;
  MensajesGrabados mensajes;
  Sesion sesion;
  BaseFactura() {
    con = bd.Abre();
    sesion.oConexion = con.get();
    sesion.mensajes = &mensajes;
    sesion.sUsuario = QStringLiteral("CAPTURISTA");
  }
};
