#include "common/RecorridoTab.h"
#include "capture/EmisionPrueba.h"
#include "capture/EntornoCaptura.h"
#include "capture/ReciboPrueba.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <atomic>
#include <mutex>
#include <set>

#include "capture/forms/CajaNumero.h"
#include "cfdi/PacFalso.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/ReciboPago.h"
#include "capture/emision/ImpresionEmision.h"
#include "platform/reports/forms/VisorReporte.h"
#include "reports/AyudaImpresion.h"
#include "capture/pagos/forms/EmisionPagos.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "capture/pagos/forms/frmDetPago.h"
#include "platform/ui/AplicacionProtegida.h"
#include <QScopeGuard>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QPointer>
#include <QTableView>
#include "common/TecladoPrueba.h"
#include "shell/forms/UtileriasControles.h"
#include "pac/EntornoPac.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/TablasMultiPac.h"
#include "platform/pki/Sello.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

const char* const kUuidMxn = "11111111-AAAA-4BBB-8CCC-000000000001";
const char* const kUuidUsd = "11111111-AAAA-4BBB-8CCC-000000000003";

QByteArray DocumentoDeLaSolicitud(const std::string& cuerpo) {
  const auto xml = QRegularExpression("<xml>([^<]*)</xml>").match(QString::fromStdString(cuerpo)).captured(1);
  return QByteArray::fromBase64(xml.toLatin1());
}
QString SelloDeSolicitud(const std::string& cuerpo) {
  const QString documento = QString::fromUtf8(DocumentoDeLaSolicitud(cuerpo));
  return QRegularExpression(" Sello=\"([^\"]*)\"").match(documento).captured(1);
}

// OpenSSL's own verdict on a seal over a string, with the test certificate's key.
bool OpenSslVerifica(const QString& cadena, const QString& sello) {
  QTemporaryDir dir;
  auto escribe = [&](const char* nombre, const QByteArray& datos) {
    QFile f(dir.filePath(nombre));
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return f.fileName();
  };
  QProcess x509;
  x509.start("openssl", {"x509", "-inform", "DER", "-in", DatoPrueba("cfdi/csd/EKU9003173C9.cer"), "-pubkey", "-noout"});
  x509.waitForFinished();
  const QString llave = escribe("publica.pem", x509.readAllStandardOutput());
  const QString firma = escribe("sello.bin", QByteArray::fromBase64(sello.toLatin1()));
  const QString texto = escribe("cadena.txt", cadena.toUtf8());
  QProcess dgst;
  dgst.start("openssl", {"dgst", "-sha256", "-verify", llave, "-signature", firma, texto});
  dgst.waitForFinished();
  return dgst.exitCode() == 0 && dgst.readAllStandardOutput().contains("Verified OK");
}

}  // namespace

