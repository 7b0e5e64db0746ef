#include "capture/EmisionPrueba.h"

#include "capture/emision/ComandosEmision.h"
#include "cfdi/PacFalso.h"
#include "pac/TablasMultiPac.h"
#include "company/Secretos.h"
#include "platform/pki/Sello.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include "capture/emision/ImpresionEmision.h"
#include "platform/reports/forms/VisorReporte.h"
#include "reports/AyudaImpresion.h"

// The issue and preview commands end to end, with the stamping replaced.
class ComandosEmision : public EntornoEmision {
protected:
  qint64 Temporales(const QString& quien) {
    return e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?", {quien}).toLongLong() +
           e.con().Escalar("SELECT COUNT(*) FROM TEMP_DATOSADUANALES WHERE QUIEN = ?", {quien}).toLongLong();
  }
};

TEST_F(ComandosEmision, DesenlaceAddendaPemexYLimpieza) {
  const struct {
    const char* nombre;
    const char* documento;
    const char* serie;
    bool timbra;
    bool fallaGuardado;
    bool vistaPrevia;
    QStringList mensajes;  // after the checks
    bool limpia;
    bool pemex;
  } casos[] = {
      {"factura emitida", "Factura", "A", true, false, false, {"Factura 1 GENERADA EXITOSAMENTE"}, true, true},
      {"nota emitida", "Nota de Crédito", "NC", true, false, false, {QStringLiteral("Nota de Crédito 1 GENERADA EXITOSAMENTE")},
       true, false},
      {"sin timbre", "Factura", "A", false, false, false, {"PAC fuera de servicio"}, true, false},
      {"guardado fallido", "Factura", "A", true, true, false,
       {QStringLiteral("No se guardó el documento: sin espacio.\n\nNo quedó nada guardado y no se usó ningún folio; lo capturado sigue en la forma. Corrija lo indicado, o inténtelo nuevamente si no se indica nada que corregir.")}, false, false},
      {"vista previa", "Factura", "A", true, false, true, {}, false, false},
  };
  e.sesion.sRFCEmisor = "TVA981122PX4";
  for (const auto& caso : casos) {
    e.con().Ejecuta("DELETE FROM TEMP_IMPUESTOS");
    e.con().Ejecuta("DELETE FROM TEMP_DATOSADUANALES");
    TemporalesDe("ADMIN");
    TemporalesDe("OTRO");
    std::vector<std::pair<QString, int>> pemex;
    ganchos.abreAddendaPemex = [&](const QString& s, int f) { pemex.push_back({s, f}); };
    ganchos.timbra = [&](Sesion& s, const QString&, const QString&, int) {
      s.bTimbrado = caso.timbra;
      if (!caso.timbra) s.sErrorPAC = "PAC fuera de servicio";
      return caso.timbra;
    };
    ganchos.trasEncabezado = [&](Sesion&, const QString&, int) {
      if (caso.fallaGuardado) throw ErrorBD{QStringLiteral("sin espacio"), QStringLiteral("7")};
    };
    CapturaDocumento c = Captura(QString::fromUtf8(caso.documento));
    c.textos["txtSerie"] = caso.serie;
    e.sesion.sErrorPAC = "de otro documento";
    e.sesion.bTimbrado = true;
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = caso.vistaPrevia ? VistaPreviaDocumento(e.sesion, c, ganchos, estado)
                                                : GeneraDocumento(e.sesion, c, ganchos, estado);
    ASSERT_TRUE(r.chequeado) << caso.nombre;
    // A certificate close to its end may add a warning before the save.
    QStringList mensajes = e.mensajes.Textos();
    mensajes.erase(std::remove_if(mensajes.begin(), mensajes.end(),
                                  [](const QString& m) { return m.contains("Certificado"); }),
                   mensajes.end());
    EXPECT_EQ(mensajes, caso.mensajes) << caso.nombre;
    EXPECT_EQ(r.limpiaCaptura, caso.limpia) << caso.nombre;
    EXPECT_EQ(Temporales("ADMIN"), caso.limpia ? 0 : 2) << caso.nombre;
    EXPECT_EQ(Temporales("OTRO"), 2) << caso.nombre;
    EXPECT_EQ(pemex.size(), caso.pemex ? 1u : 0u) << caso.nombre;
    if (caso.pemex) EXPECT_EQ(pemex[0], std::make_pair(QString("A"), 1)) << caso.nombre;
    EXPECT_EQ(e.sesion.sErrorInsercion, "") << caso.nombre;
    // The next case issues folio 1 again: none of this one's rows stays, its lines and taxes neither.
    for (const char* t : {"FACTURAS", "NOTASCRED", "DATOSELECTRONICA", "DETFAC", "IMPUESTOS"})
      e.con().Ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
  }
}

