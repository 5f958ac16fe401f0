// A box that hosts one whole page inside another page. The page named by
// innerPageName is opened by the application with the frame as its host;
// a hosted page that closes is taken out at the frame's next paint, and its
// close command reaches the containing page.
#pragma once

#include "PDAUIEngineElementBox.h"

class TPDAUIEngineElementIFrame : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementIFrame();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  // As a plain box: what the hosted page covers when it paints as it says.
  void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementIFrame>& Attributes();
  // A frame holds one child: the child added before goes first.
  void AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node = nullptr,
                TFicheroITV* stream = nullptr) override;
  void InsertChild(TPDAUIEngineElement* child, int index, TPDAUIEngineXml* node = nullptr,
                   TFicheroITV* stream = nullptr) override;
  // A hosted page raises its close command first, then leaves.
  void RemoveChild(TPDAUIEngineElement* child) override;
  // Removes every child.
  virtual void Clear();

  DString innerPageName;
  // The hosted page: a child of the frame, or null.
  TPDAUIEngineElementPage* hostedPage = nullptr;
};
