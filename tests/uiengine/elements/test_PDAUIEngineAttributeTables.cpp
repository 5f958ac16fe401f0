// Every element kind's attribute table, driven through the kind's own
// functions: each attribute set from a text that differs from its default
// reads back as that text, survives CopyFrom into a fresh element, and
// survives the compiled record (written, then read by a fresh element,
// which ends where the record ends).
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "FicheroITV.h"
#include "elements/base/PDAUIEngineAttributeTable.h"
#include "elements/PDAUIEngineElementAnchor.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementImageAnimatedBox.h"
#include "elements/PDAUIEngineElementImageBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementRadioButton.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementSliderLabel.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "elements/PDAUIEngineElementUserControl.h"

namespace {

using zw_elementtest::ElementFixture;

// One named attribute of a kind, as the test reaches it.
struct Named {
  const char* name;
  TPDAUIEngineAttributeType type;
  bool compiled;
  std::vector<std::string> words;
};

template <class Kind>
std::vector<Named> NamesOf() {
  std::vector<Named> names;
  for (const auto& e : Kind::Attributes().Entries()) {
    if (e.name != nullptr) names.push_back({e.name, e.type, e.order >= 0, {e.words, e.words + e.wordCount}});
  }
  return names;
}

// The compiled orders of a kind's table: each place of the record once.
template <class Kind>
bool OrdersArePlaces() {
  std::vector<int> orders;
  for (const auto& e : Kind::Attributes().Entries()) {
    if (e.order >= 0) orders.push_back(e.order);
  }
  std::sort(orders.begin(), orders.end());
  for (size_t i = 0; i < orders.size(); ++i) {
    if (orders[i] != static_cast<int>(i)) return false;
  }
  return true;
}

struct KindCase {
  const char* tag;
  std::function<std::vector<Named>()> names;
  std::function<bool()> ordersArePlaces;
  // Attributes under the kind's own rule: read back in another form, or
  // left behind by a copy. Only the compiled record is checked for them.
  std::set<std::string> ownRule;
};

template <class Kind>
KindCase Case(const char* tag, std::set<std::string> ownRule = {}) {
  return {tag, NamesOf<Kind>, OrdersArePlaces<Kind>, std::move(ownRule)};
}

const KindCase kKinds[] = {
    Case<TPDAUIEngineElementAnchor>("anchor"),
    Case<TPDAUIEngineElementAutoFitLabel>("autofitlabel"),
    Case<TPDAUIEngineElementButton>("button"),
    Case<TPDAUIEngineElementCheckBox>("checkbox"),
    Case<TPDAUIEngineElementIFrame>("iframe"),
    Case<TPDAUIEngineElementImageBox>("imagebox"),
    Case<TPDAUIEngineElementImageAnimatedBox>("imageanimatedbox"),
    Case<TPDAUIEngineElementImageList>("imagelist"),
    Case<TPDAUIEngineElementLabel>("label"),
    // The menu tells only whether it has a hide command.
    Case<TPDAUIEngineElementMenu>("menu", {"onHideCommand"}),
    // The item does not tell its images' names.
    Case<TPDAUIEngineElementMenuItem>("menuitem", {"imagePressed", "imageDisabled"}),
    Case<TPDAUIEngineElementProgressBar>("progressbar"),
    Case<TPDAUIEngineElementRadioButton>("radiobutton"),
    Case<TPDAUIEngineElementSliderBox>("sliderbox"),
    Case<TPDAUIEngineElementSliderLabel>("sliderlabel"),
    // A copy of a text box starts without the value and the cursor's settings.
    Case<TPDAUIEngineElementTextBox>("textbox", {"value", "onCommandCursorChanged", "alwaysShowCursor",
                                                 "useUpDownKeysToUpdateNumericValue"}),
    Case<TPDAUIEngineElementToolBar>("toolbar"),
    Case<TPDAUIEngineElementTrackBar>("trackbar"),
};

// A text for the attribute that differs from what it holds now, and the
// text it must read back as.
std::string OtherText(const Named& n, const std::string& now, int salt) {
  switch (n.type) {
    case TPDAUIEngineAttributeType::kFlag:
    case TPDAUIEngineAttributeType::kCheck:
    case TPDAUIEngineAttributeType::kNumberCheck:
      return now == "true" ? "false" : "true";
    case TPDAUIEngineAttributeType::kFloat:
      return now == "1.5" ? "2.25" : "1.5";
    case TPDAUIEngineAttributeType::kText:
      return "text" + std::to_string(salt);
    case TPDAUIEngineAttributeType::kChoice:
    case TPDAUIEngineAttributeType::kByteChoice:
      return n.words.back() == now ? n.words.front() : n.words.back();
    default:
      return std::to_string(std::atoi(now.c_str()) == 7 + salt ? 8 + salt : 7 + salt);
  }
}

bool SameText(const Named& n, const std::string& a, const std::string& b) {
  if (n.type == TPDAUIEngineAttributeType::kFloat) return std::atof(a.c_str()) == std::atof(b.c_str());
  return a == b;
}

// Writes the element's compiled record and reads it into a fresh element
// of its kind, which must end where the record ends.
void ThroughRecord(TPDAUIEngine& engine, const std::string& path, TPDAUIEngineElement& source,
                   TPDAUIEngineElement& loaded) {
  {
    TFicheroITV out;
    EXPECT_TRUE(out.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
    source.WriteCache(out);
    out << static_cast<int>(0x5A5A5A5A);
    EXPECT_TRUE(out.CierraEx());
  }
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(DString(path.c_str()), kFitxRead | kFitxBinary));
  unsigned char mark = 0;
  DString tag;
  in >> mark >> tag;
  EXPECT_STREQ(tag.Get_str(), source.tagName.Get_str());
  loaded.OnLoad(&engine, nullptr, nullptr, nullptr, &in);
  int end = 0;
  in >> end;
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(end, 0x5A5A5A5A) << "the record was not read to its end";
}

class AttributeTables : public ElementFixture, public ::testing::WithParamInterface<KindCase> {
 protected:
  // Slider boxes keep their velocity only where the skin allows animations.
  void SetUp() override { engine.skinSettings.elementAnimationAllowed = true; }

