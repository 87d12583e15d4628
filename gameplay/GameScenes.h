#pragma once

#include "app/SceneRoutes.h"

// The game's own screens behind the routes of the layers below: what every front end hands to
// GameApplication.
SceneRoutes gameSceneRoutes();
