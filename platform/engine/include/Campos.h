// Data fields: the values the engine computes (speed, heading, distance ...)
// by field id, and the lists of fields that pages show.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TCampos;

// Field ids (TEnumCampo) that the engine computes itself.
enum TEnumCampo : int32_t {
  kCampoCoordenadas = 19,       // the position as text, "40.00200 N 1.00200 E"
  kCampoVelocidad = 21,         // speed
  kCampoAltitud = 41,           // altitude
  kCampoFriendsTexto = 46,      // the friends' status text
  kCampoRumbo = 47,             // heading
  kCampoHora = 86,              // time of day, "HH:MM"
  kCampoBateria = 98,           // battery percent, negative on external power
  kCampoVelocidadMaxima = 99,   // the road's speed limit, the limit sign's default
  kCampoDistanciaManiobra = 300, // metres to the next manoeuvre (where its lanes are)
  kCampoExcesoVelocidad = 306,  // how far the speed is over the limit, 0 within it
  kCampoNombreProximo = 308,    // the name of the next route point
  kCampoHoraLlegada = 310,      // local time of arrival at the destination, "HH:MM"
  kCampoRumboDestino = 313,     // bearing to the destination, clockwise from the course; -360 none
  kCampoManiobraPequena = 314,  // the next manoeuvre, small picture; number: metres to it, negative none
  kCampoTiempoDestino = 315,    // seconds to the destination (text "h:mm")
  kCampoTiempoManiobra = 316,   // seconds to the next manoeuvre
  kCampoDistanciaDestino = 317, // kilometres to the destination (along the route while guiding)
  kCampoCartel = 318,           // signpost text of the next route point; ":text" a plain text
  kCampoManiobra = 319,         // the next manoeuvre, large picture; number: metres to it, negative none
  kCampoEstadoFix = 330,        // 0 no GPS, 1 searching, 2 2D, 3 3D, 4 DGPS, 5 differential, 6 simulating
  kCampoResumenViaje = 346,     // the trip in one text: the distance and time to the destination
  kCampoDiaNoche = 348,         // 1 day, 2 night
  kCampoFecha = 349,            // date, "dd/mm/yyyy"
  kCampoDistanciaRadar = 351,   // metres to the next speed camera ahead; negative none
  kCampoLimiteVelocidad = 352,  // the speed of the limit sign
  kCampoRecepcion = 363,        // satellite reception percent
  kCampoCarriles = 364,         // lane text
  kCampoHoraSegundos = 366,     // time of day, "HH:MM:SS"
  kCampoManiobraDespues = 372,  // the manoeuvre after the next
  kCampoSatelites = 379,        // satellites used in the fix
  kCampoObjetoProximo = 380,    // the place of the next route point (a TGeoCode of the engine)
  kCampoFriendsActivos = 391,
  kCampoEstadoTrack = 550,      // the track recorder's state; the status pages show it themselves
  kCampoFriendsNuevos = 394,
  // The fields of the data objects that the property editor shows.
  kCampoNombreObjeto = 2701,    // the object's name
  kCampoSimbolo = 2702,         // a waypoint's symbol (option list)
  kCampoLongitudObjeto = 2703,  // a track's or route's length, km
  kCampoDuracionObjeto = 2704,  // a track's or route's duration, seconds (text "h:mm:ss")
  kCampoPuntosObjeto = 2705,    // how many points a track or route has
  kCampoLatitudObjeto = 2706,   // a waypoint's latitude, as text ("41.380000 N")
  kCampoLongitudGeoObjeto = 2707, // a waypoint's longitude, as text ("2.170000 E")
  kCampoSeparador = 2716,       // a separator row
};

// One field's value. Pointers are the engine's and are not owned.
class TValCampo {
 public:
  // The number truncated towards zero (0 without a value).
  int32_t AsInteger() const;
  bool TieneValor() const { return hayValor != 0; }
  // Back to "no value".
  void Vacia();

  void* objeto = nullptr;  // a TElementoGPS, or a TDibIG icon, of the engine
  double numero = 0;
  DString texto;
  int32_t unidad = 0;      // TEnumUnidades
  int32_t estado = 0;      // 0 normal, else an alert
  uint8_t hayValor = 0;
};

// One field of a field list: id, display style (1-4), group, nested fields.
class TDatosCampo {
 public:
  TDatosCampo() = default;
  explicit TDatosCampo(int32_t field, int32_t style = 1, int32_t group = 0);
  TDatosCampo(const TDatosCampo& other);
  TDatosCampo& operator=(const TDatosCampo& other);
  ~TDatosCampo();

  // The title of a group of fields ("Position", "Time" ...).
  static DString GetDescripcionGrupo(int group);

  int32_t campo = 0;
  int32_t estilo = 1;
  int32_t grupo = 0;
  TCampos* subCampos = nullptr;  // owned; copied with the descriptor
};

// A list of field descriptors.
class TCampos {
 public:
  TCampos() = default;
  TCampos(const TCampos& other);
  TCampos& operator=(const TCampos& other);

  // Appends the field ids of a text "21,47;86" (separated by "," or ";",
  // blanks ignored); anything that is not a whole number is skipped.
  TCampos& operator<<(const char* text);
  // The fields a map page offers, in groups; mode 3 offers all of them.
  void Set_Campos_Disponibles_MovingMap(int mode);
  // The fields of the status bar, in order.
  void Set_Campos_Status();
  int Count() const { return lista.Count(); }
  // Container error 7 outside the list.
  const TDatosCampo& At(int index) const { return *lista.At(lista.BaseIndex() + index); }

  VectorS<TDatosCampo> lista;
};
