// A Carta Porte document through the issue commands: the check of its stored
// capture, the move inside the save's transaction, the clear after the issue
// and the undo after a preview.
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "capture/CapturaCartaPorte.h"
#include "capture/CartaPortePrueba.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFerroviarioCarro.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMaritimoContenedores.h"
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/EmisionPrueba.h"
#include "capture/emision/ChequeosDocumento.h"
#include "capture/emision/ComandosEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "cfdi/PacFalso.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// The Carta Porte form of a document of kind `tipo` with no lines of its own,
// loaded; the folio of its scratch rows is written to `folio`.
void CargaSinLineas(frmComplementoCartaPorte& f, const char* tipo, int& folio) {
  InstalaTransporteCartaPorte(f);
  f.TipoComprobante = QString::fromLatin1(tipo);
  f.fijaFolioTempCP = [&folio](int folioCP) { folio = folioCP; };
  f.lineasDocumento = [] { return std::vector<CapturaCartaPorte::LineaDocumento>{}; };
  f.Form_Load();
}

class EmisionCartaPorte : public EntornoEmision {
protected:
  // An invoice whose Carta Porte is captured through its form and sub-forms, as
  // a user does; `capturadas` are the rows that capture left in each scratch table.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
    TemporalesDe("ADMIN");
    frmComplementoCartaPorte f(e.sesion);
    InstalaTransporteCartaPorte(f);
    f.TipoComprobante = QStringLiteral("I");
    f.fijaFolioTempCP = [&](int folioCP) { folio = folioCP; };
    f.lineasDocumento = [this] {
      std::vector<CapturaCartaPorte::LineaDocumento> lineas;
      for (const LineaPartida& l : CapturaCP().partidas)
        lineas.push_back({l.descripcion, l.unidad, l.claveProdServ, l.claveUnidad, l.cantidad, l.importe});
      return lineas;
    };
    f.Form_Load();
    ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(f, e.sesion, e.mensajes));
    ASSERT_GT(folio, 0);
    capturadas = Cuentas("TEMP_", "", folio);
    EXPECT_EQ(capturadas.value(CapturaCartaPorte::Tablas().indexOf("CP2_UBICACIONES")), "2");
    e.mensajes.mensajes.clear();
  }
  // The invoice, its line the road freight service it bills.
  CapturaDocumento CapturaCP() {
    CapturaDocumento c = Captura();
    c.textos["txtComplementos"] = "CARTA PORTE";
    c.partidas[0].claveProdServ = "78101800";
    c.folioTempCP = folio;
    return c;
  }
  QStringList Cuentas(const QString& prefijo, const QString& serie, int f) {
    QStringList r;
    for (const QString& t : CapturaCartaPorte::Tablas())
      r << QString::number(e.con()
                               .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1%2 WHERE SERIE = ? AND FOLIO = ?").arg(prefijo, t),
                                        {serie, f})
                               .toInt());
    return r;
  }
  int folio = 0;
  QStringList capturadas;
};

TEST_F(EmisionCartaPorte, SinCapturaGuardadaNoSeEmite) {
  const struct {
    int folioTempCP;
    bool encabezado;  // Guardar wrote the capture's header row
    bool pasa;
  } casos[] = {{0, false, false}, {1, false, false}, {1, true, true}};
  for (const auto& c : casos) {
    e.con().Ejecuta("DELETE FROM TEMP_CP2_CARTAPORTE");
    if (c.encabezado) EntornoCartaPorte::Fila(e.con(), "TEMP_CP2_CARTAPORTE", "ADMIN", "", folio);
    CapturaDocumento captura = CapturaCP();
    captura.folioTempCP = c.folioTempCP;
    e.mensajes.mensajes.clear();
    EstadoCampos estado;
    QString serie;
    EXPECT_EQ(ChequeaCaptura(e.sesion, captura, false, ganchos, serie, estado), c.pasa) << c.folioTempCP;
    if (!c.pasa)
      EXPECT_EQ(e.mensajes.Textos(),
                QStringList{QString::fromUtf8(
                    "Capture el Complemento Carta Porte y dé click en Guardar antes de generar el documento")});
  }
}

// A capture still in a version the SAT no longer accepts (saved before 3.1, or
// copied from a 2.0 document) is refused at "Generar Documento" before anything
// is kept, with the way to save it in 3.1; saved again by the form, it is issued.
TEST_F(EmisionCartaPorte, CapturaDeVersionAnteriorNoSeEmite) {
  for (const char* version : {"2.0", "3.0"}) {
    SCOPED_TRACE(version);
    e.con().Ejecuta("UPDATE TEMP_CP2_CARTAPORTE SET VERSION = ? WHERE FOLIO = ?", {QString::fromLatin1(version), folio});
    CapturaDocumento c = CapturaCP();
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).chequeado);
    EXPECT_EQ(e.mensajes.Textos(),
              QStringList{QStringLiteral("El Complemento Carta Porte capturado es de la versión %1, que el SAT ya no "
                                         "acepta: ábralo, revise sus datos y dé click en Guardar para guardarlo en la "
                                         "versión 3.1 antes de generar el documento")
                              .arg(QLatin1String(version))});
    EXPECT_EQ(Cuenta("FACTURAS"), 0);
    EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);
  }
  e.con().Ejecuta("UPDATE TEMP_CP2_CARTAPORTE SET VERSION = '3.1' WHERE FOLIO = ?", {folio});
  CapturaDocumento c = CapturaCP();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(r.guardado.folio, 1);
}

TEST_F(EmisionCartaPorte, LaGuardaMueveDentroDeSuTransaccion) {
  // A failure in the middle of the Carta Porte copy undoes the whole document.
  e.con().FijaObservador([](const QString& sql) {
    if (sql.startsWith(QLatin1String("INSERT INTO CP2_UBICACIONES"))) throw ErrorBD{"falla inyectada", "99"};
  });
  CapturaDocumento c = CapturaCP();
  EXPECT_FALSE(GuardaDocumento(e.sesion, c, "A", ganchos).guardado);
  e.con().FijaObservador({});
  EXPECT_EQ(Cuenta("FACTURAS"), 0);
  EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);
  EXPECT_EQ(Cuentas("", "A", 1), EntornoCartaPorte::Repite("0"));
  // The next attempt takes the same capture.
  CapturaDocumento otra = CapturaCP();
  const ResultadoGuardado r = GuardaDocumento(e.sesion, otra, "A", ganchos);
  ASSERT_TRUE(r.guardado);
  EXPECT_EQ(Cuentas("", "A", r.folio), capturadas);
  EXPECT_EQ(e.con().Escalar("SELECT COMPLEMENTO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {r.folio}).toString(),
            "CPorte3.1");
}

