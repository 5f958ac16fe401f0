// Which groups of the offered data fields a field chooser shows open: one
// state per group, each closed at first.
#pragma once

#include <cstdint>

#include "Vectors.h"

class TCampos;

class TFieldGroupStates {
 public:
  // A closed state for each group of offered, whose fields come in group
  // order from group 0 on.
  void AddGroupsOf(const TCampos& offered);
  bool Expanded(int32_t group) const;
  // Opens a closed group and closes an open one; false for no such group.
  bool Toggle(int32_t group);

 private:
  VectorS<uint8_t> m_states{10, 5};
};
