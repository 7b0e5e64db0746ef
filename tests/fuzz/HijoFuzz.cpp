// A fuzz target for the test of scripts/fuzz itself, not for the program: on its
// first input it runs a child process, as the .xls reader does, and waits for it.
// Built with FALLA_EN_HIJO the child reads a heap block after freeing it; the
// sanitizer stops only the child, so the fuzzing process itself goes on and ends
// with status 0, and only the child's report shows the fault.
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
  static bool hecho = false;
  if (hecho) return 0;
  hecho = true;
  const pid_t hijo = fork();
  if (hijo == 0) {
#ifdef FALLA_EN_HIJO
    char* bloque = static_cast<char*>(std::malloc(8));
    std::memset(bloque, 'x', 8);
    std::free(bloque);
    volatile char leido = bloque[0];
    (void)leido;
#endif
    _exit(0);
  }
  int estado = 0;
  if (hijo > 0) waitpid(hijo, &estado, 0);
  return 0;
}
