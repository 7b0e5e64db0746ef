#include "platform/proceso/MemoriaProceso.h"

#include <malloc.h>

#include <mutex>

namespace {
constexpr int kUmbralRecorte = 32 * 1024 * 1024;
// The C library's default: blocks from 128 kB up are mapped on their own.
constexpr int kUmbralMapeo = 128 * 1024;
// The largest threshold the C library takes on a 64-bit system.
constexpr int kUmbralMapeoMaximo = 32 * 1024 * 1024;
constexpr int kUmbralRecorteAmplio = 256 * 1024 * 1024;

std::mutex candado;
int vigentes = 0;
}  // namespace

void AjustaMemoriaProceso() {
  mallopt(M_TRIM_THRESHOLD, kUmbralRecorte);
  // Small blocks are merged with their free neighbours as they are freed, while
  // they are still in the cache, instead of being queued and merged all at once
  // on a later large request: after a large document's trees are freed, that
  // later pass went over every block again, long out of the cache.
  mallopt(M_MXFAST, 0);
}

BloquesGrandesEnHeap::BloquesGrandesEnHeap() {
  const std::lock_guard<std::mutex> l(candado);
  if (vigentes++ > 0) return;
  mallopt(M_MMAP_THRESHOLD, kUmbralMapeoMaximo);
  mallopt(M_TRIM_THRESHOLD, kUmbralRecorteAmplio);
}

BloquesGrandesEnHeap::~BloquesGrandesEnHeap() {
  const std::lock_guard<std::mutex> l(candado);
  if (--vigentes > 0) return;
  mallopt(M_MMAP_THRESHOLD, kUmbralMapeo);
  mallopt(M_TRIM_THRESHOLD, kUmbralRecorte);
  // What the heap kept beyond the usual threshold goes back now.
  malloc_trim(kUmbralRecorte);
}
