#pragma once
// A session over a fresh database with every table of the system (the company
// tests' fixture), plus what the maintenance tests share.
#include "company/EmpresaPrueba.h"
#include "platform/db/Conexion.h"
#include "schema/Tablas.h"
#include "platform/ui/Twips.h"
#include <QLabel>