// The invoice fixture with a "Pagos" series "P", two stamped PPD invoices (MXN and
// USD) and a fake PAC on 127.0.0.1 that stamps what it is sent or refuses it.
class ReciboPagoPrueba : public EntornoEmision {
public:
  void SetUp() override {
    e.AgregaSerie("P", "Pagos", "30001000000500003416");
    Fila(e.con(), "CAT_USOCFDI", {{"C_USOCFDI", "CP01"}, {"DESCRIPCION", "Pagos"}});
    CreaTablasMultiPac(e.sesion);
    pac.servidor.Post("/WSTimbradoSOAP.svc", [this](const httplib::Request& req, httplib::Response& res) {
      ++solicitudes;
      if (!AtiendeContratoDfacture(req, res) || RechazaComoDfacture(req, res)) return;
      if (!timbra) {
        res.set_content(RespuestaDfacture(req, "<a:codigo>301</a:codigo><a:mensaje>XML mal formado</a:mensaje>"
                                                           "<a:mensajedetallado>Sello no valido</a:mensajedetallado>"),
                        "text/xml");
        return;
      }
      // Each stamp a UUID of its own, stamped at the PACs' clock, as a PAC does.
      const TimbreSat timbre =
          TimbreSat::De(SelloDeSolicitud(req.body), "1.1", {}, FechaTimbradoDe(DocumentoDeLaSolicitud(req.body)));
      {
        std::lock_guard<std::mutex> l(candadoTimbre);
        selloSat = timbre.selloSAT;
        uuid = timbre.uuid;
        fechaTimbrado = timbre.fecha;
      }
      res.set_content(RespuestaDfacture(req, MiembrosTimbreDfacture(timbre) + "<a:codigo>100</a:codigo>"),
                      "text/xml");
    });
    pac.Inicia();
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", pac.Url()}, {"DfactureUsuario", "usuario.pruebas"}, {"DfacturePassword", "secreto"},
        {"PacSegundosEspera", "5"},       {"PacSegundosConexion", "5"}};
    for (const auto& [n, v] : ajustes) e.sesion.instalacion->FijaValor(n, v);
    ganchos.timbra = nullptr;  // the PAC rotation
    ganchos.escribeTimbrado = nullptr;
  }

  // A receipt of two payments: payment 1 (key 1) pays the MXN invoice with IVA
  // written as "IVA"; payment 2 (key 2) the USD invoice with IVA transferred and
  // withheld. The scratch rows are the user's under temporary folio 9.
  ReciboCapturado Recibo() {
    ReciboCapturado r;
    r.captura = Captura();
    const std::pair<const char*, const char*> textos[] = {
        {"cmbDocumento", "Recibo de Pago"}, {"txtSerie", "P"}, {"txtTipoDeComprobante", "P - Pago"},
        {"txtUsoCFDI", "CP01 - Pagos"}, {"txtVersion", "2.0"}, {"txtIngresoPor", "PAGO"},
        {"txtRegimenFiscalReceptor", "603 - Personas Morales con Fines no Lucrativos"}};
    for (const auto& [c, t] : textos) r.captura.textos[c] = QString::fromUtf8(t);
    r.pagos = {Pago(1, "MXN - Peso Mexicano", "1", "1160"), Pago(2, "USD - Dolar americano", "20", "116")};
    r.folioTempDRPago = 9;
    Documento(1, kUuidMxn, "MXN", "1160");
    ImpuestoDR(1, "Traslado", "IVA", "1000", "0.160000", "160");
    Documento(2, kUuidUsd, "USD", "116");
    ImpuestoDR(2, "Traslado", "002", "100", "0.160000", "16");
    ImpuestoDR(2, "Retencion", "002", "100", "0.106667", "10.6667");
    return r;
  }

  static PagoCapturado Pago(int control, const char* moneda, const char* tc, const char* monto) {
    return PagoRecibo(control, moneda, tc, monto);
  }

  void Documento(int control, const char* uuid, const char* moneda, const char* pagado, const QString& quien = "ADMIN") {
    DocumentoPagado(e.con(), control, uuid, moneda, pagado, quien);
  }

  void ImpuestoDR(int control, const char* tipo, const char* impuesto, const char* base, const char* tasa,
                  const char* importe, const QString& quien = "ADMIN") {
    ImpuestoPagado(e.con(), control, tipo, impuesto, base, tasa, importe, quien);
  }

  QString Columna(const QString& tabla, const QString& columna, int folio = 1) {
    return e.con()
        .Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE SERIE = 'P' AND FOLIO = ?").arg(columna, tabla), {folio})
        .toString();
  }
  QStringList Filas(const QString& sql) {
    QStringList v;
    Registros r = e.con().Consulta(sql);
    while (r.Siguiente()) {
      QStringList campos;
      for (int i = 0; i < r.Columnas(); ++i) {
        const QVariant x = r.Valor(i);
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]{2,}$"));
        const bool numero = x.typeId() == QMetaType::Double || decimal.match(x.toString()).hasMatch();
        campos << (x.isNull() ? QStringLiteral("NULL") : numero ? Decimal::De(x.toString()).TextoMinimo() : x.toString());
      }
      v << campos.join(u'|');
    }
    return v;
  }
  // The two stamped PPD invoices the receipt pays, A-1 in pesos and A-2 in
  // dollars, with their taxes, and the SAT's form of payment 03.
  void FacturasDelRecibo() {
    const struct {
      int folio;
      const char* moneda;
      const char* tipoCambio;
      const char* total;
      const char* uuid;
    } facturas[] = {{1, "MXN", "1", "1160", kUuidMxn}, {2, "USD", "20", "116", kUuidUsd}};
    for (const auto& f : facturas) {
      Fila(e.con(), "FACTURAS",
           {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", f.folio}, {"CANCELADA", 0}, {"METODOPAGO", "PPD"},
            {"MONEDA", f.moneda}, {"TIPOCAMBIO", D(f.tipoCambio)}, {"TOTAL", D(f.total)}, {"RFC", "MCI7306249Y1"},
            {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"TIPODECOMPROBANTE", "I"},
            {"FECHA", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}});
      Fila(e.con(), "DETFAC", {{"SERIE", "A"}, {"FOLIO", f.folio}, {"PARTIDA", 1}, {"ARTICULO", "A1"}});
      Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", f.folio}, {"UUID", f.uuid}});
    }
    const struct {
      int folio;
      const char* tipo;
      const char* tasa;
      const char* base;
    } impuestos[] = {{1, "Traslado", "0.160000", "1000"}, {2, "Traslado", "0.160000", "100"}, {2, "Retencion", "0.106667", "100"}};
    Fila(e.con(), "CAT_FORMAPAGO", {{"C_FORMAPAGO", "03"}, {"DESCRIPCION", "Transferencia electrónica de fondos"}});
    for (const auto& i : impuestos)
      Fila(e.con(), "IMPUESTOS",
           {{"SERIE", "A"}, {"FOLIO", i.folio}, {"RETENCIONOTRASLADO", i.tipo}, {"IMPUESTO", "002"}, {"TIPOFACTOR", "Tasa"},
            {"TASAOCUOTA", D(i.tasa)}, {"BASE", D(i.base)}});
  }

  // The payment form opened on the receipt's header, shown and on its payments tab.
  void AbreForma(frmFacturar_Pagos& forma) {
    const ReciboCapturado base = Recibo();
    e.con().Ejecuta("DELETE FROM TEMP_PAGOS_DETDR");
    e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS_PAGOS_DR");
    forma.abreFoliacion = [] {};
    forma.Form_Load();
    e.mensajes.mensajes.clear();
    for (auto i = base.captura.textos.begin(); i != base.captura.textos.end(); ++i) {
      if (i.key() == QLatin1String("cmbDocumento")) continue;
      if (auto* c = forma.findChild<QComboBox*>(i.key())) {
        const int k = c->findText(i.value());
        if (k >= 0) c->setCurrentIndex(k);
        else c->setEditText(i.value());
      } else if (auto* l = forma.findChild<QLineEdit*>(i.key())) {
        l->setText(i.value());
      }
    }
    ASSERT_EQ(forma.cmbSucursal->currentText(), "1");
    ASSERT_EQ(forma.cmbDocumento->currentText(), "Recibo de Pago");
    forma.show();
    forma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
    forma.TabControl->setCurrentIndex(1);
    QApplication::processEvents();
  }

  // One payment as the user enters it: its invoice (Enter in the folio box), its
  // date, form of payment and operation number, and a rate typed when given.
  void CapturaPago(frmFacturar_Pagos& forma, const char* folio, const char* tipoCambio) {
    auto* serie = forma.findChild<QLineEdit*>(QStringLiteral("txtSerieDR"));
    auto* folioDR = forma.findChild<QLineEdit*>(QStringLiteral("txtFolioDR"));
    ASSERT_TRUE(serie && folioDR);
    if (serie->text().isEmpty()) ClicYEscribe(serie, QStringLiteral("A"));  // the series stays for the next one
    ASSERT_EQ(serie->text(), "A");
    ClicYEscribe(folioDR, QString::fromLatin1(folio));
    QTest::keyClick(folioDR, Qt::Key_Return);
    ASSERT_TRUE(folioDR->text().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
    forma.findChild<QDateEdit*>(QStringLiteral("DTPFechaPago"))->setDate(QDate(2024, 3, 5));
    auto* formaPago = forma.findChild<QComboBox*>(QStringLiteral("txtFormaDePagoP"));
    const int k = formaPago->findText(QStringLiteral("03 - Transferencia electrónica de fondos"));
    ASSERT_GE(k, 0);
    formaPago->setCurrentIndex(k);
    emit formaPago->activated(k);
    ClicYEscribe(forma.findChild<QLineEdit*>(QStringLiteral("txtNumOperacion")), QStringLiteral(" 963852 "));
    if (tipoCambio) ClicYEscribe(forma.findChild<QWidget*>(QStringLiteral("TDBTipoCambioP")), QString::fromLatin1(tipoCambio));
    forma.findChild<QLineEdit*>(QStringLiteral("txtNumOperacion"))->setFocus();
  }

  // The form on the receipt's invoices with payment 1 (the peso invoice) entered.
  void AbreConUnPago(frmFacturar_Pagos& forma) {
    FacturasDelRecibo();
    AbreForma(forma);
    if (HasFatalFailure()) return;
    CapturaPago(forma, "1", nullptr);
  }

  // Both payments of the receipt entered in the form, payment 2 (dollars at 20)
  // left in the edit fields.
  void CapturaDosPagos(frmFacturar_Pagos& forma) {
    CapturaPago(forma, "1", nullptr);
    if (HasFatalFailure()) return;
    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdNuevoPago")), Qt::LeftButton);
    CapturaPago(forma, "2", "20");
  }

  qint64 FilasDelRecibo() {
    qint64 n = 0;
    for (const char* t : {"PAGOS", "DETPAGOS", "RECEPCION_PAGOS", "PAGOS_DETDR", "Impuestos_pagos_dr",
                          "Impuestos_trasladosp", "Impuestos_retencionesp", "Totales_pagos", "COMP_RELACIONADOS"})
      n += Cuenta(QString::fromLatin1(t), "P");
    return n;
  }

  std::mutex candadoTimbre;
  QString selloSat, uuid, fechaTimbrado;  // of the last stamp
  QString SelloSat() {
    std::lock_guard<std::mutex> l(candadoTimbre);
    return selloSat;
  }
  QString Uuid() {
    std::lock_guard<std::mutex> l(candadoTimbre);
    return uuid;
  }
  QString FechaTimbrado() {
    std::lock_guard<std::mutex> l(candadoTimbre);
    return fechaTimbrado;
  }
  ServidorHttpPrueba pac;
  std::atomic<bool> timbra{true};
  std::atomic<int> solicitudes{0};
};

