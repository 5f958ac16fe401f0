/*
 * Turns a tag name into a newly built control by way of a constant table that pairs each name with
 * a maker function. The makers share one signature, so the lookup needs to know nothing of the
 * control types. A new control needs its header and a row here.
 */
#include "UserControlFactory.h"

#include <cstring>
#include <new>

#include "DString.h"
#include "NavigationWidgets.h"
#include "UserControlBattery.h"
#include "UserControlCompass.h"
#include "UserControlDistNextRadar.h"
#include "UserControlFriendChat.h"
#include "UserControlFriends.h"
#include "UserControlLanes.h"
#include "UserControlMapInfoCurrent.h"
#include "UserControlMapInfoNext.h"
#include "UserControlMapScale.h"
#include "UserControlMapScaleOrStatus.h"
#include "UserControlMapStatus.h"
#include "UserControlMaxVelocity.h"
#include "UserControlPolivalentDataItem.h"
#include "UserControlProperties.h"
#include "UserControlShowInMap.h"
#include "UserControlWayfenAds.h"

namespace {

// A constructor's address cannot be taken, so each control type gets a function the table can
// point to. T must derive from TPDAUIEngineElement and be constructible from the application
// alone.
template <typename T>
TPDAUIEngineElement* Make(TWayfenApp* app) {
  return new T(app);
}

// The constructor takes a second argument, which the template cannot supply; here it is null.
TPDAUIEngineElement* MakeShowInMap(TWayfenApp* app) {
  return new TUserControlShowInMap(app, nullptr);
}

struct TUserControlRow {
  // Compared whole and with case, so the prefix "usercontrol/" is part of it.
  const char* name;
  TPDAUIEngineElement* (*make)(TWayfenApp* app);
};

// One row per control, in the order the names are tried.
const TUserControlRow kUserControls[] = {
    {"usercontrol/usercontrolMapScale", &Make<TUserControlMapScale>},
    {"usercontrol/usercontrolMaxVelocity", &Make<TUserControlMaxVelocity>},
    {"usercontrol/usercontrolMapInfoNext", &Make<TUserControlMapInfoNext>},
    {"usercontrol/usercontrolCompass", &Make<TUserControlCompass>},
    {"usercontrol/usercontrolFriends", &Make<TUserControlFriends>},
    {"usercontrol/usercontrolMapInfoCurrent", &Make<TUserControlMapInfoCurrent>},
    {"usercontrol/usercontrolPolivalentDataItem", &Make<TUserControlPolivalentDataItem>},
    {"usercontrol/usercontrolBattery", &Make<TUserControlBattery>},
    {"usercontrol/usercontrolDistNextRadar", &Make<TUserControlDistNextRadar>},
    {"usercontrol/usercontrolFriendChat", &Make<TUserControlFriendChat>},
    {"usercontrol/usercontrolMapStatus", &Make<TUserControlMapStatus>},
    {"usercontrol/usercontrolMapScaleOrStatus", &Make<TUserControlMapScaleOrStatus>},
    {"usercontrol/usercontrolLanes", &Make<TUserControlLanes>},
    {"usercontrol/usercontrolShowInMap", &MakeShowInMap},
    {"usercontrol/usercontrolWayfenAds", &Make<TUserControlWayfenAds>},
    {"usercontrol/usercontrolSatellites", &NewUserControlSatellites},
    {"usercontrol/usercontrolGraficas_2011B", &NewUserControlGraficas_2011B},
    {"usercontrol/usercontrolVelocity", &NewUserControlVelocity},
    {"usercontrol/usercontrolVelocityBig", &NewUserControlVelocityBig},
    {"usercontrol/usercontrolRadarBar", &NewUserControlRadarBar},
    {"usercontrol/usercontrolSignpost", &NewUserControlSignpost},
    {"usercontrol/usercontrolProperties", &NewUserControlProperties},
};

}  // namespace

TPDAUIEngineElement* CreateUserControl(TWayfenApp* app, const DString& tag) {
  const char* name = tag.Get_str();
  for (const TUserControlRow& row : kUserControls) {
    if (std::strcmp(row.name, name) != 0) continue;
    // Running out of memory, in the allocation or inside the constructor, gives null like an
    // unknown name. Any other exception from a constructor passes on to the caller.
    try {
      return row.make(app);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return nullptr;
}