TEST_F(EmisionCartaPorte, EmitirLimpiaYVistaPreviaDeshace) {
  // Preview: the capture goes back under its temporary key, the final rows go.
  CapturaDocumento p = CapturaCP();
  EstadoCampos estado;
  const ResultadoComando vista = VistaPreviaDocumento(e.sesion, p, ganchos, estado);
  ASSERT_TRUE(vista.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);
  EXPECT_EQ(Cuentas("", "A", vista.guardado.folio), EntornoCartaPorte::Repite("0"));

  // Issue: the moved rows are cleared, the final rows stay, the folio is freed.
  CapturaDocumento c = CapturaCP();
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Cuentas("TEMP_", "", folio), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(Cuentas("TEMP_", "A", r.guardado.folio), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(Cuentas("", "A", r.guardado.folio), capturadas);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'TEMP_CP2_CARTAPORTE'").toInt(), 0);
}

// A capture whose value the Carta Porte schema refuses (an operator's RFC of ten
// characters) is refused at "Generar Documento" before anything is kept: no
// document row, no Carta Porte row, the capture as it was; corrected, the
// document takes the first folio.
TEST_F(EmisionCartaPorte, LoQueElEsquemaRechazaNoGastaFolio) {
  e.con().Ejecuta("UPDATE TEMP_CP2_FT_TIPOSFIGURA SET RFCFIGURA = 'EKU9003173' WHERE FOLIO = ?", {folio});
  CapturaDocumento c = CapturaCP();
  EstadoCampos estado;
  EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).guardado.guardado);
  const QString textos = e.mensajes.Textos().join("|");
  EXPECT_TRUE(textos.contains("TiposFigura") && textos.contains("RFCFigura")) << textos.toStdString();
  EXPECT_EQ(Cuenta("FACTURAS"), 0);
  EXPECT_EQ(Cuenta("DATOSELECTRONICA"), 0);
  EXPECT_EQ(Cuentas("", "A", 1), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);

  e.con().Ejecuta("UPDATE TEMP_CP2_FT_TIPOSFIGURA SET RFCFIGURA = 'EKU9003173C9' WHERE FOLIO = ?", {folio});
  CapturaDocumento otra = CapturaCP();
  const ResultadoComando r = GeneraDocumento(e.sesion, otra, ganchos, estado);
  ASSERT_TRUE(r.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(r.guardado.folio, 1);
  EXPECT_EQ(Cuentas("", "A", 1), capturadas);
}

// What the SAT refuses in a Carta Porte capture is refused at the issue with one
// box naming each broken rule by its code: no folio is spent, nothing is stored,
// the capture stays for the person to mend; mended, the issue takes folio 1.
TEST_F(EmisionCartaPorte, LoQueElSatRechazaNoGastaFolio) {
  const QString si = QStringLiteral("Sí");
  const struct {
    const char* caso;
    const char* cambia;
    const char* deshace;
    QVariant valor;
    QStringList codigos;
  } casos[] = {
      {"autotransporte sin operador", "UPDATE TEMP_CP2_FT_TIPOSFIGURA SET TIPOFIGURA = '04', NUMLICENCIA = ? WHERE FOLIO = ?",
       "UPDATE TEMP_CP2_FT_TIPOSFIGURA SET TIPOFIGURA = '01', NUMLICENCIA = 'LIC-0001' WHERE FOLIO = ?", QString(),
       {"CP194"}},
      {"municipio de otro estado en la Ciudad de México",
       "UPDATE TEMP_CP2_U_UBICACIONESDOMICILIO SET MUNICIPIO = ? WHERE ESTADO = 'CMX' AND FOLIO = ?",
       "UPDATE TEMP_CP2_U_UBICACIONESDOMICILIO SET MUNICIPIO = '015' WHERE ESTADO = 'CMX' AND FOLIO = ?",
       QStringLiteral("039"), {"CP145", "CP147"}},
      {"transporte internacional sin país, entrada ni vía", "UPDATE TEMP_CP2_CARTAPORTE SET TRANSPINTERNAC = ? WHERE FOLIO = ?",
       "UPDATE TEMP_CP2_CARTAPORTE SET TRANSPINTERNAC = 'No' WHERE FOLIO = ?", si, {"CP116", "CP119", "CP121", "CP123", "CP170"}},
      {"clave siempre peligrosa declarada no peligrosa",
       "UPDATE TEMP_CP2_M_MERCANCIA SET BIENESTRANSP = '12352104', MATERIALPELIGROSO = ? WHERE PARTIDAMERCANCIA = 2 AND "
       "FOLIO = ?",
       "UPDATE TEMP_CP2_M_MERCANCIA SET BIENESTRANSP = '10101501', MATERIALPELIGROSO = NULL WHERE PARTIDAMERCANCIA = 2 "
       "AND FOLIO = ?",
       QStringLiteral("No"), {"CP155"}},
  };
  // The mark of 12352104 (ethyl alcohol) the Carta Porte tests use.
  if (e.con().Escalar("SELECT COUNT(*) FROM CAT_CLAVEPRODSERVCP_CP WHERE C_PRODUCTO = '12352104'").toInt() == 0)
    e.con().Inserta("CAT_CLAVEPRODSERVCP_CP", {"C_PRODUCTO"}, {QStringLiteral("12352104")});
  e.con().Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '1' WHERE C_PRODUCTO = '12352104'");
  static const QRegularExpression codigo(QStringLiteral("• (CP\\d{3}): "));
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    e.con().Ejecuta(QString::fromUtf8(k.cambia), {k.valor, folio});
    e.mensajes.mensajes.clear();
    CapturaDocumento c = CapturaCP();
    EstadoCampos estado;
    EXPECT_FALSE(GeneraDocumento(e.sesion, c, ganchos, estado).guardado.guardado);
    const QStringList textos = e.mensajes.Textos();
    ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
    QStringList codigos;
    for (auto m = codigo.globalMatch(textos.front()); m.hasNext();) codigos << m.next().captured(1);
    codigos.removeDuplicates();
    EXPECT_EQ(codigos, k.codigos) << textos.front().toStdString();
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("El SAT rechazaría"))) << textos.front().toStdString();
    EXPECT_EQ(Cuenta("FACTURAS"), 0);
    EXPECT_EQ(Cuenta("DATOSELECTRONICA"), 0);
    EXPECT_EQ(Cuentas("", "A", 1), EntornoCartaPorte::Repite("0"));
    EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);
    e.con().Ejecuta(QString::fromUtf8(k.deshace), {folio});
  }
  CapturaDocumento mendada = CapturaCP();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, mendada, ganchos, estado);
  ASSERT_TRUE(r.guardado.guardado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(r.guardado.folio, 1);
}


