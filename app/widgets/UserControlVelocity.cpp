/*
 * Writes the current speed into a skin label, colours it by the speed limit and puts the unit into
 * a label of the hosting box. Each paint reads speed and limit afresh, and a warning colour is
 * laid on the value label only while the base class paints it. The small control warns as soon as
 * a limit is known, whatever the speed; the large one warns when the speed is above the limit or
 * the speed field's state is not zero.
 */
#include "UserControlVelocity.h"

#include <cmath>

#include "CamposGlobal.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr const char* kVelocityName = "usercontrolVelocity";
constexpr const char* kVelocityBigName = "usercontrolVelocityBig";
constexpr const char* kValueLabel = "lblValue";
constexpr const char* kPolivalentPage = "pagepolivalentdata";
constexpr uint32_t kLimitRed = 0x1402FD;
constexpr uint32_t kAlertBlue = 0xFF0000;
constexpr int kStateOverLimit = 1;

// What a speed control shows: the speed field (its state raised to the
// limit's when a limit is known) and the limit in km/h, 0 for none.
struct TSpeedReading {
  TValCampo speed;
  double limit = 0.0;
};

TSpeedReading ReadSpeed(const TWayfenApp* app) {
  TSpeedReading r;
  r.speed = widgets::ReadField(app, kCampoVelocidad);
  // A missing limit becomes 0, which both paints take as no limit.
  r.limit = widgets::FieldNumber(widgets::ReadField(app, kCampoLimiteVelocidad), 0.0);
  return r;
}

// Speeds beyond this are a receiver's fault, not a reading.
constexpr double kMaxShownSpeed = 100000.0;

// The text of the speed: "--" without a value, or for a number no
// vehicle reaches.
DString SpeedText(const TValCampo& speed) {
  // The text is the field's own, but its number decides whether it shows: 99999 keeps its text,
  // 100000 turns into "--".
  const bool shown = speed.TieneValor() && !speed.texto.IsEmpty() && std::isfinite(speed.numero) &&
                     std::fabs(speed.numero) < kMaxShownSpeed;
  return shown ? speed.texto : DString("--");
}

// Colours and the "Bordered" flag of a label, put back when it goes.
class LabelLook {
 public:
  // A null label makes both the constructor and the destructor do nothing, so the paints need not
  // check before making one.
  explicit LabelLook(TPDAUIEngineElement* label) : m_label(label) {
    if (label == nullptr) return;
    for (int i = 0; i < TPDAUIEngineElement::kStateCount; ++i) m_colours[i] = label->style.foregrounds[i];
    m_bordered = label->font.bordered;
  }
  ~LabelLook() {
    if (m_label == nullptr) return;
    for (int i = 0; i < TPDAUIEngineElement::kStateCount; ++i) m_label->style.foregrounds[i] = m_colours[i];
    m_label->font.bordered = m_bordered;
  }
  // A copy would put the look back a second time when it goes, over whatever was set in between.
  LabelLook(const LabelLook&) = delete;
  LabelLook& operator=(const LabelLook&) = delete;

 private:
  TPDAUIEngineElement* m_label;
  TColorIG m_colours[TPDAUIEngineElement::kStateCount];
  bool m_bordered = false;
};

void Colour(TPDAUIEngineElement* label, TColorIG colour, bool bordered) {
  if (label == nullptr) return;
  // Every state gets the colour, so the warning shows whichever state the label is painted in.
  for (TColorIG& c : label->style.foregrounds) c = colour;
  label->font.bordered = bordered;
}

void LabelUnits(TPDAUIEngineElement* control, const TValCampo& speed) {
  widgets::SetText(widgets::UnitsLabelOf(control), TUnidades::Nombre_Unidad(speed.unidad, false));
}

}  // namespace

namespace widgets {

bool SpeedStateColour(int state, TColorIG& colour) {
  // The colour is left untouched on false, so a caller must test the result before using it.
  if (state == 0) return false;
  colour = TColorIG(state == kStateOverLimit ? kLimitRed : kAlertBlue);
  return true;
}

}  // namespace widgets

// --- TUserControlSpeed ---------------------------------------------------------

TUserControlSpeed::TUserControlSpeed(TWayfenApp* appIn, const char* name) : TAppUserControl(appIn, name) {}

void TUserControlSpeed::OnContentLoaded() {
  valueLabel = RequiredChild(kValueLabel);
}

// --- TUserControlVelocity ------------------------------------------------------

TUserControlVelocity::TUserControlVelocity(TWayfenApp* appIn) : TUserControlSpeed(appIn, kVelocityName) {}

void TUserControlVelocity::OnContentLoaded() {
  TUserControlSpeed::OnContentLoaded();
  LightOnDataPage();
}

void TUserControlVelocity::TakeFontOf(const TPDAUIEngineElement& field) {
  if (valueLabel == nullptr) return;
  // This replaces the whole font, bold flag included, so the data page's rule has to be applied
  // again afterwards.
  valueLabel->font = field.font;
  LightOnDataPage();
}

void TUserControlVelocity::LightOnDataPage() {
  if (valueLabel != nullptr && widgets::PageIs(page, kPolivalentPage)) valueLabel->font.bold = false;
}

void TUserControlVelocity::Paint(IDC& dc, int ox, int oy) {
  TSpeedReading r = ReadSpeed(app);
  widgets::SetText(valueLabel, SpeedText(r.speed));
  // A known limit overrides the state the field came with: at 30 with a limit of 50 the label is
  // already red, and a state that would give blue turns red too.
  if (r.limit > 0) r.speed.estado = kStateOverLimit;
  // The look must be saved before the label is coloured and live past the base paint; it is put
  // back when the function returns.
  LabelLook keep(valueLabel);
  TColorIG colour;
  if (valueLabel != nullptr && widgets::SpeedStateColour(r.speed.estado, colour)) {
    Colour(valueLabel, colour, valueLabel->font.bordered);
  }
  TAppUserControl::Paint(dc, ox, oy);
  LabelUnits(this, r.speed);
}

// --- TUserControlVelocityBig ---------------------------------------------------

TUserControlVelocityBig::TUserControlVelocityBig(TWayfenApp* appIn)
    : TUserControlSpeed(appIn, kVelocityBigName) {}

void TUserControlVelocityBig::Paint(IDC& dc, int ox, int oy) {
  const TSpeedReading r = ReadSpeed(app);
  widgets::SetText(valueLabel, SpeedText(r.speed));
  // The comparison is strict: with a limit of 50, a speed of 50 is not exceeded and 51 is. A speed
  // without a value counts as 0 and so does not exceed.
  const bool exceeded = r.limit > 0 && widgets::FieldNumber(r.speed, 0.0) > r.limit;
  TPDAUIEngineElement* units = widgets::UnitsLabelOf(this);
  if (r.speed.estado == 0 && !exceeded) {
    TAppUserControl::Paint(dc, ox, oy);
    if (units != nullptr && valueLabel != nullptr) {
      // The units label has no saved look, so red from an earlier warning would stay on it.
      // Copying the value label's look here takes it back to normal.
      for (int i = 0; i < kStateCount; ++i) units->style.foregrounds[i] = valueLabel->style.foregrounds[i];
      units->font.bordered = valueLabel->font.bordered;
    }
  } else {
    {
      // The block ends before the units are coloured: the value label gets its own look back at
      // once, while the units stay red until a normal paint.
      LabelLook keep(valueLabel);
      Colour(valueLabel, TColorIG(kLimitRed), true);
      TAppUserControl::Paint(dc, ox, oy);
    }
    Colour(units, TColorIG(kLimitRed), true);
  }
  LabelUnits(this, r.speed);
}
