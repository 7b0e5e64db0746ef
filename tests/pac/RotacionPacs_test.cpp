#include "pac/EntornoPac.h"

#include "pac/AlmacenPac.h"
#include "pac/RotacionPacs.h"

namespace {
// A scripted PAC: each call takes the next outcome (HTTP status, stamped?, error).
struct Resultado {
  QString status;
  bool timbra;
  QString error;
  bool guardaSinExito = false;  // stores the stamp and still returns false
  bool inutilizable = false;    // fails before posting, as with a password that does not decrypt
  bool incierto = false;        // posted and its answer never came whole
};
}  // namespace

class RotacionPacs : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    AgregaDocumento("FACTURAS", "SERIEFACTURA", "A", 15, "XAXX010101000", "100", "S");
  }
  // Adapters of the three PACs that record each call as "PAC" and play the script.
  AdaptadoresPac Guionados(std::map<QString, std::vector<Resultado>> guion, bool retencion = false) {
    guion_ = std::move(guion);
    AdaptadoresPac a;
    for (const QString pac : {kPacAteb, kPacDfacture, kPacProdigia}) {
      auto adaptador = [this, pac, retencion](Sesion& ses, const QString&, const QString&, int, const QString& soap,
                                              const QString& url) {
        llamadas << pac;
        endpoints << soap + "|" + url;
        auto& cola = guion_[pac];
        const Resultado r = cola.empty() ? Resultado{"500", false, pac + " fallo"} : cola.front();
        if (!cola.empty()) cola.erase(cola.begin());
        ses.sStatusHTTP = r.status;
        (retencion ? ses.sErrorPACRet : ses.sErrorPAC) = r.error;
        (retencion ? ses.bTimbradoRet : ses.bTimbrado) = r.timbra || r.guardaSinExito;
        if (r.inutilizable) MarcaPacInutilizable(ses);
        if (r.incierto) MarcaTimbreIncierto(ses);
        // A definite answer with status 200 is the PAC's refusal.
        if (r.status == "200" && !r.timbra && !r.incierto) MarcaPacRechazo(ses);
        return r.timbra;
      };
      (retencion ? a.retencion : a.cfdi)[pac] = adaptador;
    }
    return a;
  }
  // Document A15 as never sent: a document sent before goes first to the PAC
  // it was last sent to.
  void SinEnvios() {
    con->Ejecuta("UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = NULL WHERE SERIE = 'A' AND FOLIO = 15");
  }
  std::map<QString, std::vector<Resultado>> guion_;
  QStringList llamadas, endpoints;
};

TEST_F(RotacionPacs, ListaDeRotacion) {
  struct Caso {
    const char* nombre;
    std::vector<std::tuple<QString, int, int>> filas;  // PAC, ACTIVO, PRINCIPAL
    QStringList lista;
  };
  const Caso casos[] = {
      {"vacía", {}, {"DFACTURE"}},
      {"inactivas", {{"ATEB", 0, 1}, {"PRODIGIA", 2, 2}}, {"DFACTURE"}},
      {"otros nombres", {{"FINKOK", 1, 1}, {" ATEB", 1, 2}}, {"DFACTURE"}},
      {"mayúsculas y orden", {{"ateb", 1, 3}, {"Prodigia", 1, 1}, {"DFACTURE", 1, 2}}, {"PRODIGIA", "DFACTURE", "ATEB"}},
  };
  for (const auto& c : casos) {
    con->Ejecuta("DELETE FROM YOQ_MULTIPAC");
    int id = 0;
    for (const auto& [pac, activo, principal] : c.filas) AgregaPac(++id, pac, activo, principal);
    EXPECT_EQ(CargaRotacionPacs(s), c.lista) << c.nombre;
  }
  // A list that cannot be read gives Dfacture alone.
  ASSERT_TRUE(con->BorraTabla("YOQ_MULTIPAC"));
  EXPECT_EQ(CargaRotacionPacs(s), QStringList{"DFACTURE"});
}

