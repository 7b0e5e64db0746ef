#pragma once

// The C library's heap settings of the program's process, set once at start.
// Printing or sealing a large document frees and takes again blocks of a few
// megabytes per page (the PDF writer's page buffers, the XML of each step); by
// default the freed top of the heap is handed back to the system each time and
// touched afresh on the next page. Up to 32 MB of it is kept instead. Freed
// small blocks are merged with their neighbours at once (no fast bins).
void AjustaMemoriaProceso();

// While it lives, blocks of up to 32 MB come from the heap and the heap's freed
// top is kept, instead of a fresh mapping per block that is mapped, touched and
// unmapped again. Qt's PDF writer takes two 16 MB buffers for every page it
// closes, so a long printout otherwise maps and unmaps them once per page. The
// settings of AjustaMemoriaProceso come back when the last one ends.
class BloquesGrandesEnHeap {
public:
  BloquesGrandesEnHeap();
  ~BloquesGrandesEnHeap();
  BloquesGrandesEnHeap(const BloquesGrandesEnHeap&) = delete;
  BloquesGrandesEnHeap& operator=(const BloquesGrandesEnHeap&) = delete;
};
