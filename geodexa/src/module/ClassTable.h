// The module's classes, registered while the module is started.
#pragma once

namespace Geodexa {

// In the table's order, parents first; a failure throws HvError and leaves the earlier ones registered.
void registerClasses();

// In reverse order.
void unregisterClasses();

}  // namespace Geodexa
