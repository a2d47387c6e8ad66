// The process-global state of the reading of standard input.
#include "rtio/input_transport_state.h"

namespace rtio {

input_transport_state& input_transport_globals() {
  static input_transport_state state;
  return state;
}

}  // namespace rtio