// One failure, one box, in words: a save the server refuses (a trigger's
// P0001) and a database error while stamping each end "Generar Documento" with
// a single box that says what happened and what to do, and no engine code.
TEST_F(ComandosEmision, UnaFallaDeLaBaseEsUnaSolaCaja) {
  const struct {
    const char* nombre;
    bool alGuardar;  // else while stamping
    QString caja;
  } casos[] = {
      {"al guardar", true,
       QStringLiteral("No se guardó el documento: El folio ya está cerrado.\n\nNo quedó nada guardado y no se usó "
                      "ningún folio; lo capturado sigue en la forma. Corrija lo indicado, o inténtelo nuevamente si "
                      "no se indica nada que corregir.")},
      {"al timbrar", false,
       QStringLiteral("El documento A1 quedó guardado, pero su emisión no terminó: El folio ya está cerrado. No lo "
                      "capture de nuevo: búsquelo en \"Documentos\", que termina su emisión.")},
  };
  e.sesion.sRFCEmisor = "TVA981122PX4";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (const char* t : {"FACTURAS", "DATOSELECTRONICA", "DETFAC", "IMPUESTOS", "TEMP_IMPUESTOS", "TEMP_DATOSADUANALES"})
      e.con().Ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    TemporalesDe("ADMIN");
    const ErrorBD falla{QStringLiteral("El folio ya está cerrado"), QStringLiteral("P0001")};
    ganchos.trasEncabezado = [&](Sesion&, const QString&, int) {
      if (caso.alGuardar) throw falla;
    };
    ganchos.timbra = [&](Sesion&, const QString&, const QString&, int) -> bool { throw falla; };
    CapturaDocumento c = Captura();
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    QStringList cajas = e.mensajes.Textos();
    cajas.erase(std::remove_if(cajas.begin(), cajas.end(), [](const QString& m) { return m.contains("Certificado"); }),
                cajas.end());
    EXPECT_EQ(cajas, QStringList{caso.caja});
    EXPECT_FALSE(cajas.join("|").contains("P0001"));
    EXPECT_EQ(r.guardado.guardado, !caso.alGuardar);
    EXPECT_FALSE(r.emitido);
  }
}

TEST_F(ComandosEmision, UnaConsultaFallidaDeLosChequeosTerminaSinGuardar) {
  TemporalesDe("ADMIN");
  ASSERT_TRUE(e.con().BorraTabla("CAT_CODIGOPOSTAL"));
  CapturaDocumento c = Captura();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  EXPECT_FALSE(r.chequeado);
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(e.mensajes.mensajes[0].titulo, "TRAMELOX");
  EXPECT_EQ(Cuenta("FACTURAS"), 0);
  EXPECT_EQ(Temporales("ADMIN"), 2);
}