TEST_F(ReciboPagoPrueba, GuardaCadaPagoConSusDocumentosImpuestosYTotales) {
  e.sesion.iOpcionCaptura = 2;  // the save and the seal only
  ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
  ReciboCapturado r = Recibo();
  r.captura.textos["txtDireccion"] = QStringLiteral("av. juárez  12");
  r.captura.textos["txtNombreCliente"] = QStringLiteral("O'HARA Y ASOCIADOS");
  const ResultadoGuardado g = GuardaReciboPago(e.sesion, r, "P", ganchos);
  ASSERT_EQ(g.folio, 1) << e.mensajes.Textos().join("|").toStdString() << e.mensajes.mensajes.size();
  EXPECT_EQ(g.emision.error, "");
  EXPECT_EQ(Filas("SELECT MONEDA, TIPOCAMBIO, SUBTOTAL, TOTAL, DIRECCION, NOMBRE, GENFACTURA, COMPLEMENTO, "
                  "TIPODECOMPROBANTE, USOCFDI, LETRA, EXPORTACION, VERSIONCFDI FROM PAGOS"),
            QStringList({"XXX|0|0|0|AV. JUÁREZ 12|O'HARA Y ASOCIADOS|S|CRPagos2.0|P|CP01|(CERO PESOS 00/100 M.N.)|01|4.0"}));
  EXPECT_EQ(Filas("SELECT PARTIDA, DESCRIPCION, CANTIDAD, UNIDAD, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP FROM DETPAGOS"),
            QStringList({"1|PAGO|1|ACT|84111506|ACT|01"}));
  EXPECT_EQ(Filas("SELECT PARTIDA, CONTROL_RP, FORMADEPAGOP, MONEDAP, TIPOCAMBIOP, MONTO, NUMOPERACION, "
                  "VERSION FROM RECEPCION_PAGOS ORDER BY PARTIDA"),
            QStringList({"1|1|03|MXN|1|1160|963852|2.0", "2|2|03|USD|20|116|963852|2.0"}));
  {
    Registros f = e.con().Consulta("SELECT FECHAPAGO FROM RECEPCION_PAGOS");
    while (f.Siguiente()) EXPECT_EQ(f.FechaHora("FECHAPAGO"), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
  }
  EXPECT_EQ(Filas("SELECT CONTROL_RP, SERIEF, FOLIOF, IDDOCUMENTO, IMPPAGADO FROM PAGOS_DETDR ORDER BY CONTROL_RP"),
            QStringList({QStringLiteral("1|A|1|%1|1160").arg(kUuidMxn), QStringLiteral("2|A|2|%1|116").arg(kUuidUsd)}));
  // "IVA" is stored as its catalog key.
  EXPECT_EQ(Filas("SELECT CONTROL_RP, TIPO_IMPUESTO, IMPUESTO, IMPORTE FROM IMPUESTOS_PAGOS_DR "
                  "ORDER BY CONTROL_RP, PARTIDA_IMPUESTO"),
            QStringList({"1|Traslado|002|160", "2|Traslado|002|16", "2|Retencion|002|10.6667"}));
  EXPECT_EQ(Filas("SELECT PARTIDA_RP, IMPUESTOP, BASEP, IMPORTEP FROM IMPUESTOS_TRASLADOSP ORDER BY PARTIDA_RP"),
            QStringList({"1|002|1000|160", "2|002|100|16"}));
  EXPECT_EQ(Filas("SELECT PARTIDA_RP, IMPUESTOP, IMPORTEP FROM IMPUESTOS_RETENCIONESP"), QStringList({"2|002|10.6667"}));
  // Totals of the saved payments: the USD amounts at rate 20.
  EXPECT_EQ(Filas("SELECT MONTO_TOTAL_PAGOS, TOTAL_TRASLADO_BASE_IVA16, TOTAL_TRASLADO_IVA16, TOTAL_RETENCIONES_IVA "
                  "FROM TOTALES_PAGOS"),
            QStringList({"3480|3000|480|213.33"}));
  EXPECT_FALSE(Columna("DATOSELECTRONICA", "SELLO").isEmpty());
  // The scratch rows stay until the command clears them.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR").toInt(), 2);
}

TEST_F(ReciboPagoPrueba, UnaFallaNoDejaNadaDelReciboNiGastaElFolio) {
  e.sesion.iOpcionCaptura = 2;
  const struct {
    const char* caso;
    std::function<void(GanchosEmision&)> falla;
    std::function<void(ReciboPagoPrueba&)> prepara;
    QStringList mensajes;
  } casos[] = {
      {"tras el encabezado",
       [](GanchosEmision& g) {
         g.trasEncabezado = [](Sesion&, const QString&, int) { throw ErrorBD{"sin espacio", "28"}; };
       },
       nullptr, {QStringLiteral("No se guardó el recibo de pago: sin espacio.\n\nNo quedó nada guardado y no se usó ningún folio; lo capturado sigue en la forma. Corrija lo indicado, o inténtelo nuevamente si no se indica nada que corregir.")}},
      {"tras el primer pago",
       [](GanchosEmision& g) {
         g.trasPago = [](Sesion&, const QString&, int, int partida) {
           if (partida == 1) throw ErrorBD{"columna", "-2147217900"};
         };
       },
       nullptr,
       {"Hay más columnas INSERT que columnas VALUES, ó Cambie en su Sistema Operativo la Configuración de Idioma "
        "Regional a México, e inténtelo nuevamente"}},
      {"impuesto fuera del catálogo", nullptr,
       [](ReciboPagoPrueba& p) { p.ImpuestoDR(2, "Traslado", "ISH", "100", "0.030000", "3"); },
       {QStringLiteral("El Impuesto ISH no es Válido.")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    e.con().Ejecuta("DELETE FROM TEMP_PAGOS_DETDR");
    e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS_PAGOS_DR");
    e.mensajes.mensajes.clear();
    ReciboCapturado r = Recibo();
    if (c.prepara) c.prepara(*this);
    GanchosEmision g = ganchos;
    if (c.falla) c.falla(g);
    const ResultadoGuardado res = GuardaReciboPago(e.sesion, r, "P", g);
    EXPECT_EQ(res.folio, 0);
    EXPECT_FALSE(res.guardado);
    EXPECT_EQ(FilasDelRecibo(), 0);
    EXPECT_EQ(e.mensajes.Textos().mid(0, 1), c.mensajes);
    e.sesion.sErrorInsercion.clear();
  }
  // The next receipt takes the folio no failed save spent.
  ReciboCapturado r = Recibo();
  e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS_PAGOS_DR WHERE IMPUESTO = 'ISH'");
  EXPECT_EQ(GuardaReciboPago(e.sesion, r, "P", ganchos).folio, 1);
}

// A receipt series whose key belongs to another certificate is refused by the
// checks, before any folio is drawn.
TEST_F(ReciboPagoPrueba, LlaveDeOtroCertificadoSeRechazaAntesDeGuardar) {
  QFile::copy(DatoPrueba("pki/CSD01_AAA010101AAA.key"), e.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.key");
  e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVO = 'CSD01_AAA010101AAA.key' WHERE SERIE = 'P'");
  ReciboCapturado r = Recibo();
  EstadoCampos estado;
  QString serie;
  EXPECT_FALSE(ChequeaRecibo(e.sesion, r, false, serie, estado));
  EXPECT_TRUE(e.mensajes.Textos().contains(kMsgSelloNoAbre)) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Cuenta("PAGOS", "P"), 0);
}

TEST_F(ReciboPagoPrueba, SerieSinFoliosDePagosNoEscribeNada) {
  ReciboCapturado r = Recibo();
  EXPECT_EQ(GuardaReciboPago(e.sesion, r, "A", ganchos).folio, 0);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList({"No existe la Serie:\" A\" para RECIBOS DE PAGO , Ingrese la Serie en Foliacion por favor."}));
  EXPECT_EQ(FilasDelRecibo() + Cuenta("PAGOS", "A"), 0);
}

TEST_F(ReciboPagoPrueba, DosConexionesNuncaTomanElMismoFolio) {
  constexpr int kPorEstacion = 5;
  ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};  // the save and the seal only
  std::vector<int> folios[2];
  QString errores[2];
  for (const QString& quien : {QStringLiteral("CAJA0"), QStringLiteral("CAJA1")}) {
    Documento(1, kUuidMxn, "MXN", "1160", quien);
    ImpuestoDR(1, "Traslado", "002", "1000", "0.160000", "160", quien);
  }
  auto estacion = [&](int n) {
    std::unique_ptr<Conexion> con = Conexion::Abre(e.con().Parametros());
    if (!con) {
      errores[n] = "sin conexión";
      return;
    }
    MensajesGrabados mensajes;
    Sesion s = e.sesion;
    s.oConexion = con.get();
    s.mensajes = &mensajes;
    s.sUsuario = QStringLiteral("CAJA%1").arg(n);
    s.iOpcionCaptura = 2;
    for (int i = 0; i < kPorEstacion; ++i) {
      ReciboCapturado r;
      r.captura = Captura();
      r.captura.textos["txtTipoDeComprobante"] = "P - Pago";
      r.pagos = {Pago(1, "MXN - Peso Mexicano", "1", "1160")};
      r.folioTempDRPago = 9;
      folios[n].push_back(GuardaReciboPago(s, r, "P", ganchos).folio);
    }
    errores[n] = mensajes.Textos().join("|");
  };
  std::unique_ptr<QThread> hilos[2] = {std::unique_ptr<QThread>(QThread::create(estacion, 0)),
                                       std::unique_ptr<QThread>(QThread::create(estacion, 1))};
  for (auto& h : hilos) h->start();
  for (auto& h : hilos) ASSERT_TRUE(h->wait(120000));
  std::set<int> todos;
  for (int n : {0, 1}) {
    EXPECT_EQ(errores[n], "") << n;
    for (int f : folios[n]) {
      EXPECT_GT(f, 0);
      EXPECT_TRUE(todos.insert(f).second) << "folio repetido " << f;
    }
  }
  EXPECT_EQ(todos.size(), size_t(2 * kPorEstacion));
  // Each receipt holds its own user's payment rows only.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM PAGOS_DETDR WHERE SERIE = 'P'").toInt(), 2 * kPorEstacion);
}

// The whole command on a captured receipt: stamped by the fake PAC, its XML what
// the SAT's schemas and transform accept for the stored string, its seal what
// OpenSSL verifies; then every PAC failing on the next receipt.
TEST_F(ReciboPagoPrueba, GeneraTimbraYLuegoReportaLaFallaDelPac) {
  ReciboCapturado r = Recibo();
  EstadoCampos estado;
  const ResultadoComando c = GeneraReciboPago(e.sesion, r, ganchos, estado);
  ASSERT_TRUE(c.chequeado) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(c.emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(c.limpiaCaptura);
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE");
  EXPECT_EQ(e.mensajes.mensajes.back().icono, Icono::Informacion);
  EXPECT_EQ(Columna("PAGOS", "GENFACTURA"), "A");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID"), Uuid());
  const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
  const QByteArray xml = f.readAll();
  GuardaArtefacto(archivo, "P1.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_TRUE(xml.contains("TimbreFiscalDigital"));
  const QString cadena = Columna("DATOSELECTRONICA", "CADENAORIG");
  EXPECT_EQ(CadenaSat(xml), cadena);
  EXPECT_TRUE(OpenSslVerifica(cadena, Columna("DATOSELECTRONICA", "SELLO")));
  // Each payment carries its own document and taxes; the dollar one its rate.
  EXPECT_TRUE(xml.contains("MonedaP=\"USD\" TipoCambioP=\"20.000000\"")) << xml.toStdString();
  EXPECT_EQ(xml.count("<pago20:DoctoRelacionado "), 2);
  EXPECT_EQ(xml.count("<pago20:RetencionP "), 1);
  // The receipt statement gives one row, its first payment.
  Registros q = e.con().Consulta(ConsultaReciboPago(), {QString(), QString(), 1, "P"});
  ASSERT_TRUE(q.Siguiente());
  EXPECT_EQ(q.Texto("MONEDAP"), "MXN");
  EXPECT_FALSE(q.Siguiente());
  // Its PDF: both payments with their bank data, each paid document with its own
  // taxes (both have PARTIDA 1), the packed totals, the seals and the stamp string;
  // the QR reads as the SAT verification text of the receipt.
  const QString pdf = e.sesion.sCarpetaDatos + QStringLiteral("/P1.PDF");
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  GuardaArtefacto(pdf, "P1.PDF");
  GuardaArtefacto(PngPagina1(pdf), "P1-p1.png");
  const QString png = PngPagina(pdf, PaginasPdf(pdf));  // the stamp block closes the receipt
  GuardaArtefacto(png, "P1-ultima.png");
  const QString texto = SinBlancos(TextoPdf(pdf));
  const QString sello = Columna("DATOSELECTRONICA", "SELLO");
  for (const QString& m : {QStringLiteral("RECEPCIÓN DE PAGO"), Uuid(), QStringLiteral("$1,160.00"), QStringLiteral("$116.00"),
                           QStringLiteral("USD"), QStringLiteral("$20.000000"), QStringLiteral("MontoTotalPagos"),
                           QStringLiteral("$3,480.00"), QStringLiteral("TotalRetencionesIVA"), QStringLiteral("$213.33"),
                           QStringLiteral("SELLO DIGITAL DEL EMISOR"), sello, SelloSat(),
                           QStringLiteral("||1.1|%1|%2|SPR190613I52|%3|30001000000500003416||").arg(Uuid(), FechaTimbrado(), sello)})
    EXPECT_TRUE(texto.contains(SinBlancos(m))) << m.toStdString() << "\n" << texto.toStdString();
  const QString bloque = QString::fromUtf8("DATOSDERECEPCIÓNDEPAGO");
  const int segundo = texto.indexOf(bloque, texto.indexOf(bloque) + 1);
  ASSERT_GT(segundo, 0);
  const QString pago1 = texto.left(segundo), pago2 = texto.mid(segundo);
  EXPECT_EQ(pago1.count(QStringLiteral("NumOperacion")), 1);
  EXPECT_TRUE(pago1.contains(QString::fromLatin1(kUuidMxn)));
  EXPECT_EQ(pago1.count(QStringLiteral("$1,000.000000")), 2);  // the payment's tax and its document's
  EXPECT_FALSE(pago1.contains(QStringLiteral("$10.666700")));
  EXPECT_EQ(pago2.count(QStringLiteral("$10.666700")), 2);
  EXPECT_FALSE(pago2.contains(QStringLiteral("$1,000.000000")));
  const QStringList qr = CodigosQR(png);
  ASSERT_EQ(qr.size(), 1);
  EXPECT_EQ(qr[0], TextoQRCFDI(QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx"), Uuid(),
                               QStringLiteral("EKU9003173C9"), Columna("PAGOS", "RFC"), Decimal(), sello));

  // The next receipt: every PAC refuses it; the earlier stamp counts for nothing.
  timbra = false;
  e.mensajes.mensajes.clear();
  // The saved receipt cleared the capture (limpiaCaptura): the next one's documents are its own.
  ASSERT_TRUE(c.limpiaCaptura);
  for (const char* tabla : {"TEMP_PAGOS_DETDR", "TEMP_IMPUESTOS_PAGOS_DR"})
    e.con().Ejecuta(QStringLiteral("DELETE FROM %1 WHERE FOLIO_TEMP = 9").arg(QLatin1String(tabla)));
  ReciboCapturado otro = Recibo();
  const ResultadoComando d = GeneraReciboPago(e.sesion, otro, ganchos, estado);
  ASSERT_EQ(d.guardado.folio, 2);
  EXPECT_FALSE(d.emitido);
  EXPECT_TRUE(d.limpiaCaptura);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_TRUE(e.mensajes.Textos().last().contains("Sello no valido")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_FALSE(e.mensajes.Textos().join("|").contains("GENERADA EXITOSAMENTE"));
  EXPECT_EQ(Columna("PAGOS", "GENFACTURA", 2), "S");
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID", 2), "");
  // The refused receipt leaves no unstamped file under its final name.
  EXPECT_FALSE(QFile::exists(e.sesion.sCarpetaDatos + QStringLiteral("/P2.xml")));
  EXPECT_FALSE(Columna("DATOSELECTRONICA", "SELLO", 2).isEmpty());
}

// The first of three payments deleted before the issue: the others keep their
// keys and take positions 1 and 2; the deleted one's scratch rows stay out.
// A receipt of a Mexicali branch (21000, "Tiempo del Noroeste" in the SAT's c_CodigoPostal) on an installation
// that keeps Mexico City's time is dated in Mexicali's local time (Tijuana's, by the system's time-zone database).
TEST_F(ReciboPagoPrueba, DeMexicaliSeFechaEnSuHoraLocal) {
  ReciboCapturado r = Recibo();
  r.captura.textos["txtLugarExpedicion"] = "21000";
  EstadoCampos estado;
  const QDateTime antes = QDateTime::currentDateTimeUtc();
  const ResultadoComando c = GeneraReciboPago(e.sesion, r, ganchos, estado);
  const QDateTime despues = QDateTime::currentDateTimeUtc();
  ASSERT_TRUE(c.emitido) << e.mensajes.Textos().join("|").toStdString();
  const QString fecha = AtributoXml(LeeArchivo(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml")), "Fecha");
  const QTimeZone tijuana(QByteArrayLiteral("America/Tijuana"));
  const auto local = [&](const QDateTime& t) {
    const QDateTime l = t.addSecs(-120).toTimeZone(tijuana);
    return QDateTime(l.date(), QTime(l.time().hour(), l.time().minute(), l.time().second()));
  };
  const QDateTime escrita = QDateTime::fromString(fecha, Qt::ISODate);
  EXPECT_GE(escrita, local(antes).addSecs(-1)) << fecha.toStdString();
  EXPECT_LE(escrita, local(despues)) << fecha.toStdString();
  Registros h = e.con().Consulta(QStringLiteral("SELECT FECHA FROM PAGOS WHERE SERIE = 'P' AND FOLIO = 1"));
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.FechaHora("FECHA").toString(Qt::ISODate), fecha);
}

TEST_F(ReciboPagoPrueba, PagoBorradoNoDejaRastroEnElXml) {
  ReciboCapturado r = Recibo();
  Documento(3, "11111111-AAAA-4BBB-8CCC-000000000007", "MXN", "300");
  // The transfer as the capture computes it: 258.62 x 0.16 at six decimals.
  ImpuestoDR(3, "Traslado", "002", "258.62", "0.160000", "41.3792");
  r.pagos = {Pago(2, "USD - Dolar americano", "20", "116"), Pago(3, "MXN - Peso Mexicano", "0", "300")};
  EstadoCampos estado;
  const ResultadoComando c = GeneraReciboPago(e.sesion, r, ganchos, estado);
  ASSERT_TRUE(c.emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("SELECT PARTIDA, CONTROL_RP, TIPOCAMBIOP FROM RECEPCION_PAGOS ORDER BY PARTIDA"),
            QStringList({"1|2|20", "2|3|1"}));
  EXPECT_EQ(Filas("SELECT DISTINCT CONTROL_RP FROM PAGOS_DETDR ORDER BY CONTROL_RP"), QStringList({"2", "3"}));
  EXPECT_EQ(Filas("SELECT PARTIDA_RP, IMPORTEP FROM IMPUESTOS_TRASLADOSP ORDER BY PARTIDA_RP"),
            QStringList({"1|16", "2|41.3792"}));
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(f.fileName(), "P1.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_FALSE(xml.contains(kUuidMxn));
  EXPECT_EQ(xml.count("<pago20:Pago "), 2);
  EXPECT_EQ(Filas("SELECT MONTO_TOTAL_PAGOS FROM TOTALES_PAGOS"), QStringList({"2620"}));
}

// The checks of "Generar Documento" and "Vista Previa" in their order, each case
// a change to a valid receipt: the messages shown, and whether it may be saved.
TEST_F(ReciboPagoPrueba, ChequeosEnSuOrden) {
  using Cambio = std::function<void(ReciboCapturado&)>;
  auto texto = [](const char* control, const char* valor) {
    return Cambio([=](ReciboCapturado& r) { r.captura.textos[control] = QString::fromUtf8(valor); });
  };
  auto pago = [](std::function<void(PagoCapturado&)> f, int i = 0) {
    return Cambio([=](ReciboCapturado& r) { f(r.pagos[i]); });
  };
  const struct {
    const char* caso;
    Cambio cambio;
    bool vistaPrevia;
    QStringList mensajes;
  } casos[] = {
      {"válido", nullptr, false, {}},
      {"sin sucursal", texto("cmbSucursal", ""), false, {"El campo Sucursal es requerido"}},
      {"serie de facturas", texto("txtSerie", "A"), false,
       {"No ha ingresado la Serie en Formato de Impresion para Pagos en los Sellos Digitales."}},
      {"dos combos vacíos",
       [](ReciboCapturado& r) { r.captura.textos["txtUsoCFDI"] = r.captura.textos["txtRegimenFiscalReceptor"] = ""; },
       false, {"El campo UsoCFDI es requerido", "El campo RegimenFiscalReceptor es requerido"}},
      {"dos combos vacíos en vista previa",
       [](ReciboCapturado& r) { r.captura.textos["txtUsoCFDI"] = r.captura.textos["txtRegimenFiscalReceptor"] = ""; },
       true, {"El campo RegimenFiscalReceptor es requerido", "El campo UsoCFDI es requerido"}},
      {"relación sin tipo", [](ReciboCapturado& r) { r.captura.marcas["chkTipoRelacion"] = true; }, false,
       {"El campo TipoRelacion es requerido"}},
      {"relación sin comprobantes",
       [](ReciboCapturado& r) {
         r.captura.marcas["chkTipoRelacion"] = true;
         r.captura.textos["txtTipoRelacion"] = QStringLiteral("04 - Sustitución de los CFDI previos");
       },
       false, {"Debe insertar comprobantes relacionados en la factura"}},
      {"sin RFC", texto("txtRFC", " "), false, {"El RFC es requerido,"}},
      {"RFC en minúsculas", texto("txtRFC", "mci7306249Y1"), false, {"Configuración del RFC no válida"}},
      {"uso fuera del catálogo", texto("txtUsoCFDI", "G99 - Otro"), false, {"El Uso CFDI no es Válido."}},
      {"lugar fuera del catálogo", texto("txtLugarExpedicion", "00500"), false,
       {"El Lugar de Expedición 00500 no está en el catálogo de códigos postales del SAT (c_CodigoPostal) tal como "
       "se importó. Importe el libro de catálogos de CFDI 4.0 del SAT (catCFDI, hojas c_CodigoPostal_Parte_1 y "
       "c_CodigoPostal_Parte_2) en \"Importación Catálogos 4.0\"."}},
      {"lista vacía", [](ReciboCapturado& r) { r.pagos.clear(); }, false, {"No hay pagos capturados en el recibo."}},
      {"sin forma de pago", pago([](PagoCapturado& p) { p.formaPago.clear(); }, 1), false,
       {"Seleccione una Forma de Pago para el Pago 2"}},
      {"dólares a tipo cero", pago([](PagoCapturado& p) { p.tipoCambio = Decimal(); }, 1), false,
       {"El Tipo de cambio del Pago 2, no puede ser Cero."}},
      {"dólares a tipo 1", pago([](PagoCapturado& p) { p.tipoCambio = Decimal(1); }, 1), false,
       {"El Tipo de cambio del Pago 2, en una moneda distinta de MXN, no puede ser 1: escriba el del día del pago."}},
      {"pesos a tipo 1", pago([](PagoCapturado& p) { p.tipoCambio = Decimal(1); }), false, {}},
      {"pesos a tipo cero", pago([](PagoCapturado& p) { p.tipoCambio = Decimal(); }), false, {}},
      {"sin monto", pago([](PagoCapturado& p) { p.monto = Decimal(); }), false, {"El Monto del Pago 1 es Requerido"}},
      {"RFC ordenante inválido", pago([](PagoCapturado& p) { p.rfcEmisorCtaOrd = "BMI97041"; }), false,
       {"Configuración del RFC no válida", "El RFC Emisor Cuenta Ordenante no es válido para el Pago 1"}},
      {"banco extranjero sin nombre", pago([](PagoCapturado& p) { p.rfcEmisorCtaOrd = "XEXX010101000"; }), false,
       {"El campo Nombre del Banco Ordenante es requerido para el Pago 1"}},
      {"cadena sin texto", pago([](PagoCapturado& p) { p.tipoCadPago = "01 - SPEI"; }), false,
       {"El campo Cadena Pago es requerido para el Pago 1"}},
      {"cuenta de 17", pago([](PagoCapturado& p) { p.ctaOrdenante = "12345678901234567"; }), false,
       {"La cuenta Ordenante del Pago 1 no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
        "pago 03: [0-9]{10}|[0-9]{16}|[0-9]{18} (CRP20225)."}},
      {"cuenta de 16", pago([](PagoCapturado& p) { p.ctaOrdenante = "1234567890123456"; }), false, {}},
      {"beneficiaria de 16", pago([](PagoCapturado& p) { p.ctaBeneficiario = "1234567890123456"; }), false,
       {"La cuenta Beneficiario del Pago 1 no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de "
        "pago 03: [0-9]{10}|[0-9]{18} (CRP20226)."}},
      {"pago sin documentos", [](ReciboCapturado& r) { r.pagos.push_back(Pago(7, "MXN - Peso Mexicano", "1", "5")); },
       false, {"No se han ingresado Documentos relacionados al pago 3."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    e.con().Ejecuta("DELETE FROM TEMP_PAGOS_DETDR");
    e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS_PAGOS_DR");
    e.mensajes.mensajes.clear();
    ReciboCapturado r = Recibo();
    if (c.cambio) c.cambio(r);
    EstadoCampos estado;
    QString serie;
    EXPECT_EQ(ChequeaRecibo(e.sesion, r, c.vistaPrevia, serie, estado), c.mensajes.isEmpty());
    EXPECT_EQ(e.mensajes.Textos(), c.mensajes);
    EXPECT_EQ(e.sesion.iOpcionCaptura, c.vistaPrevia ? 2 : 1);
  }
}

// A payment in pesos gets rate 1 in its own entry only: the dollar payment's
// rate stays.
TEST_F(ReciboPagoPrueba, TipoUnoSoloEnElPagoEnPesos) {
  ReciboCapturado r = Recibo();
  r.pagos[0].tipoCambio = Decimal::De("17.5");
  EstadoCampos estado;
  ASSERT_TRUE(ValidaPagos(e.sesion, r.pagos, r.folioTempDRPago, estado));
  EXPECT_EQ(r.pagos[0].tipoCambio, Decimal(1));
  EXPECT_EQ(r.pagos[1].tipoCambio, Decimal(20));
  EXPECT_TRUE(estado.colores.empty());
}

// An exception that leaves the receipt's "Generar Documento" is told by the
// last guard; the form goes on and its next click issues the receipt.
TEST_F(ReciboPagoPrueba, TrasUnaExcepcionAlGenerarElSiguienteClicEmite) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  Mensajes* anteriores = app->MensajesFijados();
  MensajesGrabados guardia;
  app->FijaMensajes(&guardia);
  const auto restaura = qScopeGuard([&] { app->FijaMensajes(anteriores); });
  FacturasDelRecibo();
  frmFacturar_Pagos forma(e.sesion);
  AbreForma(forma);
  ASSERT_FALSE(HasFatalFailure());
  CapturaDosPagos(forma);
  ASSERT_FALSE(HasFatalFailure());
  bool lanza = true;
  forma.emision->ganchos.trasPago = [&](Sesion&, const QString&, int, int) {
    if (std::exchange(lanza, false)) throw std::runtime_error("falla inesperada");
  };
  auto* generar = forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar"));
  QTest::mouseClick(generar, Qt::LeftButton);
  EXPECT_EQ(guardia.Textos(), QStringList{AplicacionProtegida::TextoDelError("falla inesperada")});
  EXPECT_FALSE(forma.bGenerando);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM PAGOS").toInt(), 0);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(generar, Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Columna("PAGOS", "GENFACTURA"), "A");
}

// Through the form: a peso payment and a dollar one being edited at 20,
// each typed into the payment fields with its invoice added by series and folio,
// issued with "Generar Documento"; the dollar rate reaches the XML and the form is
// left with one fresh payment with key 1 and no scratch rows.
TEST_F(ReciboPagoPrueba, FormaGeneraConElDolarEnEdicionYQuedaConUnPagoNuevo) {
  FacturasDelRecibo();
  frmFacturar_Pagos forma(e.sesion);
  AbreForma(forma);
  ASSERT_FALSE(HasFatalFailure());
  CapturaDosPagos(forma);
  ASSERT_FALSE(HasFatalFailure());
  CapturaPagos& p = forma.pagos->captura;
  ASSERT_EQ(p.PartidaPago(), 2) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(p.pagos[0].tipoCambio, Decimal(1));
  ASSERT_EQ(forma.TDBTipoCambioP->Valor(), Decimal(20));
  ASSERT_TRUE(forma.txtMonedaP->currentText().startsWith("USD"));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar")), Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Columna("PAGOS", "GENFACTURA"), "A");
  EXPECT_EQ(Filas("SELECT PARTIDA, TIPOCAMBIOP FROM RECEPCION_PAGOS ORDER BY PARTIDA"), QStringList({"1|1", "2|20"}));
  EXPECT_EQ(Filas("SELECT CONTROL_RP, SERIEF, FOLIOF, IDDOCUMENTO, IMPPAGADO FROM PAGOS_DETDR ORDER BY CONTROL_RP"),
            QStringList({QStringLiteral("1|A|1|%1|1160").arg(kUuidMxn), QStringLiteral("2|A|2|%1|116").arg(kUuidUsd)}));
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(f.fileName(), "P1.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_TRUE(xml.contains("MonedaP=\"USD\" TipoCambioP=\"20.000000\""));
  // The form is ready for the next receipt.
  ASSERT_EQ(p.PartidaPago(), 1);
  EXPECT_EQ(p.pagos[0].controlRP, 1);
  EXPECT_EQ(p.FolioTempDRPago, 0);
  EXPECT_FALSE(forma.bGenerando);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR").toInt() +
                e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR").toInt(),
            0);
  const QString captura = CarpetaTemporal() + QStringLiteral("/recibo-generado.png");
  ASSERT_TRUE(forma.grab().save(captura, "PNG"));
  GuardaArtefacto(captura, "recibo-generado.png");
}

// A double-click on a related document's amount paid opens its editor with the
// focus in that box and its value selected: 500 typed there is the amount paid
// (not the instalment), the payment's amount follows, and the sealed receipt,
// valid against the SAT's schema, pays 500 of the 1,160 invoice.
TEST_F(ReciboPagoPrueba, DobleClicEnImportePagadoYTeclearQuinientosSeSellaAsi) {
  frmFacturar_Pagos forma(e.sesion);
  AbreConUnPago(forma);
  ASSERT_FALSE(HasFatalFailure());
  auto* rejilla = forma.findChild<QTableView*>(QStringLiteral("MSFGDR"));
  ASSERT_NE(rejilla, nullptr);
  ASSERT_EQ(rejilla->model()->headerData(5, Qt::Horizontal).toString(), "ImpPagado");
  const QModelIndex pagado = rejilla->model()->index(0, 5);
  ASSERT_EQ(pagado.data().toString(), "$1,160.00");
  rejilla->scrollTo(pagado);
  // As the window system delivers a double-click: a click, then the second press.
  const QPoint celda = rejilla->visualRect(pagado).center();
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
  QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
  QPointer<frmDetPago> editor = forma.pagos->editor;
  ASSERT_TRUE(editor && editor->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editor->TDBImpPagado; }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "sin foco");
  EXPECT_EQ(editor->TDBImpPagado->selectedText(), editor->TDBImpPagado->text());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
  QTest::mouseClick(editor->cmdAgregarPartidaDR, Qt::LeftButton);
  ASSERT_FALSE(editor && editor->isVisible()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(rejilla->model()->index(0, 3).data().toString(), "1");
  EXPECT_EQ(rejilla->model()->index(0, 5).data().toString(), "$500.00");
  EXPECT_EQ(rejilla->model()->index(0, 6).data().toString(), "$660.00");
  EXPECT_EQ(forma.TDBMontoP->Valor(), Decimal(500));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar")), Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("SELECT NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO FROM PAGOS_DETDR"),
            QStringList({"1|1160|500|660"}));
  EXPECT_EQ(Filas("SELECT MONTO FROM RECEPCION_PAGOS"), QStringList({"500"}));
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(f.fileName(), "P1-importe-pagado-tecleado.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_TRUE(xml.contains("NumParcialidad=\"1\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("ImpSaldoAnt=\"1160.00\" ImpPagado=\"500.00\" ImpSaldoInsoluto=\"660.00\""));
  EXPECT_TRUE(xml.contains("Monto=\"500.00\""));
}

// A click on the day of "Fecha de Pago" and a whole date typed over it, then
// Tab: the payment's date is the date typed (not the typed day in the month and
// year shown), stored that day at 12:00 and sealed so, valid against the SAT's
// schema.
TEST_F(ReciboPagoPrueba, UnaFechaDePagoTecleadaSobreSuDiaSeSellaAsi) {
  frmFacturar_Pagos forma(e.sesion);
  FechasComoSeTeclean(forma, e.sesion.mensajes);
  AbreConUnPago(forma);
  ASSERT_FALSE(HasFatalFailure());
  auto* fecha = forma.findChild<QDateEdit*>(QStringLiteral("DTPFechaPago"));
  ASSERT_NE(fecha, nullptr);
  fecha->setDate(QDate(2026, 12, 30));
  ASSERT_EQ(fecha->text(), "30/12/2026");
  ClicEnFecha(*fecha, "3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(fecha->hasFocus());
  QTest::keyClicks(fecha, QStringLiteral("05/03/2024"));
  QTest::keyClick(fecha, Qt::Key_Tab);
  EXPECT_FALSE(fecha->hasFocus());
  EXPECT_EQ(fecha->text(), "05/03/2024");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar")), Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT FECHAPAGO FROM RECEPCION_PAGOS").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(f.fileName(), "P1-fecha-de-pago-tecleada.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_TRUE(xml.contains("FechaPago=\"2024-03-05T12:00:00\"")) << xml.toStdString();
}

// "Nuevo Pago" pressed after the last payment adds an empty one. "Eliminar
// Pago" drops it; pressed again and left empty, it does not stop "Generar
// Documento": the receipt is issued, valid against the SAT's schema, with the
// payment that was entered.
TEST_F(ReciboPagoPrueba, UnPagoNuevoVacioNoDetieneGenerar) {
  frmFacturar_Pagos forma(e.sesion);
  AbreConUnPago(forma);
  ASSERT_FALSE(HasFatalFailure());
  CapturaPagos& p = forma.pagos->captura;
  auto* nuevo = forma.findChild<QPushButton*>(QStringLiteral("cmdNuevoPago"));
  QTest::mouseClick(nuevo, Qt::LeftButton);
  ASSERT_EQ(p.PartidaPago(), 2) << e.mensajes.Textos().join("|").toStdString();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdEliminarPago")), Qt::LeftButton);
  ASSERT_EQ(p.PartidaPago(), 1);
  EXPECT_EQ(p.pagos[0].formaPago, "03 - Transferencia electrónica de fondos");
  QTest::mouseClick(nuevo, Qt::LeftButton);
  ASSERT_EQ(p.PartidaPago(), 2);
  EXPECT_TRUE(p.PagoVacio(2));
  EXPECT_FALSE(p.PagoVacio(1));
  const QString captura = CarpetaTemporal() + QStringLiteral("/recibo-pago-vacio.png");
  ASSERT_TRUE(forma.grab().save(captura, "PNG"));
  GuardaArtefacto(captura, "recibo-pago-vacio.png");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar")), Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(Filas("SELECT PARTIDA, TIPOCAMBIOP FROM RECEPCION_PAGOS ORDER BY PARTIDA"), QStringList({"1|1"}));
  EXPECT_EQ(Filas("SELECT CONTROL_RP, SERIEF, FOLIOF, IMPPAGADO FROM PAGOS_DETDR ORDER BY CONTROL_RP"),
            QStringList({"1|A|1|1160"}));
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  GuardaArtefacto(f.fileName(), "P1-pago-vacio.xml");
  EXPECT_EQ(ErroresEsquema(xml), "");
  EXPECT_EQ(xml.count("<pago20:Pago "), 1);
}

// A payment with anything entered is no empty one: its checks still speak.
TEST_F(ReciboPagoPrueba, UnPagoNuevoConAlgoCapturadoSigueRevisandose) {
  frmFacturar_Pagos forma(e.sesion);
  AbreConUnPago(forma);
  ASSERT_FALSE(HasFatalFailure());
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdNuevoPago")), Qt::LeftButton);
  ClicYEscribe(forma.findChild<QLineEdit*>(QStringLiteral("txtNumOperacion")), QStringLiteral("7788"));
  forma.findChild<QLineEdit*>(QStringLiteral("txtSerieDR"))->setFocus();
  CapturaPagos& p = forma.pagos->captura;
  ASSERT_EQ(p.PartidaPago(), 2);
  EXPECT_FALSE(p.PagoVacio(2));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar")), Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.Textos().contains("Seleccione una Forma de Pago para el Pago 2")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(p.PartidaPago(), 2);
  EXPECT_EQ(FilasDelRecibo(), 0);
}

// "Vista Previa" saves the receipt, shows it in the viewer and removes it again:
// no row of it remains and the issue that follows takes its folio. A launcher
// that fails before its layout runs still leaves nothing behind, and says why.
// The form's clearing leaves one fresh payment and none of the user's scratch rows.
TEST_F(ReciboPagoPrueba, VistaPreviaMuestraYNoDejaNadaDelRecibo) {
  ReciboCapturado r = Recibo();
  EstadoCampos estado;
  const ResultadoComando c = VistaPreviaReciboPago(e.sesion, r, ganchos, estado);
  EXPECT_TRUE(c.chequeado);
  EXPECT_FALSE(c.limpiaCaptura);
  EXPECT_EQ(c.guardado.folio, 1);
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(FilasDelRecibo(), 0);
  EXPECT_EQ(Cuenta("DATOSELECTRONICA", "P"), 0);
  EXPECT_EQ(solicitudes.load(), 0);
  VisorReporte* visor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible() && v->windowTitle() == QStringLiteral("P  1")) visor = v;
  ASSERT_NE(visor, nullptr);
  const QImage pagina = visor->grab().toImage();
  GuardaArtefacto([&] {
    const QString f = CarpetaTemporal() + QStringLiteral("/vista-previa-pago.png");
    pagina.save(f);
    return f;
  }(), "vista-previa-pago.png");
  visor->close();
  // The scratch rows are kept for the issue, which takes the same folio.
  const ResultadoComando g = GeneraReciboPago(e.sesion, r, ganchos, estado);
  EXPECT_TRUE(g.emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(g.guardado.folio, 1);

  // A launcher failing before its layout: the company row is missing.
  e.mensajes.mensajes.clear();
  ganchos.imprime = [this](Sesion& s, const PeticionImpresion& p) {
    e.con().Ejecuta("DELETE FROM VARSIS");
    ImprimeDocumento(s, p);
  };
  const qint64 antes = FilasDelRecibo();
  ReciboCapturado otro = Recibo();
  const ResultadoComando f = VistaPreviaReciboPago(e.sesion, otro, ganchos, estado);
  EXPECT_EQ(f.guardado.folio, 2);
  EXPECT_EQ(FilasDelRecibo(), antes);
  EXPECT_EQ(Columna("DATOSELECTRONICA", "UUID"), Uuid());
  EXPECT_TRUE(e.mensajes.Textos().join("|").contains("No se pudo imprimir el documento P2")) << e.mensajes.Textos().join("|").toStdString();

  frmFacturar_Pagos forma(e.sesion);
  forma.abreFoliacion = [] {};
  forma.Form_Load();
  CapturaPagos& p = forma.pagos->captura;
  p.pagos = r.pagos;
  p.Control_RP = 2;
  p.FolioTempDRPago = 9;
  // Line taxes and customs rows of this capture's folios, of another capture and
  // of another user: only the first go.
  forma.FolioTempImpuestos = 7;
  forma.FolioTempAduanas = 8;
  for (const auto& [folio, quien] : {std::pair{7, e.sesion.sUsuario}, {3, e.sesion.sUsuario}, {7, QStringLiteral("OTRO")}})
    Fila(e.con(), "TEMP_IMPUESTOS", {{"CONTROL", 1}, {"PARTIDA", 1}, {"FOLIO_TEMP", folio}, {"QUIEN", quien}});
  for (const auto& [folio, quien] : {std::pair{8, e.sesion.sUsuario}, {8, QStringLiteral("OTRO")}})
    Fila(e.con(), "TEMP_DATOSADUANALES", {{"CONTROL", 1}, {"PARTIDA", 1}, {"FOLIO_TEMP", folio}, {"QUIEN", quien}});
  forma.emision->LimpiaCaptura(true);
  ASSERT_EQ(p.PartidaPago(), 1);
  EXPECT_EQ(p.pagos[0].controlRP, 1);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR").toInt() +
                e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR").toInt(),
            0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = 3 OR QUIEN = 'OTRO'").toInt(), 2);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS").toInt(), 2);
  EXPECT_EQ(e.con().Escalar("SELECT QUIEN FROM TEMP_DATOSADUANALES").toString(), QStringLiteral("OTRO"));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_DATOSADUANALES").toInt(), 1);
  EXPECT_EQ(forma.FolioTempImpuestos, 0);
  EXPECT_EQ(forma.FolioTempAduanas, 0);
}

