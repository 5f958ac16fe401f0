/*
 * Keeps one open-or-closed byte per field group, read and flipped by group index; an index outside
 * the list reads as closed and toggles nothing.
 */
#include "FieldGroupStates.h"

#include "Campos.h"

void TFieldGroupStates::AddGroupsOf(const TCampos& offered) {
  int32_t counter = -1;
  for (int i = 0; i < offered.Count(); ++i) {
    // Groups 0, 0, 1, 1, 2 add three states, one at each change of group.
    if (offered.At(i).grupo == counter) continue;
    m_states.Insert(0);
    ++counter;
  }
}

bool TFieldGroupStates::Expanded(int32_t group) const {
  return group >= 0 && group < m_states.Count() && *m_states.At(group) != 0;
}

bool TFieldGroupStates::Toggle(int32_t group) {
  if (group < 0 || group >= m_states.Count()) return false;
  *m_states.At(group) = *m_states.At(group) != 0 ? 0 : 1;
  return true;
}
