// The engine's languages and their texts. Texts are found by key: "{X123}"
// keys (a capital letter and a number in braces) inside any text, and the
// numbered texts of the engine's three tables (GPS, menu, moving map).
// Every language falls back to English for a text it lacks.
#pragma once

#include <atomic>
#include <initializer_list>
#include <vector>

#include "DString.h"

class TIdiomas {
 public:
  // The three numbered tables.
  enum TTablaNumerada { kTablaGPS, kTablaMenu, kTablaMovingmap };

  TIdiomas() = default;
  TIdiomas(const TIdiomas&) = delete;
  TIdiomas& operator=(const TIdiomas&) = delete;

  static TIdiomas& Global();

  // Replaces every known key of text in place; unknown keys stay as they
  // are. Returns how many were replaced.
  int Sustituye_Id_Idioma(DString& text) const;
  // The text of one key ("{H9}"); false when the key is unknown.
  bool TextoClave(const char* key, DString& text) const;
  // The key's text with each "%s" filled by the next value, in order (the
  // language's own word order places them); the key itself when unknown.
  DString Rellena(const char* key, std::initializer_list<DString> values) const;

  // The numbered texts; an unknown number gives an empty text.
  DString Get_Idioma_GPS(int n) const;
  DString Get_Idioma_Menu(int n) const;
  DString Get_Idioma_Movingmap(int n) const;
  // A command's name in the current language; english (the catalogue's
  // name) where the language has none.
  DString NombreComanda(int id, const char* english) const;

  // One of the engine's own visible names (a field and its short name, a
  // unit, a settings level or one of its choices) in the current language,
  // found by its English text; the English where the language has none.
  DString NombreMotor(const char* english) const;

  // Whether a language's own table holds the key or the command's name
  // (not the English it falls back to), for tests and tools.
  static bool TieneTexto(int language, const char* key);
  static bool TieneComanda(int language, int id);
  static bool TieneNombreMotor(int language, const char* english);
  static bool TieneNumerado(int language, TTablaNumerada table, int n);

  // Switches the language; false (nothing changed) for an unknown one.
  bool CambiaIdioma(int language);
  int Current() const { return m_current; }
  int GetIdioma_Count() const;
  // The language's own name; empty for an unknown one.
  DString GetIdioma_Name(int language) const;
  // The current language's two-letter code ("en").
  DString NomCurtIdioma2() const;
  bool GetIdioma_IsRightToLeft() const;
  // The font a language needs beyond the skin's; empty when none.
  DString ExtraFontsName(int language) const;

 private:
  std::atomic<int> m_current{0};  // read by any thread
};

// The keys of the English table, for tests and tools: a null-terminated list.
const char* const* IdiomaClaves();
// The numbers of one English numbered table, for tests and tools.
std::vector<int> IdiomaNumeros(TIdiomas::TTablaNumerada table);
