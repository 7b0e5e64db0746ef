#pragma once
#include <QString>
#include <functional>

class Conexion;
struct Sesion;

// What the sending form (frmEMail) is given before it shows.
struct DatosCorreo {
  QString VServer, VPort, VFrom, VAddress, VSubject, VMensaje;
  QString VUsuarioCorreo, VPasswordCorreo;  // the password in clear, in memory only
  bool VAuthentication = false, VSSL = false;
  QString VArchivoPDF, VArchivoXML;
};

// Shows the sending form modally with these values and returns once it closed.
using MuestraEnvioCorreo = std::function<void(Sesion&, const DatosCorreo&)>;

// Whether the company record has its mail settings: a row whose server, sender
// and port are non-empty, and user and password too when the server requires
// authentication.
bool AjustesCorreoCompletos(Conexion& con);
inline const QString kMsgAjustesCorreoIncompletos = QStringLiteral(
    "Primero debe configurar el envío de correos en \"Contribuyente\", pestaña \"Configuración de Correo\": "
    "servidor SMTP, correo remitente y puerto, y usuario y contraseña si el servidor requiere autenticación.");

// "VPort": the leading number of the stored port written back as text, "0" when
// it has none.
QString PuertoCorreo(const QString& guardado);

// EnviaDocumentoCorreo: names the document's two files in its series' folder
// (series and folio, ".PDF" and ".xml", as the printouts and XML writers make
// them) and the subject "<table>/<series><folio> <name>", then AbreCorreoDocumento.
// A series without a CLAFIEL row is refused with its message.
void EnviaDocumentoCorreo(Sesion& sesion, const QString& accion, const QString& tabla, const QString& serie, int folio,
                          const QString& nombre, const QString& correo, const MuestraEnvioCorreo& muestra);

// AbreCorreoDocumento: reads the mail settings of VARSIS (the password through the
// one secret reader), fills DatosCorreo and hands it to `muestra`.
void AbreCorreoDocumento(Sesion& sesion, const QString& direccion, const QString& asunto, const QString& mensaje,
                         const QString& pdf, const QString& xml, const MuestraEnvioCorreo& muestra);
