// The statement descriptor and the state of the active statement.
#include "rtio/statement_state.h"

#include "edit/error_numbers.h"
#include "rt/error_report.h"

namespace rtio {

void statement_descriptor::refuse_items() {
  rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
}

}  // namespace rtio
