// The small complements' capture forms, offscreen: their checks with messages
// and captions, what they store for the capture, and a screenshot of each.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "capture/EmisionPrueba.h"
#include "capture/complementos/AlmacenComplementos.h"
#include "capture/complementos/forms/frmComplementoIEDU.h"
#include "capture/complementos/forms/frmComplementoINE.h"
#include "capture/complementos/forms/frmImpLocales.h"
#include "capture/complementos/forms/frmServParConstruccion.h"
#include "capture/forms/CajaNumero.h"
#include "company/forms/frmDatosNotario.h"
#include "platform/sesion/Sesion.h"

namespace {

using Mensaje = MensajesGrabados::Mensaje;

void Pantallazo(QWidget& forma, const QString& nombre) {
  forma.show();
  const QString archivo = CarpetaTemporal() + u'/' + nombre + QStringLiteral(".png");
  ASSERT_TRUE(forma.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, nombre + QStringLiteral(".png"));
}

void Elige(QComboBox* c, const QString& texto) {
  c->setCurrentIndex(c->findText(texto));
  ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
}

class FormasComplementos : public EntornoEmision {
protected:
  FormasComplementos() { CargaCatalogosNotarios(e.con()); }
  QString Ultimo() const { return e.mensajes.mensajes.empty() ? QString() : e.mensajes.mensajes.back().texto; }
  QString UltimoTitulo() const { return e.mensajes.mensajes.empty() ? QString() : e.mensajes.mensajes.back().titulo; }
  int Filas(const char* tabla) {
    return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUIEN = ?").arg(QLatin1String(tabla)),
                           {e.sesion.sUsuario}).toInt();
  }
};

TEST_F(FormasComplementos, INE) {
  const struct {
    const char* nombre;
    const char* proceso;
    const char* comite;
    const char* contabilidad;
    int entidades;
    const char* mensaje;  // "" when it is added
    const char* titulo;
    int filas;
  } casos[] = {
      {"ordinario_sin_comite", "Ordinario", "", "", 1,
       "Si selecciona Tipo de Proceso \"Ordinario\", debe seleccionar valor para el campo Tipo Comite",
       "Validando Complemento", 0},
      {"nacional_sin_contabilidad", "Ordinario", "Ejecutivo Nacional", "", 0,
       "Los datos no estan correctos, no puede agregar el complemento a la Factura", "Validando Complemento", 0},
      {"campana_sin_entidades", "Campaña", "", "", 0, "No Hay Partidas Agregadas", "Insertando Complemento INE", 0},
      {"caso_a", "Ordinario", "Ejecutivo Nacional", "123456", 0, "", "", 1},
      {"caso_b_dos_entidades", "Ordinario", "Ejecutivo Estatal", "", 2, "", "", 2},
      {"campana_una_entidad", "Campaña", "", "", 1, "", "", 1},
  };
  for (const auto& c : casos) {
    e.con().Ejecuta("DELETE FROM TEMP_REGINE");
    e.mensajes.mensajes.clear();
    int folio = -1;
    frmComplementoINE f(e.sesion);
    f.fijaFolioTempINE = [&](int n) { folio = n; };
    Elige(f.cmboperacion, QString::fromUtf8(c.proceso));
    f.cmboperacion_Click();
    if (*c.comite) {
      Elige(f.cmbcomite, QString::fromUtf8(c.comite));
      f.cmbcomite_Click();
    }
    QTest::keyClicks(f.txtcontabilidad, QString::fromLatin1(c.contabilidad));
    for (int i = 0; i < c.entidades; ++i) {
      f.cmbentidad->setCurrentIndex(i == 0 ? 8 : 22);  // "DIF  - CIUDAD DE MEXICO", "ROO -QUINTANA ROO"
      f.cmbambito->setCurrentIndex(0);
      f.txtclaveContabilidad->setText(QStringLiteral("10%1").arg(i));
      f.cmdRegistrar->click();
    }
    f.cmdAceptar->click();
    if (*c.mensaje) {
      EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
      EXPECT_EQ(UltimoTitulo(), QString::fromUtf8(c.titulo)) << c.nombre;
      EXPECT_EQ(folio, -1) << c.nombre;
    } else {
      EXPECT_TRUE(e.mensajes.mensajes.empty()) << c.nombre << ": " << Ultimo().toStdString();
      EXPECT_GT(folio, 0) << c.nombre;
    }
    EXPECT_EQ(Filas("TEMP_REGINE"), c.filas) << c.nombre;
  }
  // Entities are stored by their three-letter key; a second add replaces the rows.
  EXPECT_EQ(e.con().Escalar("SELECT CLAVEENTIDAD FROM TEMP_REGINE").toString(), "DIF");
  // The committee's rule with "Precampaña": its own message, the application's title.
  frmComplementoINE f(e.sesion);
  Elige(f.cmboperacion, QStringLiteral("Precampaña"));
  f.cmbcomite->setCurrentIndex(1);
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(f.validardatos());
  EXPECT_EQ(Ultimo(), QString::fromUtf8("Si elige el tipo de proceso \"Precampaña\" el campo Tipo Comité debe quedar vació."));
  EXPECT_EQ(UltimoTitulo(), "TRAMELOX");
  // Accounting ids take digits only; the lists, their entries only.
  QTest::keyClicks(f.txtcontabilidad, "12a45678");
  EXPECT_EQ(f.txtcontabilidad->text(), "124567");
  QTest::keyClicks(f.txtclaveContabilidad, "x9");
  EXPECT_EQ(f.txtclaveContabilidad->text(), "9");
  EXPECT_FALSE(f.cmboperacion->isEditable());
  EXPECT_FALSE(f.cmbentidad->isEditable());
  Pantallazo(f, "frmComplementoINE");
}

