// The common library's XML reader: turns an XML file (or a text in memory)
// into a tree of TXmlNode. It is tolerant of loose markup, converts texts from
// the encoding the file declares into the default code page, decodes named
// and numeric entities, can report progress to a monitor and be cancelled,
// and reports malformed input through a short numbered message.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TFicheroITV;
class TMonitorProc;

// One node of a parsed document. An element's attributes are child nodes with
// isElement 0, in document order and before its content children. Text that
// stands before a child element becomes an unnamed child; the text after the
// last child (or the only text) is the element's value.
class TXmlNode {
 public:
  // A null name gives an empty one.
  explicit TXmlNode(const char* nodeName = nullptr);
  // Deletes the whole subtree.
  ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  int ChildCount() const;
  // Container errors 7 (index out of range) and 8 (empty slot).
  TXmlNode* ChildAt(int index) const;
  // The node takes ownership; a null child is container error 16.
  void AddChild(TXmlNode* child);
  TXmlNode* NewChild(const char* childName);
  // This node when its name is exactly nodeName, else the first match depth
  // first through the children in order (attribute nodes included); null.
  TXmlNode* FindByName(const char* nodeName);
  // value = text. Texts of at most 16000 characters are converted from
  // codePage to the default code page and their entities decoded; longer
  // texts are kept as they are, marked with codePage.
  void SetText(const char* text, int codePage);

  // Nodes alive in the process (constructed and not yet destroyed).
  static int LiveCount() { return liveCount.load(std::memory_order_relaxed); }

  // Nodes take their memory from slabs of many nodes (XmlNodeBlocks.h).
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  DString name;                           // element or attribute name; empty for a text node
  DString value;                          // the element's text or the attribute's value
  uint8_t isElement = 1;                  // 1 for elements and text nodes, 0 for attributes
  uint8_t isDeclaration = 0;              // opened by "<?"
  uint8_t extraFlag = 0;                  // left to the reader hooks; the reader keeps it 0
  VectorP<TXmlNode>* children = nullptr;  // owned; created by the first AddChild
  int hookData = 0;                       // the element-start hook's answer

 private:
  static std::atomic<int> liveCount;  // parses run on several threads
};

// Element hooks: (user pointer, the parent's hookData, the node).
typedef int (*TXmlHook)(void* user, int parentHookData, TXmlNode* node);

// The settings of a parse. A reader is used by one thread at a time.
class TXmlReader {
 public:
  TXmlReader() = default;

  // Opens the file (read, text, read cache), parses it into root and closes
  // it. False when the file cannot be opened or the parse fails; error then
  // holds the message. A monitor receives the progress and may cancel.
  bool LoadFile(const char* fileName, TXmlNode& root, DString& error,
                TMonitorProc* progress = nullptr);
  // Parses the rest of an open stream into root. The document's first real
  // element (after the XML declaration) ends up in root. On failure the tree
  // keeps what was read; the caller discards it.
  bool Parse(TFicheroITV& stream, TXmlNode& root, DString& error, TMonitorProc* progress = nullptr);
  // The same parse over a text in memory; sourceName stands for the file
  // name in the messages.
  bool ParseBuffer(const char* data, size_t size, const char* sourceName, TXmlNode& root,
                   DString& error);

  // Hooks are consulted only when onElementStart is set. Start: the element's
  // name is read; its answer becomes the node's hookData. Read: the start tag
  // is complete (attributes read). End: the element is complete; an answer
  // of 0 removes the node from its parent and deletes it, which lets a caller
  // take what it needs from a large document without keeping the whole tree.
  void* user = nullptr;
  TXmlHook onElementStart = nullptr;
  TXmlHook onElementRead = nullptr;
  TXmlHook onElementEnd = nullptr;
  // Not owned. A monitor handed to LoadFile or Parse is kept here.
  TMonitorProc* monitor = nullptr;
  // The code page of the file's texts; the encoding that the XML
  // declaration names replaces it (-1 for a name not known).
  int codePage = 65001;
};
