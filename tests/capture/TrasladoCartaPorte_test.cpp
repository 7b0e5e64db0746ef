// A transfer with its Carta Porte captured through the capture form and its
// sub-forms, issued and stamped by the fake PAC on 127.0.0.1: the stamped file
// is schema-valid, its SAT original string is the stored one, its seal verifies.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>

#include "capture/EmisionPrueba.h"
#include "capture/cartaporte/CartaPorte20.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/TransporteCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/emision/ComandosEmision.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "cfdi/PacFalso.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"

namespace {

using CartaPorte20::ListaCP;

class TrasladoCartaPorte : public EntornoEmision {
protected:
  // The Carta Porte catalogs of the capture fixtures, where the database has none.
  void CargaCatalogosCP() {
    // Each file is one catalog: its name less ".tsv" is the table, its first line the column
    // names, and the rest its rows, split by tabs.
    const QDir carpeta(DatoPrueba(QStringLiteral("capture/cartaporte")));
    for (const QString& a : carpeta.entryList({QStringLiteral("*.tsv")})) {
      const QString tabla = a.chopped(4);
      // A table that already has rows is left as it is, so loading neither repeats its keys nor
      // mixes two catalogs.
      if (e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt() > 0) continue;
      QFile f(carpeta.filePath(a));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
      QTextStream s(&f);
      s.setEncoding(QStringConverter::Utf8);
      const QStringList columnas = s.readLine().split(u'\t');
      while (!s.atEnd()) {
        const QStringList valores = s.readLine().split(u'\t');
        QVariantList v;
        // value(i) gives an empty string where a row has fewer fields than the heading, so the
        // insert gets as many values as columns.
        for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
        e.con().Inserta(tabla, columnas, v);
      }
    }
  }
  template <typename D>
  void Abre(frmComplementoCartaPorte& f, ListaCP lista, int partida, const std::function<void(D&)>& captura) {
    // The cast is unchecked: D must be the very dialog class that lista opens. A partida of 0
    // opens a new entry, as for the places and the operator; 1 and 2 open the goods already in the
    // grid.
    ASSERT_TRUE(AbreSubformaCP(f, e.sesion, lista, partida, [&](QDialog& d) { captura(static_cast<D&>(d)); }));
  }
};

void Pone(QWidget& f, const char* nombre, const QString& valor) {
  QWidget* w = f.findChild<QWidget*>(QString::fromUtf8(nombre));
  ASSERT_NE(w, nullptr) << nombre;
  if (auto* c = qobject_cast<CajaNumero*>(w)) c->setValor(Decimal::De(valor));
  else if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(valor);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A closed list with items can only take one of them, found by its key; an editable one takes
    // the text itself.
    if (c->count() > 0 && !c->isEditable()) SeleccionaItemPorClaveEspacio(*c, valor);
    else c->setEditText(valor);
  }
}

void Domicilio(DomicilioCP& d, const char* estado, const char* cp) {
  d.CmbPaisDomicilio->setEditText(QStringLiteral("MEX"));
  d.TxtEstadoDomicilio->setText(QString::fromLatin1(estado));
  d.CodigoPostalDomicilio->setText(QString::fromLatin1(cp));
  d.TxtCalleDomicilio->setText(QStringLiteral("AV. PATRIA"));
  d.TxtMunicipioDomicilio->setText(QStringLiteral("039"));
}

