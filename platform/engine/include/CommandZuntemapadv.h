// The engine's command record: which command to run or ask about, with its
// argument, object and values. Built by the caller, usually on the stack.
#pragma once

#include <cstdint>

#include "DString.h"

class TElementoGPS;

class TCommandZuntemapadv {
 public:
  // A null argument is an empty one; the extra value starts at -1.
  TCommandZuntemapadv(int id, const char* argument = nullptr, TElementoGPS* object = nullptr,
                      uint8_t flagByte = 0, int value = 0)
      : idComanda(id), argumento(argument != nullptr ? argument : ""), objeto(object),
        flag(flagByte), valor(value) {}

  int32_t idComanda;
  DString argumento;
  // The object the command acts on; null: the selected object. Commands
  // that make an object answer it here.
  TElementoGPS* objeto;
  uint8_t flag;
  int32_t valor;
  int32_t extra = -1;
};
