#include "company/EmpresaPrueba.h"
#include "importacion/BorraDocumento.h"
#include "platform/db/Conexion.h"

namespace {

const QStringList kCompartidas{"CADENAS",        "DATOSELECTRONICA", "DATOS_RESPONSE",  "ADDENDA",
                               "DATOSADUANALES", "IMPUESTOS",        "COMP_RELACIONADOS", "RECEPCION_PAGOS",
                               "PAGOS_IMPUESTOS", "PAGOS_DETDR"};

// Branch 1 issues invoices A and transfers T, branch 2 credit notes N. Each
// document has its header, a line and a row in every shared table; A-2 stays
// as the neighbour that no removal may touch, A-3 is stamped.
struct BaseBorrado : EmpresaPrueba {
  BaseBorrado() {
    con->Inserta("SUCURSALES", {"SUCURSAL", "SERIEFACTURA", "SERIETRASLADO"}, {"1", "A", "T"});
    con->Inserta("SUCURSALES", {"SUCURSAL", "SERIENOTACREDITO"}, {"2", "N"});
    const std::tuple<const char*, const char*, const char*, int> documentos[] = {
        {"FACTURAS", "DETFAC", "A", 1}, {"FACTURAS", "DETFAC", "A", 2}, {"FACTURAS", "DETFAC", "A", 3},
        {"NOTASCRED", "DETNCRED", "N", 1}, {"TRASLADOS", "DETTRASLADOS", "T", 1}};
    for (const auto& [encabezado, detalle, serie, folio] : documentos) {
      con->Inserta(encabezado, {"SUCURSAL", "SERIE", "FOLIO"}, {"1", serie, folio});
      con->Inserta(detalle, {"SERIE", "FOLIO", "PARTIDA"}, {serie, folio, 1});
      for (const QString& t : kCompartidas)
        if (con->ExisteTabla(t)) con->Inserta(t, {"SERIE", "FOLIO"}, {serie, folio});
    }
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = '5FB2822E-396D-4725-8521-CDC4BDD20CCF' WHERE SERIE = 'A' AND FOLIO = 3");
  }
  // Rows of a document in its header, its lines and the shared tables.
  int Filas(const QString& encabezado, const QString& detalle, const QString& serie, int folio) {
    int n = 0;
    for (const QString& t : QStringList{encabezado, detalle} + kCompartidas)
      if (con->ExisteTabla(t))
        n += con->Escalar("SELECT COUNT(*) FROM " + t + " WHERE SERIE = ? AND FOLIO = ?", {serie, folio}).toInt();
    return n;
  }
};

TEST(BorraDocumento, QuitaTodoONada) {
  struct Caso {
    const char* nombre;
    QString serie, folio;
    bool falla;
    ResultadoBorrado resultado;
    const char *encabezado, *detalle, *serieGuardada;
    int folioGuardado;
    bool quitado;
  };
  const Caso casos[] = {
      {"factura de la primera sucursal en minúsculas", "a", "1", false, ResultadoBorrado::Borrado, "FACTURAS", "DETFAC", "A", 1, true},
      {"nota de crédito de la segunda sucursal", "N", " 1 ", false, ResultadoBorrado::Borrado, "NOTASCRED", "DETNCRED", "N", 1, true},
      {"serie de traslados", "T", "1", false, ResultadoBorrado::SinTipo, "TRASLADOS", "DETTRASLADOS", "T", 1, false},
      {"documento timbrado", "A", "3", false, ResultadoBorrado::Timbrado, "FACTURAS", "DETFAC", "A", 3, false},
      {"falla a mitad del borrado", "A", "1", true, ResultadoBorrado::Borrado, "FACTURAS", "DETFAC", "A", 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    BaseBorrado b;
    const int antes = b.Filas(c.encabezado, c.detalle, c.serieGuardada, c.folioGuardado);
    const int vecino = b.Filas("FACTURAS", "DETFAC", "A", 2);
    ASSERT_GT(antes, 8);
    if (c.falla)
      b.con->FijaObservador([](const QString& sql) {
        if (sql.contains("DELETE FROM ADDENDA", Qt::CaseInsensitive)) throw ErrorBD{"sin conexión", ""};
      });
    bool lanzo = false;
    try {
      EXPECT_EQ(BorraDocumento(b.sesion, c.serie, c.folio), c.resultado);
    } catch (const ErrorBD&) {
      lanzo = true;
    }
    b.con->FijaObservador({});
    EXPECT_EQ(lanzo, c.falla);
    EXPECT_EQ(b.Filas(c.encabezado, c.detalle, c.serieGuardada, c.folioGuardado), c.quitado ? 0 : antes);
    EXPECT_EQ(b.Filas("FACTURAS", "DETFAC", "A", 2), vecino);
  }
}

}  // namespace
