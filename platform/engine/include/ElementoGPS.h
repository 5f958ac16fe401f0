// The engine's data objects: a tree of TElementoGPS nodes (folders, tracks,
// routes, waypoints, maps, remote providers, friends ...) that the data
// pages browse.
//
// Ownership: a node owns its children and deletes them with itself;
// deleting a node (directly or with its parent) takes it out of its
// parent, out of every link, and out of the set of live objects, so that
// IsValidObject answers false for it from then on. Callers outside the
// engine keep plain pointers only while they check them with
// IsValidObject before each use.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorIG.h"
#include "DString.h"
#include "RectIG.h"
#include "Vectors.h"

class IDC;
class TDibIG;
class TFontIG;

// The kind of a node (its type byte).
enum TTipoObjetoGPS : uint8_t {
  kTipoCarpeta = 0,          // a plain folder
  kTipoTrack = 1,
  kTipoBaliza = 2,           // a waypoint
  kTipoRuta = 3,
  kTipoMapa = 4,             // a raster or vector map file
  kTipoManagerFiles = 5,     // a folder of files with a scanning state
  kTipoRemoteProvider = 6,
  kTipoRemoteGroup = 7,
  kTipoRemoteItem = 8,
  kTipoCategoriaPOI = 9,
  kTipoPOI = 10,
  kTipoGeoCode = 11,
  kTipoFoto = 12,            // a picture of the photo set
  kTipoAmigo = 25,
  kTipoFriendChat = 26,
  kTipoMensaje = 27,         // a message of a conversation
};

// Bits of the flag byte that the data pages keep in the node.
enum : uint8_t {
  kFlagElemExpandido = 0x08,  // expanded in the data tree
  kFlagElemMarcado = 0x40,    // checked
};

// What PaintRow gets besides the context: the column value that the last
// fetch of the row's level answered, and the two fonts of the list.
struct TParamsPaintRow {
  int valorColumna = -1;
  TFontIG* font1 = nullptr;
  TFontIG* font2 = nullptr;
  int version = 1;
};

class TValCampo;
class TCampos;

class TElementoGPS {
 public:
  explicit TElementoGPS(TTipoObjetoGPS tipo, const char* name = "");
  virtual ~TElementoGPS();
  TElementoGPS(const TElementoGPS&) = delete;
  TElementoGPS& operator=(const TElementoGPS&) = delete;

  TTipoObjetoGPS GetTipo() const { return m_tipo; }

  // --- Tree ---------------------------------------------------------------
  // Takes ownership of child (appended last, or at index); a child that has
  // a parent is moved. False for null, this node or one of its ancestors.
  bool AnyadeHijo(TElementoGPS* child, int index = -1);
  // Gives up ownership of child: it has no parent afterwards.
  bool QuitaHijo(TElementoGPS* child);
  int NumHijos() const { return static_cast<int>(m_hijos.size()); }
  // Null outside 0 .. NumHijos() - 1.
  TElementoGPS* Hijo(int index) const;
  int IndiceHijo(const TElementoGPS* child) const;

