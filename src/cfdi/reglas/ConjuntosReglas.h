#pragma once
// The tables of SAT rules, one a standard, and the documents each applies to.
#include <span>

#include "cfdi/reglas/ReglasSat.h"

bool AplicaCfdi40(const NodoXml& raiz);
std::span<const ReglaSat> ReglasCfdi40();

bool AplicaPagos20(const NodoXml& raiz);
std::span<const ReglaSat> ReglasPagos20();

bool AplicaComercioExterior20(const NodoXml& raiz);
std::span<const ReglaSat> ReglasComercioExterior20();

bool AplicaCartaPorte31(const NodoXml& raiz);
std::span<const ReglaSat> ReglasCartaPorte31();

bool AplicaRetenciones20(const NodoXml& raiz);
std::span<const ReglaSat> ReglasRetenciones20();
