// The program's entry point.
#include "app/alan_hesabi.h"
#include "platform/platform.h"
#include "rt/startup.h"

int main() {
  rt::process_entry(platform::native_os(), app::alan_hesabi);
}
