// The kinds of data objects in the engine's tree (see ElementoGPS.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ElementoGPS.h"
#include "MapaRaster.h"
#include "PuntoCoord.h"
#include "RectIG.h"

class IDC;

// A track or a route: timed points with altitudes.
class TTrackRutaBase : public TElementoGPS {
 public:
  struct TPunto {
    TPuntoCoord coord;
    int64_t time = 0;  // seconds since 1970, UTC
  };

  TTrackRutaBase(TTipoObjetoGPS tipo, const char* name);
  void AnyadePunto(const TPuntoCoord& coord, int64_t time);
  const std::vector<TPunto>& Puntos() const { return m_puntos; }
  // Metres along the points; seconds from the first to the last.
  double Longitud() const;
  int64_t Duracion() const;
  bool GetDescription(DString& text, bool refresh) override;
  // The name (editable), length, duration and points.
  void GetFields(TCampos& fields) override;
  int GetFieldEditMode(int32_t field) const override;
  bool SetFieldValue(int32_t field, const TValCampo& value, DString& error) override;
  void Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool flag2) override;

  // The stretch of the track that its chart shows, in km from its start;
  // negative: from the start, to the end (the whole track).
  float graficaDesde = -1.0f;
  float graficaHasta = -1.0f;

 private:
  std::vector<TPunto> m_puntos;
};

// A waypoint: a name, a symbol and a position.
class TBaliza : public TElementoGPS {
 public:
  // The symbols a waypoint can show, in the order of its option list.
  static constexpr int kNumSimbolos = 6;
  static const char* const kSimbolos[kNumSimbolos];

  explicit TBaliza(const char* name = "", const TPuntoCoord& coord = TPuntoCoord());
  // Text 0 is the name; text 1 the position as text; others are empty.
  DString GetSubString(int index) const;
  // The name, the symbol (one of kSimbolos, by its text or else its
  // number) and the altitude (metres, finite, -1000 .. 10000) can be changed.
  bool SetFieldValue(int32_t field, const TValCampo& value, DString& error) override;
  // The name, symbol, position (text) and altitude (metres).
  void Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool flag2) override;
  void GetFields(TCampos& fields) override;
  int GetFieldEditMode(int32_t field) const override;
  bool HasFieldOptions(int32_t field) const override;
  void GetFieldOptions(int flags, int32_t field, VectorP<TValCampo>& options) override;
  // The index of the symbol in kSimbolos (0 when it is none of them).
  int IndiceSimbolo() const;
  // The colour the map draws the waypoint in.
  TColorIG ColorSimbolo() const;
  const DString& Simbolo() const { return m_simbolo; }
  // Sets the symbol as a file names it; one that is none of kSimbolos
  // leaves the symbol as it is.
  void SetSimbolo(const char* symbol);
  // A file attached to the waypoint: a local file or a web address, with
  // the text shown with it.
  struct TAdjunto {
    DString fichero;
    DString texto;
  };
  void AnyadeAdjunto(const char* file, const char* text);
  const std::vector<TAdjunto>& Adjuntos() const { return m_adjuntos; }
  TPuntoCoord coord;

 protected:
  void GuardaParaDeshacer() override;
  void Deshaz() override;

 private:
  DString m_simbolo = kSimbolos[0];
  DString m_simboloAntes;
  std::vector<TAdjunto> m_adjuntos;
  TPuntoCoord m_coordAntes;
};

// A map file of the data tree: shown on the map while active.
class TMapaFichero : public TElementoGPS {
 public:
  TMapaFichero(const char* name, const char* file, bool raster, const demo::TLonLat& southWest,
               const demo::TLonLat& northEast);
  const DString& Fichero() const { return m_file; }
  bool EsRaster() const { return m_raster; }
  demo::TLonLat SurOeste() const { return m_southWest; }
  demo::TLonLat NorEste() const { return m_northEast; }
  // The map opened through its plug-in; null for the demo's own maps.
  TMapaRaster* Raster() const { return m_mapa.get(); }
  void SetRaster(std::unique_ptr<TMapaRaster> mapa) { m_mapa = std::move(mapa); }

 private:
  DString m_file;
  std::unique_ptr<TMapaRaster> m_mapa;
  bool m_raster;
  demo::TLonLat m_southWest;
  demo::TLonLat m_northEast;
};

