// Imports and captures of several workstations on one series at once, each
// workstation with its own connection, stamped by one fake PAC on 127.0.0.1:
// every document is saved under its own folio, stamped once at the PAC and
// printed once; a document cancelled while it waits is never stamped.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "ImportacionPrueba.h"
#include "capture/EmisionPrueba.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "documents/Mod_Documentos.h"
#include "cfdi/PacFalso.h"
#include "importacion/GeneraDocumentosImportados.h"
#include "pac/RotacionPacs.h"
#include "platform/sesion/Sesion.h"

namespace {

// Invoices of branch 1 (CP 86000) of source series `serie`, folios `desde` to
// `hasta`, one line of 100 with IVA 16%.
QString LibroDe(const QString& nombre, const QString& serie, int desde, int hasta) {
  std::vector<QJsonArray> filas, impuestos;
  for (int f = desde; f <= hasta; ++f) {
    filas.push_back(FilaDocumento({{"FOLIO", f}, {"SERIE", serie}, {"CP", "86000"}, {"LUGAREXPEDICION", "86000"},
                                   {"TOTALIMPUESTOSTRASLADADOS", 16}, {"TOTALIMPUESTOSRETENIDOS", 0}}));
    impuestos.push_back(QJsonArray{serie, f, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16});
  }
  return GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), filas),
                                Hoja_("IMPUESTOS", ColumnasImpuestos(), impuestos)},
                     nombre);
}

// The invoice fixture with the SAT catalogs the import checks, the fake PAC as
// the only PAC of the rotation, and what each workstation printed.
class EstacionesImportacion : public EntornoEmision {
protected:
  EstacionesImportacion() {
    AgregaCatalogosImportacion(e.con());
    pac.ConfiguraDfacture(e.sesion);
    PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
    ganchos.timbra = nullptr;  // the PAC rotation
    ganchos.escribeTimbrado = nullptr;
  }

  // A workstation: its own connection, session, messages and printouts.
  struct Estacion {
    std::unique_ptr<Conexion> con;
    MensajesGrabados mensajes;
    Sesion sesion;
    GanchosEmision ganchos;
  };
  std::unique_ptr<Estacion> Abre(const QString& usuario) {
    auto x = std::make_unique<Estacion>();
    x->con = Conexion::Abre(e.con().Parametros());
    x->sesion = e.sesion;
    x->sesion.oConexion = x->con.get();
    x->sesion.mensajes = &x->mensajes;
    x->sesion.sUsuario = usuario;
    x->sesion.sNombrePC = usuario;
    x->ganchos = ganchos;
    x->ganchos.imprime = [this](Sesion&, const PeticionImpresion& p) {
      std::lock_guard<std::mutex> l(candado_);
      impresiones.push_back(p.serie + QString::number(p.folio));
    };
    return x;
  }

  // One import of `libro` into series A by its own workstation: its counters,
  // status lines and messages.
  struct Corrida {
    int registrados = 0, otraEstacion = 0, retomados = 0;
    QString resumen;  // the run's Mensaje
    QStringList estatus;
    QString mensajes;
  };
  Corrida Importa(const QString& usuario, const QString& libro) {
    Corrida r;
    std::unique_ptr<Estacion> x = Abre(usuario);
    if (!x->con) {
      r.mensajes = "sin conexión";
      return r;
    }
    ImportacionDatos d(x->sesion);
    PreparaCorridaSerieA(d, libro);
    d.ganchosEmision = x->ganchos;
    d.estatus = [&r](const QString& linea) { r.estatus << linea; };
    d.CargarLibro();
    if (d.opi != 1) {
      r.mensajes = "no se cargó el libro " + d.Mensaje;
      return r;
    }
    GeneraDocumentosImportados(x->sesion, d);
    r.registrados = d.totalregistrados;
    r.otraEstacion = d.totalotraestacion;
    r.retomados = d.totalretomados;
    r.resumen = d.Mensaje;
    // The load's notices of the optional sheets the workbook lacks aside.
    QStringList mensajes = x->mensajes.Textos();
    mensajes.removeIf([](const QString& m) { return m.startsWith("No existe la hoja de "); });
    r.mensajes = mensajes.join("|");
    return r;
  }