TEST_F(RotacionPacs, OrdenDeIntentosYCondicionesDeParo) {
  AgregaPac(1, "ATEB", 1, 1);
  AgregaPac(2, "DFACTURE", 1, 2);
  AgregaPac(3, "PRODIGIA", 1, 3);
  struct Caso {
    const char* nombre;
    std::map<QString, std::vector<Resultado>> guion;
    bool resultado;
    QStringList llamadas;
    QString proveedor, error;
  };
  const Caso casos[] = {
      {"el primero timbra", {{"ATEB", {{"200", true, ""}}}}, true, {"ATEB"}, "ATEB", ""},
      {"500 y luego rechazo con 200",
       {{"ATEB", {{"500", false, "ateb 500"}}}, {"DFACTURE", {{"200", false, "can't stamp"}}}},
       false, {"ATEB", "DFACTURE"}, "DFACTURE", "can\"t stamp"},
      {"falla el primero y el segundo timbra",
       {{"ATEB", {{"12029", false, "sin conexion"}}}, {"DFACTURE", {{"200", true, ""}}}},
       true, {"ATEB", "DFACTURE"}, "DFACTURE", ""},
      {"todos fallan", {}, false, {"ATEB", "DFACTURE", "PRODIGIA", "ATEB"}, "ATEB", "ATEB fallo"},
      {"timbre guardado sin éxito detiene la rotación",
       {{"ATEB", {{"500", false, "Encode Error", true}}}}, true, {"ATEB"}, "ATEB", "Encode Error"},
      {"un PAC inutilizable no se repite",
       {{"DFACTURE", {{"", false, "sin contraseña", false, true}}}}, false, {"ATEB", "DFACTURE", "PRODIGIA", "ATEB"},
       "ATEB", "ATEB fallo"},
      {"todos inutilizables: uno por PAC",
       {{"ATEB", {{"", false, "a", false, true}}}, {"DFACTURE", {{"", false, "d", false, true}}},
        {"PRODIGIA", {{"", false, "sin contraseña", false, true}}}},
       false, {"ATEB", "DFACTURE", "PRODIGIA"}, "PRODIGIA", "sin contraseña"},
  };
  for (const auto& c : casos) {
    llamadas.clear();
    SinEnvios();
    const bool r = TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados(c.guion));
    EXPECT_EQ(r, c.resultado) << c.nombre;
    EXPECT_EQ(llamadas, c.llamadas) << c.nombre;
    EXPECT_EQ(Columna("DATOS_RESPONSE", "PROVEEDORTIMBRADO", "A", 15).toString(), c.proveedor) << c.nombre;
    EXPECT_EQ(Columna("DATOS_RESPONSE", "ERRORTIMBRADO", "A", 15).toString(), c.error) << c.nombre;
  }
  // A document last sent to Prodigia (a program stopped before its answer)
  // asks Prodigia alone, whatever it answers: it may hold the stamp.
  con->Ejecuta(
      "UPDATE DATOS_RESPONSE SET PROVEEDORTIMBRADO = 'PRODIGIA', ENVIOINCIERTO = 1 WHERE SERIE = 'A' AND FOLIO = 15");
  llamadas.clear();
  EXPECT_FALSE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({})));
  EXPECT_EQ(llamadas, (QStringList{"PRODIGIA", "PRODIGIA", "PRODIGIA", "PRODIGIA"}));
  EXPECT_TRUE(TimbreIncierto(s));
  EXPECT_TRUE(s.sErrorPAC.startsWith("El documento A15 sigue sin timbrar. Ya se había enviado al PAC PRODIGIA"))
      << s.sErrorPAC.toStdString();
  // Unless that PAC cannot be used as it is set up: it is asked once, no other PAC.
  llamadas.clear();
  EXPECT_FALSE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({{"PRODIGIA", {{"", false, "x", false, true}}}})));
  EXPECT_EQ(llamadas, QStringList{"PRODIGIA"});
  EXPECT_TRUE(TimbreIncierto(s));
  // Its answer with the stamp ends the retry.
  llamadas.clear();
  EXPECT_TRUE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({{"PRODIGIA", {{"200", true, ""}}}})));
  EXPECT_EQ(llamadas, QStringList{"PRODIGIA"});
  // Two PACs alternate: 1, 2, 1, 2.
  con->Ejecuta("DELETE FROM YOQ_MULTIPAC WHERE PAC = 'PRODIGIA'");
  llamadas.clear();
  SinEnvios();
  EXPECT_FALSE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({})));
  EXPECT_EQ(llamadas, (QStringList{"ATEB", "DFACTURE", "ATEB", "DFACTURE"}));
}

