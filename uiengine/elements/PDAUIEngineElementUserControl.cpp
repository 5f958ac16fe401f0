/*
 * Fills a box with content of its own, taken from a compiled skin file or, failing that, from an
 * XML one. OnLoad loads the box part first, which sets the page, and stops there if the content is
 * already in the tree. Otherwise it looks for a kept styled tree, then the compiled file, then the
 * XML file. Trees that were parsed and styled are shared through g_skinSettings under a key naming
 * all they were built from. LoadFromCache is a separate entry that opens a named compiled file and
 * passes it to OnLoad as a stream.
 */
#include "PDAUIEngineElementUserControl.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineXml.h"

namespace {

// Largest compiled file accepted, 16777216 bytes inclusive; the size is checked before a buffer is
// allocated for it.
constexpr int32_t kMaxControlSize = 16 * 1024 * 1024;
// First byte a compiled file must hold; a file starting with another value is not loaded.
constexpr unsigned char kRecordMark = 42;

}  // namespace

TPDAUIEngineElementUserControl::TPDAUIEngineElementUserControl() {
  static const DString kTag = DString::Interned("usercontrol");
  tagName = kTag;
}

// Cuts at the first slash: "usercontrol/clock" has it at index 11, so the text from index 12,
// "clock", is returned. A tag without a slash is returned whole.
DString TPDAUIEngineElementUserControl::FileName() const {
  const int slash = tagName.strchr(0, '/');
  if (slash < 0) return tagName;
  return DString(tagName.Get_str() + slash + 1);
}

void TPDAUIEngineElementUserControl::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    Attributes().Read(*this, *stream);
  } else if (node != nullptr && node->HasAttribute("usercontrolexpanded")) {
    const DString flag = node->GetAttribute("usercontrolexpanded", "");
    expanded = std::strcmp(flag.Get_str(), "true") == 0 || std::strcmp(flag.Get_str(), "True") == 0;
  }
  // Expanded content must not be loaded a second time, and without a page there are no resources
  // to open a file from.
  if (expanded || page == nullptr) return;
  // A kept tree was read because the control had no compiled file: its
  // files are not looked for again until the skin loads again, which
  // forgets the kept trees.
  const std::string key = TreeKey();
  TPDAUIEngineUserControlTrees::Tree kept =
      g_skinSettings != nullptr ? g_skinSettings->userControlTrees.Find(key) : nullptr;
  if (kept != nullptr || !LoadCompiledContent(engineIn, pageIn, parentIn)) {
    LoadXmlContent(engineIn, pageIn, parentIn, key, std::move(kept));
  }
  // Content that comes after its page's load is translated here; during the
  // load the page translates its whole tree.
  if (page != nullptr && page->TranslatesAddedElements()) TranslateTexts();
}

// Uses page unchecked, so it may run only after OnLoad has found one. An empty or oversized file
// counts as unreadable, which also keeps &bytes[0] on a real byte.
bool TPDAUIEngineElementUserControl::ReadCompiled(const DString& name, std::string& bytes) {
  DString fileName(name);
  std::unique_ptr<TFicheroITV> file(page->resources.OpenSkinFile(fileName, nullptr));
  if (file == nullptr) return false;
  const int32_t size = file->FileSize();
  if (size <= 0 || size > kMaxControlSize) return false;
  bytes.resize(static_cast<size_t>(size));
  return file->ReadBlock(&bytes[0], size);
}

bool TPDAUIEngineElementUserControl::LoadCompiledContent(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                                         TPDAUIEngineElement* parentIn) {
  std::string bytes;
  if (!ReadCompiled(FileName(), bytes)) return false;
  // The stream is built over bytes, which is declared earlier and therefore outlives it.
  TFicheroITVdatos memory(kFitxRead | kFitxBinary, &bytes[0], static_cast<int32_t>(bytes.size()));
  unsigned char mark = 0;
  DString tag;
  memory >> mark >> tag;
  if (memory.Failed() || mark != kRecordMark) return false;
  // The tag is put back on success and on failure, so whatever the record does to tagName,
  // FileName still leads to this control's file when the XML is tried.
  const DString keptTag(tagName);
  try {
    // The box's OnLoad is called by name: the virtual one would come back here and look for the
    // content again.
    TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, nullptr, &memory);
  } catch (const std::exception&) {
    // A broken file: what it added goes, and the XML is tried.
    RemoveAllChildren();
    tagName = keptTag;
    return false;
  }
  tagName = keptTag;
  expanded = true;
  return true;
}

