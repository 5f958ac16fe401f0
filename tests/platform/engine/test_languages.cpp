// The language tables: every key the program, its skin and its UI engine
// use, every numbered text and every command name the menus show, in each
// language's own table, the right-to-left one too; switching the language
// switches the texts and the command names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Comandas.h"
#include "ComandasCatalogo.h"
#include "CamposAjustes.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "GestorAjustes.h"
#include "Idioma.h"
#include "ZuntemapEngineInterface.h"

namespace {

namespace fs = std::filesystem;

// The languages besides English, each with a full table of its own; the
// last one reads right to left.
constexpr int kFullLanguages[] = {1, 2, 3, 4};
constexpr int kHebrew = 4;
// The highest command id the catalogue uses.
constexpr int kMaxCommand = 10000;

// The "{X123}" keys of a text: a capital and one to seven digits in braces.
void AddKeys(const std::string& s, std::set<std::string>& keys) {
  for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open + 1)) {
    if (open + 2 >= s.size() || s[open + 1] < 'A' || s[open + 1] > 'Z') continue;
    size_t end = open + 2;
    while (end < s.size() && end - open <= 8 && s[end] >= '0' && s[end] <= '9') ++end;
    if (end > open + 2 && end - open <= 9 && end < s.size() && s[end] == '}') keys.insert(s.substr(open, end - open + 1));
  }
}

// The text without its comments, so that a key a comment names is not
// taken for one in use: "<!-- -->" in pages, "/* */" in style sheets, and
// "//" too in sources. Quoted texts are kept whole.
std::string WithoutComments(const std::string& s, const std::string& ext) {
  const bool page = ext == ".xml", source = ext == ".cpp" || ext == ".h";
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (quote != 0) {
      if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
      else if (s[i] == quote) quote = 0;
      out += s[i];
      continue;
    }
    const char* close = page ? (s.compare(i, 4, "<!--") == 0 ? "-->" : nullptr)
                             : s.compare(i, 2, "/*") == 0 ? "*/"
                             : source && s.compare(i, 2, "//") == 0 ? "\n" : nullptr;
    if (close != nullptr) {
      const size_t end = s.find(close, i + 2);
      if (end == std::string::npos) break;
      i = end + std::string(close).size() - 1;
      continue;
    }
    if (!page && (s[i] == '"' || s[i] == '\'')) quote = s[i];
    out += s[i];
  }
  return out;
}

// Every key in the sources and skin files under the folders.
std::set<std::string> KeysInUse() {
  const fs::path root = fs::path(ZW_TEST_DATA) / ".." / ".." / ".." / "..";
  std::set<std::string> keys;
  for (const char* folder : {"app", "skins", "uiengine"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".xml" && ext != ".css")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      AddKeys(WithoutComments(text.str(), ext), keys);
    }
  }
  return keys;
}

// The names the engine itself shows, as the current language gives them:
// every field's whole and short name, the units and magnitudes, and the
// settings levels' titles, rows and choices.
std::vector<std::string> EngineVisibleNames() {
  std::vector<std::string> names;
  const auto add = [&names](const DString& name) { names.emplace_back(name.Get_str()); };
  for (const int32_t field : Campos_Conocidos()) {
    add(Nombre_Campo(field));
    add(Abreviacion_Campo(field));
  }
  for (int32_t unit = kUniNinguna; unit <= kUniSegundos; ++unit) {
    add(TUnidades::Nombre_Unidad(unit));
    add(TUnidades::Nombre_Unidad(unit, true));
  }
  for (int32_t magnitude = kMagNinguna; magnitude <= kMagFecha; ++magnitude) add(TUnidades::Nombre_Mag(magnitude));
  TConfigStore store;
  TConfig config(&store);
  TGestorAjustes settings(config);
  DString error;
  TElementoGPS* general = settings.Objeto(error, kCmdSettings, nullptr);
  std::vector<TElementoGPS*> levels = {general};
  for (int i = 0; general != nullptr && i < general->NumHijos(); ++i) levels.push_back(general->Hijo(i));
  for (TElementoGPS* level : levels) {
    DString title;
    level->GetName(title);
    add(title);
    for (const int32_t field : Campos_Conocidos()) {
      VectorP<TValCampo> choices;
      if (level->HasFieldOptions(field)) level->GetFieldOptions(0, field, choices);
      for (int c = 0; c < choices.Count(); ++c) add(choices.At(c)->texto);
    }
  }
  return names;
}

