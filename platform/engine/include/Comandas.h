// Command records: which command to run or to ask the state of.
#pragma once

#include <cstdint>

#include "DString.h"

class TElementoGPS;

// One command to run or to ask the state of. Built by the caller.
class TCommandZuntemapadv {
 public:
  TCommandZuntemapadv(int32_t id, const char* argument = nullptr, TElementoGPS* object = nullptr,
                      uint8_t flagValue = 0, int32_t value = 0)
      : idComanda(id), argumento(argument != nullptr ? argument : ""), objeto(object),
        flag(flagValue), valor(value) {}

  int32_t idComanda;
  DString argumento;
  TElementoGPS* objeto;  // not owned; null: the selected object
  uint8_t flag;
  int32_t valor;
  int32_t extra = -1;
};
