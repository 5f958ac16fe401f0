// The on-screen keyboard: a grid of character keys and a row of function
// keys, built from a layout of views ("@" letters, "#" digits, "!" symbols,
// joined by "|"). Each key raises a command ("key" + character code,
// "back", "space", "left", "right") that climbs to the page.
#pragma once

#include <string>
#include <vector>

#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementButton.h"

class TPDAUIEngineElementKeyboardBox : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementKeyboardBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Sizes the function keys after the grid's key size.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void WriteCache(TFicheroITV& stream) override;

  void SetLayout(const DString& layout);
  void ShowView(int n);
  void ShowLettersView();
  void ShowDigitsView();
  void ShowSymbolsView();
  void SetAllowedChars(const DString& text);
  void RefreshView();

  std::vector<DString> views;
  char view = '@';

 private:
  friend class TTestPeer;
  void StyleTemplate();
  TPDAUIEngineElementButton* AddFunctionKey(const char* text, const char* command, float minimumWidthAtScale1);
  void BuildBottomRow();
  // A key of the grid for the character.
  TPDAUIEngineElementButton* NewKey(char16_t code);
  void ShapeGrid(const DString& viewText, int count);
  void BuildThreeRows();
  // The keys of the grid, in the rows of a three-row view too.
  void CollectKeys(std::vector<TPDAUIEngineElementButton*>& keys);
  bool Allowed(char16_t code) const;
  // Whether code or its capital is among allowed; "*" allows every key.
  static bool Allows(const std::u16string& allowed, char16_t code);
  void MoveFocusOffDisabledKey();
  void SizeFunctionKeys(int g, int i, int columns);

  // The frame the skin gave the keyboard, which its keys draw instead.
  int32_t m_ownBorderKind = 0;
  int32_t m_ownBackgroundKind = 0;

  DString allowedChars{"*"};
  bool showCapitalLettersAsDefault = true;
  // Every key copies it; not a child.
  TPDAUIEngineElementButton templateKey;

  bool showBackKey = true;
  int currentView = 0;
  // Children of the keyboard (the box owns them).
  TPDAUIEngineElementBox* keysBox = nullptr;
  TPDAUIEngineElementBox* bottomRow = nullptr;
  TPDAUIEngineElementButton* changeViewKey = nullptr;
  TPDAUIEngineElementButton* dotKey = nullptr;
  TPDAUIEngineElementButton* spaceKey = nullptr;
  TPDAUIEngineElementButton* capitalKey = nullptr;
  TPDAUIEngineElementButton* backKey = nullptr;
  TPDAUIEngineElementButton* leftKey = nullptr;
  TPDAUIEngineElementButton* rightKey = nullptr;
};
