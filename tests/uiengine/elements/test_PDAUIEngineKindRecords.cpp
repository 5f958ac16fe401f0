// Hostile numbers in the element kinds' own records and attributes: a
// compiled page written by the kinds themselves, with one field's bytes
// patched, and the same numbers as skin attribute texts. Every number that
// meets sizes, steps or pixel arithmetic comes out within its bound, and the
// element still measures, lays out and paints.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "FicheroITV.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineLength.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementRadioButton.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "elements/PDAUIEngineElementTrackBar.h"

namespace {

using zw_elementtest::ElementFixture;

// A field value no other byte run of a record holds; a float holds it
// exactly, so that a field written through a scale keeps it.
constexpr int32_t kSentinel = 0x35790000;
constexpr int32_t kLength = kMaxSkinLength;

template <class T>
T& As(TPDAUIEngineElement& e) {
  return dynamic_cast<T&>(e);
}

// The kind's number member of an element of the kind (the member may be
// declared in a base the kind shares with others).
template <class Kind, auto kMember>
int32_t& Member(TPDAUIEngineElement& e) {
  return As<Kind>(e).*kMember;
}

// One kind's number: the attribute that sets it, where it lives, and the
// range it must keep.
struct Field {
  const char* tag;
  const char* attribute;
  int32_t& (*at)(TPDAUIEngineElement&);
  int32_t least, most;
};

using Bar = TPDAUIEngineElementProgressBar;
using Track = TPDAUIEngineElementTrackBar;
using Tool = TPDAUIEngineElementToolBar;
using Fit = TPDAUIEngineElementAutoFitLabel;

const Field kFields[] = {
    {"progressbar", "value", Member<Bar, &Bar::value>, -kLength, kLength},
    {"progressbar", "minimumValue", Member<Bar, &Bar::minimumValue>, -kLength, kLength},
    {"progressbar", "maximumValue", Member<Bar, &Bar::maximumValue>, -kLength, kLength},
    {"progressbar", "increment", Member<Bar, &Bar::increment>, -kLength, kLength},
    {"button", "imageOffsetX", Member<TPDAUIEngineElementButton, &TPDAUIEngineElementButton::imageOffsetX>,
     -kLength, kLength},
    {"button", "imageOffsetY", Member<TPDAUIEngineElementButton, &TPDAUIEngineElementButton::imageOffsetY>,
     -kLength, kLength},
    {"combobox", "minimumItemWidth",
     [](TPDAUIEngineElement& e) -> int32_t& {
       return As<TPDAUIEngineElementComboBox>(e).list->minimumItemWidth;
     },
     -kLength, kLength},
    {"combobox", "fontListBoxSize",
     Member<TPDAUIEngineElementComboBox, &TPDAUIEngineElementComboBox::listFontSize>, -kLength, kLength},
    {"autofitlabel", "minimumFontSize", Member<Fit, &Fit::minimumFontSize>, -kLength, kLength},
    {"autofitlabel", "maximumFontSize", Member<Fit, &Fit::maximumFontSize>, -kLength, kLength},
    {"autofitlabel", "maxLines", Member<Fit, &Fit::maxLines>, -1, kLength},
    {"toolbar", "paddingSubMenu", Member<Tool, &Tool::paddingSubMenu>, -kLength, kLength},
    {"toolbar", "marginTopSubMenu", Member<Tool, &Tool::marginTopSubMenu>, -kLength, kLength},
    {"toolbar", "marginLeftSubMenu", Member<Tool, &Tool::marginLeftSubMenu>, -kLength, kLength},
    {"trackbar", "value", Member<Track, &Track::value>, -kLength, kLength},
    {"trackbar", "minimumValue", Member<Track, &Track::minimumValue>, -kLength, kLength},
    {"trackbar", "maximumValue", Member<Track, &Track::maximumValue>, -kLength, kLength},
    {"trackbar", "smallStep", Member<Track, &Track::smallStep>, -kLength, kLength},
    {"label", "maxLines", Member<TPDAUIEngineElementLabel, &TPDAUIEngineElementLabel::maxLines>, -1, kLength},
    {"checkbox", "maxLines", Member<TPDAUIEngineElementCheckBox, &TPDAUIEngineElementCheckBox::maxLines>, -1,
     kLength},
    {"radiobutton", "maxLines",
     Member<TPDAUIEngineElementRadioButton, &TPDAUIEngineElementRadioButton::maxLines>, -1, kLength},
    {"imagelist", "selectedIndex",
     Member<TPDAUIEngineElementImageList, &TPDAUIEngineElementImageList::selectedIndex>, 0, INT32_MAX},
};

// A value within the field's range as the element keeps it: as it is, but
// a range bar's value within the bar's own minimum and maximum.
int32_t KeptValue(const Field& f, TPDAUIEngineElement& e, int32_t value) {
  const auto* bar = dynamic_cast<const TPDAUIEngineElementRangeBar*>(&e);
  if (bar == nullptr || std::strcmp(f.attribute, "value") != 0) return value;
  return std::max(std::min(value, bar->maximumValue), bar->minimumValue);
}

// The number got for value keeps the field's range, and a value within the
// range is kept as the element keeps it.
void ExpectKeptWithinBounds(const Field& f, int32_t value, TPDAUIEngineElement& e) {
  const int32_t got = f.at(e);
  EXPECT_GE(got, f.least);
  EXPECT_LE(got, f.most);
  if (value >= f.least && value <= f.most) {
    EXPECT_EQ(got, KeptValue(f, e, value));
  }
}

const int32_t kHostile[] = {INT32_MIN, -2, 7, 1 << 30, INT32_MAX};

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The offsets where the little-endian bytes of value sit.
std::vector<size_t> Find(const std::vector<char>& bytes, int32_t value) {
  char pattern[4];
  for (int i = 0; i < 4; ++i) pattern[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  std::vector<size_t> at;
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, pattern, 4) == 0) at.push_back(i);
  }
  return at;
}