bool HasLetter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

class LanguageSwitch : public ::testing::Test {
 protected:
  void TearDown() override { TIdiomas::Global().CambiaIdioma(0); }
};

TEST(LanguageTables, EveryKeyInUseIsInEveryFullTable) {
  const std::set<std::string> used = KeysInUse();
  ASSERT_GT(used.size(), 20u) << "the scan found the program's keys";
  for (const std::string& key : used) {
    SCOPED_TRACE(key);
    DString english;
    EXPECT_TRUE(TIdiomas::Global().TextoClave(key.c_str(), english)) << "no English text";
    for (const int lang : kFullLanguages) EXPECT_TRUE(TIdiomas::TieneTexto(lang, key.c_str())) << "language " << lang;
  }
  // The full tables hold every English text, the engine's own messages too.
  for (const char* const* key = IdiomaClaves(); *key != nullptr; ++key)
    for (const int lang : kFullLanguages) EXPECT_TRUE(TIdiomas::TieneTexto(lang, *key)) << *key << " " << lang;
}

// The numbered texts (the quit question, the power and storage warnings,
// the moving map's messages) are in every table too, none left to English.
TEST(LanguageTables, EveryNumberedTextIsInEveryFullTable) {
  const struct {
    TIdiomas::TTablaNumerada table;
    const char* name;
  } tables[] = {
      {TIdiomas::kTablaGPS, "GPS"}, {TIdiomas::kTablaMenu, "menu"}, {TIdiomas::kTablaMovingmap, "map"}};
  for (const auto& t : tables) {
    const std::vector<int> numbers = IdiomaNumeros(t.table);
    EXPECT_FALSE(numbers.empty()) << t.name;
    for (const int n : numbers) {
      for (const int lang : kFullLanguages)
        EXPECT_TRUE(TIdiomas::TieneNumerado(lang, t.table, n)) << t.name << " " << n << " " << lang;
    }
  }
  EXPECT_FALSE(TIdiomas::TieneNumerado(kHebrew, TIdiomas::kTablaGPS, 99999));
  EXPECT_FALSE(TIdiomas::TieneNumerado(TIdiomas::Global().GetIdioma_Count(), TIdiomas::kTablaGPS, 2));
}

// The right-to-left table is a translation, not a copy of the English:
// every text with words carries Hebrew letters, but for the program's own
// name and "GPS", and so does every numbered text and command name.
TEST_F(LanguageSwitch, TheRightToLeftTableHasNoEnglishLeft) {
  const auto hebrew = [](const DString& text) {
    const std::string s = text.Get_str();
    return !HasLetter(s) || s == "ZunteWayfen" || s == "GPS" || s.find("\xD7") != std::string::npos;
  };
  ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(kHebrew));
  for (const char* const* key = IdiomaClaves(); *key != nullptr; ++key) {
    DString text;
    ASSERT_TRUE(TIdiomas::Global().TextoClave(*key, text));
    EXPECT_TRUE(hebrew(text)) << *key << ": \"" << text.Get_str() << "\"";
  }
  for (const int n : IdiomaNumeros(TIdiomas::kTablaGPS))
    EXPECT_TRUE(hebrew(TIdiomas::Global().Get_Idioma_GPS(n))) << "GPS " << n;
  for (const int n : IdiomaNumeros(TIdiomas::kTablaMenu))
    EXPECT_TRUE(hebrew(TIdiomas::Global().Get_Idioma_Menu(n))) << "menu " << n;
  for (const int n : IdiomaNumeros(TIdiomas::kTablaMovingmap))
    EXPECT_TRUE(hebrew(TIdiomas::Global().Get_Idioma_Movingmap(n))) << "map " << n;
  for (int id = 0; id < kMaxCommand; ++id) {
    DString name;
    if (ComandaExiste(id) && id != kCmdSeparator && NomComanda(id, name)) {
      EXPECT_TRUE(hebrew(name)) << id;
    }
  }
}