// An invoice billing rail freight, its Carta Porte captured through the forms: a
// service of plain carriages (TS01) with one car of 20.5 net tonnes between two
// Mexican rail stations of c_Estaciones, no transport figure (the railway is the
// issuer's). Issued, the fake PAC stamps it: the document passes the SAT's schemas
// and rules, its PesoNetoTotal the car's tonnes and its PesoBrutoTotal the goods'
// kilograms.
class EmisionFerroviaria : public EntornoEmision {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
    TemporalesDe("ADMIN");
    ganchos.timbra = nullptr;
    pac.ConfiguraDfacture(e.sesion);
  }

  // The complement's "Guardar", then the invoice billing its freight issued with it and stamped by the fake PAC
  // (folio A 1, valid against the SAT's schemas), its XML holding each of `esperados`. None of these
  // captures names a figure (the carrier is the issuer), and the XML carries none.
  void GuardaYEmite(frmComplementoCartaPorte& f, const int& folio, const char* artefacto,
                    std::initializer_list<const char*> esperados) {
    e.mensajes.mensajes.clear();
    f.cmdGuardar->click();
    ASSERT_TRUE(f.Guardada()) << e.mensajes.Textos().join("|").toStdString();
    ASSERT_GT(folio, 0);
    CapturaDocumento c = Captura();
    c.textos["txtComplementos"] = "CARTA PORTE";
    c.partidas[0].claveProdServ = "78101800";
    c.folioTempCP = folio;
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
    EXPECT_EQ(r.guardado.folio, 1);
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A1.xml");
    GuardaArtefacto(archivo, QString::fromLatin1(artefacto));
    RevisaArchivoTimbrado(e.con(), QStringLiteral("A"), 1, archivo, pac);
    const QString xml = QString::fromUtf8(LeeArchivo(archivo));
    for (const char* p : esperados) EXPECT_TRUE(xml.contains(QString::fromUtf8(p))) << p << "\n" << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("FiguraTransporte"))) << xml.toStdString();
  }
  PacFalso pac;
};

TEST_F(EmisionFerroviaria, LaFormaEmiteUnaCartaPorteFerroviariaQueElPacTimbra) {
  using CapturaCartaPorte::ListaCP;
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "I", folio);
  f.CmbTrasporteInternacional->setCurrentIndex(1);
  f.OptTrasporteFerroviario->click();
  SeleccionaItemPorClaveEspacio(*f.CmbTipoDeServicio, QStringLiteral("TS01"));
  SeleccionaItemPorClaveEspacio(*f.CmbTipoDeTrafico, QStringLiteral("TT01"));
  {
    // The car's dialog as "Agregar" of the cars' list opens it.
    frmComplementoCartaPorteFerroviarioCarro carro(e.sesion, &f);
    carro.alGuardar = [&] { f.LLenarGridCarroFerroviario(); };
    carro.FOLIOCP = f.FOLIOCP;
    carro.Form_Load();
    SeleccionaItemPorClaveEspacio(*carro.CmbTipoCarro, QStringLiteral("TC01"));
    carro.TxtMatriculaCarro->setText(QStringLiteral("CARRO1"));
    carro.TxtGuiaCarro->setText(QStringLiteral("GUIA-1"));
    carro.TxtToneladasNetasCarro->setValor(Decimal::De("20.5"));
    carro.cmdAgregar_Click();
    ASSERT_EQ(f.Grid(ListaCP::CarroFerroviario)->rowCount(), 1) << e.mensajes.Textos().join("|").toStdString();
  }
  e.mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(e.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
  const struct {
    int tipo;
    const char* id;
    const char* rfc;
    const char* distancia;
    const char* estacion;
    const char* tipoEstacion;
    const char* estado;
    const char* cp;
    const char* municipio;
  } ubicaciones[] = {{0, "OR000001", "EKU9003173C9", "0", "Q0736", "01", "JAL", "44100", "039"},
                     {1, "DE000001", "MCI7306249Y1", "250.5", "SC283", "03", "CMX", "06600", "015"}};
  for (const auto& u : ubicaciones)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteUbicacion>(
        f, e.sesion, ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& d) {
          d.cbTipoUbicacion->setCurrentIndex(u.tipo);
          d.txtIDUbicaciones->setText(QString::fromLatin1(u.id));
          d.TxtRFCRemitenteDestinatarios->setText(QString::fromLatin1(u.rfc));
          d.txtDistanciaRecorrida->setValor(Decimal::De(QString::fromLatin1(u.distancia)));
          d.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1 + u.tipo));
          d.CmbNumEstacion->setEditText(QString::fromLatin1(u.estacion));
          SeleccionaItemPorClaveEspacio(*d.CmbTipoEstacion, QString::fromLatin1(u.tipoEstacion));
          capturacp::Domicilio(*d.FrameDomicilio, u.estado, u.cp, u.municipio);
          d.cmdAgregar->click();
          EXPECT_TRUE(d.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  for (int i = 1; i <= 2; ++i)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteMercancia>(
        f, e.sesion, ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
          m.CmbBienesTransp->setEditText(i == 1 ? QStringLiteral("10101500") : QStringLiteral("10101501"));
          m.txtDescripcion->setText(QStringLiteral("GANADO EN PIE LOTE %1").arg(i));
          m.txtCantidad->setValor(Decimal(i));
          m.CmbClaveUnidad->setEditText(QStringLiteral("KGM"));
          m.txtPesoEnKg->setValor(Decimal(12 * i));
          m.cmdAgregar->click();
          EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));
  EXPECT_EQ(f.TxtPesoNetoTotalMercancias->Valor(), Decimal::De("20.5"));
  EXPECT_EQ(f.TxtPesoBrutoTotalMercancias->Valor(), Decimal(36));
  ASSERT_NO_FATAL_FAILURE(GuardaYEmite(
      f, folio, "cartaporte-ferroviaria.xml",
      {"PesoBrutoTotal=\"36.000\"", "PesoNetoTotal=\"20.500\"", "ToneladasNetasCarro=\"20.500\"",
       "NumEstacion=\"Q0736\" NombreEstacion=\"SANTO NINO\"", "TipoDeServicio=\"TS01\"",
       // Each station, origin and final destination, with the address captured for it.
       "Estado=\"JAL\" Pais=\"MEX\" CodigoPostal=\"44100\"", "Estado=\"CMX\" Pais=\"MEX\" CodigoPostal=\"06600\""}));
}

