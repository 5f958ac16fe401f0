// The next route point: its signpost (field 318; a text beginning with ":"
// is plain text) or its name (field 308), in as many lines as the line
// limit allows; a tap shows more lines, opens a long signpost in the text
// viewer or collapses them, and a mark tells which. Inside a data item
// ("embedded") it shows every line and does not expand. Owned by its
// parent; the application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "DString.h"

class TElementoGPS;
class TUserControlSignpost;
class TWayfenApp;

class TUserControlMapInfoNext : public TAppUserControl {
 public:
  enum Kind : int32_t { kNothing = 0, kSignpost = 1, kName = 3 };

  explicit TUserControlMapInfoNext(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  // "showAttachments": the next route point's attachments.
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Reads the fields into the children; true when the control must lay out.
  bool Refresh();

  static constexpr uint32_t kRefreshMs = 250;

  TPDAUIEngineElement* textLabel = nullptr;
  TPDAUIEngineElement* signpost = nullptr;
  TPDAUIEngineElement* attachmentsButton = nullptr;
  TPDAUIEngineElement* moreImage = nullptr;
  TPDAUIEngineElement* lessImage = nullptr;
  TPDAUIEngineElement* moreLessBox = nullptr;
  int32_t kind = kNothing;
  uint8_t embedded = 0;
  uint8_t expanded = 0;
  int32_t shownLines = 1;
  int32_t fullLines = 1;
  int32_t lineLimit = 2;
  // Handed to the text viewer.
  DString viewerKind{"text"};

 protected:
  void OnContentLoaded() override;

 private:
  // The lines the limit allows for the kind shown.
  int Limit() const { return kind == kName ? 1 : lineLimit; }
  int LinesFor(const DString& text);
  // The width the label or the sign has for its text.
  static int ContentWidth(TPDAUIEngineElement* element);
  // The place of the next route point, or null.
  TElementoGPS* NextPlace() const;
  void ShowLines(int lines);
  // Each shows one kind; true when a child changed.
  bool ShowRouteText(const DString& text, int before);
  bool ShowSignpost(const DString& text);
  bool ShowName(const DString& name);
  bool ShowNothing();
  // The more and less marks; true when one changed.
  bool ShowMarks();
  void OpenViewer();

  // The width the sign was built for.
  int m_signWidth = -1;
};