// A label or theme title a user reads in any skin comes from the language
// tables: a word of two or more letters outside a key is a label left in
// one language. Symbols, numbers and the few names that read alike
// everywhere may stay.
TEST(LanguageTables, NoSkinLabelIsAWordOutsideTheTables) {
  const std::set<std::string> sameInEveryLanguage = {"GPS", "min"};
  const fs::path skins = fs::path(ZW_TEST_DATA) / ".." / ".." / ".." / ".." / "skins";
  int labels = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(skins)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path());
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = WithoutComments(read.str(), ".xml");
    // Labels, and the themes' titles the settings offer.
    std::vector<size_t> starts;
    for (size_t at = text.find(" label=\""); at != std::string::npos; at = text.find(" label=\"", at + 1))
      starts.push_back(at + 8);
    for (size_t at = text.find("<theme "); at != std::string::npos; at = text.find("<theme ", at + 1)) {
      const size_t title = text.find(" title=\"", at);
      if (title != std::string::npos && title < text.find('>', at)) starts.push_back(title + 8);
    }
    for (const size_t start : starts) {
      const size_t end = text.find('"', start);
      if (end == std::string::npos) break;
      ++labels;
      std::string rest = text.substr(start, end - start);
      for (const char* entity : {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"}) {
        for (size_t e = rest.find(entity); e != std::string::npos; e = rest.find(entity)) {
          rest.replace(e, std::string(entity).size(), " ");
        }
      }
      std::set<std::string> keys;
      AddKeys(rest, keys);
      for (const std::string& key : keys) rest.replace(rest.find(key), key.size(), " ");
      std::string word;
      for (size_t i = 0; i <= rest.size(); ++i) {
        const bool letter = i < rest.size() && std::isalpha(static_cast<unsigned char>(rest[i]));
        if (letter) {
          word += rest[i];
          continue;
        }
        if (word.size() >= 2 && sameInEveryLanguage.count(word) == 0) {
          ADD_FAILURE() << entry.path().filename() << ": label \"" << text.substr(start, end - start)
                        << "\" has the word \"" << word << "\" outside a text key";
        }
        word.clear();
      }
    }
  }
  EXPECT_GT(labels, 100) << "the scan found the skins' labels";
}

// Where the arguments of each call that shows a text begin: after the
// parenthesis of a member SetText or a message box call, after the "=" of a
// title, an error or a message handed back to be shown. A reason (an
// error's or a message's text) is a whole sentence only when it starts with
// a capital; one in lower case is a clause its caller sets in a sentence
// of its own, as it does with the system's words.
struct TShowing {
  size_t from;
  bool reason;
};
std::vector<TShowing> ShowingCalls(const std::string& code) {
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  const struct {
    const char* name;
    char opens;
    bool member;
    bool reason;
  } sinks[] = {{"SetText", '(', true, false},         {"ShowMessageBox", '(', false, false},
               {"PushMessageBox", '(', false, false}, {"PideMessageBox", '(', false, false},
               {"ShowInformation", '(', false, false}, {"titulo", '=', false, false},
               {"MessageBoxW", '(', false, false},    {"MessageBox", '(', true, false},
               {"error", '=', false, true},           {"m_error", '=', false, true},
               {"message", '=', false, true}};
  std::vector<TShowing> starts;
  for (const auto& sink : sinks) {
    const size_t length = std::string(sink.name).size();
    for (size_t at = code.find(sink.name); at != std::string::npos; at = code.find(sink.name, at + 1)) {
      if (at > 0 && isName(code[at - 1])) continue;
      const std::string before = code.substr(at >= 2 ? at - 2 : 0, at >= 2 ? 2 : at);
      const bool member = before == "->" || before == "::" || (!before.empty() && before.back() == '.');
      if (sink.member && !member) continue;
      const size_t next = code.find_first_not_of(" \t\n", at + length);
      if (next != std::string::npos && code[next] == sink.opens && code.compare(next, 2, "==") != 0) {
        starts.push_back({next + 1, sink.reason});
      }
    }
  }
  return starts;
}