// A transfer of pallets (24112700, a key CP177 names) on a national road transport,
// its Carta Porte captured through the forms. Without an identification guide the
// issue is refused with one box naming CP177: no folio, nothing stored, the capture
// kept; the guide added on the goods' "Guías de Identificación" tab, the fake PAC
// stamps it and the document passes the SAT's schemas and rules.
class EmisionTrasladoEstibas : public EntornoEmision {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
    TemporalesDe("ADMIN");
    ganchos.timbra = nullptr;
    pac.ConfiguraDfacture(e.sesion);
    // The company's fiscal postal code: the receiver's of its transfers with Carta Porte.
    e.con().Ejecuta("UPDATE VARSIS SET CP = '86000'");
  }
  CapturaDocumento Traslado(int folioCP) {
    CapturaDocumento c = Captura(QStringLiteral("Traslado"));
    c.textos["txtSerie"] = "TR";
    c.textos["txtTipoDeComprobante"] = "T - Traslado";
    // A transfer with Carta Porte goes to the issuer itself, with no currency and no
    // tax effects (CP103, CP107, CP111).
    const std::pair<const char*, const char*> traslado[] = {
        {"txtRFC", "EKU9003173C9"}, {"txtNombreCliente", "ESCUELA KEMPER URGATE"},
        {"txtRegimenFiscalReceptor", "601 - General de Ley Personas Morales"}, {"txtCodigoPostal", "86000"},
        {"txtUsoCFDI", "S01 - Sin efectos fiscales."},
        {"txtMoneda", "XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"}};
    for (const auto& [control, texto] : traslado) c.textos[QString::fromLatin1(control)] = QString::fromUtf8(texto);
    c.textos["txtComplementos"] = "CARTA PORTE";
    c.partidas[0].claveProdServ = "24112700";
    c.partidas[0].descripcion = QStringLiteral("TARIMAS DE MADERA");
    c.folioTempCP = folioCP;
    return c;
  }
  QStringList Cuentas(const QString& prefijo, const QString& serie, int f) {
    QStringList r;
    for (const QString& t : CapturaCartaPorte::Tablas())
      r << QString::number(e.con()
                               .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1%2 WHERE SERIE = ? AND FOLIO = ?").arg(prefijo, t),
                                        {serie, f})
                               .toInt());
    return r;
  }
  PacFalso pac;
};

TEST_F(EmisionTrasladoEstibas, SinGuiaSeRechazaConCP177YConGuiaSeTimbra) {
  using CapturaCartaPorte::ListaCP;
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "T", folio);
  // National road transport: the goods form offers the guides all the same.
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(
      f, e.sesion, e.mensajes, false,
      [](frmComplementoCartaPorteMercancia& m, int) { EXPECT_TRUE(m.SSTMercancias->isTabVisible(2)); }));
  ASSERT_GT(folio, 0);
  EXPECT_EQ(f.CmbTrasporteInternacional->currentText(), QStringLiteral("No"));
  const QStringList capturadas = Cuentas("TEMP_", "", folio);

  CapturaDocumento sin = Traslado(folio);
  EstadoCampos estado;
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(GeneraDocumento(e.sesion, sin, ganchos, estado).guardado.guardado);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  static const QRegularExpression codigo(QStringLiteral("• (CP\\d{3}): "));
  QStringList codigos;
  for (auto m = codigo.globalMatch(textos.front()); m.hasNext();) codigos << m.next().captured(1);
  codigos.removeDuplicates();
  EXPECT_EQ(codigos, QStringList{"CP177"}) << textos.front().toStdString();
  EXPECT_EQ(Cuenta("TRASLADOS", "TR"), 0);
  EXPECT_EQ(Cuenta("DATOSELECTRONICA", "TR"), 0);
  EXPECT_EQ(Cuentas("", "TR", 1), EntornoCartaPorte::Repite("0"));
  EXPECT_EQ(Cuentas("TEMP_", "", folio), capturadas);

  // The guide, typed into the first goods' tab and added with its button.
  ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteMercancia>(
      f, e.sesion, ListaCP::Mercancias, 1, [&](frmComplementoCartaPorteMercancia& m) {
        ASSERT_TRUE(m.SSTMercancias->isTabVisible(2));
        m.SSTMercancias->setCurrentIndex(2);
        m.txtNumGuia->setText(QStringLiteral("GUIA-EST-0001"));
        m.txtDescripGuia->setText(QStringLiteral("TARIMAS DE MADERA"));
        m.txtPesoGuiaIdentificacion->setValor(Decimal(12));
        m.BotonAgregar(frmComplementoCartaPorteMercancia::Hija::Guias)->click();
        EXPECT_EQ(m.GridGuiasIdentificacion->rowCount(), 1) << e.mensajes.Textos().join("|").toStdString();
        m.cmdAgregar->click();
        EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join("|").toStdString();
      }));
  e.mensajes.mensajes.clear();
  f.cmdGuardar->click();
  ASSERT_TRUE(f.Guardada()) << e.mensajes.Textos().join("|").toStdString();

  CapturaDocumento con = Traslado(folio);
  e.mensajes.mensajes.clear();
  const ResultadoComando r = GeneraDocumento(e.sesion, con, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  EXPECT_EQ(r.guardado.folio, 1);
  const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/TR1.xml");
  GuardaArtefacto(archivo, QStringLiteral("cartaporte-traslado-estibas.xml"));
  RevisaArchivoTimbrado(e.con(), QStringLiteral("TR"), 1, archivo, pac);
  const QString xml = QString::fromUtf8(LeeArchivo(archivo));
  for (const char* p : {"TipoDeComprobante=\"T\"", "ClaveProdServ=\"24112700\"", "TranspInternac=\"No\"",
                        "<cartaporte31:GuiasIdentificacion NumeroGuiaIdentificacion=\"GUIA-EST-0001\""})
    EXPECT_TRUE(xml.contains(QString::fromUtf8(p))) << p << "\n" << xml.toStdString();
}

