// The attachments the engine library queues for an object (texts, images,
// sounds, other files), shown one at a time with next and previous, zoom
// for images, a mark point, playback and a context menu. The application's
// attachment callback opens it and hands it further attachments; it closes
// itself when the last one is taken away. Opened without waiting: the
// engine deletes it. It owns the queue and the pictures it reads itself;
// a downloaded picture belongs to the page's resources.
#pragma once

#include <cstdint>
#include <memory>

#include "Comandas.h"
#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "pages/AppPage.h"

class TDibIGformat;
class TPDAUIEngineElementImageZoomeableBox;

class TPageAttachmentViewer : public TAppPage {
 public:
  enum Kind : int32_t { kRemove = -1, kText = 1, kImage = 2, kSound = 3, kOther = 100 };

  // The engine groups an object's attachments by the object's address.
  using Key = intptr_t;

  struct Attachment {
    Key key = 0;
    TStringNomFitx file;
    DString text;
    int32_t kind = 0;
  };

  explicit TPageAttachmentViewer(TWayfenApp* app);
  ~TPageAttachmentViewer() override;

  // Appends the attachment, or with kind kRemove takes away every entry of
  // the key (key 0: all of them); closes the page with 0 once none is left.
  void QueueAttachment(Key key, const TStringNomFitx& file, const DString& text, int32_t kind);

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void Paint(IDC& dc, int x, int y) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseDoubleClick(int x, int y, int button, uint32_t flags) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  int Count() const { return queue.Count(); }
  int CurrentIndex() const { return current; }
  const Attachment* Current() const;
  TPDAUIEngineElementImageZoomeableBox* Image() const { return imgImage; }

  // While set, the mark buttons and the context menu stay off.
  uint8_t noMarking = 0;
  DString title;

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageAttachmentViewer> kEvents[];

  // The event handlers.
  void Cancel(TPDAUIEngineCommand&);
  void ShowPrevious(TPDAUIEngineCommand&);
  void ShowNext(TPDAUIEngineCommand&);
  void ShowLast(TPDAUIEngineCommand&);
  void Play(TPDAUIEngineCommand&);
  void ToggleMarking(TPDAUIEngineCommand&);
  void DeleteMarkPoint(TPDAUIEngineCommand&);
  void ShowContextMenu(TPDAUIEngineCommand&);
  void ShowDownloadedImage(TPDAUIEngineCommand&);

  void LookUpElements();
  void ShowCurrent();
  void ShowButtons(const Attachment& shown);
  void ShowImage(const Attachment& shown);
  void Step(int delta);
  bool CurrentIsImage() const;

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementImageZoomeableBox* imgImage = nullptr;
  TPDAUIEngineElement* lblZoom = nullptr;
  TPDAUIEngineElement* lblText = nullptr;
  TPDAUIEngineElement* btnZoomIn = nullptr;
  TPDAUIEngineElement* btnZoomOut = nullptr;
  TPDAUIEngineElement* btnNext = nullptr;
  TPDAUIEngineElement* btnPrevious = nullptr;
  TPDAUIEngineElement* btnPlay = nullptr;
  TPDAUIEngineElement* btnFull = nullptr;
  TPDAUIEngineElement* btnOriginal = nullptr;
  TPDAUIEngineElement* btnMarker = nullptr;
  TPDAUIEngineElement* btnDelMark = nullptr;
  TPDAUIEngineElement* boxText = nullptr;
  TPDAUIEngineElement* boxImage = nullptr;
  TPDAUIEngineElement* boxAudio = nullptr;
  TPDAUIEngineElement* boxAttachment = nullptr;
  TPDAUIEngineElement* boxBody = nullptr;
  TPDAUIEngineElement* imgLoading = nullptr;
  TPDAUIEngineElement* ctmContextMenu = nullptr;
  TVectorComandas commands;
  VectorP<Attachment> queue{5, 5, true};
  int current = -1;
  // The picture of the current image attachment when the page read it.
  std::unique_ptr<TDibIGformat> m_picture;
};
