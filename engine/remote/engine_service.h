// The engine's one rendezvous service, the one the remote commands start and
// stop. It lives in a static owner whose destructor stops a running service
// when the library unloads or the process exits, so no joinable listener
// thread is ever destroyed.
#pragma once

#include "remote/rendezvous.h"

namespace ril {

RendezvousService &engine_service();

}  // namespace ril
