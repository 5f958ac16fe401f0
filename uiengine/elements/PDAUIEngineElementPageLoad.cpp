// How a page builds its element tree from the skin: the compiled page when
// there is a sound one, else the page's XML with its user controls expanded
// and the style sheet applied; and the compiled page it writes.
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "FicheroITV.h"
#include "IteradorFitx.h"
#include "LogWriter.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineRecordText.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineXml.h"

namespace {

constexpr char kTrailer = '_';
// A compiled page larger than this is not a page of ours.
constexpr int32_t kMaxCompiledSize = 64 * 1024 * 1024;
const char kTitle[] = "Open page";
const char* const kTransitions[] = {"none", "rtl", "fadein"};
constexpr int32_t kTransitionCount = 3;

// Forces the skin's orientation while a page looks its files up.
class OrientationScope {
 public:
  OrientationScope(TPDAUIEngine* engine, const TPDAUIEngineElementPage& page) {
    if (g_skinSettings == nullptr || (engine != nullptr && engine->skinCompiling)) return;
    if (!page.forcePortraitFile && !page.forceLandscapeFile) return;
    m_saved = g_skinSettings->landscape;
    g_skinSettings->landscape = page.forcePortraitFile ? 0 : 1;
    m_active = true;
  }
  ~OrientationScope() {
    if (m_active) g_skinSettings->landscape = m_saved;
  }
  OrientationScope(const OrientationScope&) = delete;
  OrientationScope& operator=(const OrientationScope&) = delete;

 private:
  uint8_t m_saved = 0;
  bool m_active = false;
};

bool ParseText(const DString& text, TPDAUIEngineXml& root) {
  std::string buffer(text.Get_str());
  return root.Parse(&buffer[0]);
}

void ExpandUserControls(TPDAUIEngineXml& root, TPDAUIEngineResourceManager& resources) {
  VectorP<TPDAUIEngineXml> controls(10, 10, false);
  root.FindDescendants("usercontrol", controls);
  for (int i = 0; i < controls.Count(); ++i) {
    TPDAUIEngineXml* node = controls.At(i);
    DString fileName(node->GetAttribute("type", ""));
    fileName << ".xml";
    const DString text = resources.ReadSkinTextFile(fileName, nullptr);
    if (text.IsEmpty()) continue;
    TPDAUIEngineXml control;
    ParseText(text, control);
    node->CopyFrom(control);
    node->AddAttribute("usercontrolexpanded", "true");
  }
}

}  // namespace

void TPDAUIEngineElementPage::LoadPage(TPDAUIEngine* engineIn, TPDAUIEngineElementPage*,
                                       TPDAUIEngineElement* parentIn, const DString& name) {
  pageName = name;
  pageName.A_Minusculas();
  // The whole tree is translated once it stands, not each part as it comes.
  m_translateAdded = false;
  if (!LoadCompiled(engineIn, parentIn, pageName)) LoadXml(engineIn, parentIn, pageName);
  TranslateTexts();
  m_translateAdded = true;
  SnapFontSize();
}

bool TPDAUIEngineElementPage::LoadCompiled(TPDAUIEngine* engineIn, TPDAUIEngineElement* parentIn,
                                           const DString& name) {
  DString fileName(name);
  TSkinFileBlock block;
  bool read = false;
  {
    OrientationScope orientation(engineIn, *this);
    read = resources.ReadSkinFileBlock(fileName, kMaxCompiledSize, block);
  }
  // The look-up names the file it found: one that could not be read is
  // empty, larger than a page can be, or unreadable.
  if (!read && fileName.Strcmp(name.Get_str()) != 0) {
    LogCompiledPassedOver(fileName, "it is empty, too large or unreadable");
  }
  if (!read || !BuildFromBlock(engineIn, parentIn, block, fileName)) return false;
  loadedFileName = name;
  return true;
}