class KindRecords : public ElementFixture {
 protected:
  TPDAUIEngineElement* Make(const char* tag) {
    TPDAUIEngineElement* e = engine.CreateElementByTag(DString(tag));
    if (e != nullptr) e->OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
    return e;
  }
  // Writes the element's record with the field at kSentinel, then the same
  // bytes with the field's four bytes replaced by value.
  bool WritePatched(const Field& f, int32_t value) {
    TPDAUIEngineElement* source = Make(f.tag);
    if (source == nullptr) return false;
    f.at(*source) = kSentinel;
    {
      TFicheroITV out;
      if (!out.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary)) return false;
      source->WriteCache(out);
      out.CierraEx();
    }
    delete source;
    std::vector<char> bytes = ReadAll(path);
    const std::vector<size_t> at = Find(bytes, kSentinel);
    EXPECT_EQ(at.size(), 1u) << "the field is not one run of the record";
    if (at.size() != 1) return false;
    for (int i = 0; i < 4; ++i) bytes[at[0] + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    WriteAll(path, bytes);
    return true;
  }
  // Loads the record into a fresh element of its kind (the caller owns it).
  TPDAUIEngineElement* LoadPatched(const Field& f) {
    TFicheroITV in;
    if (!in.Abre(DString(path.c_str()), kFitxRead | kFitxBinary)) return nullptr;
    unsigned char mark = 0;
    DString tag;
    in >> mark >> tag;
    TPDAUIEngineElement* e = engine.CreateElementByTag(DString(f.tag));
    e->OnLoad(&engine, nullptr, nullptr, nullptr, &in);
    EXPECT_FALSE(in.Failed());
    return e;
  }
  // Measures, places and paints the element on an open page, and feeds it
  // the keys and ticks that step its values.
  void Exercise(TPDAUIEngineElement* e) {
    auto ownedPage = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("records"));
    TPDAUIEngineElementPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    page->layoutKind = TPDAUIEngineElementBox::kVertical;
    page->AddChild(e);
    e->GetPreferredHeight(200);
    e->GetPreferredWidth(40);
    page->UpdateLayout();
    engine.PaintNow();
    bool handled = false, noCharacters = false;
    e->OnKeyDown(kKeyLeft, handled, noCharacters);
    e->OnKeyDown(kKeyRight, handled, noCharacters);
    e->OnTimer(0, 0);
    engine.PaintNow();
    engine.ClosePage(page, true);
  }

  const std::string path = folder.Native("record.bin");
};

TEST_F(KindRecords, CompiledNumbersKeepTheirBounds) {
  for (const Field& f : kFields) {
    for (int32_t value : kHostile) {
      SCOPED_TRACE(std::string(f.tag) + "." + f.attribute + " = " + std::to_string(value));
      ASSERT_TRUE(WritePatched(f, value));
      TPDAUIEngineElement* e = LoadPatched(f);
      ASSERT_NE(e, nullptr);
      ExpectKeptWithinBounds(f, value, *e);
      Exercise(e);
    }
  }
}

TEST_F(KindRecords, AttributeNumbersKeepTheSameBounds) {
  for (const Field& f : kFields) {
    for (int32_t value : kHostile) {
      SCOPED_TRACE(std::string(f.tag) + "." + f.attribute + " = " + std::to_string(value));
      TPDAUIEngineElement* e = Make(f.tag);
      ASSERT_NE(e, nullptr);
      e->SetAttribute(f.attribute, std::to_string(value).c_str());
      ExpectKeptWithinBounds(f, value, *e);
      Exercise(e);
    }
  }
}

}  // namespace
