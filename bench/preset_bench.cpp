// A preset saved and loaded through the file dialog as a person does it, on the Qt backend
// (offscreen), for a standard device and an 860R at a simulator over loopback TCP, the editor open:
//   save: the click on the toolbar's "Save", the program's file dialog painted, a new file name
//         chosen in it, until the file is written and the screen settled;
//   load: the click on "Load", the dialog painted, a preset file chosen, until the device has taken
//         the blocks and the apply command and the editor shows the loaded values. The runs load
//         two files in turn, each with other gains, delays, polarities and mutes than the one before.
// Each wait is timed in the program from the click to the end, the person acting in each window as
// soon as it has painted (no think time counts); the first run of each is not counted.
//
// The floor does the same visible work the leanest honest way, in the same process and interleaved
// with the program's runs: a plain Qt file dialog on the same folder, painted and answered the same
// way; for a save, the same bytes written to the same file with plain POSIX calls (a new file under a
// temporary name, fsync, rename: a file the user chose is never half-written); for a load, the file
// read with POSIX calls, its working memory written in blocks and the apply command, the exchanges
// the device protocol needs (written out in dialog_waits.h, not the frames the program sent), over a
// bare socket to a simulator of its own, then a plain Qt label set for each control whose value
// differs between the two files (their gains, delays, polarities and mutes) and the title.
//
// Goal: each wait within 1.3 of its floor (preset_<save|load>_<family>/floor <= 1.3; the last line
// gives the worst). A 1.5x slowdown of the program's own work takes each ratio past 1.5 x its value.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/preset_files.h"
#include "dialog_waits.h"
#include "editor/toolbar.h"
#include "link/commands.h"
#include "offscreen_app.h"
#include "shell/device_types.h"

namespace {

using namespace sonvela;
using bench::MsSince;
using bench::WaitClock;

constexpr int kRuns = 45;  // counted runs of each wait on each side; the median counts
constexpr double kGoal = 1.3;

// The preset files' extension of `type`: the filter's pattern after its last '*'.
std::string Extension(int type) {
  const std::string filter(TypeRow(static_cast<int16_t>(type)).PresetFilter);
  return filter.substr(filter.rfind('*') + 1);
}

// The person's answer to a file dialog: `name` in its file name box, then the dialog's own OK.
bench::Person::Step Choose(const std::string& name, bool& wasFileDialog) {
  return [name, &wasFileDialog](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    wasFileDialog = dialog != nullptr;
    if (dialog == nullptr) {
      window->close();
      return;
    }
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box == nullptr) {
      window->close();
      return;
    }
    box->setText(QString::fromStdString(name));
    static_cast<QDialog*>(dialog)->accept();
  };
}

// The floor's file dialog: a plain one on `folder`, answered by `person`; the chosen path, empty
// when none.
std::string PlainDialog(bench::Person& person, QWidget* parent, bool save, const std::string& folder,
                        const std::string& name, const QString& filter) {
  bool fileDialog = false;
  person.Expect({Choose(name, fileDialog)});
  auto* dialog = new QFileDialog(parent, save ? QStringLiteral("Save As") : QStringLiteral("Open"),
                                 QString::fromStdString(folder), filter);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const std::string path = chosen ? dialog->selectedFiles().front().toStdString() : std::string();
  dialog->hide();
  dialog->deleteLater();
  return path;
}

