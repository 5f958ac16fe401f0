// The XML trees of the skin's user controls, parsed and styled once per
// file, id, class, skin and orientation: a page that builds the same control
// again and again (a rebuild of its boxes) reads and styles its file once.
// The trees are shared: a load that is running keeps its tree even when the
// skin loads again meanwhile. A skin's load empties the keeper, since its
// files and its style sheet may both have changed.
#pragma once

#include <map>
#include <memory>
#include <string>

class TPDAUIEngineXml;

class TPDAUIEngineUserControlTrees {
 public:
  using Tree = std::shared_ptr<TPDAUIEngineXml>;

  // The tree kept under the key, or null.
  Tree Find(const std::string& key) const;
  // Keeps the tree under the key, in place of any before.
  void Keep(const std::string& key, Tree tree);
  void Clear() { m_trees.clear(); }
  size_t Count() const { return m_trees.size(); }

 private:
  std::map<std::string, Tree> m_trees;
};
