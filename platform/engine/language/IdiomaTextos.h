// The English text tables. Internal to the language code.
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