// Transfers by road whose goods' tariff fraction is left to the person, as the SAT
// leaves it: an international one (an export) without any fraction, and a national
// one with the fraction typed on its goods, and the folio of a related foreign-trade
// invoice, which the SAT takes on a national move too. Both are stamped by the fake
// PAC, and what was typed is in the stored goods and the stamped XML as typed.
TEST_F(EmisionTrasladoEstibas, LaFraccionArancelariaEsOpcionalYLaTecleadaSeQueda) {
  const QString fraccion = QStringLiteral("0101210100");
  const struct {
    const char* caso;
    bool internacional;
    bool conFraccion;
    std::vector<const char*> esperados;
  } casos[] = {
      {"exportación sin fracción", true, false,
       {"TranspInternac=\"Sí\"", "EntradaSalidaMerc=\"Salida\"", "RegimenAduanero=\"EXD\"", "TipoMateria=\"01\""}},
      {"traslado nacional con fracción", false, true,
       {"TranspInternac=\"No\"", "FraccionArancelaria=\"0101210100\"",
        "UUIDComercioExt=\"6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B\""}},
  };
  int emitidos = 0;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    int folio = 0;
    frmComplementoCartaPorte f(e.sesion);
    CargaSinLineas(f, "T", folio);
    ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(
        f, e.sesion, e.mensajes, false,
        [&](frmComplementoCartaPorteMercancia& m, int) {
          if (k.internacional) SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, QStringLiteral("01"));
          if (k.conFraccion) m.CmbFraccionArancelaria->setEditText(fraccion);
          if (!k.internacional) m.TxtUUIDComercioExterior->setText(QStringLiteral("6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
        },
        [&](frmComplementoCartaPorte& c) {
          if (!k.internacional) return;
          c.CmbTrasporteInternacional->setCurrentIndex(0);
          c.CmbEntradaOSalidaMercancia->setCurrentIndex(2);
          SeleccionaItemPorClaveEspacio(*c.CmbViaEntradaOSalida, QStringLiteral("01"));
          SeleccionaItemPorClaveEspacio(*c.cmbPaisOrigenDestino, QStringLiteral("USA"));
          SeleccionaItemPorClaveEspacio(*c.CmbRegimenAduanero, QStringLiteral("EXD"));
          c.Regimenes->CmdAgregarRegimen->click();
        }));
    ASSERT_GT(folio, 0);
    EXPECT_EQ(e.con()
                  .Escalar("SELECT COUNT(*) FROM TEMP_CP2_M_MERCANCIA WHERE FOLIO = ? AND FRACCIONARANCELARIA = ?",
                           {folio, fraccion})
                  .toInt(),
              k.conFraccion ? 2 : 0);
    CapturaDocumento c = Traslado(folio);
    c.partidas[0].claveProdServ = "10101500";
    c.partidas[0].descripcion = QStringLiteral("GANADO EN PIE");
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
    EXPECT_EQ(r.guardado.folio, ++emitidos);
    EXPECT_EQ(e.con()
                  .Escalar("SELECT COUNT(*) FROM CP2_M_MERCANCIA WHERE SERIE = 'TR' AND FOLIO = ? AND "
                           "FRACCIONARANCELARIA = ?",
                           {emitidos, fraccion})
                  .toInt(),
              k.conFraccion ? 2 : 0);
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/TR%1.xml").arg(emitidos);
    GuardaArtefacto(archivo, QStringLiteral("cartaporte-traslado-fraccion-%1.xml").arg(emitidos));
    RevisaArchivoTimbrado(e.con(), QStringLiteral("TR"), emitidos, archivo, pac);
    const QString xml = QString::fromUtf8(LeeArchivo(archivo));
    for (const char* p : k.esperados) EXPECT_TRUE(xml.contains(QString::fromUtf8(p))) << p << "\n" << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("FraccionArancelaria=")), k.conFraccion ? 2 : 0) << xml.toStdString();
  }
}