  // --- What the data pages ask ----------------------------------------------
  virtual void GetName(DString& name) const;
  // The description into text; true when the page is to show it.
  virtual bool GetDescription(DString& text, bool refresh);
  // The row icon: a bitmap of the engine (not owned) or null with an index
  // into the skin's icon strip (-1 none) or a bitmap file name.
  virtual TDibIG* GetIcon(int& index, DString& file);
  virtual bool HasChildren() const { return !m_hijos.empty(); }
  virtual bool IsCheckable() const { return m_checkable; }
  virtual bool IsActive() const { return m_active; }
  // False when the node cannot be (de)activated.
  virtual bool Activate();
  virtual bool Deactivate();
  virtual bool IsHiddenInTree() const { return m_hidden; }
  virtual TElementoGPS* GetParentObject() const { return m_parent; }
  // Paints a data-tree row itself; 0 leaves it to the page.
  virtual int PaintRow(IDC& dc, int rowFlags, const TParamsPaintRow& params);
  // A child's content changed; the default tells the parent in turn.
  virtual void NotifyChildChanged(TElementoGPS* child);
  // Writes one of the object's fields; false with the reason in error for
  // a field the object does not let the user change (the default).
  virtual bool SetFieldValue(int32_t field, const TValCampo& value, DString& error);
  // Reads one of the object's fields: "no value" for a field the object
  // does not have (the default). The flags are the callers' hints.
  virtual void Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool flag2);
  // Draws a field's value into rect: value, or the object's own when null.
  // The ground is filled with background unless it is magenta (none); a
  // picture value is drawn fitted, any other as its text and unit on one
  // line, centred vertically, in text. flag is the callers' hint.
  virtual void PintaValCampo(IDC& dc, const TRectIG& rect, TColorIG background, TColorIG text, int32_t field,
                             const TValCampo* value, bool flag);

  // --- What the property editor asks ------------------------------------------
  // The fields the editor shows, in order (the default: none).
  virtual void GetFields(TCampos& fields);
  virtual bool IsFieldShown(int32_t field) const;
  // The field's kind code: its magnitude.
  virtual int32_t GetFieldKind(int32_t field) const;
  // The field's value; true when it has one. optionForm asks for the text
  // the field's option list shows.
  virtual bool GetFieldValue(int32_t field, TValCampo& value, bool flag, bool optionForm);
  virtual bool GetFieldValueEx(int32_t field, TValCampo& value, bool flag1, bool flag2, bool flag3,
                               bool flag4);
  // 0 read-only, else editable.
  virtual int GetFieldEditMode(int32_t field) const;
  virtual bool IsFieldRemovable(int32_t field) const;
  // True when the field edits a data-field-list setting (its kind word and
  // text into setting and settingText).
  virtual bool GetFieldSetting(int32_t field, DString& setting, DString& settingText);
  virtual bool HasFieldOptions(int32_t field) const;
  virtual bool IsFieldSelfPainted(int32_t field) const;
  // The object the field leads to; null for none.
  virtual TElementoGPS* GetFieldObject(int32_t field) const;
  // The field's choices (appended; the list owns them).
  virtual void GetFieldOptions(int flags, int32_t field, VectorP<TValCampo>& options);
  // The command to run after a change of the field (-1 none) and its argument.
  virtual int GetFieldCommand(int32_t field, DString& argument) const;
  TElementoGPS* GetParent() const { return m_parent; }
  bool HasParent() const { return m_parent != nullptr; }

  // --- Edits ---------------------------------------------------------------
  // An edit starts with the first change the user makes through the
  // property editor; the object keeps what it was before, so that an edit
  // that is not accepted leaves nothing behind.
  bool EnEdicion() const { return m_enEdicion; }
  // Ends the edit: kept, or back to what the object was before it.
  void TerminaEdicion(bool keep);

  // --- Set by the engine ------------------------------------------------------
  void SetName(const char* name) { m_name = name; }
  void SetDescription(const char* text, bool shown = true);
  void SetIcon(int index, const char* file = "");
  void SetCheckable(bool on) { m_checkable = on; }
  void SetHidden(bool on) { m_hidden = on; }
  // The name is one of the engine's own (a folder, a category, a provider
  // of the demo world): GetName gives it in the user's language.
  void SetNombreDelMotor() { m_nombreDelMotor = true; }
  const DString& Name() const { return m_name; }
  // Changed since it was last saved; objects the user makes start so.
  bool IsModified() const { return m_modificado; }
  void SetModified(bool on) { m_modificado = on; }
  // The file (name only, in the saved-data folder) that holds the object
  // as last saved; empty until then. A later save under another name
  // replaces it.
  const DString& ArchivoGuardado() const { return m_archivoGuardado; }
  void SetArchivoGuardado(const char* file) { m_archivoGuardado = file; }
  // What the object was made from when the engine made it itself (one of
  // the demo world's objects), kept through renames; empty for the user's.
  const DString& Origen() const { return m_origen; }
  void SetOrigen(const char* origin) { m_origen = origin; }

  // The flag byte (kFlagElem... bits and the pages' own bits).
  uint8_t flags = 0;

 protected:
  // Called before each change of an edit (the first keeps the object's state).
  void AntesDeCambiar();
  // A new name for the user's object: refused (with the reason) when empty,
  // too long, not UTF-8 or holding control characters.
  bool CambiaNombre(const TValCampo& value, DString& error);
  // The kind's own state kept at the start of an edit and put back.
  virtual void GuardaParaDeshacer() {}
  virtual void Deshaz() {}
  // Tells the parent that this object changed.
  void Cambiado();

  bool m_active = false;
  DString m_name;

 private:
  TTipoObjetoGPS m_tipo;
  TElementoGPS* m_parent = nullptr;
  std::vector<TElementoGPS*> m_hijos;  // owned
  DString m_description;
  DString m_iconFile;
  int m_iconIndex = -1;
  bool m_descriptionShown = false;
  bool m_checkable = false;
  bool m_hidden = false;
  bool m_nombreDelMotor = false;
  bool m_modificado = false;
  bool m_enEdicion = false;
  bool m_modificadoAntes = false;
  DString m_nombreAntes;
  DString m_archivoGuardado;
  DString m_origen;
};

// True while obj is a live engine object (any thread).
bool ElementoGPS_EsValido(const TElementoGPS* obj);

// Pairs of linked objects (a route and the track driven along it, a place
// and its waypoint). A deleted object loses its links.
class TTablaLinksElemGPS {
 public:
  // Links a and b, replacing the links either had. False for null or a == b.
  static bool Enlaza(TElementoGPS* a, TElementoGPS* b);
  static void Desenlaza(const TElementoGPS* obj);
  // The object linked to obj; null when none.
  static TElementoGPS* GetOtro(const TElementoGPS* obj);
};
