// Each stamping adapter through the rotation against a PAC on 127.0.0.1 that
// behaves as one on a real network: answers lost after the request arrived,
// refusals, a connection refused. One document never gets two stamps: while the
// first PAC may have stamped it, only that PAC is asked again, and its "already
// stamped" answer gives the stamp back; only a definite refusal or a post that
// never reached it moves on to the next PAC.
#include <QTextStream>

#include "pac/EntornoPac.h"
#include "pac/PacConFallas.h"
#include "pac/RotacionPacs.h"

namespace {

using Falla = PacConFallas::Falla;
using Protocolo = PacConFallas::Protocolo;

const QString kSerie = "O";
constexpr int kFolio = 52375239;
const QString kUuidOtro = "0THER0000-0000-0000-0000-000000000000";

struct Adaptador {
  const char* pac;
  Protocolo protocolo;
  const char* otro;  // the next PAC of the rotation, played by a test adapter
};
const Adaptador kAdaptadores[] = {
    {"ATEB", Protocolo::Ateb, "DFACTURE"},
    {"DFACTURE", Protocolo::Dfacture, "PRODIGIA"},
    {"PRODIGIA", Protocolo::Prodigia, "ATEB"},
};

enum class Guardado { Nada, TimbreDelPac, TimbreDelOtro };

struct Caso {
  const char* nombre;
  std::initializer_list<Falla> guion;
  bool yaTimbrado = false;
  bool conexionRechazada = false;
  // Expected.
  int posts;            // to the PAC under test
  bool preguntaAlOtro;  // the rotation moved on
  Guardado guardado;
  int timbresDelPac;  // stamps the PAC under test made
};

const Caso kCasos[] = {
    {"contesta después del tiempo de espera", {Falla::Tarde}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"conexión cortada a media respuesta", {Falla::Cortada}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"200 con el XML truncado", {Falla::Truncada}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"200 sin cuerpo", {Falla::Vacia}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"conexión rechazada", {}, false, true, 0, true, Guardado::TimbreDelOtro, 0},
    {"HTTP 500", {Falla::Estado500}, false, false, 1, true, Guardado::TimbreDelOtro, 0},
    {"falla SOAP", {Falla::FallaSoap}, false, false, 1, true, Guardado::TimbreDelOtro, 0},
    {"ya timbrado antes", {}, true, false, 1, false, Guardado::TimbreDelPac, 0},
    {"la respuesta nunca llega completa",
     {Falla::Vacia, Falla::Truncada, Falla::Cortada, Falla::Vacia},
     false,
     false,
     4,
     false,
     Guardado::Nada,
     1},
};

}  // namespace

class FallasTimbrado : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    AgregaDocumento("FACTURAS", "SERIEFACTURA", kSerie, kFolio, "XAXX010101000", "1160", "ABCDEFGH");
    Inserta("CLAFIEL", {{"serie", kSerie}, {"TIPO_DOCUMENTO", "Facturas"}});
    rutaXml = carpeta.path() + "/O52375239.xml";
    QFile f(rutaXml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PacConFallas::Fixture().replace("\n", "\r\n"));
    f.close();
    // A client time-out of one second: the late answers come after it.
    instalacion->FijaValor("PacSegundosEspera", "1");
    instalacion->FijaValor("PacSegundosConexion", "1");
    instalacion->FijaValor("AtebEspacioTimbrado", PacConFallas::kEspacioAteb);
    const std::pair<const char*, QString> prodigia[] = {
        {"ProdigiaContrato", "1f2e3d4c-0000-4abc-8def-0123456789ab"}, {"ProdigiaUsuario", "usuarioprod1"},
        {"ProdigiaPassword", "clave.prodigia"},                      {"ProdigiaEspacioTimbrado", "urn:tim"}};
    for (const auto& [nombre, valor] : prodigia) instalacion->FijaValor(nombre, valor);
    con->Ejecuta("UPDATE VARSIS SET USUARIOPAC = 'ateb.user', PASSWORDPAC = ?", {instalacion->Cifra("ateb.clave")});
  }

  // Points the PAC name at the fake (or at a closed port on the loopback).
  void Apunta(const Adaptador& a, const PacConFallas& pac, bool cerrado) {
    const QString base = cerrado ? QStringLiteral("http://127.0.0.1:1") : pac.Url();
    con->Ejecuta("DELETE FROM PACS");
    con->Inserta("PACS", {"ID", "PAC", "PARTIDA", "PRINCIPAL", "URLSOAP", "URLPOST"},
                 {1, QString(a.pac), 1, 1, PacConFallas::kEspacioAteb + "/GeneraTimbre",
                  base + (a.protocolo == Protocolo::Ateb ? PacConFallas::kRutaAteb : PacConFallas::kRutaProdigia)});
    instalacion->FijaValor("DfactureDireccion", base);
    instalacion->FijaValor("AtebRecuperacionDireccion", pac.Url(PacConFallas::kRutaAtebRecuperacion));
    con->Ejecuta("DELETE FROM YOQ_MULTIPAC");
    AgregaPac(1, a.pac, 1, 1);
    AgregaPac(2, a.otro, 1, 2);
  }

  void Limpia() {
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL, SELLOSAT = NULL, IMGCBBPAC = NULL");
    con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = NULL, ERRORTIMBRADO = NULL");
    mensajes.mensajes.clear();
  }

  QString rutaXml;
};