// A folder of files with the state of its scan.
class TManagerFiles : public TElementoGPS {
 public:
  enum { kEstadoListo = 0, kEstadoBuscando = 1 };
  explicit TManagerFiles(const char* name) : TElementoGPS(kTipoManagerFiles, name) { SetIcon(kTipoMapa); }
  int estado = kEstadoListo;
};

// A group of a remote provider. Its items come from the provider's server:
// the first fetch only starts the download, the items arrive later.
class TRemoteGroup : public TElementoGPS {
 public:
  TRemoteGroup(const char* name, std::vector<std::string> itemNames);
  bool HasChildren() const override { return true; }
  bool Recibido() const { return m_recibido; }
  // Adds the downloaded items (once).
  void RecibeItems();

 private:
  std::vector<std::string> m_itemNames;
  bool m_recibido = false;
};

// An online service: a folder of remote groups.
class TRemoteProvider : public TElementoGPS {
 public:
  explicit TRemoteProvider(const char* name) : TElementoGPS(kTipoRemoteProvider, name) { SetIcon(kTipoRemoteProvider); }
};

class TFriendChat;

// One chat message: an object of its conversation's message list (not a
// child in the data tree), so that a command can name it and a caller can
// ask whether it still exists.
struct TFrMessage : public TElementoGPS {
  static constexpr int kMaxAdjuntos = 3;

  TFrMessage();
  // A new message object with the same content.
  TFrMessage(const TFrMessage& other);
  TFrMessage& operator=(const TFrMessage& other);
  // The conversation that holds the message; null for one of its own.
  TFriendChat* Conversacion() const { return m_chat; }

  // The message's bubble in a chat list, laid out for rect's width (the
  // drawing context's scale is the interface scale): the user's own
  // messages at the right, the friend's at the left, the text word-wrapped,
  // a row per attachment, the time and, for the user's own, the delivery
  // state. Drawn with the cached bitmaps "chat_bubble" (two halves: the
  // friend's, the user's) and "chat_messages_status" (three cells: sent,
  // delivered, read) when the application gave them, else with plain
  // shapes. Painting (measureOnly false) draws from rect's top-left, clipped
  // to rect's width, and records rectAdjunto; measuring draws nothing.
  // Either way, the height the bubble takes (0 for a rect without width).
  // chat is the conversation the message belongs to (may be null).
  int PintaGloboChat(IDC& dc, const TRectIG& rect, bool selected, TFriendChat* chat, bool measureOnly);

  DString text;
  bool mio = false;      // sent by the user
  int64_t time = 0;      // seconds since 1970, UTC
  int estado = 0;        // 0 sent, 1 delivered, 2 read
  // The names of the attached files; empty: no attachment there.
  DString adjuntos[kMaxAdjuntos];
  // Where the last painting put each attachment, in the drawing context's
  // coordinates; a left of 0 or less: not in use.
  TRectIG rectAdjunto[kMaxAdjuntos];

 private:
  friend class TFriendChat;
  TFriendChat* m_chat = nullptr;
};

// A friend: their position and their conversation (a TFriendChat child).
class TFriend : public TElementoGPS {
 public:
  TFriend(const char* name, const TPuntoCoord& coord);
  // The conversation (a child); null once it was deleted.
  TFriendChat* GetChat() const;
  TPuntoCoord coord;
};

// The conversation with a friend.
class TFriendChat : public TElementoGPS {
 public:
  TFriendChat();
  void AnyadeMensaje(const char* text, bool mio, int64_t time, int estado = 0);
  int getNumMessages() const { return static_cast<int>(m_mensajes.size()); }
  // Null outside 0 .. getNumMessages() - 1.
  TFrMessage* GetMsgAt(int index);
  TFrMessage* getMessage(int index) { return GetMsgAt(index); }
  // Marks every message read; the count of unread ones becomes 0.
  void Reset_y_Items();
  int NoLeidos() const;
  void GetEditTextNotSent(DString& text) const { text = m_noEnviado; }
  void SetEditTextNotSent(const char* text) { m_noEnviado = text; }
  TFriend* GetParentFriend() const;
  // Deletes one of its messages; false for a message it does not hold.
  bool BorraMensaje(const TFrMessage* message);

 private:
  // Owned; each keeps its address while messages are added.
  std::vector<std::unique_ptr<TFrMessage>> m_mensajes;
  DString m_noEnviado;
};
