#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "company/AlmacenEmpresa.h"
#include "company/Captura.h"

struct Sesion;

// The users whose column ("Login" or "Nombre", without regard to case; empty
// counts as "Nombre") contains `texto`, ordered by name; any other column lists
// every user.
QList<QPair<QString, QString>> BuscaUsuarios(Sesion& sesion, const QString& columna, const QString& texto);

// Writes the editor's user: accion 1 add, 2 modify, 3 delete (`loginMostrado` is
// the login the editor shows; modify and delete never reach another row). Tests
// the right of the action (add, modify or delete), refuses a login already taken (under the rule of
// logins), values over the column limits, rights the signed-in user would grant
// without holding them, a change or deletion of an account that holds rights he
// lacks, and any change that would leave no active account able to change users.
// The password is stored as its salted hash; an empty password keeps the stored
// one on modify. Reloads the session's flags afterwards.
ResultadoCaptura GuardaUsuario(Sesion& sesion, int accion, const QString& loginMostrado, const DatosUsuario& u);

// The longest password a user may type (its column holds the salted hash).
inline constexpr int kMaxPassword = 20;

inline const QString kMsgCambiosRealizados = QStringLiteral(" Se han realizado los cambios en la base de datos");
