// The documents browser's retry ("PDF" of an unstamped document, answered Yes)
// after the issuing program was killed: it carries the document on from where it
// stopped, and a document a PAC may have stamped goes to that PAC alone,
// whatever it answers, so one sale never gets two CFDIs.
#include "capture/EmisionPrueba.h"
#include "capture/RotacionDosDfacture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <atomic>

#include "capture/emision/GuardaDocumento.h"
#include "cfdi/PacFalso.h"
#include "documents/Mod_Documentos.h"
#include "pac/RotacionPacs.h"
#include "pac/TimbradoDfacture.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

class RetimbradoTrasCaida : public EntornoEmision {
protected:
  // The rotation: "PRODIGIA" is played by a second fake Dfacture service, `otro`,
  // so that any stamp it made would be a second CFDI of the sale.
  bool Timbra(Sesion& s, const QString& archivo, const QString& serie, int folio) {
    return TimbraConDosDfacture(s, archivo, serie, folio, otro.Url());
  }

  // Saves and issues invoice A1 in a child process that `mata` kills; the parent
  // waits for it. `opcion` is the capture's option: 1 issues, 2 previews.
  void EmiteYMuere(std::function<void(GanchosEmision&, std::atomic<pid_t>&)> mata, int opcion = 1) {
    TemporalesDe("ADMIN");
    CapturaDocumento c = Captura();
    e.sesion.iOpcionCaptura = opcion;
    std::atomic<pid_t> hijo{0};
    GanchosEmision g = ganchos;
    g.timbra = [this](Sesion& s, const QString& a, const QString& serie, int folio) { return Timbra(s, a, serie, folio); };
    g.imprime = [](Sesion&, const PeticionImpresion&) {};
    mata(g, hijo);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto con = e.bd().Abre();
      e.sesion.oConexion = con.get();
      GuardaDocumento(e.sesion, c, "A", g);
      ::_exit(3);  // reached only when nobody killed it
    }
    hijo = pid;
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "el proceso terminó sin ser detenido";
  }

  // The browser's retry of A1.
  void Reintenta() {
    GanchosDocumentos g;
    g.timbra = [this](Sesion& s, const QString& a, const QString& serie, int folio) { return Timbra(s, a, serie, folio); };
    g.imprime = [this](Sesion&, const PeticionImpresion&) { ++impresiones; };
    Mod_Documentos m(e.sesion, g);
    e.mensajes.Responde({true});
    m.MuestraDocumento("PDF", "FACTURAS", "A", 1);
  }

  QString Dato(const char* sql) { return e.con().Escalar(QString::fromLatin1(sql)).toString(); }

  PacFalso pac;
  PacFalso otro;
  int impresiones = 0;
};

// A document left saved and unstamped by a program killed right after the save
// committed (the hook after the commit), in the states such a save leaves:
// - issued: the seal commits with the save, so it is sealed;
// - previewed: the save commits no seal, the issue step seals it after the commit;
// - issued while the series' key file could not be read: the save commits the
//   original string with an empty seal. A retry while the key is still missing
//   is refused with its message and sends nothing; once the key is back it seals.
// The retry seals what has no seal, stamps once and marks the document generated.
struct Guardado {
  const char* nombre;
  int opcion;
  bool sinLlave;
  bool sellado;
};

class ReintentoTrasGuardar : public RetimbradoTrasCaida, public ::testing::WithParamInterface<Guardado> {};

