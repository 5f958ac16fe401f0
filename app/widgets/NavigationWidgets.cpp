/*
 * Allocates each navigation control with new and returns it as a plain element pointer, so that
 * callers need none of the control headers; nothing here keeps the pointer, so the caller has to
 * see that the object gets an owner.
 */
#include "NavigationWidgets.h"

#include "UserControlGraficas_2011B.h"
#include "UserControlRadarBar.h"
#include "UserControlSatellites.h"
#include "UserControlSignpost.h"
#include "UserControlVelocity.h"

TPDAUIEngineElement* NewUserControlSatellites(TWayfenApp* app) {
  return new TUserControlSatellites(app);
}

TPDAUIEngineElement* NewUserControlGraficas_2011B(TWayfenApp* app) {
  return new TUserControlGraficas_2011B(app, nullptr, 0, 0, nullptr);
}

TPDAUIEngineElement* NewUserControlVelocity(TWayfenApp* app) {
  return new TUserControlVelocity(app);
}

TPDAUIEngineElement* NewUserControlVelocityBig(TWayfenApp* app) {
  return new TUserControlVelocityBig(app);
}

TPDAUIEngineElement* NewUserControlRadarBar(TWayfenApp* app) {
  return new TUserControlRadarBar(app);
}

TPDAUIEngineElement* NewUserControlSignpost(TWayfenApp* app) {
  return new TUserControlSignpost(app);
}