// With the PAC rotation and no PAC that has an address and an account, the
// receipt is refused before it is saved: the message names what to configure and
// no folio is spent; configured again, the same receipt takes the first folio.
TEST_F(ReciboPagoPrueba, SinPacConfiguradoNoGuardaNiGastaFolio) {
  ConfiguracionInstalacion& i = *e.sesion.instalacion;
  const QString direccion = i.Valor("DfactureDireccion");
  i.FijaValor("DfactureDireccion", "");
  FacturasDelRecibo();
  frmFacturar_Pagos forma(e.sesion);
  AbreForma(forma);
  ASSERT_FALSE(HasFatalFailure());
  CapturaDosPagos(forma);
  ASSERT_FALSE(HasFatalFailure());
  e.mensajes.mensajes.clear();
  auto* generar = forma.findChild<QPushButton*>(QStringLiteral("cmdGenerar"));
  QTest::mouseClick(generar, Qt::LeftButton);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("No hay un PAC configurado para timbrar; el documento no se guardó y no se usó "
                                   "folio."))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("DfactureDireccion")) << textos[0].toStdString();
  EXPECT_FALSE(textos[0].contains("12152"));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM PAGOS").toInt(), 0);
  // The form keeps both payments and their documents.
  CapturaPagos& p = forma.pagos->captura;
  EXPECT_EQ(p.pagos.size(), 2u);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR").toInt(), 2);

  i.FijaValor("DfactureDireccion", direccion);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(generar, Qt::LeftButton);
  ASSERT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.mensajes.Textos().last(), "Recibo de Pago 1 GENERADA EXITOSAMENTE") << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM PAGOS WHERE SERIE = 'P'").toInt(), 1);
}