// Whether a reason's literal is a sentence of its own: it starts with a
// capital, and not with a format's or protocol's name ("PNG: ...").
bool WholeSentence(const std::string& literal) {
  if (literal.empty() || std::isupper(static_cast<unsigned char>(literal[0])) == 0) return false;
  size_t caps = 0;
  while (caps < literal.size() && std::isupper(static_cast<unsigned char>(literal[caps])) != 0) ++caps;
  return caps < 2 || (caps < literal.size() && std::isalpha(static_cast<unsigned char>(literal[caps])) != 0);
}

// The words a user reads among the string literals of a piece of code: a
// literal with a space or a capital is a text; one without is an element's
// or a callback's name.
std::vector<std::string> WordLiterals(const std::string& code) {
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> words;
  for (size_t open = code.find('"'); open != std::string::npos; open = code.find('"', open + 1)) {
    size_t close = open + 1;
    while (close < code.size() && code[close] != '"') close += code[close] == '\\' ? 2 : 1;
    if (close >= code.size()) break;
    const std::string literal = code.substr(open + 1, close - open - 1);
    open = close;
    std::string text = literal;
    std::set<std::string> keys;
    AddKeys(text, keys);
    for (const std::string& key : keys) text.replace(text.find(key), key.size(), " ");
    const bool capital = !text.empty() && std::isupper(static_cast<unsigned char>(text[0])) != 0;
    const bool sentence = text.find(' ') != std::string::npos && HasLetter(text);
    const auto letters = std::count_if(text.begin(), text.end(), letter);
    if ((capital || sentence) && letters >= 2) words.push_back(literal);
  }
  return words;
}

// The names of the text variables and constants a source composes from a
// literal sentence ("DString text("Delete ");", "DString line = "Cannot ...",
// "constexpr char kNoWay[] = "No way here."").
std::map<std::string, std::string> ComposedTexts(const std::string& code) {
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::map<std::string, std::string> composed;
  for (const char* type : {"DString ", "std::string ", "char ", "char* "}) {
    for (size_t at = code.find(type); at != std::string::npos; at = code.find(type, at + 1)) {
      if (at > 0 && (isName(code[at - 1]) || code[at - 1] == ':')) continue;
      size_t end = at + std::string(type).size();
      const size_t nameStart = end;
      while (end < code.size() && isName(code[end])) ++end;
      if (end == nameStart) continue;
      size_t init = code.find_first_not_of(" ", end);
      if (init != std::string::npos && code.compare(init, 2, "[]") == 0) init = code.find_first_not_of(" ", init + 2);
      if (init == std::string::npos || (code[init] != '(' && code[init] != '=')) continue;
      const std::string initial = code.substr(init, code.find_first_of(";", init) - init);
      // A sentence (a word and a space): a single name there is a command's or an event's.
      for (const std::string& word : WordLiterals(initial)) {
        if (word.find(' ') != std::string::npos) composed[code.substr(nameStart, end - nameStart)] = word;
      }
    }
  }
  return composed;
}

// Whether name stands as a whole word in text.
bool HasWord(const std::string& text, const std::string& name) {
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !isName(text[at - 1])) && (end >= text.size() || !isName(text[end]))) return true;
  }
  return false;
}

