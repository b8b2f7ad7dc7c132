/*
 * Builds the shared service from its configuration on the first call.
 */
#include "remote/engine_service.h"

namespace ril {

RendezvousService &engine_service()
{
    static RendezvousService service(engine_rendezvous_config());
    return service;
}

}  // namespace ril