TEST_F(FormasComplementos, INESegundoAceptarNoDuplica) {
  int folio = 0;
  for (int vez = 0; vez < 2; ++vez) {
    frmComplementoINE f(e.sesion);
    f.FolioTempINE = folio;
    f.fijaFolioTempINE = [&](int n) { folio = n; };
    Elige(f.cmboperacion, QString::fromUtf8("Campaña"));
    f.cmboperacion_Click();
    f.cmbentidad->setCurrentIndex(0);
    f.cmdRegistrar->click();
    f.cmdAceptar->click();
  }
  EXPECT_EQ(Filas("TEMP_REGINE"), 1);
}

TEST_F(FormasComplementos, IEDU) {
  const struct {
    const char* nombre;
    const char *version, *alumno, *curp, *nivel, *rvoe, *rfc;
    const char* mensaje;
  } casos[] = {
      {"version_con_blanco", "1.0 ", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "", ""},
      {"version_2", "2.0", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "", "La version debe ser 1.0"},
      {"nombre_en_blanco", "1.0", "   ", "GORM100101MDFRRR01", "Primaria", "R1", "", "Debe ingresar el nombre del Alumno"},
      {"curp_17", "1.0", "ANA", "GORM100101MDFRRR0", "Primaria", "R1", "",
       "La CURP debe tener un tamaño de 18 carcteres"},
      {"sin_nivel", "1.0", "ANA", "GORM100101MDFRRR01", " ", "R1", "", "Debes ingresar el nivel educativo"},
      {"nivel_otro", "1.0", "ANA", "GORM100101MDFRRR01", "primaria", "R1", "", "Debes ingresar un nivel educativo valido"},
      {"sin_rvoe", "1.0", "ANA", "GORM100101MDFRRR01", "Primaria", "  ", "", "Debes ingresar AutRtvoe valido"},
      {"rfc_10", "1.0", "ANA", "GORM100101MDFRRR01", "Primaria", "R1", "ABCD800101", "Debes ingresar un RFC valido"},
      {"completo", "1.0", "  ANA  PEÑA ", "GORM100101MDFRRR01", "Profesional técnico", "R1", "GORM800101AB1", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmComplementoIEDU f(e.sesion, 7);
    f.txtVersion->setText(QString::fromUtf8(c.version));
    f.TxtNomAlm->setText(QString::fromUtf8(c.alumno));
    f.txtCurp->setText(QString::fromLatin1(c.curp));
    f.CmbNEducativo->setEditText(QString::fromUtf8(c.nivel));
    f.TxtAutRtvoe->setText(QString::fromLatin1(c.rvoe));
    f.TxtRfcPago->setText(QString::fromLatin1(c.rfc));
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    if (*c.mensaje) EXPECT_EQ(UltimoTitulo(), "Validando Complemento") << c.nombre;
  }
  // Two valid adds: one row, the trimmed texts of the last.
  EXPECT_EQ(Filas("TEMP_REGIEDU"), 1);
  EXPECT_EQ(e.con().Escalar("SELECT NOMBREALUMNO FROM TEMP_REGIEDU").toString(), QString::fromUtf8("ANA  PEÑA"));
  frmComplementoIEDU f(e.sesion, 7);
  for (const QChar ch : QString::fromUtf8("josé ñ")) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(f.TxtNomAlm, &tecla);
  }
  EXPECT_EQ(f.TxtNomAlm->text(), QString::fromUtf8("JOSÉ Ñ"));
  Pantallazo(f, "frmComplementoIEDU");
}

