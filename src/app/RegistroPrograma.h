#pragma once
#include "shell/RegistroModulos.h"

// The forms and upkeep steps of the areas built after the shell: each area adds
// its own here as it arrives. A step that reports its own failures returns true.
RegistroModulos RegistroDelPrograma();
