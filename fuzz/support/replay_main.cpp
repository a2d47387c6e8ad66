// Runs a fuzz target over files and folders of inputs without libFuzzer, so
// that the committed corpus is replayed by every build. An input that makes
// the target fail (an abort from one of its checks, or a crash) is named on
// standard error before the process ends by the same signal.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The path of the input being replayed, for the failure handler.
std::string current_input;

extern "C" void name_the_failing_input(int signal_number) {
  std::fprintf(stderr, "replay: the input that failed: %s\n", current_input.c_str());
  std::fflush(stderr);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

int replay_file(const std::filesystem::path& path) {
  current_input = path.string();
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int signal_number : {SIGABRT, SIGSEGV, SIGFPE, SIGILL}) {
    std::signal(signal_number, name_the_failing_input);
  }
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path root(argv[i]);
    if (std::filesystem::is_directory(root)) {
      // In the order of their names, so that every run replays them alike.
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) count += replay_file(file);
    } else if (std::filesystem::exists(root)) {
      count += replay_file(root);
    }
  }
  std::printf("replayed %d inputs\n", count);
  return count > 0 ? 0 : 1;
}