// A PAC that answered with a refusal did not stamp the document: its retry
// says it refused, with the PAC's code and text, and the uncertain wording
// stays for a post whose answer never came. Each row runs after the one above.
TEST_F(RotacionPacs, UnRechazoNoEsUnTimbreIncierto) {
  AgregaPac(1, "DFACTURE", 1, 1);
  AgregaPac(2, "PRODIGIA", 1, 2);
  const QString rechazo = "Problema: \r\nDocumento: A15\r\n Código: CFDI40108\r\n Mensaje: El TipoDeComprobante no es válido";
  const QString refusalText = "El PAC DFACTURE rechazó el documento A15 y no lo timbró. Corrija en el documento lo que "
                              "indica el PAC con su código y vuelva a timbrarlo.\r\n" + rechazo;
  struct Caso {
    const char* nombre;
    std::map<QString, std::vector<Resultado>> guion;
    QStringList llamadas;
    QString inicio;  // how the error text starts
    bool incierto;
  };
  const Caso casos[] = {
      {"primer envío rechazado", {{"DFACTURE", {{"200", false, rechazo}}}}, {"DFACTURE"}, rechazo, false},
      // Nothing is uncertain after a refusal: the rotation starts over.
      {"reintento rechazado", {{"DFACTURE", {{"200", false, rechazo}}}}, {"DFACTURE"}, refusalText, false},
      // Posted without an answer: the same PAC alone, up to four times.
      {"reintento sin respuesta",
       {{"DFACTURE", {{"", false, "sin respuesta", false, false, true}}}},
       {"DFACTURE", "DFACTURE", "DFACTURE", "DFACTURE"},
       "No se recibió una respuesta completa del PAC DFACTURE para el documento A15: el PAC pudo haber timbrado",
       true},
      // Only that PAC is asked again; its refusal says it did not stamp.
      {"tras el incierto, rechazo", {{"DFACTURE", {{"200", false, rechazo}}}}, {"DFACTURE"}, refusalText, false},
      {"sin respuesta otra vez", {{"DFACTURE", {{"", false, "x", false, false, true}}}},
       {"DFACTURE", "DFACTURE", "DFACTURE", "DFACTURE"},
       "No se recibió una respuesta completa del PAC DFACTURE", true},
      {"y de nuevo sin respuesta", {{"DFACTURE", {{"", false, "x", false, false, true}}}},
       {"DFACTURE", "DFACTURE", "DFACTURE", "DFACTURE"},
       "El documento A15 sigue sin timbrar. Ya se había enviado al PAC DFACTURE, que pudo haberlo timbrado", true},
  };
  SinEnvios();
  for (const auto& c : casos) {
    llamadas.clear();
    EXPECT_FALSE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados(c.guion))) << c.nombre;
    EXPECT_EQ(llamadas, c.llamadas) << c.nombre;
    EXPECT_TRUE(s.sErrorPAC.startsWith(c.inicio)) << c.nombre << ": " << s.sErrorPAC.toStdString();
    EXPECT_EQ(s.sErrorPAC.contains("pudo haber"), c.incierto) << c.nombre;
    EXPECT_EQ(TimbreIncierto(s), c.incierto) << c.nombre;
  }
}

