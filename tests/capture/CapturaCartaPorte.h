#pragma once
// A Carta Porte 3.1 captured as a user captures it, through the complement's form
// and its sub-forms: what those forms store, not rows written by the test.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTextStream>

#include "capture/cartaporte/CapturaCartaPorte.h"
#include "capture/cartaporte/forms/AbreSubformasCP.h"
#include "capture/cartaporte/forms/DomicilioCP.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteFiguraTransporte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteMercancia.h"
#include "common/TecladoPrueba.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorteUbicacion.h"
#include "capture/cartaporte/forms/TransporteCartaPorte.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "shell/forms/CajaHora.h"

namespace capturacp {

// The Carta Porte catalogs of tests/data/capture/cartaporte, where the database
// has none, and the goods keys used here as keys of the CFDI's product catalog.
inline void CargaCatalogos(Conexion& con) {
  const QDir carpeta(DatoPrueba(QStringLiteral("capture/cartaporte")));
  for (const QString& a : carpeta.entryList({QStringLiteral("*.tsv")})) {
    const QString tabla = a.chopped(4);
    if (con.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt() > 0) continue;
    QFile f(carpeta.filePath(a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << a.toStdString();
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split(u'\t');
    Transaccion t(con);
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split(u'\t');
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
      con.Inserta(tabla, columnas, v);
    }
    t.Confirma();
  }
  for (const char* clave : {"10101500", "10101501", "78101800"})
    if (con.Escalar("SELECT COUNT(*) FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = ?", {QString::fromLatin1(clave)})
            .toInt() == 0)
      con.Inserta("CAT_CLAVEPRODSERV", {"C_CLAVEPRODSERV"}, {QString::fromLatin1(clave)});
  // The states, municipalities, localities and postal codes of the SAT (tests/data/catalogs/maestros)
  // that the addresses of an issued document are checked against, those the database lacks.
  for (const auto& [tabla, claves] : {std::pair{"CAT_ESTADOS", QStringList{"C_ESTADO", "C_PAIS"}},
                                      std::pair{"CAT_MUNICIPIO", QStringList{"C_MUNICIPIO", "C_ESTADO"}},
                                      std::pair{"CAT_LOCALIDAD", QStringList{"C_LOCALIDAD", "C_ESTADO"}},
                                      std::pair{"CAT_CODIGOPOSTAL", QStringList{"C_CODIGOPOSTAL"}}}) {
    QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/%1.tsv").arg(QLatin1String(tabla))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << tabla;
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split(u'\t');
    QSet<QString> hay;
    for (Registros r = con.Consulta(QStringLiteral("SELECT %1 FROM %2").arg(claves.join(u','), QLatin1String(tabla)));
         r.Siguiente();) {
      QStringList k;
      for (int i = 0; i < claves.size(); ++i) k << r.Texto(i).trimmed();
      hay.insert(k.join(u'|'));
    }
    Transaccion t(con);
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split(u'\t');
      QStringList k;
      for (const QString& c : claves) k << valores.value(columnas.indexOf(c));
      if (hay.contains(k.join(u'|'))) continue;
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
      con.Inserta(QLatin1String(tabla), columnas, v);
    }
    t.Confirma();
  }
  // The colonies of c_Colonia the capture fixtures hold (tests/data/capture), where the database has none.
  if (con.Escalar("SELECT COUNT(*) FROM CAT_COLONIA").toInt() == 0) {
    QFile f(DatoPrueba(QStringLiteral("capture/CAT_COLONIA.tsv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split(u'\t');
    Transaccion t(con);
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split(u'\t');
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
      con.Inserta(QStringLiteral("CAT_COLONIA"), columnas, v);
    }
    t.Confirma();
  }
}

// Types a value into a control of the form by its name, as a user does.
inline void Pone(QWidget& f, const char* nombre, const QString& valor) {
  QWidget* w = f.findChild<QWidget*>(QString::fromUtf8(nombre));
  ASSERT_NE(w, nullptr) << nombre;
  if (auto* c = qobject_cast<CajaNumero*>(w)) c->setValor(Decimal::De(valor));
  else if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(valor);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->count() > 0 && !c->isEditable()) SeleccionaItemPorClaveEspacio(*c, valor);
    else c->setEditText(valor);
  }
}

template <typename D>
void Abre(frmComplementoCartaPorte& f, Sesion& s, CapturaCartaPorte::ListaCP lista, int partida,
          const std::function<void(D&)>& captura) {
  ASSERT_TRUE(AbreSubformaCP(f, s, lista, partida, [&](QDialog& d) { captura(static_cast<D&>(d)); }));
}

inline void Domicilio(DomicilioCP& d, const char* estado, const char* cp, const char* municipio) {
  d.CmbPaisDomicilio->setEditText(QStringLiteral("MEX"));
  d.TxtEstadoDomicilio->setText(QString::fromLatin1(estado));
  d.CodigoPostalDomicilio->setText(QString::fromLatin1(cp));
  d.TxtCalleDomicilio->setText(QStringLiteral("AV. PATRIA"));
  d.TxtMunicipioDomicilio->setText(QString::fromLatin1(municipio));
}

// On the open form: national federal trucking (vehicle, permit, insurance), an
// origin and a destination with their addresses, two goods, one operator; then
// "Guardar". With `peligrosa` the second good is a hazardous material (its key
// marked so in the catalog, as the SAT marks 12352104) with its packaging, and the
// environmental insurance is captured. `mensajes` are the session's recorded messages.
// The sanitary data of a medicine (COFEPRIS sector "01"), typed into the goods
// form's sanitary tab as a user does.
inline void Medicamento(frmComplementoCartaPorteMercancia& m) {
  SeleccionaItemPorClaveEspacio(*m.CmbSectorCOFEPRIS, QStringLiteral("01"));
  SeleccionaItemPorClaveEspacio(*m.CmbFormaFarmaceutica, QStringLiteral("01"));
  SeleccionaItemPorClaveEspacio(*m.CmbCondicionesEspTransp, QStringLiteral("02"));
  m.TxtFechaCaducidad->setText(QStringLiteral("2027-06-30"));
  const std::pair<const char*, const char*> textos[] = {{"DenominacionGenericaProd", "Paracetamol"},
                                                        {"DenominacionDistintivaProd", "Dolorex"},
                                                        {"Fabricante", "Laboratorios del Bajío"},
                                                        {"LoteMedicamento", "L-2026-07"},
                                                        {"RegistroSanitarioFolioAutorizacion", "123M2020 SSA"}};
  for (const auto& [columna, valor] : textos) m.CampoCofepris(columna)->setText(QString::fromUtf8(valor));
}

// `ajusta`, when given, completes each goods row (1, 2) before it is added;
// `encabezado` changes the header (national transport) before the rest;
// `ubicacion` changes each location (0 the origin, 1 the destination) before it is added.
inline void CapturaFederal(frmComplementoCartaPorte& f, Sesion& s, MensajesGrabados& mensajes, bool peligrosa = false,
                           const std::function<void(frmComplementoCartaPorteMercancia&, int)>& ajusta = {},
                           const std::function<void(frmComplementoCartaPorte&)>& encabezado = {},
                           const std::function<void(frmComplementoCartaPorteUbicacion&, int)>& ubicacion = {}) {
  using CapturaCartaPorte::ListaCP;
  f.CmbTrasporteInternacional->setCurrentIndex(1);
  if (encabezado) encabezado(f);
  if (peligrosa) {
    if (s.oConexion->Escalar("SELECT COUNT(*) FROM CAT_CLAVEPRODSERVCP_CP WHERE C_PRODUCTO = '12352104'").toInt() == 0)
      s.oConexion->Inserta("CAT_CLAVEPRODSERVCP_CP", {"C_PRODUCTO"}, {QStringLiteral("12352104")});
    s.oConexion->Ejecuta("UPDATE CAT_CLAVEPRODSERVCP_CP SET M_PELIGROSO = '1' WHERE C_PRODUCTO = '12352104'");
    for (auto [n, v] : {std::pair{"txtAseguraMedAmbiente", "SEGUROS ECOLOGICOS"}, {"txtPolizaMedAmbiente", "MA-7788"}})
      ASSERT_NO_FATAL_FAILURE(Pone(f, n, QString::fromUtf8(v)));
  }

  f.OptAutotrasportefederal->click();
  const std::pair<const char*, const char*> federal[] = {
      {"CmbPermisoSCTFederal", "TPAF01"},          {"TxtNumeroPermisoSCTFederal", "PERM-1"},
      {"CmbConfiguracionVehicular", "C2"},         {"TxtPlacaVehiculoMotor", "501AAA"},
      {"TxtAñoModeloFederal", "2020"},             {"TxtPesoBrutoVehicular", "3.5"},             {"TxtNombreAseguradoraFederal", "SEGUROS DEL NORTE"},
      {"TxtNumPolizaSeguroFederal", "154647"}};
  for (const auto& [n, v] : federal) ASSERT_NO_FATAL_FAILURE(Pone(f, n, QString::fromUtf8(v)));
  mensajes.mensajes.clear();
  f.CmdGuardarTipoDeTransporte_Click();
  ASSERT_EQ(mensajes.Textos(), QStringList{"Datos de Tipo De Transporte Guardados"});

  const struct {
    int tipo;
    const char* id;
    const char* rfc;
    const char* distancia;
    const char* estado;
    const char* cp;
    const char* municipio;
    const char* hora;  // typed into the time box as a person types it
  } ubicaciones[] = {{0, "OR000001", "EKU9003173C9", "0", "JAL", "44100", "039", "08:00"},
                     {1, "DE000001", "MCI7306249Y1", "250.5", "CMX", "06600", "015", "18:00"}};
  for (const auto& u : ubicaciones)
    ASSERT_NO_FATAL_FAILURE(Abre<frmComplementoCartaPorteUbicacion>(
        f, s, ListaCP::Ubicaciones, 0, [&](frmComplementoCartaPorteUbicacion& d) {
          d.cbTipoUbicacion->setCurrentIndex(u.tipo);
          d.txtIDUbicaciones->setText(QString::fromLatin1(u.id));
          d.TxtRFCRemitenteDestinatarios->setText(QString::fromLatin1(u.rfc));
          d.txtDistanciaRecorrida->setValor(Decimal::De(QString::fromLatin1(u.distancia)));
          d.TxtFechaSalidaLlegada->setDate(QDate(2026, 12, 1 + u.tipo));
          ClicYEscribe(d.TxtHoraSalidaLlegada->findChild<QLineEdit*>(), QString::fromLatin1(u.hora));
          d.txtIDUbicaciones->setFocus();
          Domicilio(*d.FrameDomicilio, u.estado, u.cp, u.municipio);
          if (ubicacion) ubicacion(d, u.tipo);
          d.cmdAgregar->click();
          EXPECT_TRUE(d.Guardada()) << mensajes.Textos().join("|").toStdString();
        }));
  if (!ubicacion) EXPECT_EQ(f.TxtTotalDistanciaRecorrida->Valor(), Decimal::De("250.5"));

  // The goods the form prefilled from the document's lines (a transfer's) are
  // completed; where it prefilled none (an invoice's), two are added.
  const int prellenadas = f.CantConceptos;
  const char* const claves[] = {"10101500", "10101501"};
  for (int i = 1; i <= (prellenadas > 0 ? prellenadas : 2); ++i)
    ASSERT_NO_FATAL_FAILURE(Abre<frmComplementoCartaPorteMercancia>(
        f, s, ListaCP::Mercancias, prellenadas > 0 ? i : 0, [&](frmComplementoCartaPorteMercancia& m) {
          if (prellenadas == 0) {
            m.CmbBienesTransp->setEditText(QString::fromLatin1(claves[i - 1]));
            m.txtDescripcion->setText(QStringLiteral("GANADO EN PIE LOTE %1").arg(i));
            m.txtCantidad->setValor(Decimal(i));
          }
          if (peligrosa && i == 2) {
            m.CmbBienesTransp->setEditText(QStringLiteral("12352104"));
            m.txtDescripcion->setText(QStringLiteral("ALCOHOL ETILICO"));
            SeleccionaItemPorTexto(*m.CmbMaterialPeligroso, QStringLiteral("Sí"));
            m.CmbClaveMaterialPeligroso->setEditText(QStringLiteral("0004"));
            m.CmbEmbalaje->setEditText(QStringLiteral("1A1"));
            m.TxtDescripcionEmbalaje->setText(QStringLiteral("BIDON DE ACERO"));
          }
          EXPECT_FALSE(ObtenerClaveComboEspacio(*m.CmbBienesTransp).isEmpty());
          m.CmbClaveUnidad->setEditText(QStringLiteral("KGM"));
          m.txtPesoEnKg->setValor(Decimal(12 * i));
          if (ajusta) ajusta(m, i);
          m.cmdAgregar->click();
          EXPECT_TRUE(m.Guardada()) << mensajes.Textos().join("|").toStdString();
        }));
  EXPECT_EQ(f.Grid(ListaCP::Mercancias)->rowCount(), prellenadas > 0 ? prellenadas : 2);
  f.CmbUnidadPesoMercancias->setEditText(QStringLiteral("KGM"));

  ASSERT_NO_FATAL_FAILURE(Abre<frmComplementoCartaPorteFiguraTransporte>(
      f, s, ListaCP::TiposFigura, 0, [&](frmComplementoCartaPorteFiguraTransporte& t) {
        SeleccionaItemPorClaveEspacio(*t.cmbTiposFigura, QStringLiteral("01"));
        t.txtRFCFigura->setText(QStringLiteral("EKU9003173C9"));
        t.TxtNumeroLicenciaFigura->setText(QStringLiteral("LIC-0001"));
        t.txtNombreFigura->setText(QStringLiteral("JUAN OPERADOR"));
        t.CmdAgregar->click();
        EXPECT_TRUE(t.Guardada()) << mensajes.Textos().join("|").toStdString();
      }));

  mensajes.mensajes.clear();
  f.cmdGuardar->click();
  ASSERT_TRUE(f.Guardada()) << mensajes.Textos().join("|").toStdString();
}

}  // namespace capturacp
