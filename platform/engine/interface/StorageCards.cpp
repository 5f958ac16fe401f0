/*
 * Lists the storage cards named in the StorageCards setting and deletes folders with all they
 * hold. The card search keeps its place in the caller's TFlashCardSearch, so FindFirst must come
 * before FindNext.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Config.h"
#include "DString.h"
#include "LogWriter.h"
#include "PocketSH.h"
#include "SafeSave.h"

namespace {

std::vector<std::string> ConfiguredCards() {
  DString setting;
  TConfigStore::Global().Get("StorageCards", setting);
  std::vector<std::string> cards;
  const std::string all = setting.Get_str();
  // Empty entries are skipped: "/a;;/b" gives "/a" from 0 to 2, nothing at 3, then "/b" from 4 to
  // the end.
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) cards.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return cards;
}

bool CardAt(TFlashCardSearch& search, DString& root) {
  const std::vector<std::string> cards = ConfiguredCards();
  // At the end of the list root is left untouched. The setting is read again for each card, so a
  // change to it during a search shifts what the index points at.
  if (search.next < 0 || search.next >= static_cast<int>(cards.size())) return false;
  root = cards[static_cast<size_t>(search.next++)].c_str();
  return true;
}

}  // namespace

bool PocketSH_FindFirstFlashCard(TFlashCardSearch& search, DString& root) {
  search.next = 0;
  return CardAt(search, root);
}

bool PocketSH_FindNextFlashCard(TFlashCardSearch& search, DString& root) {
  return CardAt(search, root);
}

void PocketSH_FreeAygshell() {}

bool Borra_Carpeta(const char* folder) {
  if (folder == nullptr || folder[0] == 0) return false;
  // Trailing slashes are removed because "link/" would name the link's target instead of the link
  // itself.
  std::string given = EngineNativePath(folder);
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  const std::filesystem::path native = given;
  std::error_code code;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(native, code);
  // Tested on the resolved path, so a root reached through ".." or a link is refused too.
  if (code || canonical == canonical.root_path() || !std::filesystem::is_directory(canonical, code)) {
    return false;
  }
  // A link to a folder goes as a link: what it points at is not ours to delete.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(native, code))) {
    std::filesystem::remove(native, code);
  } else {
    // A failure here may come after part of the contents has already gone.
    std::filesystem::remove_all(canonical, code);
  }
  if (!code) return true;
  DString line("Borra_Carpeta: ");
  line << folder << ": " << code.message().c_str();
  LogLine(line.Get_str());
  return false;
}
