// What the tests of the further element kinds share: a page opened from
// the test skin, and the check that its compiled form loads back into the
// same tree and pixels.
#pragma once

#include <string>
#include <vector>

#include "ElementTesting.h"

namespace zw_elementtest {

class KindFixture : public ElementFixture {
 protected:
  // Opens the skin page, paints it, and keeps its tree and pixels.
  SkinPage* OpenPainted(const char* name, std::string& tree, std::vector<uint32_t>& pixels) {
    SkinPage* page = Open(name);
    engine.PaintNow();
    tree.clear();
    DescribeTree(page, tree);
    pixels = Frame();
    return page;
  }
  // Loads the page from its XML, writes its compiled form, loads that and
  // expects the same tree and pixels. Returns the compiled page, open.
  SkinPage* ExpectCompiledLikeXml(const char* name) {
    std::string xmlTree, tree;
    std::vector<uint32_t> xmlPixels, pixels;
    SkinPage* page = OpenPainted(name, xmlTree, xmlPixels);
    EXPECT_STREQ(page->loadedFileName.Get_str(), (std::string(name) + ".xml").c_str());
    Compile(*page, name);
    engine.ClosePage(page, true);
    page = OpenPainted(name, tree, pixels);
    EXPECT_STREQ(page->loadedFileName.Get_str(), name);
    EXPECT_EQ(tree, xmlTree);
    EXPECT_TRUE(pixels == xmlPixels) << name;
    return page;
  }
  template <class T>
  T* Get(SkinPage* page, const char* elementId) {
    auto* element = dynamic_cast<T*>(page->Find(elementId));
    EXPECT_NE(element, nullptr) << elementId;
    return element;
  }
};

}  // namespace zw_elementtest