bool WritePosix(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

std::vector<uint8_t> ReadPosix(const std::string& path, size_t bytes) {
  std::vector<uint8_t> out(bytes);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::read(fd, out.data() + done, bytes - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return out;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  return ReadPosix(path.string(), static_cast<size_t>(std::filesystem::file_size(path)));
}

struct Waits {
  bench::Runs saveProgram, saveFloor, loadProgram, loadFloor;
};

class FamilyBench {
 public:
  FamilyBench(const bench::DeviceModel& f, const std::filesystem::path& appFolder)
      : family_(f),
        folder_(appFolder / std::string(TypeRow(static_cast<int16_t>(f.type)).PresetFolder)),
        ext_(Extension(f.type)),
        program_(f.type, appFolder.string()),
        bare_(f.type) {}

  bool Run(Waits& w) {
    if (program_.editor == nullptr || !bare_.ok) return Fail("cannot open the editor or the bare device");
    std::filesystem::create_directories(folder_);
    record_ = TypeRow(static_cast<int16_t>(family_.type)).PresetRecord;
    if (!MakeFiles()) return Fail("cannot write the two preset files");
    const QSize editorSize = ui::QtBackend::WindowOf(*program_.editor)->size();
    // Not counted: the first save, and loads of both files, which find what each load sends and
    // changes.
    double ms = 0;
    if (!ProgramSave(-1, ms) || !ProgramLoad(0, ms) || !ProgramLoad(1, ms) || !ProgramLoad(0, ms)) return false;
    floorChanged_ = bench::ControlsShowingChange(family_.type, FileBytes(folder_ / File(0)),
                                                 FileBytes(folder_ / File(1)));
    plain_ = std::make_unique<bench::PlainValues>(floorChanged_, editorSize);
    if (!FloorSave(-1, ms) || !FloorLoad(0, 1, ms)) return false;
    // Each run of the program's and the floor's run after it are a pair, on one processor (pairs.h);
    // the simulators' threads, started before, keep every processor.
    const bench::OnOneProcessor pinned;
    pinned.Print((std::string(family_.name) + ": every counted run").c_str());
    for (int r = 0; r < kRuns; ++r) {
      const int file = r % 2 == 0 ? 1 : 0;  // the editor shows the other one
      if (!ProgramSave(r, ms)) return false;
      w.saveProgram.Add(ms, painted_);
      if (!FloorSave(r, ms)) return false;
      w.saveFloor.Add(ms, painted_);
      if (!ProgramLoad(file, ms)) return false;
      w.loadProgram.Add(ms, painted_);
      if (!FloorLoad(file, r + 2, ms)) return false;
      w.loadFloor.Add(ms, painted_);
    }
    std::printf("%s: the program sent %zu frames for a load and changed %zu of the editor's controls; the floor "
                "%zu exchanges and %zu labels\n",
                family_.name, sent_[0].size(), changed_,
                bench::PresetLoadExchanges(family_.type, std::vector<uint8_t>(record_)).size(), floorChanged_);
    if (!program_.rt.HandlerErrors().empty()) return Fail(program_.rt.HandlerErrors().front().message.c_str());
    return true;
  }

 private:
  bool Fail(const char* what) const {
    std::fprintf(stderr, "%s: %s\n", family_.name, what);
    return false;
  }
  std::string File(int i) const { return (i == 0 ? "hall" : "club") + ext_; }

  // "hall": what the device holds; "club": other strip settings on every channel. The device and
  // the editor's model keep the latter until the first load.
  bool MakeFiles() {
    Shared& s = program_.S();
    if (!WritePresetFile(s, *SlotId::Of(0), (folder_ / File(0)).string())) return false;
    return bench::ChangeStrip(program_) && WritePresetFile(s, *SlotId::Of(0), (folder_ / File(1)).string());
  }

  bool ProgramSave(int round, double& ms) {
    const std::string name = "saved" + std::to_string(round + 1) + ext_;
    bool fileDialog = false;
    const bench::ToolWait wait = bench::ClickTool(program_, ToolIndex(Tool::SavePreset), {Choose(name, fileDialog)});
    ms = wait.ms;
    painted_ = wait.windowMs;
    const std::filesystem::path path = folder_ / name;
    if (!fileDialog || !wait.acted) {
      return Fail("the save went through no file dialog, or another window came");
    }
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) != record_) return Fail("the save wrote no whole record");
    if (saved_.empty()) saved_ = FileBytes(path);
    std::filesystem::remove(path);
    return true;
  }

  bool FloorSave(int round, double& ms) {
    const std::string name = "saved" + std::to_string(round + 1) + ext_;
    const auto start = WaitClock::now();
    const std::string path = PlainDialog(program_.person, plain_->Window(), true, folder_.string(), name,
                                         QStringLiteral("file preset (*%1)").arg(QString::fromStdString(ext_)));
    const bool ok = !path.empty() && WritePosix(path, saved_);
    bench::Settle();
    ms = MsSince(start);
    const bool acted = program_.person.End();
    painted_ = program_.person.FirstStepAfter(start);
    if (!ok || !acted) return Fail("the floor's save failed");
    std::filesystem::remove(path);
    return true;
  }

  bool ProgramLoad(int file, double& ms) {
    const std::vector<std::string> before = bench::Shown(*program_.editor);
    devsim::Simulator& sim = *program_.sims[0];
    const size_t from = sim.Requests().size();
    bool fileDialog = false;
    const bench::ToolWait wait =
        bench::ClickTool(program_, ToolIndex(Tool::LoadPreset), {Choose(File(file), fileDialog)});
    ms = wait.ms;
    painted_ = wait.windowMs;
    if (!fileDialog || !wait.acted) {
      return Fail("the load went through no file dialog, or another window came");
    }
    const std::vector<std::vector<uint8_t>> frames = bench::RequestsFrom(sim, from);
    if (frames.empty() || frames.back().size() < 4 || frames.back()[3] != CmdApplyImage ||
        program_.editor->Caption().find(File(file)) == std::string::npos) {
      return Fail("the load did not end with the apply command and the file's name in the caption");
    }
    sent_[file] = frames;
    changed_ = std::max(changed_, bench::ChangedCount(before, bench::Shown(*program_.editor)));
    return true;
  }

  bool FloorLoad(int file, int round, double& ms) {
    const auto start = WaitClock::now();
    const std::string path = PlainDialog(program_.person, plain_->Window(), false, folder_.string(), File(file),
                                         QStringLiteral("file preset (*%1)").arg(QString::fromStdString(ext_)));
    const std::vector<uint8_t> bytes = path.empty() ? std::vector<uint8_t>() : ReadPosix(path, record_);
    const bool ok = bytes.size() == record_ &&
                    bench::ExchangeAll(bare_.socket, bench::PresetLoadExchanges(family_.type, bytes));
    plain_->Set(round);
    bench::Settle();
    ms = MsSince(start);
    const bool acted = program_.person.End();
    painted_ = program_.person.FirstStepAfter(start);
    if (!ok || !acted) return Fail("the floor's load failed");
    return true;
  }

  const bench::DeviceModel& family_;
  const std::filesystem::path folder_;
  const std::string ext_;
  bench::EditorAtSim program_;
  bench::BareDevice bare_;
  size_t record_ = 0;
  std::vector<uint8_t> saved_;
  std::vector<std::vector<uint8_t>> sent_[2];
  size_t changed_ = 0;
  size_t floorChanged_ = 0;  // the floor's labels set by a load
  double painted_ = 0;  // of the last run: when its file dialog had painted
  std::unique_ptr<bench::PlainValues> plain_;
};

}  // namespace

int main(int argc, char** argv) {
  const auto app = bench::OffscreenApplication(argc, argv);
  const std::filesystem::path appFolder =
      std::filesystem::temp_directory_path() / ("sonvela_preset_bench_" + std::to_string(::getpid()));
  std::vector<std::pair<std::string, double>> lines;
  bool ok = true;
  for (const bench::DeviceModel& f : bench::kDeviceModels) {
    Waits w;
    {
      FamilyBench run(f, appFolder);
      ok = run.Run(w);
    }
    std::filesystem::remove_all(appFolder);
    if (!ok) break;
    bench::AddWait(lines, std::string("preset_save_") + f.label, w.saveProgram, w.saveFloor);
    bench::AddWait(lines, std::string("preset_load_") + f.label, w.loadProgram, w.loadFloor);
  }
  if (!ok) {
    std::printf("preset_file_wait/floor = n/a\n");
    return 1;
  }
  bench::PrintRatios(lines, kGoal, "preset_file_wait/floor");
  return 0;
}