TEST_F(RotacionPacs, RetencionesSiguenTrasUnRechazoYNoSeTimbranDosVeces) {
  AgregaPac(1, "PRODIGIA", 1, 1);
  AgregaPac(2, "DFACTURE", 1, 2);
  // A refusal with status 200 goes on to the next PAC.
  EXPECT_TRUE(TimbraRetencionMultiPac(
      s, "r.xml", "A", 15,
      Guionados({{"PRODIGIA", {{"200", false, "rechazo"}}}, {"DFACTURE", {{"200", true, ""}}}}, true)));
  EXPECT_EQ(llamadas, (QStringList{"PRODIGIA", "DFACTURE"}));
  // A stamp stored by an attempt that failed afterwards ends the dispatch.
  llamadas.clear();
  SinEnvios();
  EXPECT_TRUE(TimbraRetencionMultiPac(s, "r.xml", "A", 15,
                                      Guionados({{"PRODIGIA", {{"200", false, "Encode Error", true}}}}, true)));
  EXPECT_EQ(llamadas, QStringList{"PRODIGIA"});
  EXPECT_TRUE(s.bTimbradoRet);
  // All refuse: four attempts.
  llamadas.clear();
  SinEnvios();
  EXPECT_FALSE(TimbraRetencionMultiPac(s, "r.xml", "A", 15, Guionados({}, true)));
  EXPECT_EQ(llamadas.size(), 4);
  EXPECT_FALSE(s.bTimbradoRet);
  EXPECT_EQ(Columna("DATOS_RESPONSE", "ERRORTIMBRADO", "A", 15).toString(), "DFACTURE fallo");
}

TEST_F(RotacionPacs, EndpointDelPacODireccionPredeterminada) {
  AgregaPac(1, "PRODIGIA", 1, 1);
  AgregaPac(2, "ATEB", 1, 2);
  con->Inserta("PACS", {"PAC", "URLSOAP", "URLPOSTRET"}, {"PRODIGIA", "accion", "https://p/ret"});
  con->Inserta("PACS", {"PAC", "URLSOAP", "URLPOST"}, {"ATEB", "accion-ateb", "https://a/post"});
  TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({}));
  EXPECT_EQ(endpoints.mid(0, 2),
            (QStringList{"accion|https://prodigia.invalid/servicio/Timbrado4.0", "accion-ateb|https://a/post"}));
  endpoints.clear();
  SinEnvios();
  TimbraRetencionMultiPac(s, "f.xml", "A", 15, Guionados({}, true));
  EXPECT_EQ(endpoints.first(), "|https://p/ret");
}

// Each attempt posts at its own PAC's address only: a row without a post URL
// or no row at all takes the PAC's address of the installation settings, and a
// PAC that has none gets no address, not the previous attempt's.
TEST_F(RotacionPacs, CadaPacEnSuPropiaDireccion) {
  SinEnvios();
  AgregaPac(1, "DFACTURE", 1, 1);
  AgregaPac(2, "ATEB", 1, 2);
  AgregaPac(3, "PRODIGIA", 1, 3);
  con->Inserta("PACS", {"PAC", "URLSOAP"}, {"ATEB", "accion-ateb"});
  TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({}));
  EXPECT_EQ(endpoints.mid(0, 3), (QStringList{"|" + dfacture.Url("/WSTimbradoSOAP.svc"), "accion-ateb|",
                                              "|https://prodigia.invalid/servicio/Timbrado4.0"}));
}