  // Runs every job at once, one thread each.
  static void Corre(const std::vector<std::function<void()>>& trabajos) {
    std::vector<std::unique_ptr<QThread>> hilos;
    for (const auto& t : trabajos) hilos.emplace_back(QThread::create(t));
    for (auto& h : hilos) h->start();
    for (auto& h : hilos) ASSERT_TRUE(h->wait(600000));
  }

  // Every document of series A is stamped, marked issued, holds the stamp the PAC
  // gave for it, was stamped once at the PAC and printed once; its folios run
  // from 1 to `total` without a gap.
  void RevisaSerie(int total) {
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A'").toInt(), total);
    EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM FACTURAS WHERE SERIE = 'A'").toInt(), total);
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND GENFACTURA = 'A'").toInt(), total);
    std::map<QString, QString> uuids;
    Registros r = e.con().Consulta("SELECT FOLIO, UUID FROM DATOSELECTRONICA WHERE SERIE = 'A'");
    while (r.Siguiente()) uuids[r.Texto("FOLIO")] = r.Texto("UUID");
    std::map<QString, int> timbres;
    for (const PacFalso::Timbre& t : pac.Timbres()) {
      const QString folio = AtributoXml(t.xml, "Folio");
      EXPECT_EQ(AtributoXml(t.xml, "Serie"), "A");
      EXPECT_EQ(t.uuid, uuids[folio]) << "folio " << folio.toStdString();
      ++timbres[folio];
    }
    EXPECT_EQ(timbres.size(), size_t(total));
    for (const auto& [folio, n] : timbres) EXPECT_EQ(n, 1) << "timbres del folio " << folio.toStdString();
    std::map<QString, int> impresos;
    for (const QString& i : impresiones) ++impresos[i];
    EXPECT_EQ(impresos.size(), size_t(total));
    for (const auto& [documento, n] : impresos) EXPECT_EQ(n, 1) << "impresiones de " << documento.toStdString();
  }

  // Runs `trabajo` in a child process (a workstation's program) that is killed
  // while it works; waits for it.
  static void MuereEnHijo(std::atomic<pid_t>& hijo, const std::function<void()>& trabajo) {
    // The child starts once the parent knows its id, so the parent can kill it.
    int salida[2];
    ASSERT_EQ(::pipe(salida), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(salida[1]);
      char c = 0;
      if (::read(salida[0], &c, 1) != 1) ::_exit(4);
      trabajo();
      ::_exit(3);  // reached only when nobody killed it
    }
    ::close(salida[0]);
    hijo = pid;
    const char c = 1;
    EXPECT_EQ(::write(salida[1], &c, 1), 1);
    ::close(salida[1]);
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "el proceso terminó sin ser detenido";
  }

  // The presences still held on the server are `vivas`: PostgreSQL ends the
  // session of a killed program once it reads the closed connection, a moment
  // after the program is gone (a lock file is free when the process is).
  void EsperaPresencias(int vivas) {
    if (!e.con().EsPostgreSQL()) return;
    QElapsedTimer reloj;
    reloj.start();
    auto presencias = [&] {
      return e.con()
          .Escalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = CAST(? AS INTEGER)",
                   {0x54524D58})
          .toInt();
    };
    while (presencias() != vivas && reloj.elapsed() < 60000) QThread::msleep(2);
    ASSERT_EQ(presencias(), vivas);
  }

  QString Marca(int folio) {
    return e.con().Escalar("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toString();
  }
  int TimbresDe(int folio) {
    int n = 0;
    for (const PacFalso::Timbre& t : pac.Timbres()) n += AtributoXml(t.xml, "Folio") == QString::number(folio);
    return n;
  }

  PacFalso pac;
  QStringList impresiones;

private:
  std::mutex candado_;
};

// Two workstations import 30 documents each into series A at the same time:
// each run's issue loop meets the other's documents too, and each document is
// issued by one of them only.
TEST_F(EstacionesImportacion, DosImportacionesDeTreintaALaVez) {
  constexpr int kDocumentos = 30;
  const QString libros[2] = {LibroDe("estacion_u.xlsx", "U", 1, kDocumentos), LibroDe("estacion_v.xlsx", "V", 1, kDocumentos)};
  Corrida corridas[2];
  Corre({[&] { corridas[0] = Importa("CAJA0", libros[0]); }, [&] { corridas[1] = Importa("CAJA1", libros[1]); }});
  int otraEstacion = 0;
  for (const Corrida& c : corridas) {
    EXPECT_EQ(c.mensajes.toStdString(), "");
    EXPECT_EQ(c.registrados, kDocumentos);
    for (const QString& linea : c.estatus)
      EXPECT_TRUE(linea.startsWith("Documento Timbrado OK!") || linea.startsWith("Documento emitido por otra estación"))
          << linea.toStdString();
    otraEstacion += c.otraEstacion;
  }
  // A document one run saw pending and the other had taken is counted as such.
  EXPECT_EQ(corridas[0].estatus.count() + corridas[1].estatus.count() - otraEstacion, 2 * kDocumentos);
  RevisaSerie(2 * kDocumentos);
  e.GuardaBaseDatos("dos_importaciones.sqlite");
}

