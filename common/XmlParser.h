// The grammar of the XML reader over a text held in memory: a tolerant
// tokenizer and the element parser that builds the node tree. Internal to
// the common library; TXmlReader is its public face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "XmlNameCache.h"

class DString;
class TMonitorProc;
class TXmlNode;
class TXmlReader;

// One parse. The parser reads data[0..size) and never writes to it; the
// reader's settings (code page, hooks) are read and the declared encoding is
// written back to it.
class TXmlParser {
 public:
  // sourceName names the text in messages; origin is the stream position of
  // data[0], reported to the monitor (may be null) before every token.
  TXmlParser(TXmlReader& settings, const char* data, size_t size, const char* sourceName,
             int64_t origin, TMonitorProc* monitor);
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  // Parses the document into root; false with the message in error.
  bool Run(TXmlNode& root, DString& error);

 private:
  enum class TokenKind { Open, OpenBang, OpenQuestion, Close, Slash, QuestionClose, Word, Cdata };
  struct Failure {};

  // Tokens. Mode 0 reads content, mode 1 the inside of a tag.
  // Tells the monitor the position; throws when it asks to stop.
  void ReportProgress();
  void NextToken(int mode);
  bool ReadOpen();
  bool ReadBracketSection();
  void ReadWord(int mode);
  bool ReadPlainWord(int mode);
  void AppendBulk();
  bool AppendQuoted();
  void AppendBlankRun();
  const char* TokenText() const;
  size_t TokenLength() const;
  bool TokenIs(const char* text) const;

  // Grammar.
  void ParseDocument(TXmlNode& root);
  void ParseRoot(TXmlNode& root);
  bool FindElementStart(TXmlNode& node);
  // fresh: the node is one the parser made, its name still empty.
  bool ReadStartTag(TXmlNode& node, int parentHookData, bool fresh);
  void ReadAttribute(TXmlNode& node);
  bool ReadPlainAttribute(TXmlNode& node);
  void JoinAttribute();
  void ReadContent(TXmlNode& node, int depth);
  void ReadChild(TXmlNode& parent, int depth, bool declaration);
  void ReadClosingTag(const TXmlNode& node);
  void SkipDeclaration();
  void FlushText(TXmlNode& node);
  void ReadEncoding(const TXmlNode& declaration);

  [[noreturn]] void FailFormat(int code);
  [[noreturn]] void FailEnd(const char* detail);

  TXmlReader& reader;
  const char* const begin;
  const char* const end;
  const char* pos;
  const char* const sourceName;
  const int64_t origin;
  TMonitorProc* const monitor;
  DString* error = nullptr;

  TokenKind kind = TokenKind::Word;
  bool blankBefore = false;  // blanks were skipped before the current token
  std::string word;          // text of the current word or CDATA section
  std::string text;          // content text gathered since the last markup
  std::string attribute;     // an attribute being joined from tokens
  TXmlNameCache names;       // element and attribute names met last
};