// An invoice billing sea freight, its Carta Porte captured through the forms: a
// Mexican vessel between two ports of c_Estaciones, one container, two goods each
// with its detail, no transport figure. Issued, the fake PAC stamps it: PesoBrutoTotal is the details'
// PesoBruto (not the goods' PesoEnKg) and PesoNetoTotal their PesoNeto.
TEST_F(EmisionFerroviaria, LaFormaEmiteUnaCartaPorteMaritimaQueElPacTimbra) {
  using CapturaCartaPorte::ListaCP;
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "I", folio);
  f.CmbTrasporteInternacional->setCurrentIndex(1);
  f.OptTrasporteMaritimo->click();
  const std::pair<const char*, const char*> maritimo[] = {
      {"CmbPermisoSCTMaritimo", "TPTM01"}, {"TxtNumeroPermisoSCTMaritimo", "PERM-77"},
      {"TxtNombreAseguradoraMaritimo", "SEGUROS DEL MAR"}, {"TxtNumPolizaSeguroMaritimo", "P-100"},
      {"CmbTipoEmbarcacionMaritimo", "B02"}, {"TxtMatriculaMaritimo", "ABC1234"}, {"TxtNumeroOMIMaritimo", "IMO1234567"},
      {"TxtAñoEmbarcacionMaritimo", "2015"}, {"TxtNombreEmbarcacionMaritimo", "LA ESPERANZA"},
      {"CmbNacionalidadEmbarcacionMaritimo", "MEX"}, {"TxtUnidadesArqueoBrutoMaritimo", "1234.5"},
      {"CmbTipoCargaMaritimo", "CGC"}, {"TxtLineaNavieraMaritimo", "NAVIERA SUR"},
      {"TxtNombreAgenteNaviero", "AGENCIA NAVIERA"}, {"CmbNumAutorizacionNavieroMaritimo", "SCT418/020/2016"},
      {"TxtNumViajeMaritimo", "V-9"}, {"TxtNumConocEmbarque", "CE-1"}};
  for (const auto& [n, v] : maritimo) ASSERT_NO_FATAL_FAILURE(capturacp::Pone(f, n, QString::fromUtf8(v)));
  {
    // The container's dialog as "Agregar" of the containers' list opens it.
    frmComplementoCartaPorteMaritimoContenedores contenedor(e.sesion, &f);
    contenedor.alGuardar = [&] { f.LLenarGridContenedoresMaritimo(); };
    contenedor.FOLIOCP = f.FOLIOCP;
    contenedor.Form_Load();
    SeleccionaItemPorClaveEspacio(*contenedor.CmbTipoContenedor, QStringLiteral("CM002"));
    contenedor.TxtMatriculaContenedor->setText(QStringLiteral("ABCU1234567"));
    contenedor.TxtNumPrecinto->setText(QStringLiteral("PRE-1"));
    contenedor.cmdAgregar->click();
    ASSERT_EQ(f.Grid(ListaCP::ContenedoresMaritimo)->rowCount(), 1) << e.mensajes.Textos().join("|").toStdString();
  }
  e.mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(e.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
  const struct {
    int tipo;
    const char* id;
    const char* rfc;
    const char* puerto;
    const char* tipoEstacion;
    const char* estado;
    const char* cp;
    const char* municipio;
  } ubicaciones[] = {{0, "OR000001", "EKU9003173C9", "PM001", "01", "JAL", "44100", "039"},
                     {1, "DE000001", "MCI7306249Y1", "PM002", "03", "CMX", "06600", "015"}};
  for (const auto& u : ubicaciones)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteUbicacion>(
        f, e.sesion, ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& d) {
          d.cbTipoUbicacion->setCurrentIndex(u.tipo);
          d.txtIDUbicaciones->setText(QString::fromLatin1(u.id));
          d.TxtRFCRemitenteDestinatarios->setText(QString::fromLatin1(u.rfc));
          // By sea no distance is typed (CP141 refuses one).
          EXPECT_FALSE(d.txtDistanciaRecorrida->isEnabled());
          d.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1 + u.tipo));
          d.CmbNumEstacion->setEditText(QString::fromLatin1(u.puerto));
          SeleccionaItemPorClaveEspacio(*d.CmbTipoEstacion, QString::fromLatin1(u.tipoEstacion));
          SeleccionaItemPorTexto(*d.CmbNavegacionTrafico, QStringLiteral("Cabotaje"));
          capturacp::Domicilio(*d.FrameDomicilio, u.estado, u.cp, u.municipio);
          d.cmdAgregar->click();
          EXPECT_TRUE(d.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  // Each good's detail: its gross weight (the goods and their packing) apart from its
  // PesoEnKg, so that a total of the wrong column shows.
  const struct {
    const char *clave, *kg, *bruto, *neto, *tara;
  } bienes[] = {{"10101500", "12", "130.5", "120", "10.5"}, {"10101501", "24", "260", "240", "20"}};
  for (int i = 0; i < 2; ++i)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteMercancia>(
        f, e.sesion, ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
          const auto& b = bienes[i];
          m.CmbBienesTransp->setEditText(QString::fromLatin1(b.clave));
          m.txtDescripcion->setText(QStringLiteral("GANADO EN PIE LOTE %1").arg(i + 1));
          m.txtCantidad->setValor(Decimal(i + 1));
          m.CmbClaveUnidad->setEditText(QStringLiteral("KGM"));
          m.txtPesoEnKg->setValor(Decimal::De(QString::fromLatin1(b.kg)));
          ASSERT_TRUE(m.SSTMercancias->isTabVisible(4));
          m.SSTMercancias->setCurrentIndex(4);
          m.CmbUnidadPeso->setEditText(QStringLiteral("KGM"));
          m.TxtPesoBruto->setValor(Decimal::De(QString::fromLatin1(b.bruto)));
          m.TxtPesoNeto->setValor(Decimal::De(QString::fromLatin1(b.neto)));
          m.TxtPesoTara->setValor(Decimal::De(QString::fromLatin1(b.tara)));
          m.cmdAgregar->click();
          EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));
  EXPECT_EQ(f.TxtPesoBrutoTotalMercancias->Valor(), Decimal::De("390.5"));
  EXPECT_EQ(f.TxtPesoNetoTotalMercancias->Valor(), Decimal(360));
  ASSERT_NO_FATAL_FAILURE(GuardaYEmite(
      f, folio, "cartaporte-maritima.xml",
      {"PesoBrutoTotal=\"390.500\"", "PesoNetoTotal=\"360.000\"", "PesoBruto=\"130.500\"",
       "NumEstacion=\"PM001\" NombreEstacion=\"Rosarito\"", "<cartaporte31:TransporteMaritimo",
       "Estado=\"JAL\" Pais=\"MEX\" CodigoPostal=\"44100\"", "Estado=\"CMX\" Pais=\"MEX\" CodigoPostal=\"06600\""}));
}

