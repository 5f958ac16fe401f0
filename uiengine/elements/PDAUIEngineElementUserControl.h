// A box whose content comes from a skin file of its own: the control named
// "usercontrol/<type>" in a page is expanded from "<type>.cpage" or
// "<type>.xml", so that one piece of skin can be placed on many pages. The
// application's user controls derive from it.
#pragma once

#include <string>

#include "PDAUIEngineElementBox.h"
#include "skin/PDAUIEngineUserControlTrees.h"

class TPDAUIEngineElementUserControl : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementUserControl();

  // Loads the box part, then the control's own content unless expanded.
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementUserControl>& Attributes();
  // Loads the control from the compiled skin file of the name; a file that
  // does not open leaves the control unchanged.
  virtual void LoadFromCache(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                             const DString& name);
  // A tap on a repeater's item, for the controls that fill a repeater.
  virtual void ClickMessage(int /*index*/, int /*x*/, int /*y*/) {}

  // The control's file name: its tag's part after the '/'.
  DString FileName() const;

  // The content is in the tree: grafted by the page loader or loaded here.
  bool expanded = false;

 private:
  // The whole compiled file in memory, or false. mark and tag are read.
  bool ReadCompiled(const DString& name, std::string& bytes);
  bool LoadCompiledContent(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent);
  // Loads the styled tree of the control's file, read now when kept is null.
  void LoadXmlContent(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                      const std::string& key, TPDAUIEngineUserControlTrees::Tree kept);
  // What the styled tree of the control's file depends on: file, id, class,
  // skin, orientation and the style sheet's generation.
  std::string TreeKey() const;
  // The control's XML file, parsed and styled; null (the failure reported
  // through the engine) when it does not read.
  TPDAUIEngineUserControlTrees::Tree ReadStyledTree(TPDAUIEngine* engine);
};
