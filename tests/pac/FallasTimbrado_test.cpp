// Each stamping adapter through the rotation against a PAC on 127.0.0.1 that
// behaves as one on a real network: answers lost after the request arrived,
// refusals, a connection refused. One document never gets two stamps: while the
// first PAC may have stamped it, only that PAC is asked again, and its "already
// stamped" answer gives the stamp back; only a definite refusal or a post that
// never reached it moves on to the next PAC.
#include <QTextStream>

#include "pac/EntornoPac.h"
#include "pac/PacConFallas.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/CasosReglasPac.h"
#include "pac/RotacionPacs.h"
#include "platform/pki/Pki.h"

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

enum class Guardado { Nada, Rechazado, TimbreDelPac, TimbreDelOtro };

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

// At issue: the PAC under test is the first of the rotation and answers the
// fault once. Only a post that never reached it or the PAC's own refusal moves
// on; whatever may have reached the PAC is asked of it again.
const Caso kCasos[] = {
    {"contesta después del tiempo de espera", {Falla::Tarde}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"conexión cortada a media respuesta", {Falla::Cortada}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"200 con el XML truncado", {Falla::Truncada}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"200 sin cuerpo", {Falla::Vacia}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"200 con basura", {Falla::Basura}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"conexión rechazada", {}, false, true, 0, true, Guardado::TimbreDelOtro, 0},
    {"HTTP 500 con una página", {Falla::Estado500}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"HTTP 502 tras timbrar", {Falla::Estado502}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"HTTP 503 tras timbrar", {Falla::Estado503}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"HTTP 504 tras timbrar", {Falla::Estado504}, false, false, 2, false, Guardado::TimbreDelPac, 1},
    {"falla SOAP con 500", {Falla::FallaSoap}, false, false, 1, true, Guardado::TimbreDelOtro, 0},
    {"falla SOAP con 200", {Falla::FallaEn200}, false, false, 1, false, Guardado::Rechazado, 0},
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

// At a retry of a document sent to the PAC under test before, which stamped it
// then (its answer was lost): the PAC answers the fault once more. Whatever it
// answers, no other PAC is asked; its "already stamped" answer gives the stamp.
const Caso kReintentos[] = {
    {"contesta después del tiempo de espera", {Falla::Tarde}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"conexión cortada a media respuesta", {Falla::Cortada}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"200 con el XML truncado", {Falla::Truncada}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"200 sin cuerpo", {Falla::Vacia}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"200 con basura", {Falla::Basura}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"conexión rechazada", {}, true, true, 0, false, Guardado::Nada, 0},
    {"HTTP 500 con una página", {Falla::Estado500}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"HTTP 502", {Falla::Estado502}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"HTTP 503", {Falla::Estado503}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"HTTP 504", {Falla::Estado504}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"falla SOAP con 500", {Falla::FallaSoap}, true, false, 2, false, Guardado::TimbreDelPac, 0},
    {"falla SOAP con 200", {Falla::FallaEn200}, true, false, 1, false, Guardado::Nada, 0},
    {"ya timbrado", {}, true, false, 1, false, Guardado::TimbreDelPac, 0},
    {"la respuesta nunca llega completa",
     {Falla::Vacia, Falla::Truncada, Falla::Cortada, Falla::Vacia},
     true,
     false,
     4,
     false,
     Guardado::Nada,
     0},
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

  // Runs one table: at issue (`reintento` false) or at a retry of a document
  // recorded as sent to the PAC under test.
  void Corre(const Caso* casos, size_t n, bool reintento, QTextStream& t) {
    for (const Adaptador& a : kAdaptadores) {
      t << "== " << a.pac << " (después " << a.otro << ")" << (reintento ? ", reintento" : ", emisión") << "\n";
      for (size_t i = 0; i < n; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(std::string(a.pac) + (reintento ? " reintento: " : ": ") + c.nombre);
        Limpia();
        PacConFallas pac(a.protocolo);
        pac.Guion(c.guion);
        if (c.yaTimbrado) pac.YaTimbrado();
        Apunta(a, pac, c.conexionRechazada);
        if (reintento)
          con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?",
                       {QString(a.pac), kSerie, kFolio});
        int llamadasOtro = 0;
        AdaptadoresPac adaptadores = AdaptadoresPac::Predeterminados();
        adaptadores.cfdi[a.otro] = [&](Sesion& ses, const QString&, const QString& serie, int folio, const QString&,
                                       const QString&) {
          ++llamadasOtro;
          ses.sStatusHTTP = "200";
          ses.bTimbrado = con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = ? AND FOLIO = ?",
                                       {kUuidOtro, serie, folio}) == 1;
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
        // Never two stamps for one sale, never a success without a stored stamp.
        EXPECT_LE((c.yaTimbrado ? 1 : 0) + pac.Timbres() + llamadasOtro, 1);
        EXPECT_EQ(resultado, c.guardado == Guardado::TimbreDelPac || c.guardado == Guardado::TimbreDelOtro);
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
          case Guardado::Rechazado:
            // The PAC's own refusal: unstamped, its text shown, nothing uncertain.
            EXPECT_TRUE(uuid.isNull());
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(error.startsWith("No se recibió")) << error.toStdString();
            // A fault in an answer of status 200 is told with its own text and code.
            if (c.guion.size() == 1 && *c.guion.begin() == Falla::FallaEn200)
              EXPECT_TRUE(error.startsWith(QStringLiteral("El PAC %1 respondió con una falla SOAP: Servicio no "
                                                          "disponible (código s:Server).")
                                               .arg(a.pac)))
                  << error.toStdString();
            break;
          case Guardado::Nada: {
            EXPECT_TRUE(uuid.isNull());
            // The user reads why, and which PAC may hold the stamp.
            const QString esperado =
                reintento ? QStringLiteral("El documento O52375239 sigue sin timbrar. Ya se había enviado al PAC %1, "
                                           "que pudo haberlo timbrado")
                                .arg(a.pac)
                          : QStringLiteral("No se recibió una respuesta completa del PAC %1 para el documento "
                                           "O52375239: el PAC pudo haber timbrado el documento. Vuelva a emitir este "
                                           "mismo documento (serie y folio) para recuperar el timbre")
                                .arg(a.pac);
            EXPECT_TRUE(error.startsWith(esperado)) << error.toStdString();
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
  }

  void GuardaTabla(const QString& tabla, const char* nombre) {
    const QString archivo = CarpetaTemporal() + "/" + nombre;
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(tabla.toUtf8());
    f.close();
    GuardaArtefacto(archivo, nombre);
  }

  // Posts `documento` through the adapter of `a`'s protocol to a PAC that answers no fault, the next PAC
  // refusing: stamped when `codigo` is empty, else refused with that code (Ateb's adapter shows the
  // description only) and `texto`, nothing stamped.
  void Postea(const Adaptador& a, const QByteArray& documento, const char* codigo, const QString& texto) {
    Limpia();
    QFile f(rutaXml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(documento);
    f.close();
    PacConFallas pac(a.protocolo);
    Apunta(a, pac, false);
    AdaptadoresPac adaptadores = AdaptadoresPac::Predeterminados();
    adaptadores.cfdi[a.otro] = [](Sesion& ses, const QString&, const QString&, int, const QString&, const QString&) {
      ses.bTimbrado = false;
      return false;
    };
    const bool timbrado = TimbraCFDIMultiPac(s, rutaXml, kSerie, kFolio, adaptadores);
    EXPECT_EQ(pac.Posts(), 1);
    const QString error = s.sErrorPAC;
    if (!*codigo) {
      EXPECT_TRUE(timbrado) << error.toStdString();
      EXPECT_EQ(pac.Timbres(), 1);
      EXPECT_FALSE(Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio).isNull());
      return;
    }
    EXPECT_FALSE(timbrado);
    EXPECT_EQ(pac.Timbres(), 0);
    EXPECT_TRUE(Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio).isNull());
    if (a.protocolo != Protocolo::Ateb) EXPECT_TRUE(error.contains(QString::fromLatin1(codigo))) << error.toStdString();
    EXPECT_TRUE(error.contains(texto)) << error.toStdString();
  }

  QString rutaXml;
};

TEST_F(FallasTimbrado, UnDocumentoNuncaRecibeDosTimbres) {
  QString tabla;
  QTextStream t(&tabla);
  Corre(kCasos, std::size(kCasos), false, t);
  GuardaTabla(tabla, "fallas-timbrado.txt");
  bd.GuardaArtefacto("fallas-timbrado.sqlite");
}

// A retry of a document the first PAC may have stamped: that PAC answers each
// fault again, and no other PAC is ever asked.
TEST_F(FallasTimbrado, ElReintentoSoloPreguntaAlPacQueLoRecibio) {
  QString tabla;
  QTextStream t(&tabla);
  Corre(kReintentos, std::size(kReintentos), true, t);
  GuardaTabla(tabla, "fallas-timbrado-reintento.txt");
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

// Without the configuration service, the installation setting RotacionPacs names
// the rotation: a document is stamped through Prodigia (at the host of
// ProdigiaDireccion) or through Ateb (at AtebTimbradoDireccion, with its
// operation's action in AtebEspacioTimbrado), no PACS row and YOQ_MULTIPAC
// empty, and the PAC named first is the one that stamps.
TEST_F(FallasTimbrado, LaRotacionNombradaEnLaInstalacionTimbraPorProdigiaYPorAteb) {
  for (const Adaptador& a : kAdaptadores) {
    if (a.protocolo == Protocolo::Dfacture) continue;
    SCOPED_TRACE(a.pac);
    Limpia();
    PacConFallas pac(a.protocolo);
    con->Ejecuta("DELETE FROM PACS");
    con->Ejecuta("DELETE FROM YOQ_MULTIPAC");
    // Each PAC's own address alone: nothing of the other PAC is set.
    const bool ateb = a.protocolo == Protocolo::Ateb;
    instalacion->FijaValor("AtebTimbradoDireccion", ateb ? pac.Url(PacConFallas::kRutaAteb) : QString());
    instalacion->FijaValor("ProdigiaDireccion", ateb ? QString() : pac.Url());
    instalacion->FijaValor("ConfiguracionPacsDireccion", "");
    instalacion->FijaValor("RotacionPacs", QString(a.pac).toLower() + "; DFACTURE");
    EXPECT_EQ(CargaRotacionPacs(s), (QStringList{a.pac, "DFACTURE"}));
    ASSERT_TRUE(TimbraCFDIMultiPac(s, rutaXml, kSerie, kFolio)) << s.sErrorPAC.toStdString();
    EXPECT_EQ(pac.Timbres(), 1);
    EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", kSerie, kFolio).toString(), PacConFallas::AtributoTFD("UUID"));
    EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", kSerie, kFolio).toString(), a.pac);
  }
  // A configuration service named fills YOQ_MULTIPAC, which then names the rotation.
  AgregaPac(1, "ATEB", 1, 1);
  instalacion->FijaValor("ConfiguracionPacsDireccion", "http://127.0.0.1:1");
  EXPECT_EQ(CargaRotacionPacs(s), QStringList{"ATEB"});
  // Names the rotation does not know are left out; none known leaves the table's list.
  instalacion->FijaValor("ConfiguracionPacsDireccion", "");
  instalacion->FijaValor("RotacionPacs", "OTRO;PRODIGIA");
  EXPECT_EQ(CargaRotacionPacs(s), QStringList{"PRODIGIA"});
  instalacion->FijaValor("RotacionPacs", "OTRO");
  EXPECT_EQ(CargaRotacionPacs(s), QStringList{"ATEB"});
}

// A document a PAC refuses: every protocol's PAC refuses it in its own form with
// the SAT's code and text, stamps nothing, and the adapter shows the refusal.
TEST_F(FallasTimbrado, CadaPacRechazaLoQueRompeUnaReglaDelSat) {
  QByteArray pago = LeeDato("cfdi/created-cfdi40-pago20-valid.xml");
  pago.replace("ImporteDR=\"1655.17\"", "ImporteDR=\"1655.19\"");
  // Sealed again with the issuer's test key: only the amount breaks a rule.
  const auto llave = LlavePrivada::DeArchivo(DatoPrueba("cfdi/csd/EKU9003173C9.key"), "12345678a");
  ASSERT_TRUE(llave);
  const QString sello = AtributoXml(pago, "Sello");
  pago.replace(sello.toLatin1(), llave->Firma(CadenaSat(pago).toUtf8()).toBase64());
  QByteArray selloRoto = PacConFallas::Fixture();
  const QString selloReal = AtributoXml(selloRoto, "Sello");
  selloRoto.replace(("Sello=\"" + selloReal).toLatin1(), ("Sello=\"" + selloReal.right(4) + selloReal.mid(4)).toLatin1());
  const struct {
    const char* nombre;
    QByteArray documento;
    const char* codigo;
    const char* texto;
  } casos[] = {
      {"ImporteDR fuera de BaseDR por TasaOCuotaDR", pago, "CRP20261",
       "El valor del campo ImporteDR o que corresponde a Traslado no se encuentra entre el limite inferior y superior "
       "permitido."},
      {"sello que no verifica", selloRoto, "CFDI40102",
       "El resultado de la digestión debe ser igual al resultado de la desencripción del sello."},
  };
  for (const Adaptador& a : kAdaptadores)
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(a.pac) + ": " + c.nombre);
      Postea(a, c.documento, c.codigo, QString::fromUtf8(c.texto));
    }
  // The broken documents were the test's, refused and never stamped: none stays among the stamped files.
  QFile::remove(rutaXml);
}

// Every CFDI of the rule tables posted through each protocol's adapter: each PAC
// stamps the valid ones and refuses each broken one with the SAT's code and text.
TEST_F(FallasTimbrado, CadaPacRechazaCadaCasoDeLasReglas) {
  // The table's documents are dated by the PACs' clock: today's, not the published invoice's day.
  FijaAhoraPac({});
  // No late answers here: the answer is awaited as long as a first check against
  // the large Carta Porte schemas takes on a busy machine.
  instalacion->FijaValor("PacSegundosEspera", "30");
  for (const Adaptador& a : kAdaptadores)
    for (const auto* tabla : {&CasosReglasCfdi40(), &CasosReglasCartaPorte31()})
    for (const CasoReglaPac& c : *tabla) {
      if (c.documento.retencion) continue;
      SCOPED_TRACE(std::string(a.pac) + ": " + c.caso);
      const QString codigo = QString::fromLatin1(c.codigo);
      Postea(a, PreparaCaso(c), c.codigo, codigo.isEmpty() ? QString() : TextoSatDe(codigo));
    }
  // The documents were the test's, stamped by a test PAC or refused: none stays among the stamped files.
  QFile::remove(rutaXml);
}
