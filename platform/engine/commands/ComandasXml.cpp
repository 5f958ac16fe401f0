/*
 * Turns a command list into XML text and back, sub-menus included. Writing walks the list
 * recursively; reading parses the text into a tree, then walks that with ReadList and ReadItem,
 * which call each other for each level of sub-menu. A failed read leaves the list empty with a
 * message in error, never half filled.
 */
#include "ComandasXml.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Comandas.h"
#include "Idioma.h"
#include "XmlEscape.h"
#include "XmlReader.h"

namespace {

// The reader tidies blanks in element texts; character references keep every
// blank and line break as it was.
void AppendEscaped(std::string& out, const char* text) {
  AppendXmlEscaped(out, text, true);
}

void AppendField(std::string& out, const char* tag, const char* value) {
  out += '<';
  out += tag;
  out += '>';
  AppendEscaped(out, value);
  out += "</";
  out += tag;
  out += '>';
}

// An empty sub-menu is not written, so it comes back as no sub-menu at all. Tags go out as they
// are and only values are escaped.
void AppendList(std::string& out, const TVectorComandas& list) {
  out += "<list>";
  AppendField(out, "name", list.nombre.Get_str());
  for (int i = 0; i < list.Count(); ++i) {
    const TItemComanda& item = *list.At(list.BaseIndex() + i);
    out += "<item>";
    AppendField(out, "id", std::to_string(item.idComanda).c_str());
    AppendField(out, "arg", item.parametro.Get_str());
    AppendField(out, "icon", item.icono.Get_str());
    AppendField(out, "mode", item.modo.Get_str());
    AppendField(out, "invert", item.invierteCheck != 0 ? "1" : "0");
    AppendField(out, "text", item.texto.Get_str());
    if (item.HasSubLista()) AppendList(out, *item.subMenu);
    out += "</item>";
  }
  out += "</list>";
}

// Accepts a whole decimal number in 32 bits and leaves id alone otherwise: "12" passes, while an
// empty text, "12x" and "3000000000" are refused. errno is cleared first because strtoll sets it
// on overflow but never resets it.
bool ParseId(const DString& text, int32_t& id) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.Get_str(), &end, 10);
  if (end == text.Get_str() || *end != 0 || errno != 0 || value < INT32_MIN || value > INT32_MAX)
    return false;
  id = static_cast<int32_t>(value);
  return true;
}

bool ReadList(const TXmlNode& node, TVectorComandas& list, int depth, DString& error);

// The item joins the list before its fields are read, with id 0 until one is found; after a
// failure ComandasFromXml clears it away. Unknown tags are skipped. A repeated text field
// overwrites the earlier one, while a second list adds to the same sub-menu.
bool ReadItem(const TXmlNode& node, TVectorComandas& list, int depth, DString& error) {
  TItemComanda* item = list.Anyade_Comanda(0);
  bool haveId = false;
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode& field = *node.ChildAt(i);
    if (field.name.IsEmpty() || field.isElement == 0) continue;
    if (field.name.Strcmp("id") == 0) {
      haveId = ParseId(field.value, item->idComanda);
      if (!haveId) {
        error = TIdiomas::Global().Rellena("{K340}", {DString(field.value)});
        return false;
      }
    } else if (field.name.Strcmp("arg") == 0) {
      item->parametro = field.value;
    } else if (field.name.Strcmp("icon") == 0) {
      item->icono = field.value;
    } else if (field.name.Strcmp("mode") == 0) {
      item->modo = field.value;
    } else if (field.name.Strcmp("invert") == 0) {
      item->invierteCheck = field.value.Strcmp("1") == 0 ? 1 : 0;
    } else if (field.name.Strcmp("text") == 0) {
      item->texto = field.value;
    } else if (field.name.Strcmp("list") == 0) {
      if (!ReadList(field, item->SubLista(), depth + 1, error)) return false;
    }
  }
  if (!haveId) error = TIdiomas::Global().NombreMotor("Command list: an item without a command id");
  return haveId;
}

bool ReadList(const TXmlNode& node, TVectorComandas& list, int depth, DString& error) {
  // The outermost list has depth 0, so kMaxCommandDepth levels of sub-menus below it are accepted.
  // This also bounds the recursion on a hostile file.
  if (depth > kMaxCommandDepth) {
    error = TIdiomas::Global().NombreMotor("Command list: sub-menus nested too deep");
    return false;
  }
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode& child = *node.ChildAt(i);
    if (child.isElement == 0) continue;
    if (child.name.Strcmp("name") == 0) {
      list.nombre = child.value;
    } else if (child.name.Strcmp("item") == 0) {
      if (!ReadItem(child, list, depth, error)) return false;
    }
  }
  return true;
}

}  // namespace

std::string ComandasToXml(const TVectorComandas& list) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  AppendList(out, list);
  out += '\n';
  return out;
}

// What the list held is lost even when reading fails, so a caller that needs the old name copies
// it first, as Lee does. Exceptions end here as an ordinary false.
bool ComandasFromXml(const char* data, size_t size, TVectorComandas& list, DString& error) {
  list.Vacia();
  list.nombre = "";
  TXmlNode root;
  TXmlReader reader;
  bool ok = false;
  try {
    ok = reader.ParseBuffer(data, size, "command list", root, error);
    if (ok && root.name.Strcmp("list") != 0) {
      error = TIdiomas::Global().NombreMotor("Command list: the document is not a command list");
      ok = false;
    }
    if (ok) ok = ReadList(root, list, 0, error);
  } catch (...) {
    error = TIdiomas::Global().NombreMotor("Command list: unreadable document");
    ok = false;
  }
  if (!ok) {
    list.Vacia();
    list.nombre = "";
  }
  return ok;
}