// One import of 40 documents beside four workstations issuing from the capture
// form on the same series.
TEST_F(EstacionesImportacion, ImportacionJuntoACuatroCajas) {
  constexpr int kDocumentos = 40, kCajas = 4, kPorCaja = 5;
  const QString libro = LibroDe("junto_a_cajas.xlsx", "U", 1, kDocumentos);
  Corrida importacion;
  QString errores[kCajas];
  int emitidas[kCajas] = {};
  std::vector<std::function<void()>> trabajos = {[&] { importacion = Importa("IMPORTA", libro); }};
  for (int n = 0; n < kCajas; ++n) {
    const QString usuario = QStringLiteral("CAJA%1").arg(n);
    TemporalesDe(usuario);
    trabajos.push_back([&, n, usuario] {
      std::unique_ptr<Estacion> x = Abre(usuario);
      if (!x->con) {
        errores[n] = "sin conexión";
        return;
      }
      x->sesion.iOpcionCaptura = 1;
      for (int i = 0; i < kPorCaja; ++i) {
        CapturaDocumento c = Captura();
        const ResultadoGuardado r = GuardaDocumento(x->sesion, c, "A", x->ganchos);
        if (r.guardado && r.emision.timbrado && r.emision.error.isEmpty()) ++emitidas[n];
      }
      errores[n] = x->mensajes.Textos().join("|");
    });
  }
  Corre(trabajos);
  EXPECT_EQ(importacion.mensajes.toStdString(), "");
  EXPECT_EQ(importacion.registrados, kDocumentos);
  EXPECT_EQ(importacion.otraEstacion, 0);
  for (int n = 0; n < kCajas; ++n) {
    EXPECT_EQ(errores[n].toStdString(), "") << n;
    EXPECT_EQ(emitidas[n], kPorCaja) << n;
  }
  RevisaSerie(kDocumentos + kCajas * kPorCaja);
  e.GuardaBaseDatos("importacion_junto_a_cajas.sqlite");
}

// Imported documents left pending by a PAC that fails, then cancelled (flag 1 and
// flag NULL): the next run stamps only the one still active, and the PAC never
// hears of the others.
TEST_F(EstacionesImportacion, PendienteCanceladoNoSeTimbra) {
  pac.FallaConEstado(500);
  const Corrida primera = Importa("CAJA0", LibroDe("pendientes.xlsx", "U", 1, 3));
  ASSERT_EQ(primera.registrados, 3) << primera.mensajes.toStdString();
  ASSERT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND GENFACTURA = 'S'").toInt(), 3);
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 1");
  e.con().Ejecuta("UPDATE FACTURAS SET CANCELADA = NULL WHERE SERIE = 'A' AND FOLIO = 2");
  pac.FallaConEstado(0);
  impresiones.clear();

  // The next run imports one new document; its issue loop takes the pending ones.
  const int antes = pac.Peticiones();
  const Corrida segunda = Importa("CAJA1", LibroDe("pendientes_otra.xlsx", "U", 4, 4));
  EXPECT_EQ(segunda.registrados, 1);
  EXPECT_EQ(segunda.estatus, QStringList({"Documento Timbrado OK! Serie:A Folio:3", "Documento Timbrado OK! Serie:A Folio:4"}))
      << segunda.mensajes.toStdString();
  EXPECT_EQ(pac.Peticiones() - antes, 2);
  QStringList timbrados;
  for (const PacFalso::Timbre& t : pac.Timbres()) timbrados << AtributoXml(t.xml, "Folio");
  EXPECT_EQ(timbrados, QStringList({"3", "4"}));
  EXPECT_EQ(impresiones, QStringList({"A3", "A4"}));
  for (const auto& [folio, marca] : {std::pair{1, "S"}, std::pair{2, "S"}, std::pair{3, "A"}}) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(e.con().Escalar("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toString(),
              marca);
    EXPECT_EQ(e.con().Escalar("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?",
                              {folio})
                  .toString()
                  .isEmpty(),
              folio != 3);
  }
}