// A series whose key cannot seal: the issue stops before the save, so no folio
// goes to a document that could never be stamped.
TEST_F(ComandosEmision, LlaveQueNoSellaNoGuardaNiGastaFolio) {
  QFile::copy(DatoPrueba("pki/CSD01_AAA010101AAA.key"), e.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.key");
  const QString carpeta = QFileInfo(e.sesion.sCarpetaDatos).absoluteFilePath();
  LlaveDeDerivacionDesmedida(carpeta);
  CertificadoCortado(carpeta);
  const QString claveBuena = e.con().Escalar("SELECT CLAVE FROM CLAFIEL WHERE SERIE = 'A'").toString();
  const struct {
    const char* nombre;
    const char* columna;
    QString valor;
    QString mensaje;
  } casos[] = {
      {"llave de otro certificado", "ARCHIVO", "CSD01_AAA010101AAA.key", kMsgSelloNoAbre},
      {"contraseña equivocada", "CLAVE", e.sesion.instalacion->Cifra("otra"), kMsgPasswordLlave},
      {"contraseña de otra instalación", "CLAVE",
       cifrado::CifraTexto64(QByteArray(cifrado::kLargoLlave, 'x'), "12345678a"),
       TextoSecretoIlegible("la contraseña de la llave de la serie A")},
      // A seal file that cannot serve says what is wrong with which file, once.
      {"llave de 2^31 iteraciones", "ARCHIVO", "desmedida.key",
       "El archivo key \"desmedida.key\" de la carpeta " + carpeta +
           " pide más de 10,000,000 iteraciones para derivar su clave (las llaves del SAT usan 2,048): abrirlo "
           "tomaría demasiado tiempo y no se abre. Use el archivo .key que entregó el SAT con el certificado."},
      {"certificado cortado", "ARCHIVOCER", "cortado.cer",
       "El certificado \"cortado.cer\" de la carpeta " + carpeta +
           " no se puede leer: está incompleto, dañado o no es un certificado. Use el archivo .cer que entregó el SAT."},
      {"certificado que no existe", "ARCHIVOCER", "falta.cer",
       "El Certificado Especificado en: " + carpeta + "/falta.cer No Existe "},
  };
  TemporalesDe("ADMIN");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    e.con().Ejecuta(QStringLiteral("UPDATE CLAFIEL SET %1 = ? WHERE SERIE = 'A'").arg(caso.columna), {caso.valor});
    CapturaDocumento c = Captura();
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    EXPECT_FALSE(r.chequeado);
    EXPECT_EQ(r.guardado.folio, 0);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{caso.mensaje});
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
    e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVO = 'EKU9003173C9.key', ARCHIVOCER = 'EKU9003173C9.cer', CLAVE = ? "
                    "WHERE SERIE = 'A'",
                    {claveBuena});
  }
  // Mended, the series issues its first folio.
  CapturaDocumento c = Captura();
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  EXPECT_EQ(r.guardado.folio, 1) << e.mensajes.Textos().join("|").toStdString();
}