// A payment by "99 - Por definir" (the form's list leaves it out; a receipt
// reaches the issue command with it from a stored capture or a catalog that
// describes it otherwise) is refused by the SAT's rules before the save's commit:
// one box names the rule's code and the payment, the PAC is not called, nothing
// of the receipt is stored and no folio is spent (the same receipt paid by
// transfer then takes folio 1).
TEST_F(ReciboPagoPrueba, GenerarRechazaElPagoPorDefinirSinGastarFolio) {
  ReciboCapturado r = Recibo();
  const QString transferencia = r.pagos[1].formaPago;
  r.pagos[1].formaPago = QStringLiteral("99 - Por definir");
  EstadoCampos estado;
  const ResultadoComando c = GeneraReciboPago(e.sesion, r, ganchos, estado);
  EXPECT_FALSE(c.emitido);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith(QStringLiteral("El SAT rechazaría"))) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("• CRP20212: "))) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("pago 2 (USD"))) << textos[0].toStdString();
  EXPECT_EQ(textos[0].count(QStringLiteral("• ")), 1) << textos[0].toStdString();
  EXPECT_EQ(e.mensajes.mensajes[0].icono, Icono::Exclamacion);
  EXPECT_EQ(solicitudes.load(), 0);
  EXPECT_EQ(FilasDelRecibo(), 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P'").toInt(), 0);
  e.GuardaBaseDatos(QStringLiteral("recibo-pago-por-definir.sqlite"));

  r.pagos[1].formaPago = transferencia;
  e.mensajes.mensajes.clear();
  EXPECT_TRUE(GeneraReciboPago(e.sesion, r, ganchos, estado).emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM PAGOS WHERE SERIE = 'P'").toInt(), 1);
}

// A cheque paid from an ordering account of eleven letters: the SAT's pattern of form 02 in c_FormaPago is
// [0-9]{11}|[0-9]{18}, matched whole (CRP20225). "Generar" refuses it before the save with one box that names the
// rule's code and the pattern: the PAC is not called, nothing of the receipt is stored and no folio is spent; with
// eleven digits the same receipt takes folio 1 and its XML carries the account.
TEST_F(ReciboPagoPrueba, GenerarRechazaLaCuentaDelChequeFueraDeSuPatronSinGastarFolio) {
  ReciboCapturado r = Recibo();
  r.pagos[0].formaPago = QStringLiteral("02 - Cheque nominativo");
  r.pagos[0].ctaOrdenante = QStringLiteral("ABCDEFGHIJK");
  EstadoCampos estado;
  const ResultadoComando c = GeneraReciboPago(e.sesion, r, ganchos, estado);
  EXPECT_FALSE(c.emitido);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_EQ(textos[0], QStringLiteral("La cuenta Ordenante del Pago 1 no cumple con el patrón que el catálogo c_FormaPago "
                                      "del SAT da a la forma de pago 02: [0-9]{11}|[0-9]{18} (CRP20225)."));
  EXPECT_EQ(solicitudes.load(), 0);
  EXPECT_EQ(FilasDelRecibo(), 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P'").toInt(), 0);
  e.GuardaBaseDatos(QStringLiteral("recibo-pago-cuenta-cheque.sqlite"));

  r.pagos[0].ctaOrdenante = QStringLiteral("12345678901");
  e.mensajes.mensajes.clear();
  ASSERT_TRUE(GeneraReciboPago(e.sesion, r, ganchos, estado).emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM PAGOS WHERE SERIE = 'P'").toInt(), 1);
  QFile f(e.sesion.sCarpetaDatos + QStringLiteral("/P1.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("CtaOrdenante=\"12345678901\""));
}

// A database whose c_FormaPago was imported before its accounts' patterns: the form cannot check the cheque's
// account, and the SAT's rules at issue ask for the catalog again instead of letting it through; no folio is spent.
TEST_F(ReciboPagoPrueba, GenerarSinLosPatronesDeCuentaPideElCatalogo) {
  e.con().Ejecuta("UPDATE CAT_FORMAPAGO SET PATRONCUENTAORDENANTE = NULL, PATRONCUENTABENEFICIARIA = NULL");
  ReciboCapturado r = Recibo();
  r.pagos[0].formaPago = QStringLiteral("02 - Cheque nominativo");
  r.pagos[0].ctaOrdenante = QStringLiteral("ABCDEFGHIJK");
  EstadoCampos estado;
  EXPECT_FALSE(GeneraReciboPago(e.sesion, r, ganchos, estado).emitido);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith(QStringLiteral("El SAT rechazaría"))) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("• CATALOGO: Importe el catálogo c_FormaPago del SAT")))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("(regla CRP20225)"))) << textos[0].toStdString();
  EXPECT_EQ(solicitudes.load(), 0);
  EXPECT_EQ(FilasDelRecibo(), 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P'").toInt(), 0);
}

