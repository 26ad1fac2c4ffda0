#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "store/data_folder.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tarvela::cli::run(
      args, [] { return tarvela::locate_data_folder(); }, std::cout, std::cerr);
}
