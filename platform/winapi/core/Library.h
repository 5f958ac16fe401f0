// What the process services share with the dynamic libraries: where the
// running program lies.
#pragma once
#include <string>

namespace zw_ui {

// The running program's folder in "\" form, without a final "\" (empty when
// it cannot be read).
std::u16string ProgramFolder();

}  // namespace zw_ui
