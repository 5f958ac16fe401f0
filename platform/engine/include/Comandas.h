// Command records and command lists: the menus, tool bars and context menus
// of the application are lists of commands of the engine.
#pragma once

#include <cstdint>
#include <string>

#include "DString.h"
#include "Vectors.h"

class TElementoGPS;
class TVectorComandas;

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

// One entry of a command list. Owns its sub-list.
class TItemComanda {
 public:
  explicit TItemComanda(int32_t id = 0);
  ~TItemComanda();
  TItemComanda(const TItemComanda&) = delete;
  TItemComanda& operator=(const TItemComanda&) = delete;

  // The display name: the item's own text when it has one, else the
  // command's name (may hold language keys).
  DString Nombre() const;
  // A text naming the item in element ids: the id, and "_" and the
  // argument when there is one (characters other than letters and digits
  // become "_").
  DString GetId2() const;
  // The sub-list, created on first use.
  TVectorComandas& SubLista();
  bool HasSubLista() const;

  int32_t idComanda;
  DString parametro;          // the command's argument
  TVectorComandas* subMenu;   // owned; null or empty: a leaf
  DString icono;              // own icon name; empty: the command's icon
  DString modo;               // "hidden" keeps the item off the paged menus
  uint8_t invierteCheck = 0;  // the refresh inverts the ticked state
  DString texto;              // own display text; empty: the command's name
};

// A named list of command items; it owns them. A list may be tied to a file
// in the application-data folder (Lee reads it, GuardaXML writes it) and to
// the engine's default contents, used when the file is missing or damaged.
class TVectorComandas : public VectorP<TItemComanda> {
 public:
  typedef void (*TDefaultFill)(TVectorComandas& list);

  TVectorComandas();
  TVectorComandas(const char* name, const char* fileName, TDefaultFill defaults);
  ~TVectorComandas() override;

  // Reads the list from its file, or fills the defaults. False (the defaults
  // filled, the reason logged and kept in LastError, the damaged file moved
  // aside as "<file>.damaged") when the file exists but is damaged; true
  // otherwise.
  bool Lee();
  // Writes the list to its file. False with the reason in LastError; the
  // previous file then stays as it was.
  bool GuardaXML();
  // Appends (position -1) or inserts a command; returns the new item.
  TItemComanda* Anyade_Comanda(int32_t id, bool invert = false, const char* argument = nullptr,
                               const char* icon = nullptr, const char* mode = nullptr,
                               int position = -1, const char* text = nullptr);
  // Refills the list with the engine's default contents.
  void RellenaDefecto();
  // The contents RellenaDefecto fills from now on.
  void SetDefaults(TDefaultFill defaults) { m_defaults = defaults; }
  TDefaultFill Defaults() const { return m_defaults; }
  // Removes every item (deleting them).
  void Vacia() { Clear(true); }

  // The list's path in the application-data folder ("\" form); empty
  // without a file.
  DString FilePath() const;
  const DString& LastError() const { return m_error; }

  DString nombre;        // shown as the menu's title
  DString nombreFichero; // file name in the application-data folder

 private:
  TDefaultFill m_defaults = nullptr;
  DString m_error;
};
