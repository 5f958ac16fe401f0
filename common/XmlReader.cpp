#include "XmlReader.h"

#include <cstring>
#include <memory>
#include <new>

#include "FicheroITV.h"
#include "MonitorProc.h"
#include "XmlNodeBlocks.h"
#include "XmlParser.h"
#include "XmlText.h"

namespace {

// Read, text, through the 64 KB read cache.
constexpr int32_t kXmlOpenMode = kFitxRead | kFitxText | kFitxCache;
// The parse holds the whole rest of the file; positions and the monitor's
// counts are 32-bit.
constexpr int64_t kMaxDocument = 0x7FFFFFF0;
// A child list starts with 20 slots and then grows by 1000.
constexpr int kChildCapacity = 20;
constexpr int kChildGrowth = 1000;

// A node's child list. It starts with 20 slots and grows by 1000; once it
// holds more than that, each growth at least doubles it, so that a node with
// very many children (hostile input) costs linear time, not quadratic.
class TXmlChildList : public VectorP<TXmlNode> {
 public:
  TXmlChildList() : VectorP<TXmlNode>(kChildCapacity, kChildGrowth) {}
  // Called when the list is full, before an append.
  void KeepGrowthProportional() {
    if (growth < count) growth = count;
  }
  // The list's own record comes from the blocks the nodes use.
  static void* operator new(size_t size) { return XmlTakeNodeBlock(size); }
  static void operator delete(void* block, size_t size) noexcept { XmlGiveNodeBlock(block, size); }
};

static_assert(sizeof(TXmlChildList) <= kXmlNodeBlockSize, "a child list takes one block");

void SetCorrupt(DString& error, const char* sourceName) {
  error.Dsprintf("File end found before reading finished. %s file corrupt.", sourceName);
}

// Runs the parser; an input too large for memory fails like a corrupt file.
bool RunParser(TXmlParser& parser, TXmlNode& root, DString& error, const char* sourceName) {
  try {
    return parser.Run(root, error);
  } catch (const std::bad_alloc&) {
    SetCorrupt(error, sourceName);
    return false;
  }
}

}  // namespace

static_assert(sizeof(TXmlNode) <= kXmlNodeBlockSize && alignof(TXmlNode) <= 8,
              "a node takes one block");

std::atomic<int> TXmlNode::liveCount{0};

void* TXmlNode::operator new(size_t size) { return XmlTakeNodeBlock(size); }

void TXmlNode::operator delete(void* block, size_t size) noexcept { XmlGiveNodeBlock(block, size); }

TXmlNode::TXmlNode(const char* nodeName) : name(nodeName) {
  liveCount.fetch_add(1, std::memory_order_relaxed);
}

TXmlNode::~TXmlNode() {
  delete children;
  liveCount.fetch_sub(1, std::memory_order_relaxed);
}

int TXmlNode::ChildCount() const { return children ? children->Count() : 0; }

TXmlNode* TXmlNode::ChildAt(int index) const {
  if (children == nullptr) Error_Vectores_DG_x(7, "", 0, index, 0, 0);
  return children->At(index);
}

void TXmlNode::AddChild(TXmlNode* child) {
  if (children == nullptr) children = new TXmlChildList();
  if (children->Count() == children->Capacity()) {
    // A list that a caller set up itself keeps its own growth.
    if (auto* list = dynamic_cast<TXmlChildList*>(children)) list->KeepGrowthProportional();
  }
  children->Insert(child);
}

TXmlNode* TXmlNode::NewChild(const char* childName) {
  TXmlNode* child = new TXmlNode(childName);
  AddChild(child);
  return child;
}

TXmlNode* TXmlNode::FindByName(const char* nodeName) {
  if (name.Strcmp(nodeName) == 0) return this;
  const int base = children ? children->BaseIndex() : 0;
  for (int i = 0; i < ChildCount(); ++i) {
    if (!children->IsValid(base + i)) continue;
    TXmlNode* found = children->At(base + i)->FindByName(nodeName);
    if (found) return found;
  }
  return nullptr;
}

void TXmlNode::SetText(const char* text, int textCodePage) {
  if (text == nullptr) text = "";
  XmlStoreText(value, text, std::strlen(text), textCodePage, false);
}

bool TXmlReader::LoadFile(const char* fileName, TXmlNode& root, DString& error,
                          TMonitorProc* progress) {
  TFicheroITV file;
  if (!file.Abre(DString(fileName), kXmlOpenMode, &error)) return false;
  file.ReadBom();
  const bool ok = Parse(file, root, error, progress);
  file.CierraEx(false);
  return ok;
}

bool TXmlReader::Parse(TFicheroITV& stream, TXmlNode& root, DString& error,
                       TMonitorProc* progress) {
  if (progress) monitor = progress;
  const char* sourceName = stream.FileName().Get_str();
  const int64_t start = stream.PosActual64();
  const int64_t size = stream.FileSize64();
  if (monitor) monitor->total = static_cast<int32_t>(size < kMaxDocument ? size : kMaxDocument);
  const int64_t length = size > start ? size - start : 0;
  std::unique_ptr<char[]> data(length <= kMaxDocument ? new (std::nothrow) char[length + 1]
                                                      : nullptr);
  if (!data || (length > 0 && !stream.ReadBlock(data.get(), static_cast<int32_t>(length)))) {
    SetCorrupt(error, sourceName);
    return false;
  }
  TXmlParser parser(*this, data.get(), static_cast<size_t>(length), sourceName, start, monitor);
  return RunParser(parser, root, error, sourceName);
}

bool TXmlReader::ParseBuffer(const char* data, size_t size, const char* sourceName, TXmlNode& root,
                             DString& error) {
  if (sourceName == nullptr) sourceName = "";
  if (monitor) monitor->total = static_cast<int32_t>(size < kMaxDocument ? size : kMaxDocument);
  TXmlParser parser(*this, data, size, sourceName, 0, monitor);
  return RunParser(parser, root, error, sourceName);
}
