#pragma once
#include <QString>
#include <QVariantList>

class Conexion;

// A stamped document prints its issuer as it was when its stamp was stored
// (the EMISOR_TIMBRADO row its stamp left); a document without that row, from
// today's company and branch rows. Each is a derived table to read from, with
// the parameters it binds, in its order, where it stands in a statement.
struct OrigenEmisor {
  QString sql;
  QVariantList parametros;
};

// The company row as of the document: the columns EMPRESA, CONTRIBUYENTE,
// DENOMINACION, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, RFC, CP, LADA,
// TELEFONO and FacAtrAdquirente, and today's LOGOTIPO; one row at most.
OrigenEmisor EmpresaDelDocumento(Conexion& con, const QString& serie, qint32 folio);

// The branches as of the document: SUCURSAL, CP, CIUDAD, ESTADO and DESCRIPCION
// (of a stamped one, its branch and the branch at its place of issue).
OrigenEmisor SucursalesDelDocumento(Conexion& con, const QString& serie, qint32 folio);