// Claims of runs whose program was killed: one killed while the PAC was stamping
// its first document (the stamp made, its answer never arrived), one killed
// right after it claimed a document. The next import takes both over (the first
// one's stamp comes back from that PAC, no second CFDI) and names them in its
// summary; a document a run still working holds is left to it by the import and
// by the browser, which names that workstation, and once that run is gone the
// browser's retry takes it over.
TEST_F(EstacionesImportacion, ReclamosDeCorridasMuertasSeRetomanYLosVivosNo) {
  std::atomic<pid_t> hijo{0};
  pac.AlTimbrar([&hijo] {
    if (const pid_t p = hijo.exchange(0)) ::kill(p, SIGKILL);
  });
  const QString libro = LibroDe("caida.xlsx", "U", 1, 3);
  MuereEnHijo(hijo, [&] { Importa("CAJA0", libro); });
  pac.AlTimbrar(nullptr);
  ASSERT_EQ(pac.Timbres().size(), 1u);
  ASSERT_EQ(Marca(1), "E");
  ASSERT_EQ(Marca(2), "S");
  MuereEnHijo(hijo, [&] {
    std::unique_ptr<Estacion> x = Abre("CAJA1");
    AlmacenEmision::CorridaEmision corrida(*x->con, "CAJA1");
    if (AlmacenEmision::ReclamaEmision(corrida, "FACTURAS", "A", 2).estado == AlmacenEmision::Reclamo::Estado::Tomado)
      ::kill(::getpid(), SIGKILL);
  });
  ASSERT_EQ(Marca(2), "E");
  EsperaPresencias(0);

  // A run still working, on a connection of its own, holds folio 3.
  std::unique_ptr<Estacion> viva = Abre("CAJA2");
  auto corridaViva = std::make_unique<AlmacenEmision::CorridaEmision>(*viva->con, "CAJA2");
  ASSERT_EQ(AlmacenEmision::ReclamaEmision(*corridaViva, "FACTURAS", "A", 3).estado,
            AlmacenEmision::Reclamo::Estado::Tomado);

  int impresas = 0;
  GanchosDocumentos g;
  g.imprime = [&impresas](Sesion&, const PeticionImpresion&) { ++impresas; };
  auto retimbra = [&](int folio) {
    Mod_Documentos m(e.sesion, g);
    e.mensajes.mensajes.clear();
    e.mensajes.Responde({true});
    m.MuestraDocumento("PDF", "FACTURAS", "A", folio);
    return e.mensajes.Textos();
  };
  const int antes = pac.Peticiones();
  EXPECT_EQ(retimbra(3), QStringList({TextoDocumentoOcupado("A", 3, "CAJA2")}));
  {
    // "Timbrar" of the regeneration leaves it alone too.
    Mod_Documentos m(e.sesion, g);
    const ResultadoXML t = m.TimbraDocumento("FACTURAS", "A", 3);
    EXPECT_FALSE(t.timbrado);
    EXPECT_EQ(t.error, TextoDocumentoOcupado("A", 3, "CAJA2"));
  }
  EXPECT_EQ(pac.Peticiones(), antes);
  EXPECT_EQ(Marca(3), "E");

  const Corrida siguiente = Importa("CAJA3", LibroDe("siguiente.xlsx", "U", 4, 4));
  EXPECT_EQ(siguiente.mensajes.toStdString(), "");
  EXPECT_EQ(siguiente.registrados, 1);
  EXPECT_EQ(siguiente.retomados, 2);
  EXPECT_EQ(siguiente.otraEstacion, 1);
  EXPECT_TRUE(siguiente.resumen.contains(TextoRetomado("A", 1, "CAJA0", true))) << siguiente.resumen.toStdString();
  EXPECT_TRUE(siguiente.resumen.contains(TextoRetomado("A", 2, "CAJA1", true))) << siguiente.resumen.toStdString();
  EXPECT_EQ(siguiente.estatus,
            QStringList({"Documento Timbrado OK! Serie:A Folio:1", "Documento Timbrado OK! Serie:A Folio:2",
                         kEstatusOtraEstacion + " Serie:A Folio:3 Estación:CAJA2",
                         "Documento Timbrado OK! Serie:A Folio:4"}));
  EXPECT_EQ(impresiones, QStringList({"A1", "A2", "A4"}));
  EXPECT_EQ(Marca(3), "E");

  // The live run ends without giving its claim back, as a killed one: the
  // browser's retry takes it over and stamps it.
  corridaViva.reset();
  viva.reset();
  EsperaPresencias(0);
  EXPECT_EQ(retimbra(3), QStringList());
  EXPECT_EQ(impresas, 2);  // its file and its viewer
  for (int folio = 1; folio <= 4; ++folio) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(Marca(folio), "A");
    EXPECT_EQ(TimbresDe(folio), 1);
  }
  std::map<QString, QString> uuids;
  Registros r = e.con().Consulta("SELECT FOLIO, UUID FROM DATOSELECTRONICA WHERE SERIE = 'A'");
  while (r.Siguiente()) uuids[r.Texto("FOLIO")] = r.Texto("UUID");
  for (const PacFalso::Timbre& t : pac.Timbres()) EXPECT_EQ(t.uuid, uuids[AtributoXml(t.xml, "Folio")]);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM RECLAMOS_EMISION").toInt(), 0);
  e.GuardaBaseDatos("reclamos_retomados.sqlite");
}

