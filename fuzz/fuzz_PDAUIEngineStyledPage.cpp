// An untrusted style sheet applied to a page as the page loader applies it:
// the rules' declarations become attributes of every element kind of a small
// page, which is then built, laid out and painted.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "PDAUIEngineXml.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

const char kPage[] = R"(<page id="styled">
  <label id="title" class="head" label="Title"/>
  <box id="row" class="bar" layout="Horizontal">
    <button id="ok" class="big" label="OK"/><checkbox id="check" label="On"/><anchor id="link" label="link"/>
  </box>
  <box id="list" layout="VerticalScroll"><label class="item" label="one"/><label class="item" label="two"/></box>
  <textbox id="name" value="text"/><listbox id="choices"/><slider id="volume"/><separator/><canvas/>
</page>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zw_support::WindowlessEngine engine;
  const std::string sheet(reinterpret_cast<const char*>(data), size);
  engine.skinSettings.styleSheet.Parse(sheet.c_str());
  std::vector<char> buffer(kPage, kPage + sizeof kPage);
  TPDAUIEngineXml root;
  if (!root.Parse(buffer.data())) return 0;
  engine.skinSettings.styleSheet.ApplyStyles(&root);
  TPDAUIEngineElementPage page(&engine, DString("styled"));
  try {
    page.OnLoad(&engine, &page, nullptr, &root, nullptr);
    page.SetBounds(0, 0, 480, 800);
  } catch (const std::exception&) {
  } catch (const char*) {
  }
  return 0;
}