// A c_ClaveProdServ imported without 84111506, the key every payment receipt carries: "Generar" refuses the receipt
// before the save with one box that names the rule and tells the catalog to import again (the key is the SAT's,
// not an article's); nothing of the receipt is stored and no folio is spent. With the key back it takes folio 1.
TEST_F(ReciboPagoPrueba, GenerarSinLaClaveDelReciboEnElCatalogoPideElCatalogo) {
  e.con().Ejecuta("UPDATE CAT_CLAVEPRODSERV SET C_CLAVEPRODSERV = '84111506-' WHERE C_CLAVEPRODSERV = '84111506'");
  ReciboCapturado r = Recibo();
  EstadoCampos estado;
  EXPECT_FALSE(GeneraReciboPago(e.sesion, r, ganchos, estado).emitido);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("• CFDI40162: "))) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains(QStringLiteral("un recibo de pago lleva siempre esa clave: importe de nuevo el "
                                                "catálogo c_ClaveProdServ del SAT (Importación Catálogos)")))
      << textos[0].toStdString();
  EXPECT_FALSE(textos[0].contains(QStringLiteral("artículo"))) << textos[0].toStdString();
  EXPECT_EQ(solicitudes.load(), 0);
  EXPECT_EQ(FilasDelRecibo(), 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'P'").toInt(), 0);

  e.con().Ejecuta("UPDATE CAT_CLAVEPRODSERV SET C_CLAVEPRODSERV = '84111506' WHERE C_CLAVEPRODSERV = '84111506-'");
  e.mensajes.mensajes.clear();
  EXPECT_TRUE(GeneraReciboPago(e.sesion, r, ganchos, estado).emitido) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM PAGOS WHERE SERIE = 'P'").toInt(), 1);
}