void TPDAUIEngineElementUserControl::LoadXmlContent(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                                    TPDAUIEngineElement* parentIn, const std::string& key,
                                                    TPDAUIEngineUserControlTrees::Tree kept) {
  TPDAUIEngineUserControlTrees::Tree root = std::move(kept);
  if (root == nullptr) {
    root = ReadStyledTree(engineIn);
    // Leaves expanded false, so a control whose file did not read is not marked as filled.
    if (root == nullptr) return;
    if (g_skinSettings != nullptr) g_skinSettings->userControlTrees.Keep(key, root);
  }
  // The shared tree stays while this load reads it, whatever the load does
  // to the keeper.
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, root.get(), nullptr);
  expanded = true;
}

std::string TPDAUIEngineElementUserControl::TreeKey() const {
  // Id and class belong in the key because ReadStyledTree writes them on the root before styling.
  // The newlines keep the parts apart: file "ab" with id "c" gives "ab\nc", file "a" with id "bc"
  // gives "a\nbc".
  std::string key(FileName().Get_str());
  key.append(1, '\n').append(id.Get_str()).append(1, '\n').append(className.Get_str());
  if (g_skinSettings != nullptr) {
    key.append(1, '\n').append(g_skinSettings->skinName.Get_str());
    key.append(1, '\n').append(std::to_string(g_skinSettings->landscape));
    // A new generation makes a new key, so a tree styled with the earlier sheet is no longer
    // found.
    key.append(1, '\n').append(std::to_string(g_skinSettings->styleSheet.Generation()));
  }
  return key;
}

TPDAUIEngineUserControlTrees::Tree TPDAUIEngineElementUserControl::ReadStyledTree(TPDAUIEngine* engineIn) {
  DString fileName(FileName());
  fileName << ".xml";
  DString error;
  const DString text = page->resources.ReadSkinTextFile(fileName, &error);
  // An empty text counts as a failed read. With an engine the error is shown and the load aborted;
  // without one the caller just gets null.
  if (text.IsEmpty()) {
    if (engineIn == nullptr) return nullptr;
    DString message("Error loading ");
    message << fileName << ": " << error << TPDAUIEngine::kProgramWillClose;
    engineIn->MessageBox(message, DString("Open userControl"));
    engineIn->AbortOnLoadError();
    return nullptr;
  }
  std::string buffer(text.Get_str());
  auto root = std::make_shared<TPDAUIEngineXml>();
  root->Parse(&buffer[0]);
  // The root takes the control's id, or the file name if it has none, and its class. Both must be
  // set before ApplyStyles, which works on the tree as it stands then.
  root->SetAttribute("id", id.IsEmpty() ? FileName().Get_str() : id.Get_str());
  root->SetAttribute("class", className.Get_str());
  if (g_skinSettings != nullptr) g_skinSettings->styleSheet.ApplyStyles(root.get());
  return root;
}

void TPDAUIEngineElementUserControl::LoadFromCache(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                                   TPDAUIEngineElement* parentIn, const DString& name) {
  // The page passed in supplies the resources, and the control's present page stands in when it is
  // null. OnLoad below still receives pageIn itself.
  TPDAUIEngineElementPage* resourcesPage = pageIn != nullptr ? pageIn : page;
  if (resourcesPage == nullptr) return;
  DString fileName(name);
  std::unique_ptr<TFicheroITV> file(resourcesPage->resources.OpenSkinFile(fileName, nullptr));
  if (file == nullptr) return;
  const int32_t size = file->FileSize();
  if (size <= 0 || size > kMaxControlSize) return;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!file->ReadBlock(&bytes[0], size)) return;
  // Closes the skin file before loading, so it is not held open while the content is built from
  // memory.
  file.reset();
  TFicheroITVdatos memory(kFitxRead | kFitxBinary, &bytes[0], size);
  unsigned char mark = 0;
  DString tag;
  memory >> mark >> tag;
  if (memory.Failed() || mark != kRecordMark) return;
  try {
    // Here the full OnLoad runs, so expanded is read from the record; if it comes back false,
    // OnLoad goes on to look for content by the control's tag.
    OnLoad(engineIn, pageIn, parentIn, nullptr, &memory);
  } catch (const std::exception&) {
    // Children added before the failure are dropped, so no half-built content stays.
    RemoveAllChildren();
  }
}

// OnLoad reads this table from the stream after the box part and CopyFrom copies by it, so an
// entry added here affects both.
const TPDAUIEngineAttributeTable<TPDAUIEngineElementUserControl>& TPDAUIEngineElementUserControl::Attributes() {
  using K = TPDAUIEngineElementUserControl;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Flag(nullptr, &K::expanded, 0),
  };
  return table;
}

// OnLoad expects the box part first and the table after it; the order written has to agree.
void TPDAUIEngineElementUserControl::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementBox>(*this, stream);
}

void TPDAUIEngineElementUserControl::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  // A source of another kind gives only its box part and leaves expanded alone.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementUserControl*>(&other)) Attributes().Copy(*this, *source);
}
