/*
 * Turns a text into positioned items and lines. Run makes a walker that steps through the
 * characters, obeys the mark-up, places glyphs and images and closes lines. When a character does
 * not fit, the walk goes back to the last break position and writes a soft break there, or ends
 * with dots. The text is therefore changed as well as read: items hold indices into the changed
 * text, and OriginalIndex leads back. For right-to-left text the caller runs the layout, calls
 * ReverseLines and runs it again without wrapping.
 */
#include "fonts/PDAUIEngineTextLayoutTTF.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "DUString.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "fonts/PDAUIEngineTextPairs.h"

namespace {

using TCachedChar = TPDAUIEngineFontRendererTTF::TCachedChar;
using TCachedSize = TPDAUIEngineFontRendererTTF::TCachedSize;

// Stands in the text where the layout wrapped a line. It ends the line as a newline does, but not
// as a hard break, so the line can still be justified.
constexpr char16_t kSoftBreak = 3;
// How many of the latest characters an ellipsis may take back.
constexpr int kRingSize = 6;
// Least room for text beside a floating image, before the UI scale is applied.
constexpr int kFloatMinimumWidth = 50;
constexpr int kDefaultImageSpaceH = 10;
constexpr int kDefaultImageSpaceV = 5;
// Longer colour values are ignored.
constexpr size_t kMaxColourText = 50;
// Sizes and image sides beyond these are mark-up errors and are ignored.
constexpr int kMaxMarkupSize = 1000;
// A field beyond this reads as 0, which means the picture's own size or the default spacing.
constexpr int kMaxImageSide = 10000;

template <class Text>
std::string ToAscii(Text& text, size_t from, size_t to) {
  std::string out;
  // Characters outside ASCII become '?', so a command name that contains one matches nothing.
  for (size_t i = from; i < to && i < text.size(); ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return out;
}

bool StartsWith(const std::string& text, const char* prefix) {
  // A text shorter than the prefix simply compares unequal, so no length check is needed.
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The '|'-separated fields of an image command.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    // Empty fields are kept so that later ones stay in place: "a||b" gives three. Even an empty
    // text gives one field, which Image relies on when it reads the first.
    fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

// A numeric field of an image command; 0 when absent or out of range.
int FieldInt(const std::vector<std::string>& fields, size_t i) {
  if (i >= fields.size()) return 0;
  // Text without digits gives 0, and a number too big for long comes back as its limit, which the
  // range check turns into 0.
  const long value = std::strtol(fields[i].c_str(), nullptr, 10);
  return value >= -kMaxImageSide && value <= kMaxImageSide ? static_cast<int>(value) : 0;
}

// The text being laid out, gaining soft breaks as the walk goes. The walk
// never steps back before the last break it inserted, so the text is kept
// as a finished front (up to that break) and the unread rest of the
// original: an insertion moves only what lies between two breaks, and
// wrapping a long text costs linear time instead of moving the whole tail
// once per line. Finish hands the whole text back.
class TBreakableText {
 public:
  // Swaps the caller's string out, so that one is empty until Finish is called.
  explicit TBreakableText(std::u16string& text) : m_target(text) { m_rest.swap(text); }

  size_t size() const { return m_front.size() + m_rest.size() - m_restStart; }
  char16_t& operator[](size_t i) {
    // With 10 characters in front and the rest starting at 8, index 12 is m_rest[10].
    return i < m_front.size() ? m_front[i] : m_rest[m_restStart + (i - m_front.size())];
  }
  size_t find(char16_t c, size_t from) const {
    if (from < m_front.size()) {
      const size_t found = m_front.find(c, from);
      if (found != std::u16string::npos) return found;
      from = m_front.size();
    }
    const size_t found = m_rest.find(c, m_restStart + (from - m_front.size()));
    // Turns a position in the rest back into one of the whole text, the reverse of operator[].
    return found == std::u16string::npos ? found : found - m_restStart + m_front.size();
  }
  // Grows the text at its end (the ellipsis needs room for its dots).
  void grow(size_t length, char16_t fill) {
    if (length > size()) m_rest.append(length - size(), fill);
  }
  void insert(size_t at, char16_t c) {
    if (at < m_front.size()) {
      m_front.insert(at, 1, c);  // behind the last break: not on the walk's path
      return;
    }
    const size_t moved = std::min(at - m_front.size(), m_rest.size() - m_restStart);
    // Moves what lies before the break to the front and adds the break behind it: inserting at 3
    // into an untouched "abcdef" leaves "abc" and the break in front, with the rest starting at
    // 'd'.
    m_front.append(m_rest, m_restStart, moved);
    m_restStart += moved;
    m_front.push_back(c);
  }
  void Finish() {
    m_front.append(m_rest, m_restStart, std::u16string::npos);
    m_target.swap(m_front);
  }

 private:
  std::u16string& m_target;
  std::u16string m_front;
  std::u16string m_rest;
  size_t m_restStart = 0;
};

}  // namespace

// What the mark-up and the line decide at one point of the walk; a wrap
// rolls the walk back to the state saved at the break position.
struct TPDAUIEngineTextLayoutTTF::TState {
  // Pen position from the left edge of the layout; alignment is added only when drawing.
  int x = 0;
  int lineTop = 0;
  int lineHeight = 0;
  int maxGlyphHeight = 0;
  int spaces = 0;
  int lineIndex = 0;
  int previous = 0;  // the character before, on this line
  bool lineHasGlyph = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 0;
  TColorIG colour;
  bool hasBackground = false;
  TColorIG background;
  // Mark-up changes align at once, but lineAlign takes it over only in EndLine, so the line being
  // laid out keeps the alignment it began with.
  uint8_t align = kLeft;
  uint8_t lineAlign = kLeft;
  // Where lines start beside a floating image, 0 when there is none. It holds for lines whose top
  // lies above floatBottom.
  int indent = 0;
  int floatBottom = 0;
  // Lowest edge of the floating images without their spacing; Finish needs it for the total
  // height.
  int imageBottom = 0;
};

class TPDAUIEngineTextLayoutTTF::TWalker {
 public:
  // The starting length is read from m_text because the caller's string has already been swapped
  // out; m_text must stay declared before m_startLength for this.
  TWalker(TPDAUIEngineTextLayoutTTF& layout, std::u16string& text, int flags, int maxWidth, int maxLines, bool wrap)
      : m_layout(layout),
        m_text(text),
        m_flags(flags),
        m_c(maxWidth),
        m_m(maxLines),
        m_wrap(wrap),
        m_rich(layout.m_font.richText),
        m_startLength(static_cast<int>(m_text.size())) {
    m_state.bold = layout.m_font.bold;
    m_state.italic = layout.m_font.italic;
    m_state.underline = layout.m_font.underline;
    m_state.size = layout.m_font.size;
    m_state.colour = layout.m_colour;
    // With several alignment flags set, justify wins over right and right over centre.
    if (flags & kTextJustify) m_state.align = kJustify;
    else if (flags & kTextRight) m_state.align = kRight;
    else if (flags & kTextCenter) m_state.align = kCenter;
    m_state.lineAlign = m_state.align;
    m_font = layout.m_font;
    Select();
  }

  void Walk() {
    // Every wrap sends the walk back, so characters may be visited more than once. The budget ends
    // the loop in any case: 10 characters allow 33 steps.
    const size_t budget = 3 * static_cast<size_t>(m_startLength) + 3;
    size_t visited = 0;
    size_t i = 0;
    while (i < m_text.size() && visited++ < budget && !m_ended) i = Step(i);
    // The last line has no break behind it and is stored here. The text is then handed back;
    // without that the caller would be left with an empty string.
    Finish();
    m_text.Finish();
  }

 private:
  // The walk as it was just before a break character was placed, so that a wrap can place that
  // character again or replace it.
  struct TMark {
    bool valid = false;
    size_t textIndex = 0;
    size_t itemCount = 0;
    TState state;
  };
  // Cannot be a text index, so it can mean that the walk just goes on.
  static constexpr size_t kGoOn = SIZE_MAX;
  // One placed character, with the item count and pen position from before it, for the ellipsis to
  // take back.
  struct TGiven {
    size_t textIndex;
    size_t itemCount;
    int xBefore;
  };

  bool WordBreak() const { return (m_flags & kTextWordBreak) != 0; }

  // Re-selects face and size record after a style or size change.
  void Select() {
    m_font.bold = m_state.bold;
    m_font.italic = m_state.italic;
    m_font.underline = m_state.underline;
    m_font.size = m_state.size;
    m_size = m_layout.m_renderer.GetSize(m_font);
  }

  size_t Step(size_t i) {
    const char16_t c = m_text[i];
    if (m_rich && c == u'\\') return Command(i);
    if (c == u'\r') return i + 1;
    if (c == u'\n' || c == kSoftBreak) {
      // Without word break the line ends are dropped and the text runs on in one line.
      if (WordBreak()) EndLine(c == u'\n');
      return i + 1;
    }
    const size_t resume = Character(i, c);
    return resume == kGoOn ? i + 1 : resume;
  }

  // --- Mark-up ---------------------------------------------------------------
  size_t Command(size_t i) {
    if (i + 1 < m_text.size() && m_text[i + 1] == u'\\') {
      // The pair stands for one backslash character.
      const size_t resume = Character(i, u'\\');
      return resume == kGoOn ? i + 2 : resume;
    }
    const size_t end = m_text.find(u';', i + 1);
    // A command with no closing semicolon takes up the rest of the text.
    const size_t stop = end == std::u16string::npos ? m_text.size() : end;
    const std::string command = ToAscii(m_text, i + 1, stop);
    const size_t next = end == std::u16string::npos ? m_text.size() : end + 1;
    if (command == "n") {
      if (WordBreak()) EndLine(true);
    } else if (command == "t") {
      // The tab is placed at the index of the backslash; after a wrap the walk returns there and
      // reads the command again.
      const size_t resume = Character(i, u'\t');
      return resume == kGoOn ? next : resume;
    } else {
      Apply(command);
    }
    return next;
  }

  void Apply(const std::string& command) {
    if (command == "b" || command == "-b") {
      m_state.bold = command[0] == 'b';
    } else if (command == "i" || command == "-i") {
      m_state.italic = command[0] == 'i';
    } else if (command == "u" || command == "-u") {
      m_state.underline = command[0] == 'u';
    } else if (StartsWith(command, "fontsize:")) {
      FontSize(command.substr(9));
    } else if (StartsWith(command, "image:")) {
      Image(command.substr(6));
      return;
    } else if (StartsWith(command, "color:")) {
      Colour(command.substr(6), m_state.colour, nullptr);
      return;
    } else if (StartsWith(command, "bgcolor:")) {
      Colour(command.substr(8), m_state.background, &m_state.hasBackground);
      return;
    } else if (command == "left" || command == "right" || command == "center" || command == "justify") {
      m_state.align = command == "left" ? kLeft : command == "right" ? kRight : command == "center" ? kCenter : kJustify;
      return;
    } else {
      return;  // unknown commands (the marker too) are dropped
    }
    // Reached by the style and size commands only, as colour, alignment and images leave the face
    // as it is.
    Select();
  }

  void FontSize(const std::string& value) {
    long size = m_state.size;
    if (value == "reset") {
      if (m_layout.m_font.size > 0) size = m_layout.m_font.size;
    } else {
      const long n = std::strtol(value.c_str(), nullptr, 10);
      if (n < -kMaxMarkupSize || n > kMaxMarkupSize) return;
      // A sign makes the value relative: at size 20, "+4" gives 24 and "-4" gives 16, while "18"
      // sets 18. An empty or unreadable value gives 0 and is refused below.
      size = !value.empty() && (value[0] == '+' || value[0] == '-') ? size + n : n;
    }
    if (size > 0 && size <= kMaxMarkupSize) m_state.size = static_cast<int>(size);
  }

  void Colour(const std::string& value, TColorIG& target, bool* on) {
    if (value == "reset") {
      // The flag pointer is passed only for the background, which is switched off; the text colour
      // goes back to the layout's own.
      if (on != nullptr) *on = false;
      else target = m_layout.m_colour;
      return;
    }
    TColorIG colour;
    // A value that cannot be decoded leaves the current colour alone.
    if (value.size() > kMaxColourText || !colour.DecodeFromString(value.c_str())) return;
    target = colour;
    if (on != nullptr) *on = true;
  }

  void Image(const std::string& text) {
    const std::vector<std::string> fields = SplitFields(text);
    const TPDAUIEngineImageCallback& callback = m_layout.m_renderer.manager != nullptr
                                                    ? m_layout.m_renderer.manager->imageCallback
                                                    : TPDAUIEngineImageCallback();
    if (callback.function == nullptr || callback.user == nullptr) return;
    // The picture is not copied: the item keeps this pointer, so the picture has to stay alive
    // until the item is drawn.
    TDibIG* bitmap = callback.function(callback.user, fields[0].c_str());
    if (bitmap == nullptr || bitmap->IsEmpty()) return;
    int w = FieldInt(fields, 1);
    int h = FieldInt(fields, 2);
    if (w <= 0) w = bitmap->Width();
    if (h <= 0) h = bitmap->AbsHeight();
    if (m_c > 0 && w > m_c) {
      // Shrinks in proportion: 400 by 300 in a width of 200 becomes 200 by 150. The height is
      // worked out first because it needs the old width, and in 64 bits so that the product cannot
      // overflow.
      h = static_cast<int>(static_cast<int64_t>(m_c) * h / w);
      w = m_c;
    }
    TItem item;
    item.image = bitmap;
    item.imageWidth = w;
    item.imageHeight = h;
    item.rotation = FieldInt(fields, 6);
    item.line = m_state.lineIndex;
    item.x = m_state.x;
    // Only "left" makes the picture float; with anything else it stands in the line like a
    // character.
    if (fields.size() > 3 && fields[3] == "left") {
      Float(item, FieldInt(fields, 4), FieldInt(fields, 5));
      return;
    }
    item.advance = w;
    m_layout.items.push_back(item);
    m_state.x += w;
    m_state.lineHeight = std::max(m_state.lineHeight, h);
    m_state.lineHasGlyph = true;
  }

  void Float(TItem& item, int spaceH, int spaceV) {
    if (spaceH <= 0) spaceH = kDefaultImageSpaceH;
    if (spaceV <= 0) spaceV = kDefaultImageSpaceV;
    item.floating = true;
    // A floating image keeps its own top, because drawing does not take it from the line.
    item.y = m_state.lineTop;
    m_layout.items.push_back(item);
    m_state.imageBottom = std::max(m_state.imageBottom, m_state.lineTop + item.imageHeight);
    m_state.floatBottom = m_state.lineTop + item.imageHeight + spaceV;
    m_state.indent = item.x + item.imageWidth + spaceH;
    const float scale = UiScale(m_layout.m_renderer.manager);
    // An image 100 wide at 0 with a gap of 10 makes the indent 110; at a width of 150 and scale 1
    // that leaves 40, less than 50, so no text goes beside it.
    if (WordBreak() && m_c > 0 && m_c - m_state.indent < kFloatMinimumWidth * scale) {
      // Too narrow beside the image: the text goes on below it.
      m_state.indent = 0;
      // A line that already holds something stays where it is.
      if (!m_state.lineHasGlyph) m_state.lineTop = m_state.floatBottom;
      return;
    }
    if (!m_state.lineHasGlyph) m_state.x = m_state.indent;
  }

  // --- Characters -------------------------------------------------------------
  // The character c stands at text index at. Returns where the walk resumes
  // after a wrap or an ellipsis, else kGoOn.
  size_t Character(size_t at, char16_t c) {
    TCachedChar* glyph = m_layout.m_renderer.GetChar(m_font, m_size, c);
    const bool breaks = (WordBreak() || (m_flags & kTextWordEllipsis)) && IsBreakCharacter(c);
    // Taken before the character is placed but stored in m_mark only after it fitted, so a break
    // character that overflows is never its own break position.
    const TMark before{breaks, at, m_layout.items.size(), m_state};
    const int adjust = PairAdjustment(m_state.bold, m_state.previous, c);
    const int advance = Advance(glyph, c, adjust);
    const bool first = !m_state.lineHasGlyph;
    if (m_wrap && Overflows(advance, adjust)) {
      // Wrapping comes first and the ellipsis is the second choice. When neither applies, the
      // character is placed beyond the width.
      if (Wrap(at, first)) return m_resume;
      if (Ellipsis(at)) return m_text.size();
    }
    m_state.x += adjust;
    // Takes the first glyph's left bearing away so that its pixels start at the line's edge: with
    // a bearing of 2 the pen goes to -2.
    if (first && c != u'\t') m_state.x -= glyph->left;
    // A tab's width depends on the pen, which now contains the adjustment, so it is worked out
    // again with 0.
    Place(at, c, glyph, c == u'\t' ? Advance(glyph, c, 0) : advance);
    if (breaks) m_mark = before;
    return kGoOn;
  }

  int Advance(const TCachedChar* glyph, char16_t c, int adjust) {
    // The border needs one more pixel on each side.
    if (c != u'\t') return glyph->advance + (m_font.bordered ? 2 : 0);
    const int step = 4 * m_layout.m_renderer.GetChar(m_font, m_size, 'a')->bitmapWidth;
    if (step <= 0) return 0;
    const int x = m_state.x + adjust;
    // Goes to the next tab stop, a multiple of four widths of 'a': with stops every 32, a pen at
    // 40 moves 24, and one exactly at 32 moves a full 32.
    return (x / step + 1) * step - x;
  }

  bool Overflows(int advance, int adjust) const {
    // A width of zero or less means no limit. A character that ends exactly on the limit still
    // fits.
    return m_c > 0 && m_state.x + adjust + advance > m_c;
  }

  void Place(size_t at, char16_t c, TCachedChar* glyph, int advance) {
    TItem item;
    item.textIndex = static_cast<int>(at);
    item.line = m_state.lineIndex;
    item.x = m_state.x;
    item.advance = advance;
    // A tab gets no glyph, so drawing leaves its place blank.
    item.glyph = c == u'\t' ? nullptr : glyph;
    item.size = m_size;
    item.underline = m_state.underline;
    item.space = c == u' ';
    item.colour = m_state.colour;
    item.hasBackground = m_state.hasBackground;
    item.background = m_state.background;
    m_layout.items.push_back(item);
    m_given.push_back({at, m_layout.items.size() - 1, m_state.x});
    // Drops the oldest, so the list holds the latest characters of the line.
    if (m_given.size() > kRingSize) m_given.erase(m_given.begin());
    m_state.x += advance;
    m_state.lineHeight = std::max(m_state.lineHeight, m_size->lineHeight);
    m_state.maxGlyphHeight = std::max(m_state.maxGlyphHeight, glyph->bitmapRows);
    if (c == u' ') ++m_state.spaces;
    m_state.previous = c;
    m_state.lineHasGlyph = true;
  }

  // Wraps before the overflowing character; false when this line may not wrap.
  bool Wrap(size_t at, bool first) {
    if (!WordBreak()) return false;
    // The last allowed line does not wrap, which leaves the overflow to Ellipsis.
    if (m_m != -1 && m_state.lineIndex == m_m - 1) return false;
    if (m_mark.valid && m_mark.state.lineIndex == m_state.lineIndex) {
      const size_t b = m_mark.textIndex;
      m_layout.items.resize(m_mark.itemCount);
      m_state = m_mark.state;
      m_mark.valid = false;
      m_given.clear();
      if (m_text[b] == u' ') {
        // The blank itself becomes the break: it takes no room at the line's end, and the text
        // keeps its length.
        m_text[b] = kSoftBreak;
        m_resume = b;
      } else {
        // Characters such as '-' stay on the line. The break goes behind them, and the walk
        // resumes at the character itself because its item was just taken back.
        InsertSoftBreak(b + 1);
        m_resume = b;
      }
      return true;
    }
    // Breaking before the first character would give an empty line and the same overflow again, so
    // it is placed even when too wide.
    if (first) return false;
    // A word longer than the line, with no break position, is split right before the character
    // that overflows.
    if (m_text[at] == u' ') m_text[at] = kSoftBreak;
    else InsertSoftBreak(at);
    m_resume = at;
    return true;
  }

  // The inserted positions stay sorted; the walk inserts at the end.
  void InsertSoftBreak(size_t at) {
    m_text.insert(at, kSoftBreak);
    std::vector<int>& inserted = m_layout.m_inserted;
    const int position = static_cast<int>(at);
    size_t k = inserted.size();
    // Breaks at or behind the new one move up by one: adding 7 to {5, 9} gives {5, 7, 10}.
    // OriginalIndex searches this list and needs it sorted.
    for (; k > 0 && inserted[k - 1] >= position; --k) ++inserted[k - 1];
    inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(k), position);
  }

  bool Ellipsis(size_t at) {
    if (!(m_flags & kTextWordEllipsis) || m_c <= 0) return false;
    const bool lastAllowed = m_state.lineIndex == m_m - 1;
    const bool hasBreak = m_mark.valid && m_mark.state.lineIndex == m_state.lineIndex;
    const bool noBreakLong = !hasBreak && m_state.x + 5 > m_startLength;
    // With no line limit, an earlier break character on this line is enough; with word break,
    // standing on the last allowed line is.
    if (!((m_m == -1 && hasBreak) || (WordBreak() && (lastAllowed || noBreakLong)))) return false;
    PutEllipsis(at);
    return true;
  }

  void PutEllipsis(size_t at) {
    TPointIG dots;
    m_layout.m_renderer.GetTextExtent(dots, m_layout.m_font, DString("..."), 999, 0);
    const int room = dots.x + m_layout.m_font.paddingEllipsis;
    // Give back up to six characters until the dots fit; none when even that fails.
    size_t position = at;
    size_t keep = m_layout.items.size();
    int x = m_state.x;
    const int n = static_cast<int>(m_given.size());
    // Step 0 takes nothing back, each further one another character. With width 100, dots and
    // padding of 12 and the pen at 95 there is no room; taking back a character that began at 87
    // gives 99, which fits.
    for (int k = 0; k <= n; ++k) {
      const int xk = k == 0 ? m_state.x : m_given[n - k].xBefore;
      if (xk + room > m_c) continue;
      if (k > 0) {
        position = m_given[n - k].textIndex;
        keep = m_given[n - k].itemCount;
        x = xk;
      }
      break;
    }
    m_layout.items.resize(keep);
    m_state.x = x;
    // Cutting near the end needs extra room: for a length of 10 and a cut at 9 the text grows to
    // 12.
    m_text.grow(position + 3, u' ');
    const bool rtl = RightToLeft(m_layout.m_renderer.manager);
    // For right-to-left text the rest becomes newlines, because ReverseLines would turn trailing
    // blanks round to the front of the dots.
    for (size_t k = position + 3; k < m_text.size(); ++k) m_text[k] = rtl ? u'\n' : u' ';
    m_state.previous = 0;
    for (size_t k = position; k < position + 3; ++k) {
      m_text[k] = u'.';
      TCachedChar* dot = m_layout.m_renderer.GetChar(m_font, m_size, u'.');
      // The dots overwrite the text and become ordinary items, so they are drawn and reported like
      // other characters.
      Place(k, u'.', dot, Advance(dot, u'.', 0));
    }
    m_ended = true;
    // Left-to-right text counts as filling the whole width once it is cut; right-to-left text
    // reports where the dots end.
    m_endWidth = rtl ? m_state.x : m_c;
  }

  // --- Lines -------------------------------------------------------------------
  void EndLine(bool hard) {
    StoreLine(hard);
    // Uses the height just stored, as an empty line has no height in the state.
    m_state.lineTop += m_layout.lines.back().height;
    ++m_state.lineIndex;
    m_state.x = 0;
    m_state.lineHeight = 0;
    m_state.maxGlyphHeight = 0;
    m_state.spaces = 0;
    m_state.previous = 0;
    m_state.lineHasGlyph = false;
    m_state.lineAlign = m_state.align;
    // A break position of the finished line must not be used for the next one, and its characters
    // can no longer be taken back.
    m_mark.valid = false;
    m_given.clear();
    if (m_state.indent > 0) {
      // Lines stay indented while their top is above the image's lower edge plus spacing; the
      // first one below goes back to the left edge.
      if (m_state.lineTop < m_state.floatBottom) m_state.x = m_state.indent;
      else m_state.indent = 0;
    }
  }

  void StoreLine(bool hard) {
    TLine line;
    line.width = m_state.x;
    line.spaces = m_state.spaces;
    line.hardBreak = hard;
    // An empty line is as high as the current font's line.
    line.height = m_state.lineHeight > 0 ? m_state.lineHeight : m_size->lineHeight;
    line.maxGlyphHeight = m_state.maxGlyphHeight;
    line.top = m_state.lineTop;
    line.align = m_state.lineAlign;
    m_layout.lines.push_back(line);
  }

  void Finish() {
    // Stores a line even for an empty text, so there is at least one for the code below and for
    // callers.
    StoreLine(false);
    TLine& last = m_layout.lines.back();
    if (m_flags & kTextLastLinePixelSize) last.height = m_size->pixelSize;
    int widest = 0;
    for (const TLine& line : m_layout.lines) widest = std::max(widest, line.width);
    // Without a width limit the last line gives the width, unless an ellipsis has set it.
    m_layout.width = m_ended ? m_endWidth : m_c > 0 ? widest : last.width;
    // A floating image may reach below the last line and then decides the height.
    m_layout.height = std::max(last.top + last.height, m_state.imageBottom);
  }

  TPDAUIEngineTextLayoutTTF& m_layout;
  TBreakableText m_text;
  const int m_flags;
  // The widest a line may be; zero or less means no limit.
  const int m_c;
  // The most lines allowed, with -1 for no limit.
  const int m_m;
  // False for the second run of right-to-left text, where lines end only at breaks already in the
  // text.
  const bool m_wrap;
  const bool m_rich;
  const int m_startLength;
  TPDAUIEngineFontDescription m_font;
  TCachedSize* m_size = nullptr;
  TState m_state;
  TMark m_mark;
  std::vector<TGiven> m_given;
  // Set by Wrap and read only when it returns true.
  size_t m_resume = 0;
  bool m_ended = false;
  int m_endWidth = 0;
};

TPDAUIEngineTextLayoutTTF::TPDAUIEngineTextLayoutTTF(TPDAUIEngineFontRendererTTF& renderer,
                                                     const TPDAUIEngineFontDescription& font, TColorIG colour)
    : m_renderer(renderer), m_font(font), m_colour(colour) {}

// Starts afresh on each call and changes the text in place, so a caller that needs the original
// must keep its own copy.
void TPDAUIEngineTextLayoutTTF::Run(std::u16string& text, int flags, int maxWidth, int maxLines, bool wrap) {
  width = height = 0;
  lines.clear();
  items.clear();
  TWalker walker(*this, text, flags, maxWidth, maxLines, wrap);
  walker.Walk();
}

void TPDAUIEngineTextLayoutTTF::ReverseLines(std::u16string& text) {
  size_t start = 0;
  // Goes one step past the end so that the last line, which has no break behind it, is reversed as
  // well. The breaks stay in place, which keeps the positions in m_inserted right.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\n' || text[i] == kSoftBreak) {
      if (i > start) DUString::ReverseFrase(&text[start], static_cast<int>(i - start));
      start = i + 1;
    }
  }
}

int TPDAUIEngineTextLayoutTTF::OriginalIndex(int textIndex) const {
  // Counts the inserted breaks in front of the index: with breaks at 5 and 11, index 12 was 10 in
  // the original. Blanks turned into breaks are not in the list, as they had a place of their own.
  const auto before = std::lower_bound(m_inserted.begin(), m_inserted.end(), textIndex) - m_inserted.begin();
  return textIndex - static_cast<int>(before);
}