// Tab follows the screen in a related document's editor: its boxes top to
// bottom and left to right, the taxes' section where it stands, "Aceptar" last.
TEST_F(ReciboPagoPrueba, TabSigueLaPantallaEnElDetalleDeDocumento) {
  frmFacturar_Pagos forma(e.sesion);
  AbreConUnPago(forma);
  ASSERT_FALSE(HasFatalFailure());
  auto* rejilla = forma.findChild<QTableView*>(QStringLiteral("MSFGDR"));
  ASSERT_NE(rejilla, nullptr);
  const QModelIndex pagado = rejilla->model()->index(0, 5);
  rejilla->scrollTo(pagado);
  const QPoint celda = rejilla->visualRect(pagado).center();
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
  QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
  QPointer<frmDetPago> editor = forma.pagos->editor;
  ASSERT_TRUE(editor && editor->isVisible());
  RevisaQueSigueLaPantalla(*editor, RecorridoTab(*editor),
                           {"txtNumParcialidad", "TDBImpSaldoAnt", "TDBImpPagado", "TDBImpSaldoInsoluto", "txtMonedaDR",
                            "txtObjetoImp", "txtTipoImpuesto", "txtImpuesto", "txtTipoFactor", "txtTasaOCuota",
                            "tdbBaseImpuesto", "tdbImporteImpuesto", "cmdAgregaImpuesto", "MSFGDetImpuestos",
                            "cmdAgregarPartidaDR"},
                           {"cmdAgregarPartidaDR"});
  editor->reject();
}
