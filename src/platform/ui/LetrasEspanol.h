#pragma once
#include <functional>

// Key filters are written over sets of the letters A to Z (and "ñ", "Ñ" in a
// few). A Spanish letter with an accent, a dieresis or a tilde (á é í ó ú ü ñ
// and their capitals) passes a filter that lets its plain letter pass, and goes
// in as typed: "Juárez" never loses its "á" nor "Muñoz" its "ñ". Any other key
// goes to the filter itself; no filter lets everything through.
int FiltraConLetrasEspanol(const std::function<int(int)>& filtro, int tecla);
