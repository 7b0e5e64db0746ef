/*
 * Tells whether this workstation's key is the installation's by keeping a known text encrypted in
 * the database and trying to open it with the local key. A check stores that text when there is
 * none. Exporting gives the local key as base64, and adopting tries the given key on the stored
 * text before it replaces the local one.
 */
#include "platform/settings/LlaveInstalacion.h"

#include <QFile>
#include <QFileInfo>

#include "platform/db/Conexion.h"
#include "platform/db/Esquema.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

const QString kTabla = QStringLiteral("YOQ_INSTALACION");
const QString kClavePrueba = QStringLiteral("PRUEBALLAVE");
// Compared with what decrypts: were this text changed, test values already stored would turn every
// workstation into Ajena.
const QString kTextoPrueba = QStringLiteral("TRAMELOX");
const QByteArray kContexto = QByteArrayLiteral("prueba de la llave de la instalacion");

// Empty when no test value is stored yet. The table is made on first use, so even a check may
// change the schema.
QString ValorPrueba(Conexion& con) {
  if (!con.ExisteTabla(kTabla)) {
    const DefTabla t{kTabla, {{QStringLiteral("CLAVE"), QStringLiteral("varchar(50)"), false},
                              {QStringLiteral("VALOR"), QStringLiteral("varchar(500)")}},
                     {QStringLiteral("CLAVE")}};
    QString error;
    // Another workstation may have made it meanwhile.
    if (!con.CreaTabla(t, &error) && !con.ExisteTabla(kTabla)) throw ErrorBD{error, {}};
  }
  return con.Escalar(QStringLiteral("SELECT VALOR FROM YOQ_INSTALACION WHERE CLAVE = ?"), {kClavePrueba}).toString();
}

bool AbrePrueba(const QByteArray& llave, const QString& valor) {
  const auto claro = cifrado::DescifraTexto64(llave, valor, kContexto);
  return claro && *claro == kTextoPrueba;
}

}  // namespace

EstadoLlaveInstalacion RevisaLlaveInstalacion(Conexion& con, ConfiguracionInstalacion& instalacion) {
  const QString valor = ValorPrueba(con);
  if (!valor.isEmpty())
    return AbrePrueba(instalacion.Llave(), valor) ? EstadoLlaveInstalacion::Coincide : EstadoLlaveInstalacion::Ajena;
  try {
    con.Inserta(kTabla, {QStringLiteral("CLAVE"), QStringLiteral("VALOR")},
                {kClavePrueba, cifrado::CifraTexto64(instalacion.Llave(), kTextoPrueba, kContexto)});
  } catch (const ErrorBD&) {
    // Another workstation wrote the test value first: compare with that one.
    const QString otro = ValorPrueba(con);
    // Still no value, so the insert failed for some other reason, which goes on to the caller.
    if (otro.isEmpty()) throw;
    return AbrePrueba(instalacion.Llave(), otro) ? EstadoLlaveInstalacion::Coincide : EstadoLlaveInstalacion::Ajena;
  }
  return EstadoLlaveInstalacion::Nueva;
}

QString ExportaLlaveInstalacion(ConfiguracionInstalacion& instalacion) {
  return QString::fromLatin1(instalacion.Llave().toBase64());
}

bool AdoptaLlaveInstalacion(Conexion& con, ConfiguracionInstalacion& instalacion, const QString& exportada) {
  QString texto = exportada.trimmed();
  if (QFileInfo(texto).isFile()) {
    QFile f(texto);
    if (!f.open(QIODevice::ReadOnly)) return false;
    texto = QString::fromLatin1(f.read(4096)).trimmed();
  }
  // A stray character inside the text refuses it, instead of being skipped and giving other bytes.
  const auto llave = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!llave || llave.decoded.size() != cifrado::kLargoLlave) return false;
  const QString valor = ValorPrueba(con);
  // Without a stored test value nothing can prove the key, so it is refused as well.
  if (valor.isEmpty() || !AbrePrueba(*llave, valor)) return false;
  instalacion.FijaLlave(*llave);
  return true;
}
