// The entry of the program: the Qt backend, one runtime, and the start-up window.
#include <cstdio>
#include <cstring>

#include "shell_windows/app.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace {

constexpr const char* kHelp =
    "Usage: sonvela [--version | --help]\n"
    "Configures and watches digital audio processors with built-in amplifiers.\n"
    "\n"
    "The program keeps its files (init.cfg, the preset and project folders) in the folder it is\n"
    "started from. Started from the desktop's menu (sonvela-start), that folder is ~/sonvela.\n"
    "\n"
    "  --version  print the version and exit\n"
    "  --help     print this help and exit\n";

// Both print and end before Qt is touched, so they need no display.
int PrintAndExit(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument decides. Qt's own options are not taken either: the program has no others.
  if (argc > 1) {
    const char* arg = argv[1];
    if (std::strcmp(arg, "--version") == 0) return PrintAndExit("sonvela " SONVELA_VERSION "\n");
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return PrintAndExit(kHelp);
    std::fprintf(stderr, "sonvela: unknown option '%s'\nTry 'sonvela --help'.\n", arg);
    return 2;
  }
  sonvela::ui::PrepareQtEnvironment();
  sonvela::ui::QtProgram program(argc, argv);
  sonvela::ui::Runtime rt(program.Backend());
  return sonvela::RunProgram(rt, [&program] {
    program.Backend().Run();
    return 0;
  });
}
