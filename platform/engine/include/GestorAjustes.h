// The settings objects: the engine's configuration settings as objects the
// property editor shows and edits, one object per group of settings
// ("general", "map", "vehicle", "gps", "audio", "brightness", "autonomy",
// "files", and "catfilters", the POI categories shown), the general one
// leading to the others.
//
// An edit starts with the first change through any of them and ends when
// the editor ends on any of them: accepted, the configuration is saved
// (a failed save takes the changes back); not accepted, the changes are
// taken back. The device groups (audio, brightness, autonomy) act at once:
// their changes stay and are saved however the edit ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DString.h"
#include "ElementoGPS.h"

class TConfig;
class TdoubleConfig;
class TGestorAjustes;
class TstringConfig;
class TvarConfig;

// One setting shown as one field.
struct TAjuste {
  int32_t campo = 0;
  int32_t tipo = 0;  // the editor's kind code
  TvarConfig* entero = nullptr;
  TstringConfig* texto = nullptr;
  TdoubleConfig* real = nullptr;
  int32_t minimo = 0;
  int32_t maximo = 0;
  // The texts of the choices, for the values minimo, minimo + 1 ...
  std::vector<const char*> opciones;
  TElementoGPS* objeto = nullptr;  // a sub-level
  int32_t unidad = 0;
  // The longest text a text setting takes, in bytes.
  int32_t largo = 64;
  // A text setting that holds a list of fields, edited in the field chooser.
  bool listaCampos = false;
  // Changes the device (volume, brightness): applied as they are made.
  bool dispositivo = false;
  // A check of the POI category filter: ticked while this category id is
  // not among the hidden ids that texto holds (FiltroCategorias.h).
  int32_t categoria = 0;
};

class TAjustesConfig : public TElementoGPS {
 public:
  // Kind codes of the fields, as the property editor reads them.
  enum : int32_t {
    kTipoTexto = 0,
    kTipoCheck = 22,
    kTipoObjeto = 27,
    kTipoNivel = 36,
    kTipoNumero = 1,
  };

  // name: the group's name ("map"); title: what the user reads.
  TAjustesConfig(TGestorAjustes& gestor, const char* name, const char* title, bool inmediato);

  void Anyade(const TAjuste& ajuste) { m_ajustes.push_back(ajuste); }
  // Its changes stay however the edit ends.
  bool Inmediato() const { return m_inmediato; }
  TGestorAjustes& Gestor() const { return m_gestor; }

  void GetName(DString& name) const override;
  void GetFields(TCampos& fields) override;
  int32_t GetFieldKind(int32_t field) const override;
  void Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool optionForm) override;
  int GetFieldEditMode(int32_t field) const override;
  bool HasFieldOptions(int32_t field) const override;
  void GetFieldOptions(int flags, int32_t field, VectorP<TValCampo>& options) override;
  TElementoGPS* GetFieldObject(int32_t field) const override;
  // A field-list setting: its stored name and its text.
  bool GetFieldSetting(int32_t field, DString& setting, DString& settingText) override;
  // Checks the value against the setting's range, choices or length.
  bool SetFieldValue(int32_t field, const TValCampo& value, DString& error) override;

 private:
  const TAjuste* Busca(int32_t field) const;
  bool Escribe(const TAjuste& ajuste, const TValCampo& value, DString& error);
  bool EscribeCategoria(const TAjuste& ajuste, const TValCampo& value, DString& error);
  // The ids of the fields a field-list setting has in force.
  std::string ListaEnUso(const TAjuste& ajuste) const;

  TGestorAjustes& m_gestor;
  DString m_titulo;
  bool m_inmediato;
  std::vector<TAjuste> m_ajustes;
};

class TGestorAjustes {
 public:
  explicit TGestorAjustes(TConfig& config);
  ~TGestorAjustes();
  TGestorAjustes(const TGestorAjustes&) = delete;
  TGestorAjustes& operator=(const TGestorAjustes&) = delete;

  // The settings object of the command (501 general, 561 map, 1013 gps,
  // 187 brightness, 562 audio, 596 autonomy) or of the name when one is
  // given; null with the reason in error for an unknown name or command.
  TElementoGPS* Objeto(DString& error, int id, const char* name);
  // Whether object is one of these settings objects.
  bool EsAjuste(const TElementoGPS* object) const;

  // Called before each change: keeps the setting's value of before the edit.
  void AntesDeCambiar(const TAjuste& ajuste, bool inmediato);
  // Applies the device settings after a change of one.
  void Aplica(const TAjuste& ajuste);
  bool EnEdicion() const { return !m_cambios.empty(); }
  // A change the settings file could not hold was refused: the text for
  // the user in error, and false.
  bool Lleno(DString& error) const;
  // Ends the edit (see above); false with the reason when the save failed.
  bool Termina(bool accepted, DString& error);
  const TConfig& Config() const { return m_config; }

 private:
  struct TCambio {
    const TAjuste* ajuste;
    bool inmediato;
    int32_t entero;
    DString texto;
    double real;
  };
  void Construye();
  TAjustesConfig* Grupo(const char* name, const char* title, bool inmediato);
  // The groups of settings, each a child of the general level, made in the
  // order the general level lists them.
  TAjustesConfig* GrupoMapa();
  TAjustesConfig* GrupoVehiculo();
  TAjustesConfig* GrupoGPS();
  TAjustesConfig* GrupoAudio();
  TAjustesConfig* GrupoBrillo();
  TAjustesConfig* GrupoAutonomia();
  TAjustesConfig* GrupoCategorias();
  TAjustesConfig* GrupoArchivos();
  void Deshaz(bool todos);

  TConfig& m_config;
  std::unique_ptr<TAjustesConfig> m_general;  // owns the other groups
  std::vector<TCambio> m_cambios;
};