TEST_P(ReintentoTrasGuardar, ElReintentoSellaLoQueNoTieneSelloYTimbraUnaVez) {
  const Guardado& caso = GetParam();
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture, kPacProdigia});
  const QString llave = e.sesion.sCarpetaDatos + "/EKU9003173C9.key", fuera = llave + ".fuera";
  if (caso.sinLlave) ASSERT_TRUE(QFile::rename(llave, fuera));
  EmiteYMuere([](GanchosEmision& g, std::atomic<pid_t>&) {
    g.trasGuardado = [](Sesion&, const QString&, int) { ::kill(::getpid(), SIGKILL); };
  }, caso.opcion);
  e.sesion.iOpcionCaptura = 1;
  ASSERT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "1");
  const auto sello = [this] {
    return Dato("SELECT COALESCE(MAX(SELLO), '') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1");
  };
  EXPECT_EQ(!sello().isEmpty(), caso.sellado);
  EXPECT_TRUE(pac.Timbres().empty());

  if (caso.sinLlave) {
    e.mensajes.mensajes.clear();
    Reintenta();
    // The key's own message first (the file it misses), then the refusal.
    const QStringList textos = e.mensajes.Textos();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.front().startsWith(
        "Ha ocurrido un error en su archivo key: no se encuentra el archivo \"EKU9003173C9.key\""))
        << textos.join("|").toStdString();
    EXPECT_EQ(textos.back().toStdString(), "No se pudo sellar el documento A1; no se envió al PAC.")
        << textos.join("|").toStdString();
    EXPECT_EQ(pac.Peticiones() + otro.Peticiones(), 0);
    EXPECT_EQ(sello(), "");
    ASSERT_TRUE(QFile::rename(fuera, llave));
  }

  e.mensajes.mensajes.clear();
  Reintenta();
  ASSERT_EQ(pac.Timbres().size(), 1u) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(otro.Timbres().empty());
  EXPECT_NE(sello(), "");
  EXPECT_EQ(Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), pac.Timbres().front().uuid);
  EXPECT_EQ(Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "A");
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  // The stamped file carries the stored seal, which verifies over the SAT string.
  EXPECT_EQ(AtributoXml(LeeArchivo(archivo), "Sello"), sello());
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, QStringLiteral("retimbrado-tras-guardar-%1-A1.xml").arg(QLatin1String(caso.nombre)));

  // Asked again, a stamped document goes to no PAC: one request in all.
  Reintenta();
  EXPECT_EQ(pac.Timbres().size(), 1u);
  EXPECT_EQ(pac.Peticiones() + otro.Peticiones(), 1);
}

INSTANTIATE_TEST_SUITE_P(Guardados, ReintentoTrasGuardar,
                         ::testing::Values(Guardado{"emitido", 1, false, true}, Guardado{"vista_previa", 2, false, false},
                                           Guardado{"sin_llave", 1, true, false}),
                         [](const ::testing::TestParamInfo<Guardado>& i) { return std::string(i.param.nombre); });