bool TPDAUIEngineElementPage::BuildFromBlock(TPDAUIEngine* engineIn, TPDAUIEngineElement* parentIn,
                                             const TSkinFileBlock& block, const DString& fileName) {
  TFicheroITVdatos memory(kFitxRead | kFitxBinary, block.Data(), block.Size());
  zw_records::BeginPage();
  // The reason is copied while the exception lives.
  DString failure;
  try {
    TPDAUIEngineElementPage::OnLoad(engineIn, this, parentIn, nullptr, &memory);
    return true;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (const char* text) {
    // A container error of the common library while the record was read.
    failure = text != nullptr ? text : "";
  }
  DiscardTree();
  DString why("it is damaged: ");
  why << failure;
  LogCompiledPassedOver(fileName, why.Get_str());
  return false;
}

// The page still opens from its XML; the log says why its compiled file was
// passed over.
void TPDAUIEngineElementPage::LogCompiledPassedOver(const DString& fileName, const char* why) {
  DString line("Page ");
  line << fileName << ": the compiled file is passed over (" << why << "); the XML is used";
  LogLine(line.Get_str());
}

void TPDAUIEngineElementPage::DiscardTree() {
  RemoveAllChildren();
  delete scrollBar;
  scrollBar = nullptr;
  const DString keptId(id);
  TPDAUIEngine* keptEngine = engine;
  {
    TPDAUIEngineElementPage fresh(nullptr, DString(""));
    CopyFrom(fresh);
  }
  id = keptId;
  engine = keptEngine;
  page = this;
  layoutKind = kVertical;
  avoidChangeFocus = avoidPreviousPageBackgroundEffect = focusToFirstVisibleElementOnLoad = false;
  transition = kTransitionNone;
}

void TPDAUIEngineElementPage::LoadXml(TPDAUIEngine* engineIn, TPDAUIEngineElement* parentIn,
                                      const DString& name) {
  DString fileName(name);
  fileName << ".xml";
  DString error;
  DString text;
  DString path;
  {
    OrientationScope orientation(engineIn, *this);
    text = resources.ReadSkinTextFile(fileName, &error, &path);
  }
  loadedFileName = name;
  loadedFileName << ".xml";
  TPDAUIEngineXml root;
  DString reportedName(loadedFileName);
  if (!text.IsEmpty() && !ParseText(text, root)) {
    // A cut or damaged file: reported like a missing one, never shown half,
    // and named as the skin writes it, so that the user finds the file.
    TIteradorFitx onDisk(path);
    if (onDisk.Siguiente()) {
      path = onDisk.Path();
      reportedName = onDisk.Nombre();
    }
    error = path;
    error << " is damaged or incomplete: its XML does not parse.";
    text = DString();
  }
  if (text.IsEmpty()) {
    // The page stays an empty box, but one built for this skin: otherwise
    // the engine's reload check would rebuild it, and report it, again.
    TPDAUIEngineElementPage::OnLoad(engineIn, this, parentIn, nullptr, nullptr);
    if (engineIn == nullptr) return;
    DString message("Error loading ");
    message << reportedName << ": " << error;
    // Paths of this system's own form read as the platform writes them.
    message.Sustituye('\\', '/');
    message << TPDAUIEngine::kProgramWillClose;
    engineIn->MessageBox(message, DString(kTitle));
    engineIn->AbortOnLoadError();
    return;
  }
  ExpandUserControls(root, resources);
  if (g_skinSettings != nullptr) g_skinSettings->styleSheet.ApplyStyles(&root);
  TPDAUIEngineElementPage::OnLoad(engineIn, this, parentIn, &root, nullptr);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementPage>& TPDAUIEngineElementPage::Attributes() {
  using K = TPDAUIEngineElementPage;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Flag("avoidChangeFocus", &K::avoidChangeFocus, 0),
      A::Flag("avoidPreviousPageBackgroundEffect", &K::avoidPreviousPageBackgroundEffect, 1),
      A::Flag("focusToFirstVisibleElementOnLoad", &K::focusToFirstVisibleElementOnLoad, 2),
      A::Choice("transition", &K::transition, kTransitions, kTransitionCount, kTransitionNone, 3),
  };
  return table;
}

void TPDAUIEngineElementPage::ReadTrailer(TFicheroITV& stream) {
  char last = 0;
  Attributes().Read(*this, stream);
  stream >> last;
  if (stream.Failed()) throw std::runtime_error("truncated compiled page");
  if (last != kTrailer && engine != nullptr) {
    engine->MessageBox(DString("Error opening page, last byte must be '_'."), DString(kTitle));
  }
}

void TPDAUIEngineElementPage::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElementBox::WriteCache(stream);
  Attributes().Write(*this, stream);
  stream << kTrailer;
}

void TPDAUIEngineElementPage::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // A transition the page does not know is none.
  if (std::strcmp(name, "transition") == 0) transition = kTransitionNone;
  if (Attributes().Set(*this, name, value) == nullptr) TPDAUIEngineElementBox::SetAttribute(name, value);
}

DString TPDAUIEngineElementPage::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  if (!Attributes().Get(*this, name, out)) out = TPDAUIEngineElementBox::GetAttribute(name);
  return out;
}

int TPDAUIEngineElementPage::GetMemorySize() {
  int total = static_cast<int>(sizeof(*this));
  for (int i = 0; i < ChildCount(); ++i) total += ChildAt(i)->GetMemorySize();
  return total + resources.GetMemoryUsed();
}
