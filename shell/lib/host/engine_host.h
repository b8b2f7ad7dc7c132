// The engine's host: the registration of what the engine calls back, with
// the two tool windows it makes first, and their end. The component that
// registered is the owner of the tool windows and of every graphic window.
#pragma once

#include <QPointer>

class TRILCore;

extern QPointer<TRILCore> CoreInstance;

// Makes the status and camera windows when there are none (owned by the
// core instance), then registers the host callbacks and the print function.
void RegisterEngineCallbacks();
// Lets the camera window go and frees the status window's parameter
// controls (the window itself goes with its owner), then shuts the engine
// binding down.
void ShutdownEngineHost();