// The literal texts of a source that reach the screen: literal words in the
// arguments of a call that shows a text, or in a text composed first and
// then shown, and a file page's title.
std::vector<std::string> ShownLiterals(const std::string& code) {
  const std::map<std::string, std::string> composed = ComposedTexts(code);
  std::vector<std::string> shown;
  // A text composed as an error or a message is handed on to be shown.
  for (const auto& [name, literal] : composed) {
    if ((name == "error" || name == "message" || name == "m_error") && WholeSentence(literal)) shown.push_back(literal);
  }
  for (const TShowing& call : ShowingCalls(code)) {
    const std::string args = code.substr(call.from, code.find_first_of(";{", call.from) - call.from);
    // The engine's own names are looked up in the user's language.
    if (args.find("NombreMotor(") != std::string::npos) continue;
    const auto add = [&shown, &call](const std::string& literal) {
      if (!call.reason || WholeSentence(literal)) shown.push_back(literal);
    };
    for (const std::string& literal : WordLiterals(args)) add(literal);
    for (const auto& [name, literal] : composed) {
      if (HasWord(args, name)) add(literal);
    }
  }
  return shown;
}

// A text the program sets from its code comes from the tables too: the
// calls that show a text are given keys or texts read from the tables,
// never a literal English word. The few literal texts the pages are known
// to show as they stand are listed.
TEST(LanguageTables, NoShownTextOfTheCodeIsALiteralWord) {
  const std::set<std::string> shownAsTheyStand = {
      "Itinerariii", "Un titulo", "ZunteWayfen",
      // The UI engine's own reports of a damaged skin or page and the
      // start-up's of a mismatched library: fixed texts, read before any
      // language can be.
      "Element '", "Error loading ", "Error opening page, last byte must be '_'.", "Open page", "Open userControl",
      "Invalid Skin version '", "Invalid Skin, unable to open '", "Incorrect dll-exe versions. Build ",
      "Incorrect dll-exe versions. Version",
      "Font file for the selected language has not been found. Application will run in english."};
  // Texts that go to the log only: their variables' names are shared with
  // texts that are shown, elsewhere in the same source.
  const std::set<std::string> loggedOnly = {"Places line ", "Configuration line ", "Command list not saved: ",
                                            "TWayfenApp::CheckForUpdate cannot start "};
  ASSERT_EQ(ShownLiterals(R"(lbl->SetText(DString("Add a stop")); Box("{R204}", "Not {H9}", "deleteEnd");
                             SetText(error, "Not shown"); if (titulo == "Not shown") Go();)"),
            std::vector<std::string>{"Add a stop"});
  ASSERT_EQ(ShownLiterals(R"(request.titulo = "Open file"; ShowMessageBox(text, "{E1}", 0, "showEnd");)"),
            std::vector<std::string>{"Open file"});
  // A text composed first and shown later, through any of the ways.
  ASSERT_EQ(ShownLiterals(R"(DString text("Delete \""); text << name; PideMessageBox(text.Get_str(), "", 4, 0);)"),
            std::vector<std::string>{"Delete \\\""});
  ASSERT_EQ(ShownLiterals(R"(DString line = "Saved: "; LogLine(line); MessageBoxW(nullptr, TWideText(warn), u"zw", 0);)"),
            std::vector<std::string>{});
  ASSERT_EQ(ShownLiterals(R"(MessageBoxW(nullptr, u"Cannot start", u"ZunteWayfen", MB_OK);)"),
            (std::vector<std::string>{"Cannot start", "ZunteWayfen"}));
  // The engine's message box, a notice, a failure handed back to be shown
  // (as the error, directly or composed, or through a named constant).
  ASSERT_EQ(ShownLiterals(R"(engine->MessageBox(DString("Bad page"), title); ShowInformation("No map", 0);)"),
            (std::vector<std::string>{"No map", "Bad page"}));
  ASSERT_EQ(ShownLiterals(R"(if (!ok) { error = "No settings here"; return false; } *error = std::string("Cannot read ") + p;)"),
            (std::vector<std::string>{"No settings here", "Cannot read "}));
  ASSERT_EQ(ShownLiterals(R"(error = "cannot read "; error << p; *error = "PNG: damaged data";)"),
            std::vector<std::string>{});
  ASSERT_EQ(ShownLiterals(R"(DString error("Invalid version '"); error << v; return error;)"),
            std::vector<std::string>{"Invalid version '"});
  ASSERT_EQ(ShownLiterals(R"(constexpr char kNoServer[] = "No server is set."; m_error = kNoServer;)"),
            std::vector<std::string>{"No server is set."});
  ASSERT_EQ(ShownLiterals(R"(constexpr char kNone[] = "No server"; reply.error = TIdiomas::Global().NombreMotor(kNone);)"),
            std::vector<std::string>{});
  const fs::path root = fs::path(ZW_TEST_DATA) / ".." / ".." / ".." / "..";
  int files = 0;
  for (const char* folder : {"app", "platform/engine", "uiengine"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      ++files;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& shown : ShownLiterals(WithoutComments(text.str(), ".cpp"))) {
        EXPECT_TRUE(shownAsTheyStand.count(shown) != 0 || loggedOnly.count(shown) != 0)
            << entry.path().filename() << " shows \"" << shown << "\"";
      }
    }
  }
  EXPECT_GT(files, 100);
}