// A preview saves the document only to show it: whatever its printout does
// (shown in the viewer, its launcher failing before the layout runs, its printout
// throwing), the rows go and no folio is spent.
TEST_F(ComandosEmision, LasVistasPreviasNoDejanFilasNiGastanFolios) {
  const struct {
    const char* nombre;
    std::function<void(Sesion&, const PeticionImpresion&)> imprime;  // null: the program's own
    const char* mensaje;
  } casos[] = {
      {"impresión del programa", nullptr, ""},
      {"lanzador que falla",
       [this](Sesion& s, const PeticionImpresion& p) {
         e.con().Ejecuta("DELETE FROM VARSIS");
         ImprimeDocumento(s, p);
         Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
       },
       "No se pudo imprimir el documento TR1"},
      {"impresión que falla",
       [](Sesion&, const PeticionImpresion&) { throw ErrorBD{QStringLiteral("sin impresora"), QStringLiteral("9")}; }, ""},
  };
  const QStringList tablas = {"TRASLADOS", "DETTRASLADOS", "DATOSELECTRONICA", "DATOS_RESPONSE", "DATOSADUANALES",
                              "CADENAS", "COMP_RELACIONADOS"};
  auto filas = [&] {
    qint64 n = 0;
    for (const QString& t : tablas)
      if (e.con().ExisteTabla(t)) n += Cuenta(t, "TR");
    return n;
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (const QString& t : tablas)
      if (e.con().ExisteTabla(t)) e.con().Ejecuta(QStringLiteral("DELETE FROM %1").arg(t));
    TemporalesDe("ADMIN");
    ganchos.imprime = caso.imprime;
    QStringList lanzadores;
    for (int i = 0; i < 2; ++i) {
      CapturaDocumento c = Captura(QStringLiteral("Traslado"));
      c.textos["txtSerie"] = "TR";
      c.textos["txtTipoDeComprobante"] = "T - Traslado";
      c.marcas["chkTipoRelacion"] = true;
      c.textos["txtTipoRelacion"] = "04 - Sustitución de los CFDI previos";
      c.relacionados = {{"04 - Sustitución de los CFDI previos", "11111111-AAAA-4BBB-8CCC-000000000009"}};
      EstadoCampos estado;
      e.mensajes.mensajes.clear();
      const ResultadoComando r = VistaPreviaDocumento(e.sesion, c, ganchos, estado);
      ASSERT_TRUE(r.chequeado) << e.mensajes.Textos().join("|").toStdString();
      EXPECT_EQ(r.guardado.folio, 1) << "preview " << i;
      EXPECT_EQ(filas(), 0) << "preview " << i;
      EXPECT_TRUE(e.mensajes.Textos().join("|").contains(QString::fromUtf8(caso.mensaje))) << e.mensajes.Textos().join("|").toStdString();
      if (caso.imprime || i) continue;
      // The viewer shows the transfer: its title, its line, its customs data and related CFDI.
      VisorReporte* visor = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible() && v->windowTitle() == QStringLiteral("TR  1")) visor = v;
      ASSERT_NE(visor, nullptr);
      const Paginas* paginas = visor->ReporteVisto().PaginasGeneradas();
      ASSERT_TRUE(paginas);
      QStringList textos;
      for (const Pagina& pg : *paginas)
        for (const Elemento& el : pg.elementos) textos << el.texto;
      for (const char* m : {"TRASLADO", "GAMEPAD007", "Datos Aduanales", "23  01  3429  5003421", "CFDI Relacionados:",
                            "11111111-AAAA-4BBB-8CCC-000000000009"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(m))) << m;
      const QString png = CarpetaTemporal() + QStringLiteral("/vista-previa-traslado.png");
      visor->grab().toImage().save(png);
      GuardaArtefacto(png, "vista-previa-traslado.png");
      visor->close();
    }
    CapturaDocumento c = Captura(QStringLiteral("Traslado"));
    c.textos["txtSerie"] = "TR";
    c.textos["txtTipoDeComprobante"] = "T - Traslado";
    ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
    ganchos.timbra = [](Sesion& s, const QString&, const QString&, int) { return s.bTimbrado = true; };
    EstadoCampos estado;
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    EXPECT_TRUE(r.emitido);
    EXPECT_EQ(r.guardado.folio, 1);
    EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM TRASLADOS WHERE SERIE = 'TR'").toInt(), 1);
    EXPECT_EQ(Cuenta("TRASLADOS", "TR"), 1);
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'TR' AND FOLIO = 1").toInt(), 1);
  }
  e.GuardaBaseDatos("vistas-previas.sqlite");
}

// A 4.0 transfer issued end to end prints its PDF: title, line, customs data and
// the stamp block with the stored seal.
TEST_F(ComandosEmision, TrasladoEmitidoImprimeSusPartidasYSellos) {
  TemporalesDe("ADMIN");
  CapturaDocumento c = Captura(QStringLiteral("Traslado"));
  c.textos["txtSerie"] = "TR";
  c.textos["txtTipoDeComprobante"] = "T - Traslado";
  ganchos.timbra = [](Sesion& s, const QString&, const QString&, int) { return s.bTimbrado = true; };
  EstadoCampos estado;
  const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
  ASSERT_TRUE(r.emitido) << e.mensajes.Textos().join("|").toStdString();
  const QString pdf = e.sesion.sCarpetaDatos + QStringLiteral("/TR1.PDF");
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  GuardaArtefacto(pdf, "TR1.PDF");
  GuardaArtefacto(PngPagina1(pdf), "TR1-p1.png");
  const QString texto = SinBlancos(TextoPdf(pdf));
  const QString sello = e.con().Escalar("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'TR' AND FOLIO = 1").toString();
  ASSERT_FALSE(sello.isEmpty());
  for (const QString& m : {QStringLiteral("TRASLADO"), QStringLiteral("GAMEPAD007"), QStringLiteral("CONTROL DE JUEGO ÑANDÚ"),
                           QStringLiteral("Datos Aduanales"), QStringLiteral("5003421"), QStringLiteral("SELLO DIGITAL DEL EMISOR"),
                           QStringLiteral("SELLO DIGITAL DEL SAT"), QStringLiteral("CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN"), sello})
    EXPECT_TRUE(texto.contains(SinBlancos(m), Qt::CaseInsensitive)) << m.toStdString() << "\n" << texto.toStdString();
}
