#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "schema/Tablas.h"
#include "withholding/TablaRetenciones.h"

namespace {

const QStringList kNuevas = {"VERSION", "REGIMENFISCALE", "DOMICILIOFISCALR", "UTILIDADBIMESTRAL",
                             "ISRCORRESPONDIENTE", "LUGAREXPRETENC"};

// RETENCIONES as its creating statement makes it: the 25 columns before the six.
DefTabla RetencionesOriginal(const QStringList& ademas = {}) {
  DefTabla t = *BuscaTabla("RETENCIONES");
  std::vector<DefColumna> columnas;
  for (const DefColumna& c : t.columnas)
    if (!kNuevas.contains(c.nombre.toUpper()) || ademas.contains(c.nombre.toUpper())) columnas.push_back(c);
  t.columnas = columnas;
  return t;
}

}  // namespace

TEST(ActualizaTablaRetenciones, AgregaLasSeisAlFinalEnOrdenYUnaSegundaVezNada) {
  struct Caso {
    const char* nombre;
    QStringList tiene;
  };
  for (const Caso& c : {Caso{"25 columnas", {}},
                        Caso{"solo falta el lugar", {"VERSION", "REGIMENFISCALE", "DOMICILIOFISCALR",
                                                     "UTILIDADBIMESTRAL", "ISRCORRESPONDIENTE"}}}) {
    SCOPED_TRACE(c.nombre);
    BaseDatosPrueba bd;
    auto con = bd.Abre();
    ASSERT_TRUE(con->CreaTabla(RetencionesOriginal(c.tiene)));
    con->Inserta("RETENCIONES", {"SERIE", "FOLIO"}, {"R", 1});
    const QStringList antes = con->ColumnasDe("RETENCIONES");
    ASSERT_EQ(antes.size(), 25 + c.tiene.size());
    MensajesGrabados mensajes;
    Sesion s;
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    ActualizaTablaRetenciones(s);
    const QStringList despues = con->ColumnasDe("RETENCIONES");
    ASSERT_EQ(despues.size(), 31);
    EXPECT_EQ(despues.mid(0, 25), antes.mid(0, 25));
    QStringList ultimas;
    for (const QString& n : despues.mid(25)) ultimas << n.toUpper();
    EXPECT_EQ(ultimas, kNuevas);
    EXPECT_EQ(con->Columna("RETENCIONES", "UTILIDADBIMESTRAL").tipo, con->Columna("RETENCIONES", "MONTOTOTRET").tipo);
    EXPECT_EQ(con->Columna("RETENCIONES", "LUGAREXPRETENC").longitud, 20);
    for (const QString& n : kNuevas)
      if (!c.tiene.contains(n))
        if (Registros r = con->Consulta(QStringLiteral("SELECT %1 FROM RETENCIONES").arg(n)); r.Siguiente())
          EXPECT_TRUE(r.Exacto(n).isNull()) << n.toStdString();
    const int ddl = con->ContadorDDL();
    ActualizaTablaRetenciones(s);
    EXPECT_EQ(con->ContadorDDL(), ddl);
    EXPECT_EQ(con->ColumnasDe("RETENCIONES"), despues);
    EXPECT_TRUE(mensajes.mensajes.empty());
    bd.GuardaArtefacto(QStringLiteral("retenciones-%1.db").arg(c.tiene.size()));
  }
}
