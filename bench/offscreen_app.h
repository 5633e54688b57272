// The application of a benchmark program on the program's Qt backend. Apart from qt_bench.h, which
// the plain floors use too and which names nothing of the program.
#pragma once

#include <QApplication>

#include <memory>

#include "qt_bench.h"
#include "ui/qt/qt_backend.h"

namespace sonvela::bench {

// Made as the program makes its own, on the offscreen platform unless another was asked for.
inline std::unique_ptr<QCoreApplication> OffscreenApplication(int& argc, char** argv) {
  UseOffscreenQuietly();
  ui::PrepareQtEnvironment();
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace sonvela::bench
