// The key file: "keysDefinitions" with the thresholds, the key remappings
// and the key definitions, read and written through the engine's XML node.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "FitxUtils.h"
#include "LogWriter.h"
#include "PDAUIEngineXml.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"
#include "skin/PDAUIEngineKeysManager.h"

namespace {

// The position of each text is its TPDAUIEngineKeysManager::When value, and both conversions below
// rely on that: "longpressed" stands at index 3, which is kLongPressed. A new kind must take the
// same place in the enum and here.
const char* const kWhenNames[] = {"press", "pressed", "shortpressed", "longpressed", "unpress", "twokeyspress"};

// A missing or unknown text becomes kUnpress, the same default as a new TKeyDefinition has.
int WhenFromText(const DString& text) {
  for (int i = 0; i < static_cast<int>(std::size(kWhenNames)); ++i) {
    if (text.Strcmp(kWhenNames[i]) == 0) return i;
  }
  return TPDAUIEngineKeysManager::kUnpress;
}

// A value outside the table is written as "unpress", so it reads back as the kind WhenFromText
// would have chosen.
const char* WhenText(int when) {
  return when >= 0 && when < static_cast<int>(std::size(kWhenNames)) ? kWhenNames[when] : "unpress";
}

// A missing attribute reads as "" and so counts as false.
bool IsTrue(const TPDAUIEngineXml& node, const char* name) {
  return node.GetAttribute(name, "").Strcmp("true") == 0;
}

// "" and "*" (also "*," as older files wrote it) mean every page; a page
// list gets the "," that the matching expects.
DString PagesFromText(const DString& text) {
  if (text.IsEmpty() || text.Strcmp("*") == 0 || text.Strcmp("*,") == 0) return DString("*");
  // "main,setup" becomes "main,setup,", so that AllowedHere can look for a page id together with
  // its comma, for the last id as well.
  DString pages(text);
  pages << ",";
  return pages;
}

// The reader appends the final "," again.
DString PagesToText(const DString& pages) {
  // "main,setup," is written as "main,setup". If the comma stayed, every load and save would add
  // one more. "*" and a list without a final comma go out unchanged.
  if (pages.Strcmp("*") == 0 || pages.LastChar() != ',') return pages;
  return pages.SubString(0, pages.Length() - 1);
}

// Absent attributes give key code 0, kUnpress, every page and empty texts. A definition without a
// command is still loaded, but AllowedHere never lets it fire.
TPDAUIEngineKeysManager::TKeyDefinition ReadDefinition(const TPDAUIEngineXml& node) {
  TPDAUIEngineKeysManager::TKeyDefinition d;
  d.key = node.GetIntAttribute("key", 0);
  d.key2 = node.GetIntAttribute("key2", 0);
  d.when = WhenFromText(node.GetAttribute("when", ""));
  d.onlyInPages = PagesFromText(node.GetAttribute("onlyInPages", ""));
  d.breakPass = IsTrue(node, "break") ? 1 : 0;
  d.command = node.GetAttribute("command", "");
  d.comments = node.GetAttribute("comments", "");
  d.editable = IsTrue(node, "editable") ? 1 : 0;
  d.title = node.GetAttribute("title", "");
  d.commandAux = node.GetAttribute("commandAux", "");
  return d;
}

// Returned by value: a Get_str() taken from the result holds only until the end of the calling
// statement.
DString Number(int value) {
  DString text;
  text << value;
  return text;
}

// Mirrors ReadDefinition attribute by attribute. A field added to one must be added to the other,
// or a load followed by a save loses it.
void WriteDefinition(TPDAUIEngineXml& node, const TPDAUIEngineKeysManager::TKeyDefinition& d) {
  node.AddAttribute("key", Number(d.key).Get_str());
  node.AddAttribute("key2", Number(d.key2).Get_str());
  node.AddAttribute("when", WhenText(d.when));
  node.AddAttribute("onlyInPages", PagesToText(d.onlyInPages).Get_str());
  node.AddAttribute("break", d.breakPass ? "true" : "false");
  node.AddAttribute("command", d.command.Get_str());
  node.AddAttribute("comments", d.comments.Get_str());
  node.AddAttribute("editable", d.editable ? "true" : "false");
  node.AddAttribute("title", d.title.Get_str());
  node.AddAttribute("commandAux", d.commandAux.Get_str());
}

}  // namespace

bool TPDAUIEngineKeysManager::LoadKeyDefinitions(const CDString& fileName) {
  return ReadKeyFile(fileName) == TFileRead::kLoaded;
}