// An invoice billing air freight, its Carta Porte captured through the forms: the
// airline is the issuer, so no transport figure, and the issuer its shipper; two Mexican airports of
// c_Estaciones, goods with their value. The times are typed over what the box
// held: the origin's 18:30:15, once stored, retyped "09:00", and the destination's
// "7" typed over 18:30:15; both are sealed as typed. Issued, the fake PAC stamps it.
TEST_F(EmisionFerroviaria, LaFormaEmiteUnaCartaPorteAereaSinFiguraQueElPacTimbra) {
  using CapturaCartaPorte::ListaCP;
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "I", folio);
  f.CmbTrasporteInternacional->setCurrentIndex(1);
  f.OptTrasporteAereo->click();
  const std::pair<const char*, const char*> aereo[] = {
      {"CmbPermisoSCTAereo", "TPTA01"}, {"TxtNumeroPermisoSCTAereo", "PERM-AER"}, {"TxtMatriculaAereonaveAereo", "XA-ABC"},
      {"TxtNumeroGuiaAereo", "123456789012"}, {"CmbCodigoTransportistaAereo", "CA001"}};
  for (const auto& [n, v] : aereo) ASSERT_NO_FATAL_FAILURE(capturacp::Pone(f, n, QString::fromUtf8(v)));
  // The shipper is asked for; the issuer ships its own goods.
  e.mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(e.mensajes.Textos(),
            QStringList{"Ha ocurrido un error: Debe ingresar el valor para RFC Embarcador o, si el embarcador es "
                        "extranjero, para Num Reg Id Trib Embarcador de Transporte Aéreo"});
  ASSERT_NO_FATAL_FAILURE(capturacp::Pone(f, "TxtRFCEmbarcador", QStringLiteral("EKU9003173C9")));
  e.mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(e.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});
  const struct {
    int tipo;
    int partida;  // 0 adds the location, 1 opens the stored origin again
    const char* id;
    const char* rfc;
    const char* aeropuerto;
    const char* tipoEstacion;
    const char* estado;
    const char* cp;
    const char* municipio;
    const char* antes;  // typed and left in the box first (empty: none)
    const char* hora;   // then typed over it
  } ubicaciones[] = {{0, 0, "OR000001", "EKU9003173C9", "EA0440", "01", "JAL", "44100", "039", "", "18:30:15"},
                     {0, 1, "OR000001", "EKU9003173C9", "EA0440", "01", "JAL", "44100", "039", "", "09:00"},
                     {1, 0, "DE000001", "MCI7306249Y1", "EA0426", "03", "CMX", "06600", "015", "18:30:15", "7"}};
  for (const auto& u : ubicaciones)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteUbicacion>(
        f, e.sesion, ListaCP::Ubicaciones, u.partida, [&](frmComplementoCartaPorteUbicacion& d) {
          QLineEdit* hora = d.TxtHoraSalidaLlegada->findChild<QLineEdit*>();
          EXPECT_FALSE(d.txtDistanciaRecorrida->isEnabled());
          if (u.partida == 0) {
            d.cbTipoUbicacion->setCurrentIndex(u.tipo);
            d.txtIDUbicaciones->setText(QString::fromLatin1(u.id));
            d.TxtRFCRemitenteDestinatarios->setText(QString::fromLatin1(u.rfc));
            d.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1 + u.tipo));
            d.CmbNumEstacion->setEditText(QString::fromLatin1(u.aeropuerto));
            SeleccionaItemPorClaveEspacio(*d.CmbTipoEstacion, QString::fromLatin1(u.tipoEstacion));
            capturacp::Domicilio(*d.FrameDomicilio, u.estado, u.cp, u.municipio);
          } else {
            EXPECT_EQ(d.TxtHoraSalidaLlegada->time(), QTime(18, 30, 15));
          }
          if (*u.antes) {
            ClicYEscribe(hora, QString::fromLatin1(u.antes));
            d.txtIDUbicaciones->setFocus();
          }
          // Clicked near its end, where the seconds show.
          ClicYEscribe(hora, QString::fromLatin1(u.hora), QPoint(hora->width() - 3, hora->height() / 2));
          d.txtIDUbicaciones->setFocus();
          d.cmdAgregar->click();
          EXPECT_TRUE(d.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  for (int i = 1; i <= 2; ++i)
    ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteMercancia>(
        f, e.sesion, ListaCP::Mercancias, 0, [&](frmComplementoCartaPorteMercancia& m) {
          m.CmbBienesTransp->setEditText(i == 1 ? QStringLiteral("10101500") : QStringLiteral("10101501"));
          m.txtDescripcion->setText(QStringLiteral("GANADO EN PIE LOTE %1").arg(i));
          m.txtCantidad->setValor(Decimal(i));
          m.CmbClaveUnidad->setEditText(QStringLiteral("KGM"));
          m.txtPesoEnKg->setValor(Decimal(12 * i));
          m.TxtValorMencancia->setValor(Decimal(1500 * i));
          m.CmbMoneda->setEditText(QStringLiteral("MXN"));
          m.cmdAgregar->click();
          EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join("|").toStdString();
        }));
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));
  EXPECT_EQ(f.TxtPesoBrutoTotalMercancias->Valor(), Decimal(36));
  ASSERT_NO_FATAL_FAILURE(GuardaYEmite(
      f, folio, "cartaporte-aerea.xml",
      {"<cartaporte31:TransporteAereo", "CodigoTransportista=\"CA001\" RFCEmbarcador=\"EKU9003173C9\"",
       "PesoBrutoTotal=\"36.000\"",
       "NumEstacion=\"EA0440\"", "FechaHoraSalidaLlegada=\"2026-12-01T09:00:00\"",
       "FechaHoraSalidaLlegada=\"2026-12-02T07:00:00\"", "ValorMercancia=\"3000"}));
}

