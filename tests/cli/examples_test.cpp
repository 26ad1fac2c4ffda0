// Every example tarvela-cli's help, its manual page and the README show runs,
// as written, on the starting catalogue: a reader who copies one gets a
// result, not an error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help.h"

namespace tarvela::cli {
namespace {

namespace fs = std::filesystem;

std::string trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? "" : line.substr(first);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  EXPECT_TRUE(in) << p;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The command lines under a help text's EXAMPLES heading.
std::vector<std::string> help_examples(const std::string& text) {
  std::vector<std::string> found;
  bool in_examples = false;
  for (const std::string& line : lines_of(text)) {
    if (!line.empty() && line[0] != ' ') in_examples = line == "EXAMPLES";
    if (in_examples && trimmed(line).find("tarvela-cli ") != std::string::npos)
      found.push_back(trimmed(line));
  }
  return found;
}

// The lines of the manual page's EXAMPLES section, with roff's "\-" as "-".
std::vector<std::string> man_examples(const std::string& page) {
  std::vector<std::string> found;
  bool in_examples = false;
  for (std::string line : lines_of(page)) {
    if (line.rfind(".SH", 0) == 0) in_examples = line == ".SH EXAMPLES";
    if (!in_examples || line.rfind("tarvela-cli ", 0) != 0) continue;
    for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
    found.push_back(line);
  }
  return found;
}

// The README's shell lines ("$ build/tarvela/tarvela-cli ...").
std::vector<std::string> readme_examples(const std::string& readme) {
  std::vector<std::string> found;
  const std::string prompt = "$ build/tarvela/";
  for (const std::string& line : lines_of(readme)) {
    const std::string t = trimmed(line);
    if (t.rfind(prompt + "tarvela-cli ", 0) == 0) found.push_back(t.substr(prompt.size()));
  }
  return found;
}

// A portable folder of the starting data with tarvela-cli in it, as the
// build and the installed program's first start make one.
class StartingFolder {
 public:
  StartingFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("tarvela-examples-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_ / "usr");
    fs::copy(fs::path(TARVELA_DATA_DIR) / "sprav", path_ / "sprav", fs::copy_options::recursive);
    fs::copy_file(TARVELA_CLI, path_ / "tarvela-cli");
  }
  ~StartingFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Runs the example in the folder with the shell, as a reader would; its
  // exit status.
  int run(const std::string& example, std::string& output) const {
    const fs::path log = path_ / ".output";
    // The folder first on PATH, so that "tarvela-cli" anywhere in the line is
    // this one; a comment at the end of the example ends at its line.
    const std::string command = "cd '" + path_.string() + "' && PATH='" + path_.string() +
                                "':\"$PATH\" && { " + example + "\n} >'" + log.string() +
                                "' 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    output = file_text(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  fs::path path_;
};

void run_all(const std::string& where, const std::vector<std::string>& examples) {
  SCOPED_TRACE(where);
  EXPECT_FALSE(examples.empty()) << "no examples found";
  // Each source's examples in order in one folder: an import reads what the
  // export before it wrote.
  StartingFolder folder;
  for (const std::string& example : examples) {
    std::string output;
    EXPECT_EQ(folder.run(example, output), 0) << example << "\n" << output;
  }
}

TEST(Examples, EveryExampleOfTheHelpRuns) {
  run_all("--help", help_examples(help_text("")));
  size_t with_examples = 0;
  for (const Command& c : commands()) {
    const std::vector<std::string> examples = help_examples(help_text(c.name));
    if (!examples.empty()) ++with_examples;
    run_all(std::string("help ") + c.name, examples);
  }
  EXPECT_EQ(with_examples, commands().size());
}

TEST(Examples, EveryExampleOfTheManualPageRuns) {
  run_all("tarvela-cli.1", man_examples(file_text(TARVELA_MAN_PAGE)));
}

TEST(Examples, EveryExampleOfTheReadmeRuns) {
  run_all("README.md", readme_examples(file_text(TARVELA_README)));
}

// The reading of the sources finds what a reader sees as examples.
TEST(Examples, TheExamplesAreReadFromEachSource) {
  EXPECT_EQ(help_examples("USAGE\n    tarvela-cli dish NAME\n\nEXAMPLES\n    tarvela-cli dish a\n"),
            std::vector<std::string>{"tarvela-cli dish a"});
  EXPECT_EQ(man_examples(".SH OPTIONS\ntarvela-cli x\n.SH EXAMPLES\n.nf\ntarvela-cli check "
                         "\\-\\-json\n.fi\n.SH SEE ALSO\n"),
            std::vector<std::string>{"tarvela-cli check --json"});
  EXPECT_EQ(readme_examples("    $ build/tarvela/tarvela-cli check  # note\n    ОМЛЕТ\n"),
            std::vector<std::string>{"tarvela-cli check  # note"});
}

}  // namespace
}  // namespace tarvela::cli