TEST_F(FallasTimbrado, UnDocumentoNuncaRecibeDosTimbres) {
  QString tabla;
  QTextStream t(&tabla);
  for (const Adaptador& a : kAdaptadores) {
    t << "== " << a.pac << " (después " << a.otro << ")\n";
    for (const Caso& c : kCasos) {
      SCOPED_TRACE(std::string(a.pac) + ": " + c.nombre);
      Limpia();
      PacConFallas pac(a.protocolo);
      pac.Guion(c.guion);
      if (c.yaTimbrado) pac.YaTimbrado();
      Apunta(a, pac, c.conexionRechazada);
      int llamadasOtro = 0;
      AdaptadoresPac adaptadores = AdaptadoresPac::Predeterminados();
      adaptadores.cfdi[a.otro] = [&](Sesion& ses, const QString&, const QString& serie, int folio, const QString&,
                                     const QString&) {
        ++llamadasOtro;
        ses.sStatusHTTP = "200";
        ses.bTimbrado =
            con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = ? AND FOLIO = ?", {kUuidOtro, serie, folio}) == 1;
        return ses.bTimbrado;
      };

      const bool resultado = TimbraCFDIMultiPac(s, rutaXml, kSerie, kFolio, adaptadores);

      const QVariant uuid = Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio);
      const QString error = s.sErrorPAC;
      t << "  " << c.nombre << ": posts " << pac.Posts() << ", timbres del PAC " << pac.Timbres()
        << (llamadasOtro ? ", sigue con " + QString(a.otro) : QString(", no pregunta a otro PAC")) << ", UUID "
        << (uuid.isNull() ? QString("ninguno") : uuid.toString()) << ", resultado " << resultado << ", texto: "
        << QString(error).replace("\r\n", " / ") << "\n";

      EXPECT_EQ(pac.Posts(), c.posts);
      EXPECT_EQ(pac.Timbres(), c.timbresDelPac);
      EXPECT_EQ(llamadasOtro > 0, c.preguntaAlOtro);
      // Never two stamps for one document, never a success without a stored stamp.
      EXPECT_LE(pac.Timbres() + llamadasOtro, 1);
      EXPECT_EQ(resultado, c.guardado != Guardado::Nada);
      EXPECT_EQ(s.bTimbrado, resultado);
      EXPECT_EQ(TimbreIncierto(s), c.guardado == Guardado::Nada);
      switch (c.guardado) {
        case Guardado::TimbreDelPac:
          EXPECT_EQ(uuid.toString(), PacConFallas::AtributoTFD("UUID"));
          EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", kSerie, kFolio).toString(), a.pac);
          break;
        case Guardado::TimbreDelOtro:
          EXPECT_EQ(uuid.toString(), kUuidOtro);
          EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", kSerie, kFolio).toString(), a.otro);
          break;
        case Guardado::Nada: {
          EXPECT_TRUE(uuid.isNull());
          // The user reads why, and that issuing again recovers the stamp.
          EXPECT_TRUE(error.startsWith(QStringLiteral("No se recibió una respuesta completa del PAC %1 para el "
                                                      "documento O52375239: el PAC pudo haber timbrado el documento. "
                                                      "Vuelva a emitir este mismo documento (serie y folio) para "
                                                      "recuperar el timbre")
                                           .arg(a.pac)))
              << error.toStdString();
          EXPECT_GT(error.indexOf("\r\n"), 0) << "the PAC's own text follows";
          EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", kSerie, kFolio).toString(), a.pac);
          EXPECT_EQ(Columna("DATOS_RESPONSE", "ERRORTIMBRADO", kSerie, kFolio).toString(),
                    QString(error).replace('\'', '"'));
          break;
        }
      }
      if (resultado) EXPECT_FALSE(error.startsWith("No se recibió"));
    }
  }
  const QString archivo = CarpetaTemporal() + "/fallas-timbrado.txt";
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
  f.write(tabla.toUtf8());
  f.close();
  GuardaArtefacto(archivo, "fallas-timbrado.txt");
  bd.GuardaArtefacto("fallas-timbrado.sqlite");
}

// Issuing the document again once the PAC answers: the stamp it made during the
// lost answer comes back, and it is still the only one.
TEST_F(FallasTimbrado, EmitirDeNuevoRecuperaElTimbre) {
  for (const Adaptador& a : kAdaptadores) {
    SCOPED_TRACE(a.pac);
    Limpia();
    PacConFallas pac(a.protocolo);
    pac.Guion({Falla::Tarde, Falla::Vacia, Falla::Vacia, Falla::Vacia});
    Apunta(a, pac, false);
    EXPECT_FALSE(TimbraCFDIMultiPac(s, rutaXml, kSerie, kFolio));
    EXPECT_TRUE(TimbreIncierto(s));
    EXPECT_TRUE(Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio).isNull());
    EXPECT_TRUE(TimbraCFDIMultiPac(s, rutaXml, kSerie, kFolio));
    EXPECT_FALSE(TimbreIncierto(s));
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio).toString(), PacConFallas::AtributoTFD("UUID"));
    EXPECT_EQ(pac.Timbres(), 1);
    EXPECT_EQ(pac.Posts(), 5);
  }
}
