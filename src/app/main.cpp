// The entry of the program: the Qt backend, one runtime, and the start-up window.
#include "shell_windows/app.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

int main(int argc, char** argv) {
  sonvela::ui::PrepareQtEnvironment();
  sonvela::ui::QtProgram program(argc, argv);
  sonvela::ui::Runtime rt(program.Backend());
  return sonvela::RunProgram(rt, [&program] {
    program.Backend().Run();
    return 0;
  });
}