TEST_F(FormasComplementos, Construccion) {
  const struct {
    const char* nombre;
    const char *version, *permiso, *calle, *municipio, *estado, *cp;
    const char* mensaje;
    const char* titulo;
  } casos[] = {
      {"sin_version", "", "L1", "JUAREZ", "ZAPOPAN", "JALISCO", "45000", "El campo Version es requerido",
       "YOQFAC (Validando  el campo Version)"},
      {"sin_permiso", "1.0", " ", "JUAREZ", "ZAPOPAN", "JALISCO", "45000", "El campo NumPerLicoAut es requerido",
       "YOQFAC (Validando  el campo NumPerLicoAut)"},
      {"sin_municipio", "1.0", "L1", "JUAREZ", "", "JALISCO", "45000", "El campo ImbMunicipio es requerido",
       "YOQFAC (Validando  el campo ImbMunicipio)"},
      {"estado_en_blanco", "1.0", "L1", "JUAREZ", "ZAPOPAN", "  ", "45000", "El Estado es requerido.", "TRAMELOX"},
      {"estado_fuera_de_catalogo", "1.0", "L1", "JUAREZ", "ZAPOPAN", "Xalisco", "45000", "El Estado no es válido.",
       "TRAMELOX"},
      {"sin_cp", "1.0", "L1", "JUAREZ", "ZAPOPAN", "jalisco", "", "El campo ImbCodigoPostal es requerido",
       "YOQFAC (Validando  el campo ImbCodigoPostal)"},
      {"completo", "1.0", "L1", "JUAREZ", "ZAPOPAN", "jalisco", "45000", "", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmServParConstruccion f(e.sesion, 7);
    f.txtVersion->setText(QString::fromLatin1(c.version));
    f.txtNumPerLicoAut->setText(QString::fromLatin1(c.permiso));
    f.txtImbDireccion->setText(QString::fromLatin1(c.calle));
    f.TxtImbMunicipio->setText(QString::fromLatin1(c.municipio));
    f.TxtImbEstado->setEditText(QString::fromUtf8(c.estado));
    f.TxtImbCodigoPostal->setText(QString::fromLatin1(c.cp));
    f.cmdAlmacenar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    EXPECT_EQ(UltimoTitulo(), QString::fromUtf8(c.titulo)) << c.nombre;
  }
  EXPECT_EQ(Filas("TEMP_REGSPCONSTRUCCION"), 1);
  // The state is stored as the catalog names it.
  EXPECT_EQ(e.con().Escalar("SELECT IMBESTADO FROM TEMP_REGSPCONSTRUCCION").toString(), "JALISCO");
  frmServParConstruccion f(e.sesion, 7);
  EXPECT_EQ(f.txtImbDireccion->maxLength(), 150);
  EXPECT_EQ(f.txtVersion->maxLength(), 5);
  EXPECT_EQ(f.TxtImbEstado->count(), 32);
  Pantallazo(f, "frmServParConstruccion");
}

TEST_F(FormasComplementos, DatosNotario) {
  const struct {
    const char* nombre;
    const char *curp, *numero, *entidad;
    const char* mensaje;
  } casos[] = {
      {"sin_curp", " ", "17", "JALISCO", "El campo CURP del Notario es requerido."},
      {"sin_numero", "GOMA800101HDFRRL09", "", "JALISCO", "El campo Num. Notaria es requerido."},
      {"numero_con_letra", "GOMA800101HDFRRL09", "17a", "JALISCO", "El campo Num. Notaria debe ser un número entero."},
      {"numero_decimal", "GOMA800101HDFRRL09", "1.5", "JALISCO", "El campo Num. Notaria debe ser un número entero."},
      {"sin_entidad", "GOMA800101HDFRRL09", "17", " ", "El campo Entidad Federativa es requerido."},
      {"entidad_otra", "GOMA800101HDFRRL09", "17", "Xalisco", "El campo Entidad Federativa no es válido."},
      {"completo", " GOMA800101HDFRRL09 ", " 17 ", " jalisco ", ""},
      {"otra_vez", "GOMA800101HDFRRL09", "18", "JALISCO", ""},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    frmDatosNotario f(e.sesion);
    f.txtCURP->setText(QString::fromLatin1(c.curp));
    f.txtNumNotaria->setText(QString::fromLatin1(c.numero));
    f.txtEntidadFederativa->setEditText(QString::fromUtf8(c.entidad));
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje)) << c.nombre;
    if (*c.mensaje) EXPECT_EQ(UltimoTitulo(), "TRAMELOX") << c.nombre;
  }
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSNOTARIO").toInt(), 1);
  // A failing insert keeps the stored row.
  e.con().FijaObservador([](const QString& sql) {
    if (sql.startsWith(QLatin1String("INSERT INTO DATOSNOTARIO"))) throw ErrorBD{"falla inyectada", "99"};
  });
  {
    frmDatosNotario f(e.sesion);
    f.txtNumNotaria->setText("99");
    f.cmdAceptar->click();
    EXPECT_EQ(Ultimo(), "falla inyectada");
  }
  e.con().FijaObservador({});
  frmDatosNotario f(e.sesion);
  EXPECT_EQ(f.txtCURP->text(), "GOMA800101HDFRRL09");
  EXPECT_EQ(f.txtNumNotaria->text(), "18");
  EXPECT_EQ(f.txtEntidadFederativa->currentText(), "JALISCO");
  Pantallazo(f, "frmDatosNotario");
}

