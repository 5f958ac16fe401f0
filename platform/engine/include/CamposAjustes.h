// The fields of the settings objects: one per configuration setting that
// the settings pages show, and one per sub-level of settings.
#pragma once

#include <cstdint>

enum : int32_t {
  // Sub-levels of the general settings.
  kCampoAjustesMapa = 2730,
  kCampoAjustesVehiculo = 2731,
  kCampoAjustesGPS = 2732,
  kCampoAjustesAudio = 2733,
  kCampoAjustesBrillo = 2734,
  kCampoAjustesAutonomia = 2735,
  kCampoAjustesArchivos = 2736,
  // The POI categories' level of the map settings.
  kCampoAjustesCategorias = 2737,
  // General.
  kCampoCamposBarra = 2738,
  kCampoTema = 2739,
  kCampoAutoDiaNoche = 2740,
  kCampoTransiciones = 2741,
  kCampoSonidosInterfaz = 2742,
  kCampoCarpetaFotos = 2743,
  kCampoSonidoAviso = 2744,
  // Map.
  kCampoModoAlertaVelocidad = 2745,
  kCampoVelocidadBloqueo = 2746,
  kCampoMostrarCarriles = 2747,
  kCampoVelocidadGrande = 2748,
  kCampoMostrarEscala = 2749,
  kCampoSegundosAviso = 2750,
  kCampoOcultarZoom = 2751,
  kCampoInfoNavegacion = 2752,
  kCampoSegundosRecentrar = 2753,
  // Vehicle.
  kCampoModoCarretera = 2755,
  kCampoPerfilVehiculo = 2756,
  // GPS.
  kCampoReceptorSimulado = 2760,
  kCampoPuertoGPS = 2761,
  // Audio.
  kCampoVolumen = 2765,
  kCampoSilencio = 2766,
  // Brightness.
  kCampoBrilloDia = 2770,
  kCampoBrilloNoche = 2771,
  // Autonomy.
  kCampoVigilarBateria = 2775,
  kCampoAvisoCorriente = 2776,
  kCampoOcultarBateria = 2777,
  // General: the fields of the training page shown after the data pages.
  kCampoPaginaEntrenamiento = 2778,
  // Map: what the next-manoeuvre widgets show.
  kCampoPantallaManiobra = 2779,
  kCampoNombreFichero = 2780,
};

// The POI categories' level: one check field per category, shown while
// ticked; category id n has the field kCampoCategoriaPOI + n (ids 1 to
// kMaxCategoriaPOI), named after the category.
constexpr int32_t kCampoCategoriaPOI = 2800;
constexpr int32_t kMaxCategoriaPOI = 49;
