#include "platform/proceso/MemoriaProceso.h"

#include <malloc.h>

void AjustaMemoriaProceso() { mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024); }
