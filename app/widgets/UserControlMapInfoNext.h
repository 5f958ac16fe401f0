// The next route point: its signpost text (field 318; a text beginning with
// ":" is plain text) or its name (field 308), in as many lines as the line
// limit allows; a tap shows more lines or collapses them. Inside a data item
// ("embedded") it shows every line and does not expand. Owned by its
// parent; the application outlives it.
#pragma once

#include <cstdint>

#include "elements/PDAUIEngineElementUserControl.h"

class TElementoGPS;
class TWayfenApp;

class TUserControlMapInfoNext : public TPDAUIEngineElementUserControl {
 public:
  enum Kind : int32_t { kNothing = 0, kSignpost = 1, kName = 3 };

  explicit TUserControlMapInfoNext(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  // "showAttachments": the next route point's attachments.
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Reads the fields into the label; true when the control must lay out.
  bool Refresh();

  static constexpr uint32_t kRefreshMs = 250;

  TWayfenApp* app;
  TPDAUIEngineElement* textLabel = nullptr;
  TPDAUIEngineElement* signpost = nullptr;
  TPDAUIEngineElement* attachmentsButton = nullptr;
  int32_t kind = kNothing;
  uint8_t embedded = 0;
  uint8_t expanded = 0;
  int32_t shownLines = 1;
  int32_t fullLines = 1;
  int32_t lineLimit = 2;
  uint32_t lastUpdate = 0;

 private:
  int LinesFor(const DString& text);
  // The place of the next route point, or null.
  TElementoGPS* NextPlace() const;
  void ShowLines(int lines);
};