class ImpLocales : public FormasComplementos {
protected:
  FacturaImpLocales Factura() {
    FacturaImpLocales f;
    f.valor = [this](const QString& caja) { return cajas.value(caja); };
    f.moneda = [this] { return moneda; };
    f.fijaTotal = [this](const Decimal& t, const QString& l) {
      total = t;
      letra = l;
    };
    return f;
  }
  QMap<QString, Decimal> cajas{{"tdbSubtotal", Decimal::De("1000.00")},
                               {"tdbDescuento", Decimal::De("100.00")},
                               {"TDBTotalImpuestosTraslados", Decimal::De("144.00")},
                               {"TDBTotalImpuestosRetenidos", Decimal()}};
  QString moneda = QStringLiteral("MXN - Peso Mexicano");
  Decimal total;
  QString letra;
};

TEST_F(ImpLocales, TasaSobreElSubtotalYGuardar) {
  frmImpLocales f(e.sesion, 7, Factura());
  f.TDBNTasaTraslados->setValor(Decimal(3));
  f.TasaPierdeFoco(true);
  EXPECT_EQ(f.TDBNImporteTraslado->Valor(), Decimal::De("30.00"));  // the base is the subtotal, before discount
  f.txtDescTraslados->setText(QStringLiteral("Hospedaje & <2%>"));
  f.cmdAgregarTraslados->click();
  f.TDBNTasaRetencion->setValor(Decimal::De("2.5"));
  f.TasaPierdeFoco(false);
  f.txtDescRetencion->setText(QStringLiteral("ISN"));
  f.cmdAgregarRetenciones->click();
  EXPECT_EQ(f.TDBNTotalTraslados->Valor(), Decimal::De("30.00"));
  EXPECT_EQ(f.TDBNTotalRetencion->Valor(), Decimal::De("25.00"));
  Pantallazo(f, "frmImpLocales");
  // While a line is taken, only its own frame's Agregar runs.
  f.MSFGImpLocales->setCurrentCell(0, 1);
  f.cmdModificarPartida->click();
  const QString aviso = QString::fromUtf8("Está modificando una partida, asegurese de guardar la partida y vuelva a intentarlo");
  for (QPushButton* b : {f.cmdAlmacenar, f.cmdModificarPartida, f.cmdEliminaParitda, f.cmdAgregarRetenciones}) {
    e.mensajes.mensajes.clear();
    b->click();
    EXPECT_EQ(Ultimo(), aviso) << b->objectName().toStdString();
    EXPECT_EQ(UltimoTitulo(), "") << b->objectName().toStdString();
  }
  EXPECT_EQ(f.iNumPartidas, 2);
  f.TDBNImporteTraslado->setValor(Decimal::De("35.00"));
  f.cmdAgregarTraslados->click();
  EXPECT_EQ(f.TDBNTotalTraslados->Valor(), Decimal::De("35.00"));
  e.mensajes.mensajes.clear();
  f.cmdAlmacenar->click();
  EXPECT_EQ(Ultimo(), QString::fromUtf8("Información de Impuestos Locales Almacenada."));
  // 1000 - 100 + 144 + 35 - 25
  EXPECT_EQ(total, Decimal::De("1054.00"));
  EXPECT_TRUE(letra.startsWith(QStringLiteral("(UN MIL CINCUENTA Y CUATRO PESOS"))) << letra.toStdString();
  EXPECT_EQ(AlmacenComplementos::NetoImpLocales(e.sesion, 7), Decimal::De("10.00"));
  // Opened again, it lists the stored lines.
  frmImpLocales otra(e.sesion, 7, Factura());
  EXPECT_EQ(otra.iNumPartidas, 2);
  EXPECT_EQ(otra.TDBNTotalTraslados->Valor(), Decimal::De("35.00"));
}

TEST_F(ImpLocales, ImporteConLetraHastaNovecientosNoventaYNueveMillones) {
  const struct {
    const char* subtotal;
    bool conLetra;
  } casos[] = {{"999999999.99", true}, {"1000000000.00", false}};
  for (const auto& c : casos) {
    frmImpLocales f(e.sesion, 7, Factura());
    f.CalculaTotal(Decimal::De(c.subtotal), Decimal(), Decimal(), Decimal(), Decimal(), Decimal());
    EXPECT_EQ(total, Decimal::De(c.subtotal));
    EXPECT_EQ(!letra.isEmpty(), c.conLetra) << c.subtotal << " " << letra.toStdString();
  }
  moneda = QStringLiteral("GBP - Libra");
  frmImpLocales f(e.sesion, 7, Factura());
  f.CalculaTotal(Decimal(10), Decimal(), Decimal(), Decimal(), Decimal(), Decimal());
  EXPECT_TRUE(letra.isEmpty());
}

}  // namespace
