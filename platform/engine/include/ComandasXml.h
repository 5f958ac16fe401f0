// The text form of command lists, as GuardaXML writes them and Lee reads them.
#pragma once

#include <string>

#include "DString.h"

class TVectorComandas;

// Sub-lists deeper than this are refused when read.
constexpr int kMaxCommandDepth = 8;

std::string ComandasToXml(const TVectorComandas& list);
// Replaces list's items and name with the document's. On failure the list
// is left empty and error says why.
bool ComandasFromXml(const char* data, size_t size, TVectorComandas& list, DString& error);
