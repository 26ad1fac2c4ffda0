#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "cli/commands.h"
#include "cli/help.h"
#include "cli/session.h"

namespace tarvela::cli {
namespace {

// The flags of the commands; -o, the one option with a value, stands apart.
struct Flag {
  Option option;
  const char* name;
  bool Request::*value;
};
constexpr Flag kFlags[] = {
    {kJsonOption, "--json", &Request::json},
    {kPer100Option, "--per100", &Request::per100},
    {kReplaceOption, "--replace", &Request::replace},
    {kDryRunOption, "--dry-run", &Request::dry_run},
    {kSemicolonOption, "--semicolon", &Request::semicolon},
    {kWeekOption, "--week", &Request::week},
};
// The options of the diary's goals, each with a number.
constexpr const char* kGoalNames[] = {"kcal", "fat", "protein", "carbohydrates"};

bool is_goal_option(const std::string& name) {
  return std::any_of(std::begin(kGoalNames), std::end(kGoalNames),
                     [&](const char* g) { return name == std::string("--") + g; });
}

bool is_save_as_option(const std::string& name) {
  return name == "--save-as" || name == "--type";
}

// A word CLI11 left over: an option no command takes, one that belongs to
// another command, or a command that does not exist.
[[noreturn]] void refuse_leftover(const std::string& word, const std::string& command) {
  if (word.size() > 1 && word[0] == '-') {
    const std::string name = word.substr(0, word.find('='));
    const bool known = name == "-o" || name == "--output" || name == "--scale" ||
                       is_goal_option(name) || is_save_as_option(name) ||
                       std::any_of(std::begin(kFlags), std::end(kFlags),
                                   [&](const Flag& f) { return name == f.name; });
    if (command.empty())
      throw UsageError{known ? name + " goes after a command" : "unknown option '" + word + "'"};
    const Command* given = find_command(command);
    for (const Flag& f : kFlags) {
      if (name != f.name) continue;
      if (given && (given->options & f.option))
        throw UsageError{name + " goes after the command '" + command + "'"};
      throw UsageError{name + " does not apply to '" + command + "'"};
    }
    if (name == "-o" || name == "--output")
      throw UsageError{"-o does not apply to '" + command + "'"};
    if (is_goal_option(name) || is_save_as_option(name) || name == "--scale")
      throw UsageError{name + " does not apply to '" + command + "'"};
    throw UsageError{"unknown option '" + word + "'"};
  }
  throw UsageError{"unknown command '" + word + "'"};
}

Request parse(const std::vector<std::string>& argv) {
  Request r;
  std::string data_dir, output;
  CLI::App app{"tarvela-cli"};
  app.set_help_flag();           // the help texts are our own
  app.allow_extras();            // left-over words get our own messages
  app.require_subcommand(0, 1);  // words after the command are its arguments
  CLI::Option* data = app.add_option("--data", data_dir);
  app.add_flag("-h,--help", r.help);
  std::vector<std::pair<CLI::App*, const Command*>> subs;
  std::vector<CLI::Option*> outputs;
  std::string scale;
  std::vector<CLI::Option*> scales;
  std::map<std::string, std::string> goal_values;
  std::vector<std::pair<std::string, CLI::Option*>> goal_options;
  std::string save_as, dish_type;
  std::vector<std::pair<CLI::Option*, CLI::Option*>> save_as_options;
  for (const Command& c : commands()) {
    CLI::App* sub = app.add_subcommand(c.name);
    sub->set_help_flag();
    sub->fallthrough();  // --data and --help after the command too
    sub->add_option("arguments", r.args);
    for (const Flag& f : kFlags)
      if (c.options & f.option) sub->add_flag(f.name, r.*f.value);
    if (c.options & kOutputOption) outputs.push_back(sub->add_option("-o,--output", output));
    if (c.options & kScaleOption) scales.push_back(sub->add_option("--scale", scale));
    if (c.options & kGoalOptions)
      for (const char* g : kGoalNames)
        goal_options.emplace_back(g, sub->add_option(std::string("--") + g, goal_values[g]));
    if (c.options & kSaveAsOptions)
      save_as_options.emplace_back(sub->add_option("--save-as", save_as),
                                   sub->add_option("--type", dish_type));
    subs.emplace_back(sub, &c);
  }

  std::vector<std::string> reversed(argv.rbegin(), argv.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    throw UsageError{e.what()};
  }
  for (const auto& [sub, c] : subs)
    if (sub->parsed()) r.command = c->name;
  const std::vector<std::string> leftover = app.remaining();
  if (!leftover.empty()) refuse_leftover(leftover.front(), r.command);
  if (data->count()) r.data_dir = data_dir;
  for (const auto& [name, option] : goal_options)
    if (option->count()) r.goals[name] = goal_values[name];
  for (const auto& [name, type] : save_as_options) {
    if (name->count()) r.save_as = save_as;
    if (type->count()) r.dish_type = dish_type;
  }
  if (std::any_of(outputs.begin(), outputs.end(), [](CLI::Option* o) { return o->count() > 0; }))
    r.output = output;
  if (std::any_of(scales.begin(), scales.end(), [](CLI::Option* o) { return o->count() > 0; }))
    r.scale = scale;
  return r;
}

}  // namespace

int run(const std::vector<std::string>& argv, const std::function<DataFolder()>& default_data,
        std::ostream& out, std::ostream& err) {
  if (argv.empty()) {
    // Nothing asked: how to ask, on standard error, as a usage error.
    err << usage_text();
    return kUsage;
  }
  try {
    Request r = parse(argv);
    if (r.command.empty()) {
      if (!r.help) throw UsageError{"no command given"};
      out << help_text("");
      return kOk;
    }
    const Command& command = *find_command(r.command);
    if (r.help) {
      out << help_text(command.name);
      return kOk;
    }
    command.check_args(r);
    Session session(std::move(r), default_data, out, err);
    session.prepare(command.needs);
    return command.run(session);
  } catch (const UsageError& e) {
    err << "tarvela-cli: " << e.message << " (see 'tarvela-cli --help')\n";
    return kUsage;
  } catch (const DataError& e) {
    err << "tarvela-cli: " << e.message << '\n';
    return kBadData;
  } catch (const std::exception& e) {
    err << "tarvela-cli: " << u8(e.what()) << '\n';
    return kBadData;
  }
}

int run(const std::vector<std::string>& argv, const std::string& default_data_dir,
        std::ostream& out, std::ostream& err) {
  return run(
      argv,
      [&] {
        return DataFolder{default_data_dir, {}};
      },
      out, err);
}

}  // namespace tarvela::cli