  TPDAUIEngineElement* Make() {
    TPDAUIEngineElement* e = engine.CreateElementByTag(DString(GetParam().tag));
    if (e != nullptr) e->OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
    made.emplace_back(e);
    return e;
  }
  static std::string Get(TPDAUIEngineElement& e, const char* name) { return e.GetAttribute(name).Get_str(); }

  std::vector<std::unique_ptr<TPDAUIEngineElement>> made;
  const std::string path = folder.Native("record.bin");
};

void PrintTo(const KindCase& c, std::ostream* out) {
  *out << c.tag;
}

TEST_P(AttributeTables, SetGetCopyAndCompiledRecordKeepEveryAttribute) {
  const std::vector<Named> names = GetParam().names();
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(GetParam().ordersArePlaces()) << "two fields share a place in the record, or a place is empty";
  TPDAUIEngineElement* source = Make();
  ASSERT_NE(source, nullptr);
  int salt = 0;
  for (const Named& n : names) {
    SCOPED_TRACE(n.name);
    const std::string text = OtherText(n, Get(*source, n.name), ++salt);
    source->SetAttribute(n.name, text.c_str());
    if (GetParam().ownRule.count(n.name) == 0) {
      EXPECT_TRUE(SameText(n, Get(*source, n.name), text)) << Get(*source, n.name) << " for " << text;
    }
  }

  TPDAUIEngineElement* copy = Make();
  copy->CopyFrom(*source);
  TPDAUIEngineElement* loaded = engine.CreateElementByTag(DString(GetParam().tag));
  made.emplace_back(loaded);
  ThroughRecord(engine, path, *source, *loaded);

  for (const Named& n : names) {
    SCOPED_TRACE(n.name);
    if (GetParam().ownRule.count(n.name) == 0) {
      EXPECT_EQ(Get(*copy, n.name), Get(*source, n.name)) << "copy";
    }
    if (n.compiled) {
      EXPECT_EQ(Get(*loaded, n.name), Get(*source, n.name)) << "compiled record";
    }
  }
}

// The fields of a record that no attribute names: the repeater's current
// index and the user control's expanded mark.
class UnnamedFields : public ElementFixture {
 protected:
  // Sets every unnamed field of the kind's table to a value other than its
  // default, then checks a copy and the record keep them.
  template <class Kind>
  void Check() {
    auto source = std::make_unique<Kind>();
    Kind& typed = *source;
    int fields = 0;
    for (const auto& e : Kind::Attributes().Entries()) {
      if (e.name != nullptr) continue;
      ++fields;
      if (e.flag != nullptr) typed.*(e.flag) = !(typed.*(e.flag));
      if (e.number != nullptr) typed.*(e.number) += 7;
    }
    ASSERT_GT(fields, 0);
    auto copy = std::make_unique<Kind>();
    copy->CopyFrom(*source);
    auto loaded = std::make_unique<Kind>();
    ThroughRecord(engine, path, *source, *loaded);
    for (const auto& e : Kind::Attributes().Entries()) {
      if (e.name != nullptr) continue;
      for (Kind* other : {copy.get(), loaded.get()}) {
        const Kind& got = *other;
        if (e.flag != nullptr) {
          EXPECT_EQ(got.*(e.flag), typed.*(e.flag));
        }
        if (e.number != nullptr) {
          EXPECT_EQ(got.*(e.number), typed.*(e.number));
        }
      }
    }
  }

  const std::string path = folder.Native("record.bin");
};

TEST_F(UnnamedFields, SurviveCopyAndCompiledRecord) {
  Check<TPDAUIEngineElementRepeater>();
  Check<TPDAUIEngineElementUserControl>();
}

// A clone, as a repeater makes of its template, keeps what the template was
// given, also where no table of the kind names it yet.
class Clones : public ElementFixture {};

TEST_F(Clones, KeepEverySettingOfTheTemplate) {
  struct Setting {
    const char* tag;
    const char* name;
    const char* value;
  };
  const Setting kSettings[] = {
      {"box", "drawInInvertOrder", "true"}, {"menu", "showImages", "false"}, {"menu", "mode", "Window"},
      {"menuitem", "showLabel", "false"},   {"menuitem", "checked", "true"},
  };
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(std::string(s.tag) + " " + s.name);
    std::unique_ptr<TPDAUIEngineElement> source(engine.CreateElementByTag(DString(s.tag)));
    ASSERT_NE(source, nullptr);
    source->OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
    source->SetAttribute(s.name, s.value);
    std::unique_ptr<TPDAUIEngineElement> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetAttribute(s.name).Get_str(), s.value);
  }
}

TEST_F(Clones, OfAMenuItemKeepItsDisabledImage) {
  TPDAUIEngineElementMenuItem source;
  source.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
  source.SetAttribute("imageDisabled", "commonBackspace");
  std::unique_ptr<TPDAUIEngineElement> clone(source.Clone());
  const auto* item = dynamic_cast<const TPDAUIEngineElementMenuItem*>(clone.get());
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->imageDisabledName.Get_str(), "commonBackspace");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttributeTables, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& param) {
                           return std::string(param.param.tag);
                         });

}  // namespace