// Twenty import runs killed one after another, at the PAC's new stamp (its
// answer never arrives) or right after a stamp was stored (before its file),
// each meeting the claims the runs before it left; then one more run. Every
// invoice ends issued with the one stamp the PAC made for it, and the last run
// names each claim it took over.
TEST_F(EstacionesImportacion, VeinteCorridasMuertasYUnaMas) {
  constexpr int kMuertes = 20;
  std::atomic<pid_t> hijo{0};
  for (int k = 1; k <= kMuertes; ++k) {
    SCOPED_TRACE(k);
    const bool trasGuardar = k % 2 == 0;
    pac.AlTimbrar([&hijo, trasGuardar] {
      if (trasGuardar) return;
      if (const pid_t p = hijo.exchange(0)) ::kill(p, SIGKILL);
    });
    ganchos.escribeTimbrado = nullptr;
    if (trasGuardar) ganchos.escribeTimbrado = [](Sesion&, const QString&, int) { ::kill(::getpid(), SIGKILL); };
    const QString libro = LibroDe(QStringLiteral("muerte_%1.xlsx").arg(k), "U", k, k);
    MuereEnHijo(hijo, [&] { Importa(QStringLiteral("CAJA%1").arg(k), libro); });
  }
  pac.AlTimbrar(nullptr);
  ganchos.escribeTimbrado = nullptr;
  EsperaPresencias(0);
  QStringList reclamados;
  Registros r = e.con().Consulta("SELECT FOLIO FROM FACTURAS WHERE SERIE = 'A' AND GENFACTURA = 'E' ORDER BY FOLIO");
  while (r.Siguiente()) reclamados << r.Texto("FOLIO");
  EXPECT_FALSE(reclamados.isEmpty());

  const Corrida ultima = Importa("CAJA99", LibroDe("ultima.xlsx", "U", kMuertes + 1, kMuertes + 1));
  EXPECT_EQ(ultima.mensajes.toStdString(), "");
  EXPECT_EQ(ultima.retomados, reclamados.size());
  for (const QString& folio : reclamados)
    EXPECT_TRUE(ultima.resumen.contains(QStringLiteral("Documento A%1: lo había tomado la estación CAJA").arg(folio)))
        << folio.toStdString() << "\n" << ultima.resumen.toStdString();
  const int total = kMuertes + 1;
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND GENFACTURA = 'A'").toInt(), total);
  std::map<QString, QString> uuids;
  Registros u = e.con().Consulta("SELECT FOLIO, UUID FROM DATOSELECTRONICA WHERE SERIE = 'A'");
  while (u.Siguiente()) uuids[u.Texto("FOLIO")] = u.Texto("UUID");
  for (int folio = 1; folio <= total; ++folio) EXPECT_EQ(TimbresDe(folio), 1) << folio;
  for (const PacFalso::Timbre& t : pac.Timbres()) EXPECT_EQ(t.uuid, uuids[AtributoXml(t.xml, "Folio")]);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM RECLAMOS_EMISION").toInt(), 0);
  e.GuardaBaseDatos("veinte_muertes.sqlite");
}

}  // namespace
