#pragma once

// Loads Qt's own Spanish translations (qtbase_es, from the system's Qt
// translations folder) into the application, so that the standard buttons
// ("Sí", "No", "Aceptar", "Cancelar") and the file dialogs speak Spanish.
// False when the translation files are not installed; the program then goes on
// with Qt's English texts.
bool InstalaTraduccionesQt();
