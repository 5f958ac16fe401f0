// The text tables of the languages. Internal to the language code.
#pragma once

struct TTextoClave {
  const char* key;
  const char* text;
};

struct TTextoNumero {
  int number;
  const char* text;
};

extern const TTextoClave kTextosClave[];
extern const int kTextosClaveCount;
extern const TTextoNumero kTextosGPS[];
extern const int kTextosGPSCount;
extern const TTextoNumero kTextosMenu[];
extern const int kTextosMenuCount;
extern const TTextoNumero kTextosMovingmap[];
extern const int kTextosMovingmapCount;

// One language's texts: keyed texts, the three numbered tables and the
// command names by command id. A table may lack texts (or be null): those
// show in English.
struct TTablaIdioma {
  const TTextoClave* claves;
  int numClaves;
  const TTextoNumero* gps;
  int numGps;
  const TTextoNumero* menu;
  int numMenu;
  const TTextoNumero* movingmap;
  int numMovingmap;
  const TTextoNumero* comandas;  // English names are the command catalogue's
  int numComandas;
};

// One of the engine's own visible names in every language, in the order of
// the language list; English first. A null or missing text shows in English.
constexpr int kIdiomasNombres = 5;
struct TNombreMotor {
  const char* texts[kIdiomasNombres];
};
extern const TNombreMotor kNombresMotor[];
extern const int kNombresMotorCount;

// By language number, in the order of the language list; English first.
extern const TTablaIdioma kTablasIdioma[];
extern const int kTablasIdiomaCount;
