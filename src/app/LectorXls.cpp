// tramelox_lector_xls FILE BYTES: reads an .xls workbook, bounded to BYTES of
// address space beyond what it starts with, and writes its cells to the
// standard output for the program that started it (platform/workbook/LibroXls.h).
#include "platform/workbook/LibroXls.h"

int main(int argc, char** argv) { return libro_detalle::LectorXlsPrincipal(argc, argv); }
