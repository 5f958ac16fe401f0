// Creation functions of the navigation widgets, one per user control, for
// the user-control factory: each builds its control with the application
// as its only argument (the chart with no track, display only, no legend
// and a chart of its own).
#pragma once

class TPDAUIEngineElement;
class TWayfenApp;

TPDAUIEngineElement* NewUserControlSatellites(TWayfenApp* app);
TPDAUIEngineElement* NewUserControlGraficas_2011B(TWayfenApp* app);
TPDAUIEngineElement* NewUserControlVelocity(TWayfenApp* app);
TPDAUIEngineElement* NewUserControlVelocityBig(TWayfenApp* app);
TPDAUIEngineElement* NewUserControlRadarBar(TWayfenApp* app);
TPDAUIEngineElement* NewUserControlSignpost(TWayfenApp* app);
