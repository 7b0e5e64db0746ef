#pragma once

// The C library's heap settings of the program's process, set once at start.
// Printing or sealing a large document frees and takes again blocks of a few
// megabytes per page (the PDF writer's page buffers, the XML of each step); by
// default the freed top of the heap is handed back to the system each time and
// touched afresh on the next page. Up to 32 MB of it is kept instead.
void AjustaMemoriaProceso();
