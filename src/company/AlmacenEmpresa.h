#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class Conexion;

// A user's row of USUARIOS as the editor shows and writes it. `password` is the
// typed password (never read back); the row keeps only its hash.
struct DatosUsuario {
  QString login;
  QString password;
  QString nombre;
  bool activado = false;
  QMap<QString, int> banderas;  // flag column -> 0/1, p_todo included
  bool conPassword = false;     // read back: the row holds a password
};

// A series' row of CLAFIEL.
struct DatosSerie {
  QString serie, sucursal, tipoDocumento, archivoKey, archivoCer, clave /* stored form */, certificado, ruta;
};

// The company's SQL: every statement of users, company record, branches and
// series, parameter-bound.
class AlmacenEmpresa {
public:
  explicit AlmacenEmpresa(Conexion& c) : c_(c) {}

  // USUARIOS
  QMap<QString, int> BanderasDeUsuario(const QString& login);
  // (login, nombre) of the users whose column ("LOGIN" or "NOMBRE") contains `texto`.
  QList<QPair<QString, QString>> BuscaUsuarios(const QString& columna, const QString& texto);
  std::optional<DatosUsuario> LeeUsuario(const QString& login);
  bool ExisteLogin(const QString& login);
  void InsertaUsuario(const DatosUsuario& u, const QString& hash);
  // `hash` empty keeps the stored password.
  int ActualizaUsuario(const DatosUsuario& u, const QString& hash);
  int BorraUsuario(const QString& login);
  // Active users with a password who may change users (p_todo or
  // p_modificar_usuarios), other than `exceptoLogin`.
  int AdministradoresDeUsuarios(const QString& exceptoLogin);

  // VARSIS (one row)
  std::optional<QMap<QString, QVariant>> LeeEmpresa();
  void ReemplazaEmpresa(const QMap<QString, QVariant>& valores);  // delete every row, insert one
  void ActualizaEmpresa(const QMap<QString, QVariant>& valores);

  // SUCURSALES
  QList<QMap<QString, QVariant>> Sucursales();
  std::optional<QMap<QString, QVariant>> LeeSucursal(const QString& sucursal);
  bool ExisteSucursal(const QString& sucursal);
  void InsertaSucursal(const QMap<QString, QVariant>& valores);
  int ActualizaSucursal(const QString& sucursal, const QMap<QString, QVariant>& valores);
  int BorraSucursal(const QString& sucursal);
  QList<QPair<QString, QString>> Regimenes();  // (clave, descripcion) by clave

  // CLAFIEL
  QList<DatosSerie> BuscaSeries(const QString& columna, const QString& valor);  // "SERIE" or "TIPO_DOCUMENTO"
  std::optional<DatosSerie> LeeSerie(const QString& serie);
  std::optional<DatosSerie> PrimeraSerie();
  void InsertaSerie(const DatosSerie& s);
  int ActualizaDatosSerie(const DatosSerie& s);       // branch, kind and folder of one series
  int ActualizaSelloTodas(const DatosSerie& s);       // key, certificate, number and password of every series
  int BorraSerie(const QString& serie);

private:
  Conexion& c_;
};