// Killed while the first PAC stamped it; at the retry that PAC answers a plain
// HTTP 500 while the next PAC is up: the document stays unstamped, the message
// names the PAC that holds its stamp, and no other PAC stamps it. Once that PAC
// answers, the retry recovers its one stamp.
TEST_F(RetimbradoTrasCaida, ElReintentoSoloPreguntaAlPacQuePudoTimbrarlo) {
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture, kPacProdigia});
  EmiteYMuere([this](GanchosEmision&, std::atomic<pid_t>& hijo) {
    pac.AlTimbrar([&hijo] { ::kill(hijo.load(), SIGKILL); });
  });
  pac.AlTimbrar(nullptr);
  ASSERT_EQ(pac.Timbres().size(), 1u);
  EXPECT_EQ(Dato("SELECT COALESCE(MAX(UUID), '') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), "");

  pac.FallaConEstado(500);
  e.mensajes.mensajes.clear();
  Reintenta();
  EXPECT_EQ(pac.Timbres().size(), 1u);
  EXPECT_TRUE(otro.Timbres().empty());
  EXPECT_EQ(otro.Peticiones(), 0);
  EXPECT_EQ(Dato("SELECT COALESCE(MAX(UUID), '') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), "");
  EXPECT_EQ(Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "S");
  const QStringList textos = e.mensajes.Textos();
  ASSERT_FALSE(textos.isEmpty());
  EXPECT_TRUE(textos.join("|").contains("Ya se había enviado al PAC DFACTURE, que pudo haberlo timbrado"))
      << textos.join("|").toStdString();

  pac.FallaConEstado(0);
  e.mensajes.mensajes.clear();
  Reintenta();
  EXPECT_EQ(pac.Timbres().size(), 1u);
  EXPECT_TRUE(otro.Timbres().empty());
  EXPECT_EQ(Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), pac.Timbres().front().uuid);
  EXPECT_EQ(Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "A");
  RevisaArchivoTimbrado(e.con(), "A", 1, e.sesion.sCarpetaDatos + "/A1.xml", pac);
}

// Killed after the stamp was stored and before the stamped file was written: the
// document keeps its mark "S" (or "E", an import run's claim) and no stamped
// file. "PDF" of the browser and the reprint ask no PAC: they rebuild the stamped
// file from the stored stamp, print it and mark the document generated.
TEST_F(RetimbradoTrasCaida, ElReintentoYLaReimpresionEscribenElTimbradoQueFaltaba) {
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture, kPacProdigia});
  EmiteYMuere([](GanchosEmision& g, std::atomic<pid_t>&) {
    g.escribeTimbrado = [](Sesion&, const QString&, int) { ::kill(::getpid(), SIGKILL); };
  });
  ASSERT_EQ(pac.Timbres().size(), 1u);
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  ASSERT_EQ(Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "S");
  const auto reimprime = [this] {
    GanchosDocumentos g;
    g.imprime = [this](Sesion&, const PeticionImpresion&) { ++impresiones; };
    Mod_Documentos(e.sesion, g).ImprimePdf("FACTURAS", "A", 1, {});
  };
  const struct {
    const char* nombre;
    const char* marca;
    std::function<void()> accion;
    int impresiones;  // the printout, and the viewer of "PDF"
  } casos[] = {
      {"reintento de PDF", "S", [this] { Reintenta(); }, 2},
      {"reimpresión", "S", reimprime, 1},
      {"reimpresión de un documento que tomó una importación", "E", reimprime, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_EQ(Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), pac.Timbres().front().uuid);
    e.con().Ejecuta("UPDATE FACTURAS SET GENFACTURA = ? WHERE SERIE = 'A' AND FOLIO = 1", {c.marca});
    ASSERT_FALSE(LeeArchivo(archivo).contains("TimbreFiscalDigital"));
    const int peticiones = pac.Peticiones() + otro.Peticiones();
    impresiones = 0;
    e.mensajes.mensajes.clear();
    e.mensajes.preguntas.clear();
    c.accion();
    EXPECT_TRUE(e.mensajes.preguntas.empty());
    EXPECT_EQ(pac.Peticiones() + otro.Peticiones(), peticiones);
    EXPECT_EQ(Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "A");
    RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
    EXPECT_EQ(impresiones, c.impresiones);
    GuardaArtefacto(archivo, "timbrado-recuperado-A1.xml");
    // The next case starts from the state the kill left.
    QFile::remove(archivo);
  }
}

}  // namespace

namespace {

// A previewed document is saved without the checks; the browser's retry
// runs the SAT's rules on the file it is about to send: one that breaks a rule
// (here PPD with FormaPago 01) is refused in one box with the rule's code, and
// nothing goes to a PAC.
TEST_F(RetimbradoTrasCaida, ElReintentoNoEnviaLoQueElSatRechazaria) {
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture, kPacProdigia});
  TemporalesDe("ADMIN");
  CapturaDocumento c = Captura();
  c.textos[QStringLiteral("txtMetodoPago")] = QStringLiteral("PPD - Pago en parcialidades o diferido");
  e.sesion.iOpcionCaptura = 2;
  GanchosEmision g = ganchos;
  g.imprime = [](Sesion&, const PeticionImpresion&) {};
  GuardaDocumento(e.sesion, c, "A", g);
  ASSERT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1"), "1");
  e.sesion.iOpcionCaptura = 1;
  e.mensajes.mensajes.clear();
  Reintenta();
  const QStringList textos = e.mensajes.Textos();
  EXPECT_EQ(textos.filter(QStringLiteral("CFDI40105")).size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.filter(QStringLiteral("CFDI40105")).value(0).contains(QStringLiteral("99 - Por definir")));
  EXPECT_EQ(pac.Peticiones() + otro.Peticiones(), 0);
  EXPECT_EQ(Dato("SELECT COALESCE(MAX(UUID), '') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1"), "");
  EXPECT_FALSE(QFileInfo::exists(e.sesion.sCarpetaDatos + "/A1.xml"));
}

}  // namespace