// An invoice billing road freight, its Carta Porte captured through the forms,
// the destination's arrival and distance typed as a person types them over what
// the boxes held (18:30:15 and 250.50): a click on the time box, "7", Tab, "150".
// Issued, the fake PAC stamps it, the document passes the SAT's schemas and rules,
// and it carries the arrival at 07:00:00 and the distance 150.
TEST_F(EmisionFerroviaria, LaHoraYLaDistanciaTecleadasConTabSeTimbranComoSeTeclearon) {
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "I", folio);
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(
      f, e.sesion, e.mensajes, false, {}, {}, [](frmComplementoCartaPorteUbicacion& d, int tipo) {
        if (tipo != 1) return;
        d.TxtHoraSalidaLlegada->setTime(QTime(18, 30, 15));
        d.txtDistanciaRecorrida->setValor(Decimal::De("250.5"));
        ClicYEscribe(d.TxtHoraSalidaLlegada->findChild<QLineEdit*>(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.txtDistanciaRecorrida);
        QTest::keyClicks(d.txtDistanciaRecorrida, QStringLiteral("150"));
        QTest::keyClick(d.txtDistanciaRecorrida, Qt::Key_Tab);
        EXPECT_EQ(d.TxtHoraSalidaLlegada->text(), QStringLiteral("07:00:00"));
        EXPECT_EQ(d.txtDistanciaRecorrida->text(), QStringLiteral("150.00"));
      }));
  EXPECT_EQ(f.TxtTotalDistanciaRecorrida->Valor(), Decimal(150));
  CapturaDocumento c = Captura();
  c.textos["txtComplementos"] = "CARTA PORTE";
  c.partidas[0].claveProdServ = "78101800";
  c.folioTempCP = folio;
  EstadoCampos estado;
  e.mensajes.mensajes.clear();
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A1.xml");
  GuardaArtefacto(archivo, QStringLiteral("cartaporte-hora-tecleada.xml"));
  RevisaArchivoTimbrado(e.con(), QStringLiteral("A"), 1, archivo, pac);
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(archivo));
  const auto ubicaciones = xml.ElementosPorNombre(QStringLiteral("cartaporte31:Ubicacion"));
  ASSERT_EQ(ubicaciones.size(), 2u);
  EXPECT_EQ(ubicaciones[0].Atributo("FechaHoraSalidaLlegada"), "2026-12-01T08:00:00");
  EXPECT_EQ(ubicaciones[1].Atributo("FechaHoraSalidaLlegada"), "2026-12-02T07:00:00");
  EXPECT_EQ(ubicaciones[1].Atributo("DistanciaRecorrida"), "150.00");
  EXPECT_EQ(xml.ElementosPorNombre(QStringLiteral("cartaporte31:CartaPorte")).front().Atributo("TotalDistRec"), "150");
}

}  // namespace

// A location whose postal code is changed after its colony was chosen for the code
// before, as a person does it: the origin opened again with "Modificar Ubicación",
// its colony picked for 86930 (Balancán, Tabasco), then that code typed over with
// 86967. The colony of the old code goes at once, the municipality and locality are
// the new code's, and the colony picked for the new code is what is stamped: the fake
// PAC, which runs the SAT's rules, stamps it without the location being deleted, and
// the document passes the SAT's schemas.
TEST_F(EmisionFerroviaria, UnaUbicacionCuyoCodigoPostalCambiaSeTimbraSinBorrarla) {
  using CapturaCartaPorte::ListaCP;
  int folio = 0;
  frmComplementoCartaPorte f(e.sesion);
  CargaSinLineas(f, "I", folio);
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(f, e.sesion, e.mensajes));
  // The picker as a person uses it: the row of `clave` chosen, then "Aceptar".
  auto elige = [](const char* clave) {
    return [clave](frmSeleccionCatalogoCP& s) {
      s.Form_Load();
      for (int r = 0; r < s.DataGrid->rowCount(); ++r)
        if (s.DataGrid->item(r, 0)->text() == QLatin1String(clave)) s.DataGrid->setCurrentCell(r, 0);
      s.cmdAceptar_Click();
    };
  };
  auto domicilio = [&] {
    return e.con()
        .Escalar("SELECT ESTADO || '|' || CODIGOPOSTAL || '|' || MUNICIPIO || '|' || COALESCE(LOCALIDAD, '') || '|' || "
                 "COLONIA FROM TEMP_CP2_U_UBICACIONESDOMICILIO WHERE FOLIO = ? AND PARTIDAUBIC = 1",
                 {folio})
        .toString();
  };
  ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteUbicacion>(
      f, e.sesion, ListaCP::Ubicaciones, 1, [&](frmComplementoCartaPorteUbicacion& u) {
        DomicilioCP& d = *u.FrameDomicilio;
        SeleccionaTodo(d.TxtEstadoDomicilio);
        QTest::keyClicks(d.TxtEstadoDomicilio, QStringLiteral("tab"));
        SeleccionaTodo(d.CodigoPostalDomicilio);
        QTest::keyClicks(d.CodigoPostalDomicilio, QStringLiteral("86930"));
        u.muestraSelector = elige("1808");
        d.CmdBuscarColonia->click();
        EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("1808"));
        u.cmdAgregar->click();
        EXPECT_TRUE(u.Guardada()) << e.mensajes.Textos().join("|").toStdString();
      }));
  EXPECT_EQ(domicilio(), QStringLiteral("TAB|86930|001||1808"));
  ASSERT_NO_FATAL_FAILURE(capturacp::Abre<frmComplementoCartaPorteUbicacion>(
      f, e.sesion, ListaCP::Ubicaciones, 1, [&](frmComplementoCartaPorteUbicacion& u) {
        DomicilioCP& d = *u.FrameDomicilio;
        EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("1808"));
        SeleccionaTodo(d.CodigoPostalDomicilio);
        QTest::keyClicks(d.CodigoPostalDomicilio, QStringLiteral("86967"));
        EXPECT_EQ(d.TxtColoniaDomicilio->text(), QString());
        EXPECT_EQ(d.TxtMunicipioDomicilio->text(), QStringLiteral("001"));
        u.muestraSelector = elige("1800");
        d.CmdBuscarColonia->click();
        EXPECT_EQ(d.TxtColoniaDomicilio->text(), QStringLiteral("1800"));
        u.cmdAgregar->click();
        EXPECT_TRUE(u.Guardada()) << e.mensajes.Textos().join("|").toStdString();
      }));
  EXPECT_EQ(domicilio(), QStringLiteral("TAB|86967|001||1800"));
  e.mensajes.mensajes.clear();
  f.cmdGuardar->click();
  ASSERT_TRUE(f.Guardada()) << e.mensajes.Textos().join("|").toStdString();
  CapturaDocumento c = Captura();
  c.textos["txtComplementos"] = "CARTA PORTE";
  c.partidas[0].claveProdServ = "78101800";
  c.folioTempCP = folio;
  EstadoCampos estado;
  e.mensajes.mensajes.clear();
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A1.xml");
  GuardaArtefacto(archivo, QStringLiteral("cartaporte-codigo-postal-cambiado.xml"));
  RevisaArchivoTimbrado(e.con(), QStringLiteral("A"), 1, archivo, pac);
  const QString xml = QString::fromUtf8(LeeArchivo(archivo));
  EXPECT_TRUE(xml.contains(QStringLiteral("Colonia=\"1800\" Municipio=\"001\" Estado=\"TAB\" Pais=\"MEX\" CodigoPostal=\"86967\"")))
      << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("1808"))) << xml.toStdString();
}
