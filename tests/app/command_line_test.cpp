// The program's options, run as a person runs them: the built executable in an environment that
// names no display and no Qt platform, so a window (or Qt at all) would end it with an error.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Runs the program with `args`; its standard output goes to `outPath` when one is given.
Outcome RunSonvela(std::vector<std::string> args, const char* outPath = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        var.rfind("QT_QPA_PLATFORM=", 0) == 0)
      continue;
    env.push_back(var);
  }
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (outPath != nullptr)
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outPath, O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&fa, err[1], STDERR_FILENO);
  args.insert(args.begin(), SONVELA_APP_EXE);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, SONVELA_APP_EXE, &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  ::close(err[1]);
  Outcome o;
  o.out = ReadAll(out[0]);
  o.err = ReadAll(err[0]);
  if (spawned != 0) return o;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST(CommandLine, VersionPrintsTheProgramsVersionWithoutADisplay) {
  const Outcome o = RunSonvela({"--version"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "sonvela 1.3.3\n");
  EXPECT_EQ(o.err, "");
}

TEST(CommandLine, HelpNamesTheOptionsAndTheProgramFolderWithoutADisplay) {
  for (const char* arg : {"--help", "-h"}) {
    const Outcome o = RunSonvela({arg});
    EXPECT_EQ(o.exitCode, 0) << arg << ": " << o.err;
    EXPECT_EQ(o.out.rfind("Usage: sonvela [--version | --help]\n", 0), 0u) << arg << ": " << o.out;
    for (const char* part : {"  --version", "  --help", "~/sonvela"})
      EXPECT_NE(o.out.find(part), std::string::npos) << arg << " lacks " << part;
    EXPECT_EQ(o.err, "");
  }
}

TEST(CommandLine, AnythingElseIsRefusedOnStandardErrorWithExitCodeTwo) {
  // Qt's own options among them: the program takes none. (With no display, a program that took
  // them would end at once on the X platform, not wait.)
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--frobnicate"}, "'--frobnicate'"},
      {{"-platform", "xcb"}, "'-platform'"},
      {{"presets.860"}, "'presets.860'"},
      {{"--versions"}, "'--versions'"},
      {{""}, "''"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunSonvela(c.args);
    EXPECT_EQ(o.exitCode, 2) << c.named << ": " << o.err;
    EXPECT_EQ(o.out, "") << c.named;
    EXPECT_NE(o.err.find("unknown option " + std::string(c.named)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("sonvela --help"), std::string::npos) << o.err;
  }
}

TEST(CommandLine, AVersionThatCannotBeWrittenIsAFailure) {
  const Outcome o = RunSonvela({"--version"}, "/dev/full");
  EXPECT_EQ(o.exitCode, 1) << o.err;
}

}  // namespace
