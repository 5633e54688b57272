// sonvela-devsim: one simulated device on a TCP port or a pseudo-terminal,
// served until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "devsim.h"

namespace {

constexpr uint16_t kDefaultPort = 1001;

// Returns the exit status 2 so that callers can write return Usage(...); a failure to open the
// pseudo-terminal or the listener exits with 1 instead.
int Usage(const char* argv0) {
    std::fprintf(stderr,
                 "usage: %s --type N (--tcp ADDR[:PORT] | --pty) [--name TEXT] [--log]\n"
                 "  --type N      device type 0..3\n"
                 "  --tcp A[:P]   listen on IPv4 address A, port P (default %u; 0 picks a free port)\n"
                 "  --pty         serve on a new pseudo-terminal and print its path\n"
                 "  --name TEXT   the device name (up to 16 characters; default: the model name)\n"
                 "  --log         print each request as it comes in: rx and its bytes in hex\n",
                 argv0, static_cast<unsigned>(kDefaultPort));
    return 2;
}

// Writes *out only on success, so a rejected value leaves the caller's default as it was. The
// six-character cap keeps the number far inside the range of long, so strtol cannot overflow. An
// empty string needs its own test: strtol would return 0 with end at the terminator, which looks
// like a valid 0.
bool ParseNumber(const std::string& s, long lo, long hi, long* out) {
    if (s.empty() || s.size() > 6) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long type = -1;
    std::string tcp;
    bool pty = false;
    std::optional<std::string> name;
    bool log = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails the i + 1 < argc test and falls
        // through to the usage message.
        if (arg == "--type" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0, 3, &type)) return Usage(argv[0]);
        } else if (arg == "--tcp" && i + 1 < argc) {
            tcp = argv[++i];
        } else if (arg == "--pty") {
            pty = true;
        } else if (arg == "--name" && i + 1 < argc) {
            name = argv[++i];
        } else if (arg == "--log") {
            log = true;
        } else {
            return Usage(argv[0]);
        }
    }
    // Exactly one of --tcp and --pty must be given: with neither, both sides are true, and with
    // both, both are false. An empty --tcp value counts as not given.
    if (type < 0 || tcp.empty() == !pty) return Usage(argv[0]);

    // The serving thread inherits the blocked signals; only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking also keeps a signal pending until sigwait takes it; unblocked, its default action
    // would end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sonvela::devsim::Simulator sim(static_cast<int>(type));
    // The name and the observer are set before anything is opened, so the first client already
    // finds the name and its first request is logged.
    if (name) sim.WithDevice([&](sonvela::devsim::Device& d) { d.SetName(*name); });
    if (log) {
        sim.SetRequestObserver([](const std::vector<uint8_t>& request) {
            std::printf("%s\n", sonvela::devsim::LogLine(request).c_str());
            std::fflush(stdout);
        });
    }
    if (pty) {
        const std::string path = sim.OpenPty();
        if (path.empty()) {
            std::perror("sonvela-devsim: cannot open a pseudo-terminal");
            return 1;
        }
        std::printf("%s\n", path.c_str());
    } else {
        std::string address = tcp;
        long port = kDefaultPort;
        const auto colon = tcp.rfind(':');
        if (colon != std::string::npos) {
            address = tcp.substr(0, colon);
            if (!ParseNumber(tcp.substr(colon + 1), 0, 65535, &port)) return Usage(argv[0]);
        }
        if (!sim.ListenTcp(address, static_cast<uint16_t>(port))) {
            std::fprintf(stderr, "sonvela-devsim: cannot listen on %s:%ld\n", address.c_str(), port);
            return 1;
        }
        // Prints the port from the simulator, not the requested one, which may be 0.
        std::printf("listening %s:%u\n", address.c_str(), static_cast<unsigned>(sim.Port()));
    }
    // Piped output is normally fully buffered, so without this flush a script reading the path or
    // port would wait while main blocks in sigwait.
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    sim.Stop();
    return 0;
}
