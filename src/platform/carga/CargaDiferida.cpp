#include "platform/carga/CargaDiferida.h"

#include <QtGlobal>
#include <cstdarg>
#include <dlfcn.h>

// curl's type-checking macro would rename the definition below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <libpq-fe.h>
#include <qrencode.h>
#include <tiffio.h>
#include <xlsxwriter.h>
#include <zip.h>

void* SimboloDiferido(const char* biblioteca, const char* simbolo) {
  // Loaded once and kept: dlopen of a loaded library only counts a reference.
  void* manejador = dlopen(biblioteca, RTLD_NOW | RTLD_LOCAL);
  void* direccion = manejador ? dlsym(manejador, simbolo) : nullptr;
  if (!direccion) qFatal("No se pudo cargar %s de la biblioteca %s: %s", simbolo, biblioteca, dlerror());
  return direccion;
}

// Defines `nombre` with the parameters its header declares (a different list
// does not compile, being a second C function of the same name); the first
// call looks the library's function up.
#define TRAMELOX_REENVIA(biblioteca, tipo, nombre, parametros, argumentos)                                 \
  tipo nombre parametros {                                                                                 \
    static const auto funcion = reinterpret_cast<decltype(&nombre)>(SimboloDiferido(biblioteca, #nombre)); \
    return funcion argumentos;                                                                             \
  }

extern "C" {

// libcurl
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, CURLcode, curl_global_init, (long flags), (flags))
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, CURL*, curl_easy_init, (), ())
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, CURLcode, curl_easy_perform, (CURL * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, void, curl_easy_cleanup, (CURL * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, const char*, curl_easy_strerror, (CURLcode e), (e))
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, curl_slist*, curl_slist_append, (curl_slist * l, const char* d), (l, d))
TRAMELOX_REENVIA(TRAMELOX_SONAME_CURL, void, curl_slist_free_all, (curl_slist * l), (l))

// The value's type follows from the option's number, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* c, CURLoption opcion, ...) {
  static const auto funcion =
      reinterpret_cast<decltype(&curl_easy_setopt)>(SimboloDiferido(TRAMELOX_SONAME_CURL, "curl_easy_setopt"));
  va_list valores;
  va_start(valores, opcion);
  CURLcode r;
  if (opcion < CURLOPTTYPE_OBJECTPOINT) r = funcion(c, opcion, va_arg(valores, long));
  else if (opcion < CURLOPTTYPE_FUNCTIONPOINT) r = funcion(c, opcion, va_arg(valores, void*));
  else if (opcion < CURLOPTTYPE_OFF_T) r = funcion(c, opcion, va_arg(valores, void (*)()));
  else if (opcion < CURLOPTTYPE_BLOB) r = funcion(c, opcion, va_arg(valores, curl_off_t));
  else r = funcion(c, opcion, va_arg(valores, void*));
  va_end(valores);
  return r;
}

// Every item of information is read through a pointer.
CURLcode curl_easy_getinfo(CURL* c, CURLINFO dato, ...) {
  static const auto funcion =
      reinterpret_cast<decltype(&curl_easy_getinfo)>(SimboloDiferido(TRAMELOX_SONAME_CURL, "curl_easy_getinfo"));
  va_list valores;
  va_start(valores, dato);
  const CURLcode r = funcion(c, dato, va_arg(valores, void*));
  va_end(valores);
  return r;
}

