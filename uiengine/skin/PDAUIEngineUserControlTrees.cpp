/*
 * Stores shared XML trees by key; a lookup that misses returns null without adding an entry to the
 * map.
 */
#include "PDAUIEngineUserControlTrees.h"

#include <utility>

#include "PDAUIEngineXml.h"

TPDAUIEngineUserControlTrees::Tree TPDAUIEngineUserControlTrees::Find(const std::string& key) const {
  const auto found = m_trees.find(key);
  return found != m_trees.end() ? found->second : Tree();
}

void TPDAUIEngineUserControlTrees::Keep(const std::string& key, Tree tree) { m_trees[key] = std::move(tree); }