// A user file that is merely absent leads straight to the shipped one, with nothing moved and no
// notice.
bool TPDAUIEngineKeysManager::LoadUserKeyDefinitions(const CDString& userFile, const CDString& shippedFile) {
  const TFileRead read = ReadKeyFile(userFile);
  if (read == TFileRead::kLoaded) return true;
  if (read == TFileRead::kDamaged) {
    const std::string native = EngineNativePath(userFile.Get_str());
    std::string keptAs;
    // The move comes first because it fills keptAs, which the notice passes on.
    KeepDamagedFile(native, &keptAs);
    NoteDamagedStore(native, keptAs, DString("not a key file"));
  }
  return LoadKeyDefinitions(shippedFile);
}

// Fills local lists and assigns them only after the whole tree was walked, so the early returns
// leave the manager as it was.
TPDAUIEngineKeysManager::TFileRead TPDAUIEngineKeysManager::ReadKeyFile(const CDString& fileName) {
  std::string text;
  DString error;
  const std::string native = EngineNativePath(DString(fileName).Get_str());
  struct stat info {};
  // Any failure of stat counts as not opened, never as damaged, so the caller does not try to move
  // such a file aside.
  if (stat(native.c_str(), &info) != 0) return TFileRead::kNotOpened;
  // A file the save would refuse to write is not one of ours.
  if (!ReadWholeFile(native, text, kMaxFileBytes, error)) return TFileRead::kDamaged;
  std::vector<char> buffer(text.begin(), text.end());
  // Parse receives a bare pointer without a length, so the text needs its own terminator.
  buffer.push_back('\0');
  TPDAUIEngineXml root;
  if (!root.Parse(buffer.data()) || root.name.Strcmp("keysDefinitions") != 0) return TFileRead::kDamaged;
  VectorS<TKeyReplace> newReplacements{10, 10};
  VectorS<TKeyDefinition> newDefinitions{10, 10};
  // Children with other names are skipped. File order is kept because OnTimerTick tries the
  // definitions in that order and a breakPass one ends the pass.
  for (int i = 0; i < root.children.Count(); ++i) {
    const TPDAUIEngineXml& child = *root.children.At(i);
    if (child.name.Strcmp("keyAtributes") == 0) {
      shortLongTicksUmbral = static_cast<uint32_t>(child.GetIntAttribute("shortLongTicksUmbral", 0));
      pressedTicksUmbral = static_cast<uint32_t>(child.GetIntAttribute("pressedTicksUmbral", 0));
    } else if (child.name.Strcmp("keyReplace") == 0) {
      TKeyReplace r;
      r.from = child.GetIntAttribute("from", 0);
      r.to = child.GetIntAttribute("to", 0);
      r.comments = child.GetAttribute("comments", "");
      newReplacements.Insert(r);
    } else if (child.name.Strcmp("keyDefinition") == 0) {
      newDefinitions.Insert(ReadDefinition(child));
    }
  }
  replacements = newReplacements;
  definitions = newDefinitions;
  // Tells an OnTimerTick pass whose command loaded this file that its definitions are gone.
  ++m_generation;
  return TFileRead::kLoaded;
}

bool TPDAUIEngineKeysManager::SaveKeyDefinitions(const CDString& fileName) {
  TPDAUIEngineXml root;
  root.name = "keysDefinitions";
  TPDAUIEngineXml* thresholds = root.AddChild("keysAtributes");
  thresholds->AddAttribute("shortLongTicksUmbral", Number(static_cast<int>(shortLongTicksUmbral)).Get_str());
  thresholds->AddAttribute("pressedTicksUmbral", Number(static_cast<int>(pressedTicksUmbral)).Get_str());
  for (int i = 0; i < replacements.Count(); ++i) {
    const TKeyReplace* r = replacements.At(i);
    TPDAUIEngineXml* node = root.AddChild("keyReplace");
    node->AddAttribute("from", Number(r->from).Get_str());
    node->AddAttribute("to", Number(r->to).Get_str());
    node->AddAttribute("comments", r->comments.Get_str());
  }
  // Written in list order, which decides who fires first after the next load.
  for (int i = 0; i < definitions.Count(); ++i) WriteDefinition(*root.AddChild("keyDefinition"), *definitions.At(i));
  const DString text = root.ToText();
  TStringNomFitx path(fileName);
  const std::string native = EngineNativePath(path.Get_str());
  // This reason stands when Set_Path_AppData fails; otherwise SaveFileSafely gets the same string
  // for its own.
  DString error("no application-data folder");
  // The path is changed in place, hence the native form taken before it: without a data folder the
  // message names the file as requested. Nothing is written outside that folder.
  if (path.Set_Path_AppData()) {
    const std::string inFolder = EngineNativePath(path.Get_str());
    if (SaveFileSafely(inFolder, std::string(text.Get_str(), text.Length()), kMaxFileBytes, error)) return true;
    lastSaveError = SaveFailureText(inFolder, error);
  } else {
    lastSaveError = SaveFailureText(native, error);
  }
  LogLine((DString("Keys not saved: ") << error).Get_str());
  return false;
}