// libpq (the Qt driver loads it too on a PostgreSQL connection: the same copy)
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, PGresult*, PQexec, (PGconn * c, const char* q), (c, q))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, PGresult*, PQgetResult, (PGconn * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, void, PQclear, (PGresult * r), (r))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, ExecStatusType, PQresultStatus, (const PGresult* r), (r))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, char*, PQresultErrorField, (const PGresult* r, int campo), (r, campo))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, char*, PQerrorMessage, (const PGconn* c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQclientEncoding, (const PGconn* c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, const char*, pg_encoding_to_char, (int codificacion), (codificacion))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQputCopyData, (PGconn * c, const char* datos, int n), (c, datos, n))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQputCopyEnd, (PGconn * c, const char* error), (c, error))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, PGresult*, PQexecParams,
                 (PGconn * c, const char* q, int n, const Oid* tipos, const char* const* valores, const int* largos,
                  const int* formatos, int formatoResultado),
                 (c, q, n, tipos, valores, largos, formatos, formatoResultado))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQntuples, (const PGresult* r), (r))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQnfields, (const PGresult* r), (r))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, Oid, PQftype, (const PGresult* r, int columna), (r, columna))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, char*, PQgetvalue, (const PGresult* r, int fila, int columna), (r, fila, columna))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQgetlength, (const PGresult* r, int fila, int columna), (r, fila, columna))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQgetisnull, (const PGresult* r, int fila, int columna), (r, fila, columna))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, char*, PQfname, (const PGresult* r, int columna), (r, columna))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, unsigned char*, PQunescapeBytea, (const unsigned char* texto, size_t* largo), (texto, largo))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, void, PQfreemem, (void* p), (p))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, PGTransactionStatusType, PQtransactionStatus, (const PGconn* c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, PGpipelineStatus, PQpipelineStatus, (const PGconn* c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQenterPipelineMode, (PGconn * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQexitPipelineMode, (PGconn * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQpipelineSync, (PGconn * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQsendFlushRequest, (PGconn * c), (c))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQsendQueryParams,
                 (PGconn * c, const char* q, int n, const Oid* tipos, const char* const* valores, const int* largos,
                  const int* formatos, int formatoResultado),
                 (c, q, n, tipos, valores, largos, formatos, formatoResultado))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQsendPrepare,
                 (PGconn * c, const char* nombre, const char* q, int n, const Oid* tipos), (c, nombre, q, n, tipos))
TRAMELOX_REENVIA(TRAMELOX_SONAME_PQ, int, PQsendQueryPrepared,
                 (PGconn * c, const char* nombre, int n, const char* const* valores, const int* largos, const int* formatos,
                  int formatoResultado),
                 (c, nombre, n, valores, largos, formatos, formatoResultado))

// libqrencode
TRAMELOX_REENVIA(TRAMELOX_SONAME_QRENCODE, QRcode*, QRcode_encodeData, (int n, const unsigned char* datos, int version, QRecLevel nivel),
                 (n, datos, version, nivel))
TRAMELOX_REENVIA(TRAMELOX_SONAME_QRENCODE, void, QRcode_free, (QRcode * qr), (qr))

// libgsf; g_object_unref and g_error_free are found through it (GObject and
// GLib are among its libraries).
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, GsfInput*, gsf_input_memory_new, (guint8 const* datos, gsf_off_t n, gboolean suelta),
                 (datos, n, suelta))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, GsfInfile*, gsf_infile_msole_new, (GsfInput * fuente, GError** error), (fuente, error))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, int, gsf_infile_num_children, (GsfInfile * f), (f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, char const*, gsf_infile_name_by_index, (GsfInfile * f, int i), (f, i))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, GsfInput*, gsf_infile_child_by_index, (GsfInfile * f, int i), (f, i))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, gsf_off_t, gsf_input_size, (GsfInput * e), (e))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, guint8 const*, gsf_input_read, (GsfInput * e, size_t n, guint8* destino), (e, n, destino))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, void, g_object_unref, (gpointer objeto), (objeto))
TRAMELOX_REENVIA(TRAMELOX_SONAME_GSF, void, g_error_free, (GError * error), (error))

// libtiff; a field's values go on through the library's va_list form.
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, TIFF*, TIFFOpen, (const char* archivo, const char* modo), (archivo, modo))
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, void, TIFFClose, (TIFF * t), (t))
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, uint32_t, TIFFDefaultStripSize, (TIFF * t, uint32_t pedido), (t, pedido))
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, int, TIFFWriteDirectory, (TIFF * t), (t))
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, int, TIFFWriteScanline, (TIFF * t, void* fila, uint32_t n, uint16_t muestra),
                 (t, fila, n, muestra))
TRAMELOX_REENVIA(TRAMELOX_SONAME_TIFF, int, TIFFVSetField, (TIFF * t, uint32_t campo, va_list valores), (t, campo, valores))

int TIFFSetField(TIFF* t, uint32_t campo, ...) {
  va_list valores;
  va_start(valores, campo);
  const int r = TIFFVSetField(t, campo, valores);
  va_end(valores);
  return r;
}

// libzip
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, zip_t*, zip_open, (const char* archivo, int banderas, int* error), (archivo, banderas, error))
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, int, zip_close, (zip_t * z), (z))
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, int, zip_stat, (zip_t * z, const char* nombre, zip_flags_t banderas, zip_stat_t* s),
                 (z, nombre, banderas, s))
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, zip_file_t*, zip_fopen, (zip_t * z, const char* nombre, zip_flags_t banderas),
                 (z, nombre, banderas))
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, zip_int64_t, zip_fread, (zip_file_t * f, void* destino, zip_uint64_t n), (f, destino, n))
TRAMELOX_REENVIA(TRAMELOX_SONAME_ZIP, int, zip_fclose, (zip_file_t * f), (f))

// libxlsxwriter
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_workbook*, workbook_new, (const char* archivo), (archivo))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_error, workbook_close, (lxw_workbook * l), (l))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * l, const char* nombre), (l, nombre))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_format*, workbook_add_format, (lxw_workbook * l), (l))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, void, format_set_align, (lxw_format * f, uint8_t alineacion), (f, alineacion))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, void, format_set_bold, (lxw_format * f), (f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, void, format_set_italic, (lxw_format * f), (f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, void, format_set_text_wrap, (lxw_format * f), (f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_error, worksheet_set_column,
                 (lxw_worksheet * h, lxw_col_t primera, lxw_col_t ultima, double ancho, lxw_format* f),
                 (h, primera, ultima, ancho, f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_error, worksheet_set_row, (lxw_worksheet * h, lxw_row_t fila, double alto, lxw_format* f),
                 (h, fila, alto, f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_error, worksheet_set_h_pagebreaks, (lxw_worksheet * h, lxw_row_t cortes[]), (h, cortes))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, lxw_error, worksheet_write_string,
                 (lxw_worksheet * h, lxw_row_t fila, lxw_col_t columna, const char* texto, lxw_format* f),
                 (h, fila, columna, texto, f))
TRAMELOX_REENVIA(TRAMELOX_SONAME_XLSX, char*, lxw_strerror, (lxw_error e), (e))

}  // extern "C"