TEST(LanguageTables, EveryCommandHasANameInEveryFullTable) {
  int commands = 0;
  for (int id = 0; id < kMaxCommand; ++id) {
    DString name;
    if (!ComandaExiste(id) || !NomComanda(id, name) || name.Strcmp("-") == 0) continue;
    ++commands;
    for (const int lang : kFullLanguages) EXPECT_TRUE(TIdiomas::TieneComanda(lang, id)) << id << " " << lang;
  }
  EXPECT_GT(commands, 100);
}

// Every command a menu, tool bar or key list can show is named from the
// language's own table: never the English fallback, never a bare key. The
// track recorder's three names pin that each entry sits on its own number.
TEST_F(LanguageSwitch, EveryCommandIsNamedByEachLanguagesOwnTable) {
  struct Case {
    int language;
    const char* record;
    const char* stop;
  };
  const Case cases[] = {
      {0, "Record track", "Stop recording"},
      {1, "Grabar track", "Detener grabaci\xC3\xB3n"},
      {2, "Enregistrer la trace", "Arr\xC3\xAAter la trace"},
      {3, "Track aufzeichnen", "Aufzeichnung beenden"},
      {kHebrew, "\xD7\x94\xD7\xA7\xD7\x9C\xD7\x98\xD7\xAA \xD7\x9E\xD7\xA1\xD7\x9C\xD7\x95\xD7\x9C",
       "\xD7\xA2\xD7\xA6\xD7\x99\xD7\xA8\xD7\xAA \xD7\x94\xD7\xA7\xD7\x9C\xD7\x98\xD7\x94"},
  };
  ASSERT_EQ(std::size(cases), size_t(TIdiomas::Global().GetIdioma_Count()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(c.language));
    int commands = 0;
    for (int id = 0; id < kMaxCommand; ++id) {
      DString name;
      if (!ComandaExiste(id) || id == kCmdSeparator) continue;
      ++commands;
      EXPECT_TRUE(NomComanda(id, name)) << id;
      EXPECT_TRUE(c.language == 0 || TIdiomas::TieneComanda(c.language, id)) << id << " falls back to English";
      EXPECT_FALSE(name.IsEmpty()) << id;
      EXPECT_EQ(std::string(name.Get_str()).find('{'), std::string::npos) << id << " shows a key";
    }
    EXPECT_GT(commands, 100);
    DString record, stop;
    NomComanda(kCmdTrackRecord, record);
    NomComanda(kCmdTrackStop, stop);
    EXPECT_STREQ(record.Get_str(), c.record);
    EXPECT_STREQ(stop.Get_str(), c.stop);
  }
}

// The grouped main menus (a bottom-bar skin's): every top-level entry is a
// group of commands, named from each language's own table, by its own key
// or by its command's name.
TEST(LanguageTables, TheMenuGroupsAreNamedInEveryLanguage) {
  for (const TVectorComandas::TDefaultFill fill : {FillMenuOnRoadGroups, FillMenuGeneralGroups}) {
    TVectorComandas list;
    fill(list);
    ASSERT_GE(list.Count(), 2);
    for (int i = 0; i < list.Count(); ++i) {
      const TItemComanda& group = *list.At(list.BaseIndex() + i);
      SCOPED_TRACE(group.idComanda);
      EXPECT_TRUE(group.HasSubLista());
      for (int lang = 1; lang <= kHebrew; ++lang) {
        const bool named = group.texto.IsEmpty() ? TIdiomas::TieneComanda(lang, group.idComanda)
                                                 : TIdiomas::TieneTexto(lang, group.texto.Get_str());
        EXPECT_TRUE(named) << "language " << lang;
      }
    }
  }
}

