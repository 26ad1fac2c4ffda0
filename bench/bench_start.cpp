// Start-up of the real program until its main window is mapped, on a private X server (Xvfb) that
// the benchmark starts: from the spawn of the process to the server's MapNotify of its first
// top-level window, so the time covers loading Qt, the three loads, creating the nine windows and
// showing the launcher. The baseline is a Qt program that shows one empty window of the same size
// in the same font: the same start of a Qt process, less ours.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogues.h"
#include "store/tables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + program);
  return pid;
}

void stop(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// A private X server for the run, and a connection to it that hears every
// top-level window being mapped.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    pid_ = spawn(
        "Xvfb",
        {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
        env);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10'000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach " + display_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~XServer() {
    xcb_disconnect(connection_);
    stop(pid_);
  }

  const std::string& display() const { return display_; }

  void drop_pending_events() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) std::free(e);
  }

  // Waits for a top-level window to be mapped; false when the program ended
  // or ten seconds passed first.
  bool wait_for_map(pid_t program) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
        const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect &&
                            reinterpret_cast<xcb_map_notify_event_t*>(e)->event == root_;
        std::free(e);
        if (mapped) return true;
      }
      int status = 0;
      if (::waitpid(program, &status, WNOHANG) == program) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};

XServer& x_server() {
  static XServer server;
  return server;
}

// A portable folder with the program in it, the catalogues given, and an
// xdg-open that opens nothing (the program opens its home page at start).
struct Folder {
  explicit Folder(const std::string& name) {
    path = fs::temp_directory_path() / ("tarvela-bench-start-" + std::to_string(::getpid())) / name;
    fs::create_directories(path / "sprav");
    fs::create_directories(path / "usr");
    fs::create_directories(path / "bin");
    fs::create_directories(path / "run");
    fs::permissions(path / "run", fs::perms::owner_all);  // as Qt wants a runtime folder
    std::ofstream(path / "bin/xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(path / "bin/xdg-open", fs::perms::owner_all);
  }
  fs::path path;
};

void remove_folders() {
  std::error_code ec;
  fs::remove_all(fs::temp_directory_path() / ("tarvela-bench-start-" + std::to_string(::getpid())),
                 ec);
}

std::string binary_under_test() {
  const char* other = std::getenv("TARVELA_BENCH_BINARY");  // to measure another build
  return other && *other ? other : TARVELA_BINARY;
}

const Folder& large_folder() {
  static const Folder folder = [] {
    Folder f("large");
    tarvela::prog_path = f.path;
    tarvela::bench::make_catalogues(100'000, 20'000);
    tarvela::ingred_sprav.set_load_state(tarvela::LoadState::Loaded);
    tarvela::bluda_sprav.set_load_state(tarvela::LoadState::Loaded);
    tarvela::SaveIngred();
    tarvela::SaveBluda();
    tarvela::ingred_sprav.clear();
    tarvela::bluda_sprav.clear();
    return f;
  }();
  return folder;
}

const Folder& starting_folder() {
  static const Folder folder = [] {
    Folder f("starting");
    for (const char* rel : {tarvela::kIngredFile, tarvela::kBludaFile})
      fs::copy_file(fs::path(TARVELA_DATA_DIR) / rel, f.path / rel);
    return f;
  }();
  return folder;
}

void measure_start(benchmark::State& state, const Folder& folder, const std::string& binary) {
  XServer& x = x_server();
  const fs::path program = folder.path / fs::path(binary).filename();
  // The program finds its data beside its own file, so it runs from a copy.
  fs::copy_file(binary, program, fs::copy_options::overwrite_existing);
  const std::vector<std::string> env{
      "DISPLAY=" + x.display(),
      "PATH=" + (folder.path / "bin").string() + ":/usr/bin:/bin",
      "HOME=" + folder.path.string(),
      "XDG_RUNTIME_DIR=" + (folder.path / "run").string(),
      "LANG=C.UTF-8",
  };
  for (auto _ : state) {
    x.drop_pending_events();
    const auto start = Clock::now();
    const pid_t pid = spawn(program.string(), {}, env);
    const bool mapped = x.wait_for_map(pid);
    const auto end = Clock::now();
    stop(pid);
    if (!mapped) {
      state.SkipWithError("the window was not mapped");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_StartUntilMapped_Large(benchmark::State& state) {
  measure_start(state, large_folder(), binary_under_test());
}
void BM_StartUntilMapped_StartingData(benchmark::State& state) {
  measure_start(state, starting_folder(), binary_under_test());
}
void BM_BaselineEmptyWindowMapped(benchmark::State& state) {
  measure_start(state, starting_folder(), TARVELA_BASELINE_BINARY);
}

// The machine is shared, so each figure is the median of five repetitions.
#define START_BENCH(name)             \
  BENCHMARK(name)                     \
      ->Unit(benchmark::kMillisecond) \
      ->UseManualTime()               \
      ->Iterations(10)                \
      ->Repetitions(5)                \
      ->ReportAggregatesOnly(true)

START_BENCH(BM_BaselineEmptyWindowMapped);
START_BENCH(BM_StartUntilMapped_StartingData);
START_BENCH(BM_StartUntilMapped_Large);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  remove_folders();
  return 0;
}
