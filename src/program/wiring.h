// The table that wires a unit's event to its handler; an event without a row
// does nothing.
#pragma once

#include <span>

#include "app/events.h"

namespace tarnwick {

class Application;

// A row hands its handler what the handler uses of the program, and nothing
// else; the handler runs to completion on the GUI thread.
using Handler = void (*)(Application&);

struct Wiring {
  UnitId unit;
  int event;
  Handler handler;
};

// The whole wiring of the program.
std::span<const Wiring> EventWiring();

}  // namespace tarnwick