// The engine's main menus come flat or in groups, as the skin asks; the
// lists take the contents at their next read.
TEST(LanguageTables, TheMainMenusComeFlatOrInGroups) {
  TZuntemapEngineInterface iface;
  TVectorComandas& onRoad = *iface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  TVectorComandas& general = *iface.ListaComandas(TZuntemapEngineInterface::kMenuGeneral);
  const auto groups = [](TVectorComandas& list) {
    list.RellenaDefecto();
    int n = 0;
    for (int i = 0; i < list.Count(); ++i) n += list.At(list.BaseIndex() + i)->HasSubLista() ? 1 : 0;
    return n == list.Count();
  };
  EXPECT_FALSE(groups(onRoad));
  EXPECT_FALSE(iface.SetMenusInGroups(false));
  EXPECT_TRUE(iface.SetMenusInGroups(true));
  EXPECT_FALSE(iface.SetMenusInGroups(true));
  EXPECT_TRUE(groups(onRoad));
  EXPECT_TRUE(groups(general));
  EXPECT_TRUE(iface.SetMenusInGroups(false));
  EXPECT_FALSE(groups(onRoad));
  EXPECT_FALSE(groups(general));
}

// A field, unit or settings name in English only would show in every
// language: each has its text in each language's own table.
TEST(LanguageTables, EveryNameTheEngineShowsIsInEveryTable) {
  ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(0));
  const std::vector<std::string> names = EngineVisibleNames();
  ASSERT_GT(names.size(), 150u) << "the walk found the fields, units and settings";
  EXPECT_NE(std::find(names.begin(), names.end(), "Warning page when too fast"), names.end()) << "settings choices";
  for (const std::string& name : names) {
    if (!HasLetter(name)) continue;
    for (int lang = 1; lang < TIdiomas::Global().GetIdioma_Count(); ++lang)
      EXPECT_TRUE(TIdiomas::TieneNombreMotor(lang, name.c_str())) << "\"" << name << "\" in " << lang;
  }
}

TEST_F(LanguageSwitch, FieldsUnitsAndSettingsFollowTheLanguage) {
  struct Case {
    int language;
    const char* speedShort;
    const char* speedUnit;
    const char* mapLevel;
  };
  const Case cases[] = {
      {0, "Spd", "km/h", "Map"},
      {3, "Tempo", "km/h", "Karte"},
      {4, "\xD7\x9E\xD7\x94\xD7\x99\xD7\xA8", "\xD7\xA7\xD7\x9E\xD7\xB4\xD7\xA9", "\xD7\x9E\xD7\xA4\xD7\x94"},
  };
  TConfigStore store;
  TConfig config(&store);
  TGestorAjustes settings(config);
  DString error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(c.language));
    EXPECT_STREQ(Abreviacion_Campo(kCampoVelocidad).Get_str(), c.speedShort);
    EXPECT_STREQ(Str_Unidad_Campo(kCampoVelocidad).Get_str(), c.speedUnit);
    TElementoGPS* map = settings.Objeto(error, kCmdMapSettings, nullptr);
    ASSERT_NE(map, nullptr) << error.Get_str();
    DString title;
    map->GetName(title);
    EXPECT_STREQ(title.Get_str(), c.mapLevel);
  }
  // Every English name switches in German, but for the few that read alike.
  ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(0));
  const std::vector<std::string> english = EngineVisibleNames();
  ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(3));
  const std::vector<std::string> german = EngineVisibleNames();
  ASSERT_EQ(german.size(), english.size());
  size_t changed = 0;
  for (size_t i = 0; i < english.size(); ++i) changed += english[i] != german[i] ? 1 : 0;
  EXPECT_GT(changed, english.size() * 3 / 4);
}

