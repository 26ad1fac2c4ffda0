#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "store/tables.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tarvela::cli::run(args, tarvela::executable_dir().string(), std::cout, std::cerr);
}