TEST_F(RotacionPacs, ContadorDiarioDeTimbres) {
  RegistraConsumoTimbre(s);
  {
    Registros f = con->Consulta("SELECT RFC, FOLIOSCONSUMIDOS, FECHA, DONDE FROM YOQ_CONSUMOTIMBRADO");
    ASSERT_TRUE(f.Siguiente());
    EXPECT_EQ(f.Texto("RFC"), "EKU9003173C9");
    EXPECT_EQ(f.Entero("FOLIOSCONSUMIDOS"), 1);
    EXPECT_EQ(f.FechaHora("FECHA").time(), QTime(0, 0));
  }
  s.sNombrePC = "CAJA2";
  RegistraConsumoTimbre(s);
  RegistraConsumoTimbre(s);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM YOQ_CONSUMOTIMBRADO").toInt(), 1);
  EXPECT_EQ(con->Escalar("SELECT FOLIOSCONSUMIDOS FROM YOQ_CONSUMOTIMBRADO").toInt(), 3);
  EXPECT_EQ(con->Escalar("SELECT DONDE FROM YOQ_CONSUMOTIMBRADO").toString(), "CAJA2");
  // A failure of the counter is ignored.
  ASSERT_TRUE(con->BorraTabla("YOQ_CONSUMOTIMBRADO"));
  RegistraConsumoTimbre(s);
}

// A document that holds a stamp is never posted again, and a stamp with another
// UUID never replaces the stored one.
TEST_F(RotacionPacs, UnTimbreGuardadoNoSeReemplaza) {
  AgregaPac(1, "ATEB", 1, 1);
  AgregaPac(2, "DFACTURE", 1, 2);
  AlmacenPac::Timbre primero{"<tfd:TimbreFiscalDigital UUID=\"AAAA\"/>", "sello", "0001", "2024-01-01T00:00:00", "AAAA"};
  ASSERT_TRUE(AlmacenPac::GuardaTimbre(*con, "A", 15, primero, "EKU9003173C9", "CAJA1"));
  // The same stamp again is stored again (an answer "already stamped").
  EXPECT_TRUE(AlmacenPac::GuardaTimbre(*con, "A", 15, primero, "EKU9003173C9", "CAJA1"));
  AlmacenPac::Timbre otro{"<tfd:TimbreFiscalDigital UUID=\"BBBB\"/>", "otro", "0002", "2024-01-02T00:00:00", "BBBB"};
  EXPECT_FALSE(AlmacenPac::GuardaTimbre(*con, "A", 15, otro, "EKU9003173C9", "CAJA1"));
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "A", 15).toString(), "AAAA");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "SELLOSAT", "A", 15).toString(), "sello");

  // The dispatch posts nothing for a stamped document and reports it stamped.
  llamadas.clear();
  EXPECT_TRUE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, Guionados({})));
  EXPECT_TRUE(s.bTimbrado);
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_TRUE(TimbraRetencionMultiPac(s, "r.xml", "A", 15, Guionados({}, true)));
  EXPECT_TRUE(llamadas.isEmpty());

  // A stamp stored by someone else while a PAC was asked: the rotation stops
  // there, keeps that stamp and says that a different one was not stored.
  con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = NULL WHERE SERIE = 'A' AND FOLIO = 15");
  SinEnvios();
  AdaptadoresPac a = Guionados({});
  a.cfdi[kPacAteb] = [this](Sesion& ses, const QString&, const QString&, int, const QString&, const QString&) {
    llamadas << "ATEB";
    con->Ejecuta("UPDATE DATOSELECTRONICA SET UUID = 'AAAA' WHERE SERIE = 'A' AND FOLIO = 15");
    ses.sStatusHTTP = "200";
    ses.sErrorPAC = "Error al obtener los datos del timbre";
    return false;
  };
  llamadas.clear();
  EXPECT_TRUE(TimbraCFDIMultiPac(s, "f.xml", "A", 15, a));
  EXPECT_EQ(llamadas, QStringList{"ATEB"});
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", "A", 15).toString(), "AAAA");
  EXPECT_TRUE(s.sErrorPAC.contains("ya tenía su timbre (UUID AAAA)")) << s.sErrorPAC.toStdString();
}
