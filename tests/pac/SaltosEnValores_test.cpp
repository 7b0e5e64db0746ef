// A receiver name stored with CR LF and a tab (a value that reached the database
// uncleaned) goes through the writer and each adapter's post: the document the PAC
// receives has the original string that was sealed, by the SAT's own transform,
// and the seal verifies with OpenSSL. The posts strip line ends from the file, so a
// raw line end inside a value would change it.
#include <gtest/gtest.h>

#include "cfdi/AyudaCfdi.h"
#include "cfdi/XmlCfdi40.h"
#include "pac/PacConFallas.h"
#include "pac/RotacionPacs.h"
#include "pac/TablasMultiPac.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"

namespace {

using Protocolo = PacConFallas::Protocolo;
const QString kNombre = QStringLiteral("UNIVERSIDAD\r\nROBOTICA\tESPAÑOLA\r\n");

}  // namespace

TEST(SaltosEnValores, ElPacRecibeLaCadenaQueSeSello) {
  const struct {
    const char* pac;
    Protocolo protocolo;
  } adaptadores[] = {{"ATEB", Protocolo::Ateb}, {"DFACTURE", Protocolo::Dfacture}, {"PRODIGIA", Protocolo::Prodigia}};
  for (const auto& a : adaptadores) {
    SCOPED_TRACE(a.pac);
    EntornoCfdi e;
    const CasoDocumento caso{"saltos",
                             [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET NOMBRE = ?", {kNombre}); },
                             "Facturas",
                             "FACTURAS",
                             "DETFAC",
                             {},
                             {}};
    DocumentoBase(e, caso);
    Sella(e, "A", 10);
    const QString cadena =
        e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 10").toString();
    ASSERT_TRUE(cadena.contains("|UNIVERSIDAD ROBOTICA ESPAÑOLA|")) << cadena.toStdString();

    PacConFallas pac(a.protocolo);
    CreaTablasMultiPac(e.sesion);
    e.con().Inserta("YOQ_MULTIPAC", {"ID", "PAC", "ACTIVO", "PRINCIPAL"}, {1, QString(a.pac), 1, 1});
    e.con().Inserta("PACS", {"ID", "PAC", "PARTIDA", "PRINCIPAL", "URLSOAP", "URLPOST"},
                    {1, QString(a.pac), 1, 1, PacConFallas::kEspacioAteb + "/GeneraTimbre",
                     pac.Url(a.protocolo == Protocolo::Ateb ? PacConFallas::kRutaAteb : PacConFallas::kRutaProdigia)});
    const std::pair<const char*, QString> ajustes[] = {
        {"DfactureDireccion", pac.Url()},          {"DfactureEspacio", "http://tempuri.org/"},
        {"DfactureUsuario", "usuario.pruebas"},    {"DfacturePassword", "clave.pruebas"},
        {"AtebEspacioTimbrado", PacConFallas::kEspacioAteb},
        {"ProdigiaContrato", "1f2e3d4c-0000-4abc-8def-0123456789ab"},
        {"ProdigiaUsuario", "usuarioprod1"},       {"ProdigiaPassword", "clave.prodigia"},
        {"ProdigiaEspacioTimbrado", "urn:tim"},    {"PacSegundosEspera", "5"},
        {"PacSegundosConexion", "2"},
    };
    for (const auto& [nombre, valor] : ajustes) e.sesion.instalacion->FijaValor(QString::fromLatin1(nombre), valor);
    e.con().Ejecuta("UPDATE VARSIS SET USUARIOPAC = 'ateb.user', PASSWORDPAC = ?",
                    {e.sesion.instalacion->Cifra("ateb.clave")});

    DespachoTimbrado despacho;
    despacho.timbra = [](Sesion& s, const QString& archivo, const QString& serie, int folio) {
      return TimbraCFDIMultiPac(s, archivo, serie, folio);
    };
    const ResultadoXML r = GeneraXML40(e.sesion, "A", 10, {}, despacho);
    ASSERT_TRUE(r.escrito) << r.error.toStdString();
    EXPECT_TRUE(r.timbrado) << e.sesion.sErrorPAC.toStdString();

    const std::vector<QByteArray> recibidos = pac.Documentos();
    ASSERT_EQ(recibidos.size(), 1u);
    const QByteArray& xml = recibidos[0];
    const QString archivo = CarpetaTemporal() + QStringLiteral("/recibido-%1.xml").arg(a.pac);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    GuardaArtefacto(archivo);
    EXPECT_FALSE(xml.contains('\r')) << "the post strips line ends";
    EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
    const QString sat = CadenaSat(xml);
    EXPECT_EQ(sat.toStdString(), cadena.toStdString());
    const auto certificado = Certificado::DeDER(QByteArray::fromBase64(AtributoXml(xml, "Certificado").toLatin1()));
    ASSERT_TRUE(certificado);
    EXPECT_TRUE(VerificaFirma(*certificado, sat.toUtf8(), QByteArray::fromBase64(AtributoXml(xml, "Sello").toLatin1())));
    // The stored stamp is the one of this seal.
    const QString timbre =
        e.con().Escalar("SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 10").toString();
    EXPECT_EQ(AtributoXml(timbre.toUtf8(), "SelloCFD"), AtributoXml(xml, "Sello"));
  }
}
