# Helpers shared by every area's CMakeLists.txt.

# tramelox_area(NAME [DEPS lib ...])
# One static library per area from every .cpp below src/<NAME>/ (forms included).
function(tramelox_area NAME)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT fuentes MATCHES "\\.cpp")
    return()  # an area with no code yet makes no library
  endif()
  add_library(tramelox_${NAME} STATIC ${fuentes})
  target_include_directories(tramelox_${NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tramelox_${NAME} PUBLIC ${A_DEPS})
  target_compile_options(tramelox_${NAME} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  # Every area compiles with the platform's flags and Qt definitions, so the
  # platform's precompiled headers serve them all: built once, not once per area.
  if(NAME STREQUAL "platform")
    target_precompile_headers(tramelox_${NAME} PRIVATE ${TRAMELOX_ENCABEZADOS_COMUNES})
  else()
    target_precompile_headers(tramelox_${NAME} REUSE_FROM tramelox_platform)
  endif()
  foreach(f IN LISTS TRAMELOX_OPTIMIZADOS)
    if(f MATCHES "^${NAME}/" AND EXISTS ${CMAKE_SOURCE_DIR}/src/${f})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${f} PROPERTIES
        COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(TRAMELOX_UNITY AND NOT NAME IN_LIST TRAMELOX_AREAS_SIN_LOTE)
    set_target_properties(tramelox_${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TRAMELOX_UNITY_LOTE})
    foreach(f IN LISTS TRAMELOX_FUERA_DE_LOTE)
      if(f MATCHES "^${NAME}/" AND EXISTS ${CMAKE_SOURCE_DIR}/src/${f})
        set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# Files compiled on their own, outside the unity batches: each defines, in its
# anonymous namespace, a name that another file of its area also defines (or an
# overload that could be taken in place of the other's). A file that joins a
# batch and clashes with another is added here.
set(TRAMELOX_FUERA_DE_LOTE
    schema/Columnas33.cpp
    platform/reports/DescripcionReporte.cpp
    capture/emision/GuardaDocumento.cpp capture/emision/AlmacenEmision.cpp capture/forms/frmFacturar_Pagos.cpp
    capture/partidas/forms/frmDetFactura.cpp capture/forms/frmFacturar.cpp
    catalogs/forms/frmGridArticulos.cpp catalogs/forms/CombosCatalogo.cpp
    cfdi/Pagos20.cpp cfdi/XmlTimbrado40.cpp
    company/forms/frmEmpresasuc.cpp company/Sucursales.cpp company/AlmacenEmpresa.cpp
    pac/CancelacionAteb.cpp pac/ServicioProdigia.cpp pac/TimbradoProdigia.cpp pac/TimbradoAteb.cpp
    pac/TablasMultiPac.cpp pac/forms/frmPacs.cpp pac/RotacionPacs.cpp pac/CancelacionMultiPac.cpp
    reports/CatalogosPDF.cpp)

# Files compiled with full optimisation, on their own: the loops that run once
# per cell or row of a catalog workbook.
set(TRAMELOX_OPTIMIZADOS
    platform/workbook/EscanerXml.cpp platform/workbook/LibroXlsx.cpp platform/workbook/LibroTrabajo.cpp
    platform/workbook/RegistrosBiff.cpp
    platform/db/InsercionFilas.cpp catalogs/importacion/ImportadorCatalogos.cpp
    catalogs/importacion/FilasCatalogo.cpp catalogs/importacion/ClavesQueFaltan.cpp
    catalogs/importacion/LimpiaTextoCatalogo.cpp)

# Areas compiled file by file: the capture area's files share helper names whose
# overloads a batch would mix up.
set(TRAMELOX_AREAS_SIN_LOTE capture)

# Headers that nearly every unit includes, precompiled once per target.
set(TRAMELOX_ENCABEZADOS_COMUNES <QString> <QStringList> <QVariant> <QList> <QMap> <QDateTime>
    <QWidget> <QSqlQuery> <memory> <vector> <functional> <map>)

# tramelox_test(NAME SOURCES f.cpp ... [LIBS lib ...])
# One GoogleTest executable registered as one CTest test, run with the
# offscreen Qt platform (or the one TRAMELOX_TEST_PLATAFORMA names, see
# tests/common/main.cpp).
function(tramelox_test NAME)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # QtTest linked here would bring its definitions of the test's build and source
  # folders, absolute paths that keep every object of a fresh checkout out of the
  # compiler cache; tramelox_pruebas links it without them.
  if("Qt6::Test" IN_LIST T_LIBS OR "Qt::Test" IN_LIST T_LIBS)
    message(FATAL_ERROR "${NAME}: QtTest llega por tramelox_pruebas; no lo enlace directamente")
  endif()
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE tramelox_pruebas_main tramelox_pruebas ${T_LIBS})
  # Without optimisation, as tramelox_pruebas and its precompiled header (see
  # tests/CMakeLists.txt): the test's own code, not the product's, is compiled here.
  target_compile_options(${NAME} PRIVATE -O0)
  target_precompile_headers(${NAME} REUSE_FROM tramelox_pruebas)
  add_test(NAME ${NAME} COMMAND ${NAME})
  set_tests_properties(${NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TRAMELOX_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
  tramelox_coste(${NAME})
  if(NAME IN_LIST TRAMELOX_PRUEBAS_TEXTOS)
    set_tests_properties(${NAME} PROPERTIES LABELS textos)
  endif()
  if(NAME IN_LIST TRAMELOX_PRUEBAS_TECLEO)
    set_property(TEST ${NAME} APPEND PROPERTY LABELS tecleo)
  endif()
  if(NAME IN_LIST TRAMELOX_PRUEBAS_SIN_BASE)
    set_property(TEST ${NAME} APPEND PROPERTY LABELS sin_base)
    set_property(TEST ${NAME} APPEND PROPERTY ENVIRONMENT TRAMELOX_PRUEBA_SIN_BASE=1)
  endif()
endfunction()

# tramelox_coste(TEST): the test's cost, from tests/costes.txt (read by
# tests/CMakeLists.txt), by which ctest starts the costliest first.
function(tramelox_coste TEST)
  if(DEFINED TRAMELOX_COSTE_${TEST})
    set_tests_properties(${TEST} PROPERTIES COST ${TRAMELOX_COSTE_${TEST}})
  endif()
endfunction()

# tramelox_tests_dir(): every tests/<area>/*_test.cpp becomes one test executable
# linked with the area's library.
function(tramelox_tests_de_area AREA)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB pruebas CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT TARGET tramelox_${AREA})
    return()
  endif()
  foreach(p IN LISTS pruebas)
    get_filename_component(nombre ${p} NAME_WE)
    tramelox_test(${AREA}_${nombre} SOURCES ${p} LIBS tramelox_${AREA} ${T_LIBS})
  endforeach()
endfunction()

# Test targets run moc only when one of their sources declares a Qt object: the
# tests directory turns automatic moc off, saving a moc pass and a compile per
# test program. tramelox_moc_en_directorio(DIR) applies this to every target
# below DIR.
function(tramelox_moc_en_directorio DIR)
  get_property(objetivos DIRECTORY ${DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS objetivos)
    tramelox_moc_si_hace_falta(${t})
  endforeach()
  get_property(subdirs DIRECTORY ${DIR} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    tramelox_moc_en_directorio(${d})
  endforeach()
endfunction()

function(tramelox_moc_si_hace_falta TARGET)
  get_target_property(fuentes ${TARGET} SOURCES)
  get_target_property(dir ${TARGET} SOURCE_DIR)
  foreach(f IN LISTS fuentes)
    if(NOT IS_ABSOLUTE ${f})
      set(f ${dir}/${f})
    endif()
    if(EXISTS ${f})
      file(STRINGS ${f} objetos REGEX "Q_OBJECT|Q_GADGET")
      if(objetos)
        set_target_properties(${TARGET} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()