TEST_F(TrasladoCartaPorte, CapturadaEnSusFormasYTimbrada) {
  CargaCatalogosCP();
  // The goods keys are also keys of the CFDI's product catalog.
  for (const char* clave : {"10101500", "10101501"})
    e.con().Inserta("CAT_CLAVEPRODSERV", {"C_CLAVEPRODSERV"}, {QString::fromLatin1(clave)});
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  PacFalso::FijaRotacion(e.sesion, {"DFACTURE"});
  // With these two hooks empty the document goes to the PAC set up above and the stamped file is
  // written, which the checks at the end read.
  ganchos.timbra = nullptr;
  ganchos.escribeTimbrado = nullptr;
  ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
  TemporalesDe("ADMIN");

  // A transfer of two lines whose keys are Carta Porte goods keys.
  CapturaDocumento c = Captura(QStringLiteral("Traslado"));
  c.textos["txtSerie"] = "TR";
  c.textos["txtTipoDeComprobante"] = "T - Traslado";
  c.textos["txtComplementos"] = "CARTA PORTE";
  c.partidas[0].claveProdServ = "10101500";
  c.partidas[0].claveUnidad = "KGM";
  LineaPartida tarima = c.partidas[0];
  tarima.articulo = "TARIMA01";
  tarima.descripcion = QStringLiteral("tarima de madera");
  tarima.cantidad = Decimal(1);
  tarima.precio = Decimal(10);
  tarima.importe = Decimal(10);
  // No tax and the object 01 go together: 01 marks a line that isn't subject to tax.
  tarima.impuesto = Decimal();
  tarima.claveProdServ = "10101501";
  tarima.objetoImp = "01";
  tarima.control = 2;
  c.partidas.push_back(tarima);
  // The first line's 100 plus 10 make 110; only that first line is taxed, and its 16 brings the
  // total to 126.
  c.valores["tdbSubtotal"] = Decimal(110);
  c.valores["tdbTotal"] = Decimal(126);

  frmComplementoCartaPorte f(e.sesion);
  InstalaTransporteCartaPorte(f);
  f.TipoComprobante = QStringLiteral("T");
  int folioTempCP = 0;
  // The two callbacks join the form to the document: one hands over the scratch folio of the
  // form's rows, the other gives the form the document's lines. Both capture by reference, so they
  // see c and folioTempCP as they stand when called.
  f.fijaFolioTempCP = [&](int folio) { folioTempCP = folio; };
  f.lineasDocumento = [&] {
    std::vector<CartaPorte20::LineaDocumento> lineas;
    for (const LineaPartida& l : c.partidas)
      lineas.push_back({l.descripcion, l.unidad, l.claveProdServ, l.claveUnidad, l.cantidad, l.importe});
    return lineas;
  };
  f.Form_Load();
  // The goods come from the document's lines through lineasDocumento, so c.partidas has to be
  // complete before Form_Load.
  ASSERT_EQ(f.Grid(ListaCP::Mercancias)->rowCount(), 2);
  f.CmbTrasporteInternacional->setCurrentIndex(1);

  // The federal section.
  f.OptAutotrasportefederal->click();
  const std::pair<const char*, const char*> federal[] = {
      {"CmbPermisoSCTFederal", "TPAF01"},          {"TxtNumeroPermisoSCTFederal", "PERM-1"},
      {"CmbConfiguracionVehicular", "C2"},         {"TxtPlacaVehiculoMotor", "501AAA"},
      {"TxtAñoModeloFederal", "2020"},             {"TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE"},
      {"TxtNumPolizaSeguroFederal", "154647"}};
  for (const auto& [n, v] : federal) Pone(f, n, QString::fromUtf8(v));
  e.mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(e.mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});

  // An origin and a destination with their addresses.
  const struct {
    // Index in the type list, 0 for the origin and 1 for the destination, and also the offset of
    // the date below.
    int tipo;
    const char* id;
    const char* rfc;
    const char* distancia;
    const char* estado;
    const char* cp;
  } ubicaciones[] = {{0, "OR000001", "EKU9003173C9", "0", "JAL", "44100"},
                     {1, "DE000001", "MCI7306249Y1", "250.5", "CMX", "06600"}};
  for (const auto& u : ubicaciones)
    Abre<frmComplementoCartaPorteUbicacion>(f, ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& d) {
      d.cbTipoUbicacion->setCurrentIndex(u.tipo);
      d.txtIDUbicaciones->setText(QString::fromLatin1(u.id));
      d.TxtRFCRemitenteDestinatarios->setText(QString::fromLatin1(u.rfc));
      d.txtDistanciaRecorrida->setValor(Decimal::De(QString::fromLatin1(u.distancia)));
      // The origin leaves on 1 December and the destination is reached on the 2nd, so arrival
      // follows departure.
      d.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1 + u.tipo));
      Domicilio(*d.FrameDomicilio, u.estado, u.cp);
      d.cmdAgregar->click();
      EXPECT_TRUE(d.Guardada()) << e.mensajes.Textos().join("|").toStdString();
    });
  // The form adds up the places' distances: 0 for the origin + 250.5.
  EXPECT_EQ(f.TxtTotalDistanciaRecorrida->Valor(), Decimal::De("250.5"));

  // The two prefilled goods, completed.
  for (int partida : {1, 2})
    Abre<frmComplementoCartaPorteMercancia>(f, ListaCP::Mercancias, partida, [&](frmComplementoCartaPorteMercancia& m) {
      // The key is already there, brought from the document's line; the unit and the weight (12
      // and 24) are still to be given.
      EXPECT_FALSE(ObtenerClaveComboEspacio(*m.CmbBienesTransp).isEmpty());
      m.CmbClaveUnidad->setEditText(QStringLiteral("KGM"));
      m.txtPesoEnKg->setValor(Decimal(12 * partida));
      m.cmdAgregar->click();
      EXPECT_TRUE(m.Guardada()) << e.mensajes.Textos().join("|").toStdString();
    });
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));

  // An operator.
  Abre<frmComplementoCartaPorteFiguraTransporte>(f, ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& t) {
    SeleccionaItemPorClaveEspacio(*t.cmbTiposFigura, QStringLiteral("01"));
    t.txtRFCFigura->setText(QStringLiteral("EKU9003173C9"));
    t.TxtNumeroLicenciaFigura->setText(QStringLiteral("LIC-0001"));
    t.txtNombreFigura->setText(QStringLiteral("JUAN OPERADOR"));
    t.CmdAgregar->click();
    EXPECT_TRUE(t.Guardada()) << e.mensajes.Textos().join("|").toStdString();
  });

  e.mensajes.mensajes.clear();
  f.cmdGuardar->click();
  ASSERT_TRUE(f.Guardada()) << e.mensajes.Textos().join("|").toStdString();
  // The folio handed to the callback is the one the form saved under. It then goes into c, which
  // ties the document to those scratch rows when it is generated.
  ASSERT_EQ(folioTempCP, f.FOLIOCP);

  // "Generar Documento".
  c.folioTempCP = folioTempCP;
  EstadoCampos estado;
  e.mensajes.mensajes.clear();
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  EXPECT_TRUE(e.mensajes.Textos().join("|").contains(QStringLiteral("GENERADA EXITOSAMENTE")))
      << e.mensajes.Textos().join("|").toStdString();
  const int folio = r.guardado.folio;
  const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/TR%1.xml").arg(folio);
  const QByteArray xml = LeeArchivo(archivo);
  ASSERT_FALSE(xml.isEmpty());
  // Kept before the schema, seal and row checks, so a document that fails them is still there to
  // look at.
  GuardaArtefacto(archivo, QStringLiteral("TR-cartaporte-timbrado.xml"));
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  EXPECT_TRUE(xml.contains("cartaporte20:CartaPorte"));
  EXPECT_TRUE(xml.contains("tfd:TimbreFiscalDigital"));
  // Worked out again from the stamped file. The seal signs this string, so the stored copy must be
  // the same to the letter.
  const QString sat = CadenaSat(xml);
  EXPECT_EQ(sat.toStdString(),
            e.con()
                .Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'TR' AND FOLIO = ?", {folio})
                .toString()
                .toStdString());
  // The certificate comes from the document itself, as base64 of its DER form; the ASSERT guards
  // the dereference in the next check.
  const auto certificado = Certificado::DeDER(QByteArray::fromBase64(AtributoXml(xml, "Certificado").toLatin1()));
  ASSERT_TRUE(certificado);
  // The signature covers the string's UTF-8 bytes; another encoding would change them at the first
  // accented letter and the seal would not verify.
  EXPECT_TRUE(VerificaFirma(*certificado, sat.toUtf8(), QByteArray::fromBase64(AtributoXml(xml, "Sello").toLatin1())));

  // The capture's scratch rows are gone; the document's Carta Porte rows stay.
  for (const QString& t : CartaPorte20::Tablas()) {
    // Each Carta Porte table has a scratch twin with TEMP_ before its name, where QUIEN tells the
    // users' rows apart.
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_%1 WHERE QUIEN = 'ADMIN'").arg(t)).toInt(), 0) << t.toStdString();
  }
  for (const char* t : {"CP2_CARTAPORTE", "CP2_UBICACIONES", "CP2_U_UBICACIONESDOMICILIO", "CP2_M_MERCANCIA",
                        "CP2_FT_TIPOSFIGURA", "CP2_M_AUTOTRANSPORTE"})
    EXPECT_GT(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = 'TR' AND FOLIO = ?").arg(t), {folio}).toInt(), 0)
        << t;
  // Exactly the origin and the destination: places stored twice would still pass the check for
  // more than 0.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM CP2_UBICACIONES WHERE SERIE = 'TR' AND FOLIO = ?", {folio}).toInt(), 2);
}

}  // namespace
