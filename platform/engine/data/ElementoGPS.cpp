/*
 * Keeps the tree of data objects and one register, shared by the whole program, of which objects
 * live and which are linked in pairs. The constructor enters an object in the register; the
 * destructor takes it out, leaves its parent and deletes its children, so a parent owns what is
 * added to it. Holders of bare pointers ask ElementoGPS_EsValido before using them. The mutex
 * guards the register and the links, not the lists of children.
 */
#include "ElementoGPS.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "Campos.h"
#include "CamposGlobal.h"
#include "Idioma.h"

namespace {

// The live objects and the links between them. Worker threads may ask
// whether an object lives, so both sit under one lock.
struct TRegistro {
  std::mutex lock;
  std::unordered_set<const TElementoGPS*> vivos;
  std::unordered_map<const TElementoGPS*, TElementoGPS*> links;
};

TRegistro& Registro() {
  static TRegistro* registro = new TRegistro;  // outlives every static object
  return *registro;
}

// Removes obj's link, and the link back, with the lock held.
void UnlinkLocked(TRegistro& r, const TElementoGPS* obj) {
  auto found = r.links.find(obj);
  if (found == r.links.end()) return;
  // The partner's entry goes first, while found can still be read. Erasing one key of an
  // unordered_map leaves iterators to the others valid.
  r.links.erase(found->second);
  r.links.erase(found);
}

}  // namespace

TElementoGPS::TElementoGPS(TTipoObjetoGPS tipo, const char* name) : m_name(name), m_tipo(tipo) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> guard(r.lock);
  r.vivos.insert(this);
}

TElementoGPS::~TElementoGPS() {
  {
    // The lock is held only for this block. Deleting the children below runs this destructor again
    // for each of them, and the mutex cannot be taken twice by one thread.
    TRegistro& r = Registro();
    std::lock_guard<std::mutex> guard(r.lock);
    r.vivos.erase(this);
    UnlinkLocked(r, this);
  }
  if (m_parent != nullptr) m_parent->QuitaHijo(this);
  // Children are deleted last first; each takes itself out of the list.
  while (!m_hijos.empty()) {
    TElementoGPS* child = m_hijos.back();
    m_hijos.pop_back();
    // The child is already out of the list, so its parent is cleared to keep its destructor from
    // calling QuitaHijo on this object.
    child->m_parent = nullptr;
    delete child;
  }
}

bool TElementoGPS::AnyadeHijo(TElementoGPS* child, int index) {
  if (child == nullptr) return false;
  // Walks from this object up to the root and refuses a child found on the way, which would close
  // the tree into a loop.
  for (const TElementoGPS* p = this; p != nullptr; p = p->m_parent)
    if (p == child) return false;
  // The child leaves its old parent before the index is used. Moving A to index 2 within A, B, C
  // first leaves B, C and then gives B, C, A.
  if (child->m_parent != nullptr) child->m_parent->QuitaHijo(child);
  child->m_parent = this;
  if (index < 0 || index > NumHijos())
    m_hijos.push_back(child);
  else
    m_hijos.insert(m_hijos.begin() + index, child);
  return true;
}

bool TElementoGPS::QuitaHijo(TElementoGPS* child) {
  auto found = std::find(m_hijos.begin(), m_hijos.end(), child);
  if (found == m_hijos.end()) return false;
  m_hijos.erase(found);
  child->m_parent = nullptr;
  return true;
}

TElementoGPS* TElementoGPS::Hijo(int index) const {
  return index >= 0 && index < NumHijos() ? m_hijos[size_t(index)] : nullptr;
}

int TElementoGPS::IndiceHijo(const TElementoGPS* child) const {
  auto found = std::find(m_hijos.begin(), m_hijos.end(), child);
  return found == m_hijos.end() ? -1 : static_cast<int>(found - m_hijos.begin());
}

void TElementoGPS::GetName(DString& name) const {
  // Only the engine's own names are translated; a name given by the user is shown as it is.
  name = m_nombreDelMotor ? TIdiomas::Global().NombreMotor(m_name.Get_str()) : m_name;
}

bool TElementoGPS::GetDescription(DString& text, bool /*refresh*/) {
  text = m_description;
  return m_descriptionShown;
}

TDibIG* TElementoGPS::GetIcon(int& index, DString& file) {
  index = m_iconIndex;
  file = m_iconFile;
  return nullptr;
}

bool TElementoGPS::Activate() {
  if (!IsCheckable()) return false;
  m_active = true;
  // The flag bit and m_active change together here and in Deactivate, before the parent is told.
  flags |= kFlagElemMarcado;
  if (m_parent != nullptr) m_parent->NotifyChildChanged(this);
  return true;
}

bool TElementoGPS::Deactivate() {
  if (!IsCheckable()) return false;
  m_active = false;
  flags &= uint8_t(~kFlagElemMarcado);
  if (m_parent != nullptr) m_parent->NotifyChildChanged(this);
  return true;
}

int TElementoGPS::PaintRow(IDC& /*dc*/, int /*rowFlags*/, const TParamsPaintRow& /*params*/) {
  return 0;
}

void TElementoGPS::NotifyChildChanged(TElementoGPS* /*child*/) {
  // Each level passes itself upwards, so an ancestor hears which of its direct children holds the
  // change, not which object changed.
  if (m_parent != nullptr) m_parent->NotifyChildChanged(this);
}

bool TElementoGPS::SetFieldValue(int32_t field, const TValCampo&, DString& error) {
  error = Nombre_Campo(field);
  error << " cannot be changed";
  return false;
}

void TElementoGPS::SetDescription(const char* text, bool shown) {
  m_description = text;
  m_descriptionShown = shown;
}

void TElementoGPS::SetIcon(int index, const char* file) {
  m_iconIndex = index;
  m_iconFile = file;
}

// Looks up the address alone and does not read the object, so a pointer to a deleted object may be
// asked about.
bool ElementoGPS_EsValido(const TElementoGPS* obj) {
  if (obj == nullptr) return false;
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.vivos.count(obj) != 0;
}

bool TTablaLinksElemGPS::Enlaza(TElementoGPS* a, TElementoGPS* b) {
  if (a == nullptr || b == nullptr || a == b) return false;
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> guard(r.lock);
  if (r.vivos.count(a) == 0 || r.vivos.count(b) == 0) return false;
  // Old links of both sides go first, so an object has at most one partner. If A is linked to B,
  // linking A to C leaves B without one.
  UnlinkLocked(r, a);
  UnlinkLocked(r, b);
  r.links[a] = b;
  r.links[b] = a;
  return true;
}

void TTablaLinksElemGPS::Desenlaza(const TElementoGPS* obj) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> guard(r.lock);
  UnlinkLocked(r, obj);
}

TElementoGPS* TTablaLinksElemGPS::GetOtro(const TElementoGPS* obj) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> guard(r.lock);
  auto found = r.links.find(obj);
  return found == r.links.end() ? nullptr : found->second;
}
