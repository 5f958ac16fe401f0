/*
 * Prepares typed text once as a folded needle, which Contains then looks for in each name, so
 * Contains must not be given raw text.
 */
#include "FoldedSearch.h"

#include <cctype>
#include <string>

namespace folded_search {

DString Needle(const DString& typed) {
  DString needle(typed);
  needle.SimplificaAcentosEnyesEtc();
  std::string upper(needle.Get_str());
  // Byte by byte, as strstrpos upper-cases the folded text.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  DString result(upper.c_str());
  // The plain bytes carry no code page, so it is restored.
  result.SetCodepage(typed.GetCodepage());
  return result;
}

bool Contains(const CDString& text, const DString& needle) {
  return text.strstrpos(needle.Get_str(), 0, false, true, true) >= 0;
}

}  // namespace folded_search