TEST_F(LanguageSwitch, ChoosingALanguageChangesTheTexts) {
  TZuntemapEngineInterface engine;
  struct Case {
    int language;
    const char* cancel;   // {R204}
    const char* quit;     // kCmdQuit
    const char* stopped;  // {R38}
    const char* code;
  };
  const Case cases[] = {
      {0, "Cancel", "Quit", "Navigation stopped", "en"},
      {1, "Cancelar", "Salir", "Navegaci\xC3\xB3n detenida", "es"},
      {2, "Annuler", "Quitter", "Navigation arr\xC3\xAAt\xC3\xA9" "e", "fr"},
      {3, "Abbrechen", "Beenden", "Navigation beendet", "de"},
      {4, "\xD7\x91\xD7\x99\xD7\x98\xD7\x95\xD7\x9C", "\xD7\x99\xD7\xA6\xD7\x99\xD7\x90\xD7\x94",
       "\xD7\x94\xD7\xA0\xD7\x99\xD7\x95\xD7\x95\xD7\x98 \xD7\x94\xD7\x95\xD7\xA4\xD7\xA1\xD7\xA7", "he"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(engine.CambiaIdioma(c.language));
    DString text("[{R204}] {R38}");
    EXPECT_EQ(engine.Sustituye_Id_Idioma(text), 2);
    EXPECT_EQ(std::string(text.Get_str()), std::string("[") + c.cancel + "] " + c.stopped);
    DString name;
    ASSERT_TRUE(engine.NomComanda(kCmdQuit, name));
    EXPECT_STREQ(name.Get_str(), c.quit);
    EXPECT_STREQ(engine.NomCurtIdioma2().Get_str(), c.code);
    EXPECT_EQ(engine.GetIdioma_IsRightToLeft(), c.language == kHebrew);
    EXPECT_FALSE(engine.Get_Idioma_GPS(2).IsEmpty());
  }
  // Hebrew has its own alarm and warnings too, none shown in English.
  const std::string alarmHe = "\xD7\x94\xD7\xAA\xD7\xA8\xD7\x90\xD7\x94";
  DString alarm("{G210}");
  EXPECT_EQ(engine.Sustituye_Id_Idioma(alarm), 1);
  EXPECT_EQ(std::string(alarm.Get_str()), alarmHe);
  EXPECT_EQ(std::string(engine.Get_Idioma_GPS(268).Get_str()), alarmHe);
  EXPECT_STRNE(engine.Get_Idioma_Menu(357).Get_str(), "Storage space is running low.");
  EXPECT_STRNE(engine.Get_Idioma_Movingmap(105).Get_str(), "No map loaded");
  // A number no table holds gives an empty text in every language.
  EXPECT_TRUE(engine.Get_Idioma_Menu(99999).IsEmpty());
}

TEST_F(LanguageSwitch, FormatsKeepTheirPlaceholdersInEveryLanguage) {
  // The pages fill these in with printf-style arguments; "{R160}" has its
  // count written as a lone "3".
  const std::pair<const char*, const char*> formats[] = {
      {"{E14}", "%s"}, {"{E50}", "%s"}, {"{R197}", "%s"}, {"{R212}", "%s"}, {"{E224}", "%d"}, {"{R160}", "3"}};
  for (int lang = 0; lang < TIdiomas::Global().GetIdioma_Count(); ++lang) {
    ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(lang));
    for (const auto& [key, placeholder] : formats) {
      DString text;
      ASSERT_TRUE(TIdiomas::Global().TextoClave(key, text));
      const std::string s = text.Get_str();
      EXPECT_EQ(s.find(placeholder), s.rfind(placeholder)) << key << " in " << lang << ": once only";
      EXPECT_NE(s.find(placeholder), std::string::npos) << key << " in " << lang;
      EXPECT_EQ(s.find('%'), s.rfind('%')) << key << " in " << lang << ": no other format";
    }
  }
}

}  // namespace
